#include "ChessPrg/boardkeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <initializer_list>

#include "ChessPrg/form1.h"
#include "ChessPrg/moveentry.h"

namespace {

bool OneOf(int key, std::initializer_list<int> keys) {
  for (int k : keys)
    if (k == key) return true;
  return false;
}

// Letters that begin a move: a file (coordinates, or a pawn's SAN), a
// piece's SAN letter, or castling's O.
bool BeginsAMove(const QString& text) {
  if (text.size() != 1) return false;
  const QChar c = text.front();
  return (c.toLower() >= 'a' && c.toLower() <= 'h') || QStringLiteral("NBRQKO").contains(c);
}

}  // namespace

BoardKeys::BoardKeys(TForm1& window)
    : QObject(&window), FWindow(window), FEntry(new MoveEntry(&window, *window.ChessBrd1)) {
  Back = Add("Indietro di una mossa", Qt::Key_Left, &BoardKeys::GoBack);
  Forward = Add("Avanti di una mossa", Qt::Key_Right, &BoardKeys::GoForward);
  Start = Add("Inizio della partita", Qt::Key_Home, &BoardKeys::GoToStart);
  End = Add("Fine della partita", Qt::Key_End, &BoardKeys::GoToEnd);
  NewGame = Add("Nuova partita", QKeySequence(Qt::CTRL | Qt::Key_N), &BoardKeys::StartNewGame);
  Move = Add("Muovi", Qt::Key_Space, &BoardKeys::MoveNow);
  Stop = Add("Ferma il computer", Qt::Key_Escape, &BoardKeys::StopOrTakeBack);
  Turn = Add("Gira la scacchiera", QKeySequence(Qt::CTRL | Qt::Key_F), &BoardKeys::TurnBoard);
  Help = Add("Guida", Qt::Key_F1, &BoardKeys::ShowHelp);
  TypeMove = Add("Scrivi una mossa…", QKeySequence(Qt::CTRL | Qt::Key_M), &BoardKeys::OpenEntry);
  // A click on the board gives it the focus, so that a move typed there
  // reaches the window; the tab order of the controls stays as it is.
  window.ChessBrd1->setFocusPolicy(Qt::ClickFocus);
  window.installEventFilter(this);
  qApp->installEventFilter(this);
}

BoardKeys::~BoardKeys() {
  qApp->removeEventFilter(this);
}

QAction* BoardKeys::Add(const QString& text, const QKeySequence& key, void (BoardKeys::*slot)()) {
  auto* action = new QAction(text, this);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  FWindow.addAction(action);
  return action;
}

void BoardKeys::AppendTo(QMenu& menu) const {
  menu.addAction(TypeMove);
  menu.addAction(Start);
  menu.addAction(End);
  menu.addAction(Turn);
}

bool BoardKeys::ControlNeedsKey(const QWidget* focus, const QKeyEvent& key) {
  if (focus == nullptr) return false;
  const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (held != Qt::NoModifier) return false;
  const int k = key.key();
  using namespace Qt;
  if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
    return OneOf(k, {Key_Left, Key_Right, Key_Home, Key_End, Key_Space, Key_Up, Key_Down,
                     Key_PageUp, Key_PageDown});
  if (qobject_cast<const QAbstractItemView*>(focus))
    return OneOf(k, {Key_Up, Key_Down, Key_Home, Key_End, Key_PageUp, Key_PageDown});
  if (qobject_cast<const QComboBox*>(focus))
    return OneOf(k, {Key_Up, Key_Down, Key_Home, Key_End, Key_PageUp, Key_PageDown, Key_Space});
  if (qobject_cast<const QRadioButton*>(focus))
    return OneOf(k, {Key_Left, Key_Right, Key_Up, Key_Down, Key_Space});
  if (qobject_cast<const QAbstractButton*>(focus)) return k == Key_Space;
  return false;
}

bool BoardKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == &FWindow && ControlNeedsKey(widget, *static_cast<QKeyEvent*>(event))) {
      event->accept();
      return true;
    }
  }
  // A key that no control took reaches the window: a move's first letter
  // there begins a typed move.
  if (watched == &FWindow && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held == Qt::NoModifier && BeginsAMove(key->text()) && !FWindow.ChessBrd1->Busy()) {
      FEntry->Open(key->text());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void BoardKeys::GoBack() {
  if (!FWindow.ChessBrd1->Busy()) FWindow.ButtonBackClick();
}

void BoardKeys::GoForward() {
  if (!FWindow.ChessBrd1->Busy()) FWindow.ButtonForwardClick();
}

void BoardKeys::GoToStart() {
  if (FWindow.ChessBrd1->Busy()) return;
  FWindow.TraceLine("key Home");
  // A game set up with Black to move starts before Black's first move.
  if (!FWindow.ChessBrd1->GotoMove(1, true)) FWindow.ChessBrd1->GotoMove(1, false);
  FWindow.UpdateListBox();
}

// The end of the game is the position after the move list's last line,
// read once the engine has stopped: an answer it had ready comes in with
// the stop and is the game's last move.
void BoardKeys::GoToEnd() {
  if (FWindow.ChessBrd1->Busy()) return;
  FWindow.TraceLine("key End");
  FWindow.ChessBrd1->StopThinking();
  TStringList lines;
  FWindow.ChessBrd1->GetMoveList(lines);
  const int i = static_cast<int>(lines.size()) - 1;
  if (i >= 0) FWindow.ChessBrd1->GotoMove((i + 1) / 2 + 1, (i + 1) % 2 == 0);
  FWindow.UpdateListBox();
}

void BoardKeys::StartNewGame() {
  if (FWindow.ChessBrd1->Busy()) return;
  FEntry->Close();
  FWindow.ButtonnewClick();
}

void BoardKeys::MoveNow() {
  if (!FWindow.ChessBrd1->Busy()) FWindow.ButtonMoveClick();
}

void BoardKeys::StopOrTakeBack() {
  if (FWindow.ChessBrd1->Dragging()) {
    FWindow.ChessBrd1->CancelDrag();
  } else if (!FWindow.ChessBrd1->MoveUnderWay()) {
    FWindow.ButtonStopClick();
  }
}

// As the box "Bianchi in alto" does, so that the two groups of players
// change places with the board.
void BoardKeys::TurnBoard() {
  if (!FWindow.ChessBrd1->Busy()) FWindow.CheckBoxWhiteOnTop->toggle();
}

void BoardKeys::ShowHelp() {
  FWindow.Button1Click();
}

void BoardKeys::OpenEntry() {
  if (!FWindow.ChessBrd1->Busy()) FEntry->Open();
}
