// The window's keyboard: a shortcut for every button and for a few
// commands of its own, each acting anywhere in the window except where the
// focused control needs the key for itself (text editing keeps its arrows,
// Home, End and Space; the move list its arrows; buttons and boxes their
// Space; radio buttons their arrows), and the entry for a typed move, which
// Ctrl+M opens or which opens by itself when a move is typed where no
// control reads text.
//
// While a piece is being dragged or a move is being made, the shortcuts do
// nothing (Esc then takes the dragged piece back): a position changed under
// either would leave the move half made.
#pragma once

#include <QObject>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;
class TForm1;
class MoveEntry;

class BoardKeys : public QObject {
 public:
  explicit BoardKeys(TForm1& window);
  ~BoardKeys() override;

  QAction* Back;
  QAction* Forward;
  QAction* Start;
  QAction* End;
  QAction* NewGame;
  QAction* Move;
  QAction* Stop;
  QAction* Turn;
  QAction* Help;
  QAction* TypeMove;

  MoveEntry& Entry() const { return *FEntry; }

  // Adds the commands that have no button of their own to a menu.
  void AppendTo(QMenu& menu) const;

  // Whether the focused control uses this key itself, so that the window's
  // shortcut leaves it alone.
  static bool ControlNeedsKey(const QWidget* focus, const QKeyEvent& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* Add(const QString& text, const QKeySequence& key, void (BoardKeys::*slot)());
  void GoBack();
  void GoForward();
  void GoToStart();
  void GoToEnd();
  void StartNewGame();
  void MoveNow();
  void StopOrTakeBack();
  void TurnBoard();
  void ShowHelp();
  void OpenEntry();

  TForm1& FWindow;
  MoveEntry* FEntry;
};
