// The one-line entry for a typed move: it opens over the board's lower
// border, says as the person types whether the text is a move the rules
// allow, and on Enter plays it as a dropped piece is played. Esc, or the
// focus going elsewhere, closes it.
#pragma once

#include <QFrame>
#include <QPointer>

#include "ChessPrg/typedmove.h"

class QLabel;
class QLineEdit;

class MoveEntry : public QFrame {
 public:
  MoveEntry(QWidget* window, TChessBrd& board);

  // Shows the entry with text typed so far and gives it the focus.
  void Open(const QString& text = QString());
  void Close();
  // A move was made on the board (the computer's, say): the open entry reads
  // its text again in the position the move leaves.
  void PositionChanged();

  QLineEdit* Line() const { return FLine; }
  QLabel* Status() const { return FStatus; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowVerdict();
  void Play();

  TChessBrd& FBoard;
  QLineEdit* FLine;
  QLabel* FStatus;
  // Where the focus goes back to when the entry closes.
  QPointer<QWidget> FFocusBefore;
};
