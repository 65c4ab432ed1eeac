#include "tests/soak/windowactions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

#include <cctype>

#include "ChessPrg/boardkeys.h"
#include "ChessPrg/displayoptions.h"
#include "ChessPrg/gamefiles.h"
#include "ChessPrg/moveentry.h"
#include "ChessPrg/radiogroup.h"
#include "tests/soak/boardaccess.h"

namespace soak {

namespace {

// ---- Drags on the board -------------------------------------------------------

struct DragPlan {
  Qt::MouseButton Button = Qt::LeftButton;
  // Pressed on the way, and let go on the way or only after the drag's own
  // button.
  Qt::MouseButton Second = Qt::NoButton;
  bool SecondOutlivesDrag = false;
  // The event loop runs between the steps: the engine's move, its glide and
  // the custom engine's polls land in the middle of the drag.
  bool Pauses = false;
  // Away from the start first, so that a drop back there ends a real drag.
  bool Detour = false;
};

void Drag(WindowSoak& s, QPoint a, QPoint b, const DragPlan& plan) {
  s.Press(plan.Button, a);
  if (plan.Pauses && s.Chance(0.5)) s.Pause(s.Below(25));
  std::vector<QPoint> path;
  if (plan.Detour) path.push_back(a + QPoint(12 + s.Below(8), 9));
  const QPoint start = plan.Detour ? path.back() : a;
  const int steps = 2 + s.Below(5);
  for (int i = 1; i <= steps; ++i) path.push_back(start + (b - start) * i / steps);
  const std::size_t secondAt = path.size() / 2;
  for (std::size_t i = 0; i < path.size(); ++i) {
    s.MoveMouse(path[i]);
    if (plan.Second != Qt::NoButton && i == secondAt) {
      s.Press(plan.Second, path[i]);
      if (!plan.SecondOutlivesDrag) s.Release(plan.Second, path[i]);
    }
    if (plan.Pauses && s.Chance(0.3)) s.Pause(s.Below(15));
  }
  s.Release(plan.Button, b);
  if (plan.Second != Qt::NoButton && plan.SecondOutlivesDrag) s.Release(plan.Second, b);
}

Qt::MouseButton OtherButton(WindowSoak& s) {
  return s.Chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
}

std::string Text(std::pair<Square, Square> m) {
  return SquareName(m.first) + "-" + SquareName(m.second);
}

// A random legal move, or none when the side to move has none.
std::optional<std::pair<Square, Square>> AnyLegalMove(WindowSoak& s) {
  const auto moves = s.LegalMoves();
  if (moves.empty()) return std::nullopt;
  return moves[std::size_t(s.Below(int(moves.size())))];
}

std::optional<Square> AnyPiece(WindowSoak& s) {
  const std::string placement = s.Board().Position();
  std::vector<Square> pieces;
  for (int i = A8; i <= H1 && std::size_t(i) <= placement.size(); ++i)
    if (placement[std::size_t(i - 1)] != ' ') pieces.push_back(Square(i));
  if (pieces.empty()) return std::nullopt;
  return pieces[std::size_t(s.Below(int(pieces.size())))];
}

// A drag after which no move of the person's may stand.
void ExpectNoPersonMove(WindowSoak& s, const std::string& what) {
  if (s.LastDropMove()) s.Fault(what + " made the move " + Text(*s.LastDropMove()));
}

void DragLegalMove(WindowSoak& s) {
  const auto move = AnyLegalMove(s);
  if (!move) return;
  DragPlan plan;
  plan.Pauses = s.Chance(0.3);
  const bool quiet = !plan.Pauses && s.QuietForDrag();
  s.ForgetDrop();
  Drag(s, s.SquarePoint(move->first), s.SquarePoint(move->second), plan);
  if (quiet && s.LastDropMove() != move)
    s.Fault("the legal move " + Text(*move) +
            ", dropped while nothing else could move, was not made");
}

void DragIllegalMove(WindowSoak& s) {
  const auto from = AnyPiece(s);
  if (!from) return;
  Square to = None;
  for (int tries = 0; tries < 20 && to == None; ++tries) {
    const Square t = Square(A8 + s.Below(64));
    if (t != *from && !s.Board().IsLegalMove(*from, t)) to = t;
  }
  if (to == None) return;
  DragPlan plan;
  plan.Pauses = s.Chance(0.3);
  const bool quiet = !plan.Pauses && s.QuietForDrag();
  s.ForgetDrop();
  Drag(s, s.SquarePoint(*from), s.SquarePoint(to), plan);
  if (quiet)
    ExpectNoPersonMove(s, "dragging to a square the rules refuse (" + Text({*from, to}) + ")");
}

void DragBackToItsSquare(WindowSoak& s) {
  const auto from = AnyPiece(s);
  if (!from) return;
  DragPlan plan;
  plan.Detour = true;
  plan.Pauses = s.Chance(0.3);
  s.ForgetDrop();
  Drag(s, s.SquarePoint(*from), s.SquarePoint(*from), plan);
  ExpectNoPersonMove(s, "dropping a piece back on its own square");
}

void DragOffTheBoard(WindowSoak& s) {
  const auto move = AnyLegalMove(s);
  if (!move) return;
  TChessBrd& b = s.Board();
  TForm1& w = s.Window();
  const int border = b.SizeOfBorder();
  QPoint target;
  switch (s.Below(4)) {
    case 0:  // the border, beside the squares
      target = QPoint(s.Below(border), s.Below(b.Height()));
      break;
    case 1:  // over the move list
      target = b.mapFrom(&w, w.ListBox1->geometry().center());
      break;
    case 2:  // over the buttons under the board
      target = b.mapFrom(&w, w.ButtonMove->geometry().center());
      break;
    default:  // outside the window
      target = s.Chance(0.5) ? QPoint(-30 - s.Below(60), s.Below(300))
                             : QPoint(w.width() + 20 + s.Below(40), s.Below(300));
      break;
  }
  DragPlan plan;
  plan.Pauses = s.Chance(0.3);
  s.ForgetDrop();
  Drag(s, s.SquarePoint(move->first), target, plan);
  ExpectNoPersonMove(s, "dropping a piece off the board");
}

void DragWithASecondButton(WindowSoak& s) {
  const auto move = AnyLegalMove(s);
  if (!move) return;
  DragPlan plan;
  plan.Second = OtherButton(s);
  plan.SecondOutlivesDrag = s.Chance(0.5);
  const bool quiet = s.QuietForDrag();
  s.ForgetDrop();
  Drag(s, s.SquarePoint(move->first), s.SquarePoint(move->second), plan);
  if (quiet && s.LastDropMove() != move)
    s.Fault("the legal move " + Text(*move) +
            ", dragged with a second button pressed on the way, was not made");
}

void DragWithAnotherButton(WindowSoak& s) {
  const auto move = AnyLegalMove(s);
  if (!move) return;
  DragPlan plan;
  plan.Button = OtherButton(s);
  plan.Pauses = s.Chance(0.3);
  s.ForgetDrop();
  Drag(s, s.SquarePoint(move->first), s.SquarePoint(move->second), plan);
  ExpectNoPersonMove(s, "a drag with the right or middle button");
}

void ClickAPiece(WindowSoak& s) {
  const auto from = AnyPiece(s);
  if (!from) return;
  const QPoint p = s.SquarePoint(*from);
  s.ForgetDrop();
  s.Press(Qt::LeftButton, p);
  s.Release(Qt::LeftButton, p + QPoint(s.Below(3), s.Below(3)));
  ExpectNoPersonMove(s, "a click on a piece");
}

void ClickAnEmptySquare(WindowSoak& s) {
  const std::string placement = s.Board().Position();
  for (int tries = 0; tries < 10; ++tries) {
    const Square sq = Square(A8 + s.Below(64));
    if (placement[std::size_t(sq - 1)] != ' ') continue;
    const QPoint p = s.SquarePoint(sq);
    s.Press(Qt::LeftButton, p);
    s.Release(Qt::LeftButton, p);
    return;
  }
}

// ---- The buttons ------------------------------------------------------------

void Back(WindowSoak& s) {
  if (!s.Click(s.Window().ButtonBack, [&s] { s.Navigates(long(HalfMovesShown(s.Board())) - 1); }))
    return;
  s.StopsTheComputer();
  s.RefreshesTheList();
}

void Forward(WindowSoak& s) {
  if (!s.Click(s.Window().ButtonForward,
               [&s] { s.Navigates(long(HalfMovesShown(s.Board())) + 1); }))
    return;
  s.StopsTheComputer();
  s.RefreshesTheList();
}

void Stop(WindowSoak& s) {
  if (s.Click(s.Window().ButtonStop)) s.StopsTheComputer();
}

void Move(WindowSoak& s) {
  if (s.Click(s.Window().ButtonMove)) s.AsksTheComputer();
}

void NewGame(WindowSoak& s) {
  if (s.Click(s.Window().Buttonnew)) s.StartsNewGame();
}

void Help(WindowSoak& s) {
  s.Click(s.Window().Button1);
}

void CloseHelp(WindowSoak& s) {
  if (THelpViewer* viewer = s.Window().Help().Viewer()) viewer->close();
}

// ---- The move list -------------------------------------------------------------

void ClickInTheList(WindowSoak& s) {
  QListWidget* list = s.Window().ListBox1;
  QPoint p;
  if (list->count() == 0 || s.Chance(0.1)) {
    p = QPoint(20, list->viewport()->height() - 3);  // below the last line, if there is room
  } else {
    QListWidgetItem* item = list->item(s.Below(list->count()));
    list->scrollToItem(item);
    p = list->visualItemRect(item).center();
  }
  // The line is the one the list reports clicked, which the window's
  // handler reads before this slot runs: the computer's moves made while
  // the button was down refill the list (another line may stand under the
  // mouse by then), and so may a move that the handler's stop lets in.
  int row = -1;
  const QMetaObject::Connection clicked = QObject::connect(
      list, &QListWidget::clicked, [&](const QModelIndex& index) { row = index.row(); });
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  QObject::disconnect(clicked);
  if (row >= 0) {
    s.Navigates(row + 1);
    s.StopsTheComputer();
  }
}

// Navigation by the list's own keys reaches the model through the list's
// keyboard hook.
void KeysInTheList(WindowSoak& s) {
  static const int keys[] = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                             Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
  s.Key(s.Window().ListBox1, keys[s.Below(6)]);
}

void Tab(WindowSoak& s) {
  QWidget* focus = QApplication::focusWidget();
  s.Key(focus != nullptr ? focus : &s.Window(), s.Chance(0.8) ? Qt::Key_Tab : Qt::Key_Backtab);
}

// ---- Choices ---------------------------------------------------------------------

// Clicks on the round indicator of one of the group's items.
void ChooseInGroup(WindowSoak& s, TRadioGroup* group) {
  QRadioButton* item = group->Item(s.Below(group->ItemCount()));
  const int before = group->ItemIndex();
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(7, item->height() / 2));
  if (group->ItemIndex() != before) s.ChangesASide();
}

void ChooseBlack(WindowSoak& s) {
  ChooseInGroup(s, s.Window().RadioGroup1);
}

void ChooseWhite(WindowSoak& s) {
  ChooseInGroup(s, s.Window().RadioGroup2);
}

void Tick(WindowSoak&, QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
}

void WhiteOnTop(WindowSoak& s) {
  Tick(s, s.Window().CheckBoxWhiteOnTop);
}

void Coordinates(WindowSoak& s) {
  Tick(s, s.Window().CheckBoxCoords);
}

void Lines(WindowSoak& s) {
  Tick(s, s.Window().CheckBoxLines);
}

int ComboKey(WindowSoak& s) {
  static const int keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
  return keys[s.Below(4)];
}

void PieceSet(WindowSoak& s) {
  s.Key(s.Window().ComboBox1, ComboKey(s));
}

void Engine(WindowSoak& s) {
  QComboBox* box = s.Window().ComboBox2;
  const int before = box->currentIndex();
  s.Key(box, ComboKey(s));
  if (box->currentIndex() != before) s.ChoosesEngine();
}

void Accuracy(WindowSoak& s) {
  s.Key(s.Window().SpinEdit1, s.Chance(0.5) ? Qt::Key_Up : Qt::Key_Down);
}

// ---- Commands: shortcuts and the move list's context menu ---------------------

// Calls a function when an object is about to receive one type of event.
class EventHook : public QObject {
 public:
  EventHook(QObject* target, QEvent::Type type, std::function<void()> call)
      : FType(type), FCall(std::move(call)) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == FType && FCall) std::exchange(FCall, nullptr)();
    return false;
  }

 private:
  QEvent::Type FType;
  std::function<void()> FCall;
};

