// A window built in a folder of the test's own, with the messages it would
// show recorded instead of waiting for a click.
#pragma once

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "ChessPrg/form1.h"
#include "ChessPrg/radiogroup.h"

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

class WindowTest : public ::testing::Test {
 protected:
  // Builds the window; files put into Folder() before this are found beside
  // the program.
  void Open() {
    Window = std::make_unique<TForm1>(nullptr, Folder());
    Window->ShowMessage = [this](const QString& text) { Messages << text; };
  }
  void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

  QString Folder() const { return FDir.path() + "/"; }
  TChessBrd& Board() { return *Window->ChessBrd1; }

  // Both sides played by the person, so that moves made by the test are the
  // only ones.
  void BothHuman() {
    Window->RadioGroup1->SetItemIndex(0);
    Window->RadioGroup2->SetItemIndex(0);
  }
  void Play(std::initializer_list<std::pair<Square, Square>> moves) {
    for (const auto& [from, to] : moves)
      ASSERT_TRUE(Board().HumanMove(from, to)) << from << "-" << to;
  }
  QStringList ListLines() const;

  std::unique_ptr<TForm1> Window;
  QStringList Messages;

 private:
  QTemporaryDir FDir;
};
