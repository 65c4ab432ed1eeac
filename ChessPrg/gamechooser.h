// The chooser for a file, or a text pasted, that holds several games: one
// line per game with its White, Black, result, date and event; a double
// click, Enter or "Apri" opens the chosen one.
#pragma once

#include <QDialog>
#include <vector>

#include "ChessBrd/notation/pgn.h"

class QTableWidget;

class TGameChooser : public QDialog {
 public:
  // Where the games come from, as the heading names it.
  enum class TSource { File, Clipboard };
  TGameChooser(QWidget* parent, const std::vector<notation::PgnGameInfo>& games, TSource source);

  // The chosen game's index in the list, -1 when none is chosen.
  int ChosenIndex() const;
  QTableWidget* Table() const { return FTable; }

 private:
  QTableWidget* FTable;
};