// Runs one of the window's commands as a person does: its shortcut typed
// at the control that has the focus, or its entry chosen in the move
// list's context menu. atTrigger runs just before the command's own slot
// would, and is where the model reads the board as that slot reads it.
// afterSlot runs right after that slot, before anything else can happen:
// hiding the menu repaints the board, whose poll may let the custom engine
// move before the command's slot runs, so a command that leaves the game
// as it is (a copy, a save) is read there.
// Returns whether the command ran: a focused control that needs the key
// (the spin edit's text takes Ctrl+C, the entry for a typed move takes
// Esc) keeps it, as it does for a person.
bool InListMenu(TForm1& w, QAction* action) {
  QMenu menu;
  for (const auto& section : w.ListMenuSections) section(menu);
  return menu.actions().contains(action);
}

bool Command(WindowSoak& s, QAction* action, const std::function<void()>& atTrigger = {},
             const std::function<void()>& afterSlot = {}) {
  TForm1& w = s.Window();
  bool ran = false;
  // Connected after the window's own slot, so called right after it.
  const QMetaObject::Connection triggered = QObject::connect(action, &QAction::triggered, [&] {
    ran = true;
    if (afterSlot) afterSlot();
  });
  if (!action->shortcut().isEmpty() && (s.Chance(0.7) || !InListMenu(w, action))) {
    // Keys go to the active window: a person whose help window is in front
    // clicks the board's window first.
    if (QApplication::activeWindow() != &w) {
      w.activateWindow();
      if (!QTest::qWaitForWindowActive(&w, 1000)) s.Log("  the window could not be made active");
    }
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus != nullptr && focus->window() == &w ? focus : &w;
    // A control that needs the key acts on it itself (Space clicks the
    // focused button, arrows choose in a radio group or a drop-down): the
    // person who wants the window's command clicks the board's border first.
    const QKeyCombination first = action->shortcut()[0];
    const QKeyEvent probe(QEvent::KeyPress, first.key(), first.keyboardModifiers());
    if (BoardKeys::ControlNeedsKey(target, probe)) {
      w.ChessBrd1->setFocus(Qt::MouseFocusReason);
      target = w.ChessBrd1;
    }
    s.Log("  keys " + action->shortcut().toString().toStdString() + " at " +
          target->objectName().toStdString());
    // Qt delivers the shortcut through the window system's queue, and the
    // window's paints (with the custom engine's poll) may run before it
    // arrives: the action is read as it receives it.
    const EventHook hook(action, QEvent::Shortcut, atTrigger);
    QTest::keySequence(target, action->shortcut());
  } else {
    QListWidget* list = w.ListBox1;
    const QPoint at(5 + s.Below(list->viewport()->width() - 10),
                    5 + s.Below(list->viewport()->height() - 10));
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
    QMenu* menu = w.ListMenu;
    if (menu != nullptr && menu->isVisible() && menu->actions().contains(action)) {
      s.Log("  menu \"" + action->text().toStdString() + "\"");
      // The click lets the event loop run before the menu sees it.
      const EventHook hook(menu, QEvent::MouseButtonRelease, atTrigger);
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(action).center());
    } else if (menu == nullptr || !menu->isVisible()) {
      s.Fault("the move list's context menu did not open");
    } else {
      s.Fault("the move list's context menu lacks \"" + action->text().toStdString() + "\"");
    }
    if (menu != nullptr) menu->hide();
  }
  QObject::disconnect(triggered);
  return ran;
}

