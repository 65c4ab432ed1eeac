// The move list box: a list widget that tells a line chosen from the
// keyboard apart from the current line Qt sets by itself (on focus-in it
// makes the first line current without selecting it).
#pragma once

#include <QKeyEvent>
#include <QListWidget>
#include <functional>

class TMoveList : public QListWidget {
 public:
  using QListWidget::QListWidget;

  // A key pressed inside the list moved its current line (the arrows, page
  // keys, Home, End).
  std::function<void()> OnKeyboardChoice;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0 && OnKeyboardChoice) OnKeyboardChoice();
  }
};
