#include "tests/soak/windowactions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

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
  if (s.LastDropMove())
    s.Fault(what + " made the move " + Text(*s.LastDropMove()));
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
  if (quiet) ExpectNoPersonMove(s, "dragging to a square the rules refuse (" + Text({*from, to}) + ")");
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
  if (!s.Click(s.Window().ButtonBack,
               [&s] { s.Navigates(long(HalfMovesShown(s.Board())) - 1); }))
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
  static const int keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Home,
                             Qt::Key_End,    Qt::Key_PageUp,   Qt::Key_PageDown};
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
      {"pause", 12, Pause, false},
      {"watch the computer", 3, Watch, false},
      {"wait for the computer", 6, WaitForTheComputer, false},
      {"close and reopen the window", 0.2, CloseAndReopen, false},
  };
  return actions;
}

}  // namespace soak