QString ClipboardText() {
  return QGuiApplication::clipboard()->text();
}

void CopyAndPaste(WindowSoak& s, bool pgn) {
  TGameFiles& files = *s.Window().GameFiles;
  QGuiApplication::clipboard()->setText("vuoto");
  WindowSoak::Copied copied;
  if (!Command(s, pgn ? files.CopyPgnAction : files.CopyFenAction, {},
               [&] { copied = s.WhatACopyTakes(pgn); }))
    return;
  copied.Text = ClipboardText().toStdString();
  if (copied.Text == "vuoto") {
    s.Fault(std::string("the copy of the ") + (pgn ? "game" : "position") +
            " put nothing on the clipboard");
    return;
  }
  if (pgn && copied.Finished && copied.Text.find("[Result \"*\"]") != std::string::npos)
    s.Fault("the finished game was copied without its result:\n" + copied.Text);
  // Pasted at once, or after the game has gone on for a moment.
  if (s.Chance(0.4)) s.Pause(s.Below(60));
  s.Loads(copied, [&] { return Command(s, files.PasteAction); });
}

void CopyPositionAndPaste(WindowSoak& s) {
  CopyAndPaste(s, false);
}

void CopyGameAndPaste(WindowSoak& s) {
  CopyAndPaste(s, true);
}

void SaveGame(WindowSoak& s) {
  WindowSoak::Copied saved;
  QFile::remove(s.GameFilePath());
  if (!Command(s, s.Window().GameFiles->SaveAction, {}, [&] { saved = s.WhatACopyTakes(true); })) {
    s.Saved.reset();
    return;
  }
  if (QFileInfo(s.GameFilePath()).size() <= 0) {
    s.Fault("saving the game wrote no file");
    return;
  }
  s.Saved = saved;
}

// The file saved last, opened with "Apri partita…" or dropped on the window.
void OpenSavedGame(WindowSoak& s) {
  if (!s.Saved) return;
  TForm1& w = s.Window();
  if (s.Chance(0.7)) {
    s.Loads(*s.Saved, [&] { return Command(s, w.GameFiles->OpenAction); });
    return;
  }
  s.Loads(*s.Saved, [&] {
    s.Log("  file dropped on the window");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(s.GameFilePath())});
    const QPoint at(w.width() / 2, w.height() / 2);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
  });
}

// Text that is neither a FEN nor a PGN game the rules accept: refused with
// a message, and the game shown stays as it was.
void PasteJunk(WindowSoak& s) {
  static const char* const junk[] = {
      "non è una partita",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
      "8/8/8/8/8/8/8/8 w - - 0 1",
      "[Event \"x\"]\n\n1. e4 e5 2. Ke3 Kxe8 *\n",
      "1. e4 e5 2. Qxf7 Ke7 3. Qxe8 *",
      "\x01\x02\xff\xfe",
  };
  QGuiApplication::clipboard()->setText(QString::fromUtf8(junk[s.Below(6)]));
  s.ExpectsRefusal();
  if (Command(s, s.Window().GameFiles->PasteAction) && s.Refusals() != 1)
    s.Fault("pasting \"" + ClipboardText().toStdString() + "\" gave " +
            std::to_string(s.Refusals()) + " messages, not one refusal");
}

// A move typed in the entry: opened with Ctrl+M or by typing its first
// letter, written as coordinates in one of the ways the entry reads, and
// played with Enter (or left with Esc, or a text that is no move).
void TypeAMove(WindowSoak& s) {
  TForm1& w = s.Window();
  MoveEntry& entry = w.Keys().Entry();
  const auto move = AnyLegalMove(s);
  if (!move) return;
  std::string text =
      SquareName(move->first) + (s.Chance(0.5) ? "-" : "") + SquareName(move->second);
  if (s.Chance(0.5))
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (!entry.isVisible()) {
    QWidget* focus = QApplication::focusWidget();
    if (s.Chance(0.5) || qobject_cast<QLineEdit*>(focus) != nullptr ||
        qobject_cast<QAbstractSpinBox*>(focus) != nullptr) {
      Command(s, w.Keys().TypeMove);
    } else {
      // A letter that no control takes reaches the window, which opens the
      // entry with it.
      QTest::keyClick(focus != nullptr ? focus : &w, text[0]);
      text.erase(0, 1);
    }
  } else {
    entry.Line()->clear();
  }
  if (!entry.isVisible()) return;
  s.Log("  types " + text);
  QTest::keyClicks(entry.Line(), QString::fromStdString(text));
  TChessBrd& b = s.Board();
  const int ending = s.Below(10);
  if (ending == 0) {
    QTest::keyClick(entry.Line(), Qt::Key_Escape);
    if (entry.isVisible()) s.Fault("Esc did not close the entry for a typed move");
    return;
  }
  if (ending == 1) {
    QTest::keyClicks(entry.Line(), "x9");  // no move in any notation
    s.ForgetDrop();
    QTest::keyClick(entry.Line(), Qt::Key_Return);
    ExpectNoPersonMove(s, "typing a text that is no move");
    return;
  }
  // The entry plays the move if it is still legal when Enter reaches it
  // (the computer may have moved while it was typed), the computer is not
  // thinking and no move is under way; a refusal changes nothing.
  bool plays = false, quiet = false;
  s.ForgetDrop();
  const EventHook atEnter(entry.Line(), QEvent::KeyPress, [&] {
    // Whether the computer thinks is read by the entry a moment later, and
    // a search may begin or end in between: that is settled afterwards.
    plays = b.IsLegalMove(move->first, move->second) && !b.MoveUnderWay() && !b.Dragging();
    quiet = s.QuietForDrag();
    s.ForgetDrop();
    if (plays) s.Types(*move);
  });
  QTest::keyClick(entry.Line(), Qt::Key_Return);
  const bool played = s.LastDropMove().has_value();
  if (plays) s.TypingDone(played);
  if (played && entry.isVisible()) s.Fault("the entry stayed open after playing " + text);
  if (!plays) ExpectNoPersonMove(s, "Enter in the entry for a move it cannot play now");
  if (plays && quiet && s.LastDropMove() != move)
    s.Fault("the typed move " + text + ", entered while nothing else could move, was not made");
}

// The window's keys for the buttons, the ends of the game and the board's
// side.
void Shortcut(WindowSoak& s) {
  BoardKeys& k = s.Window().Keys();
  TChessBrd& b = s.Board();
  QAction* const actions[] = {k.Back, k.Forward, k.Start, k.End, k.NewGame,
                              k.Move, k.Stop,    k.Turn,  k.Help};
  static const double weights[] = {5, 5, 2, 2, 0.5, 3, 2, 1, 0.2};
  const std::size_t i = std::size_t(
      std::discrete_distribution<int>(std::begin(weights), std::end(weights))(s.Random()));
  bool busy = false;
  std::size_t shown = 0;
  if (!Command(s, actions[i], [&] {
        busy = b.Dragging() || b.MoveUnderWay();
        shown = HalfMovesShown(b);
      }))
    return;
  s.CountShortcut();
  QAction* const a = actions[i];
  if (a == k.Stop) {
    if (!busy) s.StopsTheComputer();
    return;
  }
  if (busy || a == k.Turn || a == k.Help) return;
  if (a == k.Move) {
    s.AsksTheComputer();
  } else if (a == k.NewGame) {
    s.StartsNewGame();
  } else {
    // The last line of the list stands for the game's end; a game without
    // one has nowhere to go, though End has stopped the engine to look.
    if (a == k.End && s.LastHalfMove() == 0) {
      s.StopsTheComputer();
      s.RefreshesTheList();
      return;
    }
    const long target = a == k.Back      ? long(shown) - 1
                        : a == k.Forward ? long(shown) + 1
                        : a == k.Start   ? long(s.FirstHalfMove())
                                         : long(s.LastHalfMove());
    s.Navigates(target);
    s.StopsTheComputer();
    s.RefreshesTheList();
  }
}

// An option turned on is mostly turned off again after a while: the slow
// glide always (its third of a second for every move of the computer
// would slow the whole soak down), the highlights mostly (the pixel check
// cannot know the last move).
void DisplayOption(WindowSoak& s) {
  DisplayOptions& o = s.Window().Options();
  QAction* const options[] = {o.HighlightLastMove, o.HighlightCheck, o.SlowGlide};
  QAction* const option = options[s.Below(3)];
  if (!Command(s, option)) return;
  s.CountOption();
  if (!option->isChecked()) return;
  if (option != o.SlowGlide && s.Chance(0.3)) return;
  s.Pause(option == o.SlowGlide ? 300 + s.Below(600) : 50 + s.Below(300));
  if (Command(s, option)) s.CountOption();
}

// ---- Time ------------------------------------------------------------------------

void Pause(WindowSoak& s) {
  s.Pause(1 + s.Below(30));
}

void Watch(WindowSoak& s) {
  s.Pause(50 + s.Below(200));
}

void WaitForTheComputer(WindowSoak& s) {
  s.WaitForTheComputer();
}

void CloseAndReopen(WindowSoak& s) {
  s.Close();
  s.Open();
  s.CountReopen();
}

}  // namespace

const std::vector<WindowAction>& WindowActions() {
  static const std::vector<WindowAction> actions = {
      {"drag a legal move", 30, DragLegalMove, true},
      {"drag an illegal move", 6, DragIllegalMove, true},
      {"drag a piece back to its square", 3, DragBackToItsSquare, true},
      {"drag a piece off the board", 4, DragOffTheBoard, true},
      {"drag with a second button pressed", 3, DragWithASecondButton, true},
      {"drag with the right or middle button", 3, DragWithAnotherButton, true},
      {"click a piece", 2, ClickAPiece, true},
      {"click an empty square", 1, ClickAnEmptySquare, true},
      {"back", 5, Back, true},
      {"forward", 5, Forward, true},
      {"stop", 3, Stop, true},
      {"Muovi", 4, Move, true},
      {"Nuovo", 1.5, NewGame, true},
      {"Guida", 0.3, Help, true},
      {"close the help", 0.3, CloseHelp, true},
      {"click in the move list", 4, ClickInTheList, true},
      {"keys in the move list", 3, KeysInTheList, true},
      {"Tab", 1, Tab, true},
      {"who plays Black", 2, ChooseBlack, true},
      {"who plays White", 2, ChooseWhite, true},
      {"Bianchi in alto", 1, WhiteOnTop, true},
      {"Coordinate", 1, Coordinates, true},
      {"Bordi", 1, Lines, true},
      {"piece set", 1.5, PieceSet, true},
      {"engine", 1.5, Engine, true},
      {"accuracy", 0.5, Accuracy, true},
      {"copy the position and paste it", 1.5, CopyPositionAndPaste, true},
      {"copy the game and paste it", 1.5, CopyGameAndPaste, true},
      {"save the game", 0.8, SaveGame, true},
      {"open the saved game", 0.8, OpenSavedGame, true},
      {"paste what is no game", 0.6, PasteJunk, true},
      {"type a move", 5, TypeAMove, true},
      {"a shortcut", 6, Shortcut, true},
      {"a display option", 0.8, DisplayOption, true},
      {"pause", 12, Pause, false},
      {"watch the computer", 3, Watch, false},
      {"wait for the computer", 6, WaitForTheComputer, false},
      {"close and reopen the window", 0.2, CloseAndReopen, false},
  };
  return actions;
}

}  // namespace soak
