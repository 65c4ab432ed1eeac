#include "tests/soak/windowsoak.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "ChessPrg/enginechoice.h"
#include "ChessPrg/gamefiles.h"
#include "ChessPrg/image.h"
#include "ChessPrg/radiogroup.h"
#include "platform/canvas.h"
#include "tests/soak/boardaccess.h"
#include "tests/thread/eventloop.h"

namespace soak {

namespace {

using Access = TChessBrdTestAccess;

// The waits below only end early when something is wrong: each is many
// times what the slowest build needs.
constexpr int kAnswerBoundMs = 60000;
constexpr int kComputerBoundMs = 60000;
constexpr int kShowBoundMs = 60000;

const char* MoverName(Mover m) {
  switch (m) {
    case Mover::Person:
      return "person";
    case Mover::BuiltIn:
      return "built-in engine";
    case Mover::Custom:
      return "custom engine";
  }
  return "?";
}

std::string MoveText(Square from, Square to) {
  return SquareName(from) + "-" + SquareName(to);
}

const char* StateName(BuiltInState s) {
  switch (s) {
    case BuiltInState::Running:
      return "running";
    case BuiltInState::Stopped:
      return "stopped";
    case BuiltInState::Draining:
      return "ending its pass";
  }
  return "?";
}

std::vector<std::string> ListBoxLines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
  return lines;
}

}  // namespace

WindowSoak::WindowSoak(std::uint32_t seed, ActionLog& log)
    : FRandom(seed), FLog(log), FPainter(std::make_unique<TChessBrd>()) {
  FPainter->SetDesigning(true);
}

WindowSoak::~WindowSoak() {
  Close();
}

// ---- The window -------------------------------------------------------------

void WindowSoak::Open() {
  FWindow = std::make_unique<TForm1>(nullptr, QString(TQ_RESOURCES_DIR));
  FWindow->show();
  if (!QTest::qWaitForWindowExposed(FWindow.get())) Fault("the window was never shown");
  // The first paint hands the turn to the computer: from then on the
  // engine thread runs its passes.
  TChessThread* thread = Access::Thread(Board());
  if (!RunEventsUntil([&] { return !thread->Suspended(); }, kShowBoundMs))
    Fault("the engine thread did not start with the first paint");
  InstallHooks();
  ResetModel();
  // The dialogs for a file to save to and to open are answered with one
  // file of the soak's own.
  FWindow->GameFiles->AskSaveFileName = [this](const QString&) { return GameFilePath(); };
  FWindow->GameFiles->AskOpenFileName = [this](const QString&) { return GameFilePath(); };
  FWindow->GameFiles->ChooseGame = [](const std::vector<notation::PgnGameInfo>&,
                                      TGameChooser::TSource) { return 0; };
  // Settled at once: a game loaded goes on with the computer's move, which
  // may come before the command returns.
  FWindow->GameFiles->OnLoaded = [this] {
    if (!FPendingLoad) {
      Fault("a game was loaded that no action loaded");
      return;
    }
    FLoadSettled = true;
    SettleLoad(*std::exchange(FPendingLoad, std::nullopt));
  };
  // Every engine found plays fast: a short time per move.
  TEngineChoice& engines = *FWindow->EngineChoice;
  const auto listed = engines.OnEnginesChanged;
  engines.OnEnginesChanged = [this, listed] {
    if (listed) listed();
    for (const TEngineIdentity& e : FWindow->EngineChoice->Engines())
      FWindow->EngineChoice->SetStrength(e.Path, {50, 0});
  };
  FPainter->SetSquareLight(Board().SquareLight());
  FPainter->SetSquareDark(Board().SquareDark());
}

void WindowSoak::Close() {
  FWindow.reset();
}

void WindowSoak::InstallHooks() {
  TChessBrd& board = Board();
  const TMoveEvent windowMove = board.OnLegalMove;
  board.OnLegalMove = [this, windowMove](TObject* sender, Square from, Square to) {
    OnMove(from, to);
    windowMove(sender, from, to);
  };
  const TThinkEvent windowEngine = board.OnCalculateMove;
  board.OnCalculateMove = [this, windowEngine](TObject* sender, Square& from, Square& to) {
    if (FHalted) Fault("the custom engine was asked for a move while it should stay silent");
    if (!ComputerToMove())
      Fault("the custom engine was asked for a move for a side a person plays");
    if (FDropUnderWay) FDropAsked = true;
    windowEngine(sender, from, to);
    FCustomAsked = std::make_pair(from, to);
  };
  board.OnDragDrop = [this](TObject*, TObject*, int x, int y) { OnDrop(x, y); };
  // A UCI engine may promote to another piece than the queen: the replay
  // takes the piece the board is about to put there.
  const TPromotionEvent windowPromotion = board.OnPromotion;
  board.OnPromotion = [this, windowPromotion](TObject* sender, Square from, Square to,
                                              char& piece) {
    if (windowPromotion) windowPromotion(sender, from, to, piece);
    OnPromotion(from, to, piece);
  };
  const auto windowMessage = FWindow->ShowMessage;
  FWindow->ShowMessage = [this, windowMessage](const QString& text) {
    if (text != "Scacco matto!" && text != "Stallo. Partita pari.") {
      // Not a game's end: a load refused, an engine given up.
      ++FFigures.OtherMessages;
      ++FRefusals;
      FLog.Add("  message " + text.toStdString());
      if (FLoading)
        Fault("loading a game the window itself wrote was refused: " + text.toStdString());
      return;
    }
    OnMessage(text);
    // Half of the messages are shown for real and answered by a click a
    // moment later: the board waits inside the box's own event loop.
    if (Chance(0.5)) {
      ++FFigures.BoxesShown;
      QTimer::singleShot(Below(30), FWindow.get(), [this] { AnswerMessageBox(0); });
      FInMessageBox = true;
      windowMessage(text);
      FInMessageBox = false;
    }
  };
  const auto windowKeys = FWindow->ListBox1->OnKeyboardChoice;
  FWindow->ListBox1->OnKeyboardChoice = [this, windowKeys] {
    Navigates(FWindow->ListBox1->currentRow() + 1);
    windowKeys();
    StopsTheComputer();
  };
}

void WindowSoak::ResetModel() {
  FGame.Reset();
  FShown = 0;
  FBuiltIn = BuiltInState::Running;
  // The window's creation writes ComputerPlaysBlack, which stops the board.
  FHalted = true;
  FCustomAsked.reset();
  FDropUnderWay = false;
  FDropMove.reset();
  FNavigation.reset();
  FLastMove.reset();
  FListStale = false;
  FFinishedList.clear();
  FEndUnannounced = false;
}

// ---- A person's input -----------------------------------------------------

QPoint WindowSoak::SquarePoint(Square s) {
  const TChessBrd& b = Board();
  const int size = b.SizeOfSquare();
  int column = TChessBrd::ColOf(s) - 1;
  int row = 8 - TChessBrd::RowOf(s);
  if (b.WhiteOnTop()) {
    column = 7 - column;
    row = 7 - row;
  }
  const int spread = size / 2;
  return QPoint(b.SizeOfBorder() + column * size + size / 4 + Below(spread),
                b.SizeOfBorder() + row * size + size / 4 + Below(spread));
}

bool WindowSoak::Click(QWidget* w, const std::function<void()>& atRelease) {
  // A button repaints itself as it is let go, before it reports the click,
  // and that repaint paints the board's pending squares too: the board's
  // poll may move then. "released" comes after that repaint, right before
  // "clicked".
  QMetaObject::Connection released, clicked;
  bool wasClicked = false;
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    if (atRelease) released = QObject::connect(button, &QAbstractButton::released, atRelease);
    clicked = QObject::connect(button, &QAbstractButton::clicked, [&] { wasClicked = true; });
  }
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  QObject::disconnect(released);
  QObject::disconnect(clicked);
  return wasClicked;
}

void WindowSoak::Key(QWidget* w, int key) {
  QTest::keyClick(w, Qt::Key(key));
}

void WindowSoak::Pause(int ms) {
  RunEventsFor(std::max(ms, 0));
}

void WindowSoak::Press(Qt::MouseButton button, QPoint p) {
  FButtonsHeld |= button;
  FLog.Add("  press " + std::to_string(int(button)) + " at " + std::to_string(p.x()) + "," +
           std::to_string(p.y()));
  QTest::mousePress(&Board(), button, Qt::NoModifier, p);
}

void WindowSoak::MoveMouse(QPoint p) {
  QTest::mouseMove(&Board(), p);
}

void WindowSoak::Release(Qt::MouseButton button, QPoint p) {
  FReleasing = button;
  FButtonsHeld &= ~Qt::MouseButtons(button);
  FLog.Add("  release " + std::to_string(int(button)) + " at " + std::to_string(p.x()) + "," +
           std::to_string(p.y()));
  QTest::mouseRelease(&Board(), button, Qt::NoModifier, p);
  FLog.Add("  released");
  FReleasing = Qt::NoButton;
  // HumanMove's stop has waited for any pass of the built-in engine; with
  // the custom engine chosen, nothing resumed it.
  if (FDropUnderWay && Board().CustomEngine()) FBuiltIn = BuiltInState::Stopped;
  FDropUnderWay = false;
}

std::vector<std::pair<Square, Square>> WindowSoak::LegalMoves() const {
  const TChessBrd& b = *FWindow->ChessBrd1;
  const std::string placement = b.Position();
  std::vector<std::pair<Square, Square>> moves;
  for (int from = A8; from <= H1; ++from) {
    if (placement.size() < std::size_t(from) || placement[std::size_t(from - 1)] == ' ') continue;
    for (int to = A8; to <= H1; ++to)
      if (b.IsLegalMove(Square(from), Square(to))) moves.emplace_back(Square(from), Square(to));
  }
  return moves;
}

// ---- The model of who may move ---------------------------------------------

bool WindowSoak::ComputerToMove() const {
  const TChessBrd& b = *FWindow->ChessBrd1;
  return b.WhiteToMove() ? b.ComputerPlaysWhite() : b.ComputerPlaysBlack();
}

bool WindowSoak::ComputerMustMove() const {
  if (!ComputerToMove() || FGame.LastEnd() != ShadowGame::End::None) return false;
  // A position set up without a move left: the engine comes to rest.
  if (LegalMoves().empty()) return false;
  if (FWindow->ChessBrd1->CustomEngine()) return !FHalted;
  return FBuiltIn == BuiltInState::Running;
}

bool WindowSoak::QuietForDrag() const {
  return !FWindow->ChessBrd1->Thinking() && FBuiltIn != BuiltInState::Draining &&
         !ComputerMustMove();
}

void WindowSoak::StopsTheComputer() {
  // With the custom engine chosen too: a pass still under way is waited for.
  FBuiltIn = BuiltInState::Stopped;
  FHalted = true;
}

void WindowSoak::AsksTheComputer() {
  if (!Board().CustomEngine()) FBuiltIn = BuiltInState::Running;
}

void WindowSoak::ChangesASide() {
  FHalted = true;
  FBuiltIn = Board().CustomEngine() ? BuiltInState::Stopped : BuiltInState::Running;
}

void WindowSoak::ChoosesEngine() {
  if (Board().CustomEngine()) {
    // A pass under way goes on to its end and may still deliver its move.
    if (FBuiltIn == BuiltInState::Running) FBuiltIn = BuiltInState::Draining;
  } else {
    // A thread still in its pass carries on as before; one that has come
    // to rest waits for the next ComputerMove.
    FBuiltIn = Access::Thread(Board())->Suspended() ? BuiltInState::Stopped : BuiltInState::Running;
  }
}

void WindowSoak::StartsNewGame() {
  StopsTheComputer();
  FGame.Reset();
  FShown = 0;
  FLastMove.reset();
  FEndUnannounced = false;
  RefreshesTheList();
}

void WindowSoak::ApplyNavigation() {
  if (!FNavigation) return;
  const long target = *FNavigation;
  FNavigation.reset();
  if (FGame.Size() > FGame.First() && target >= long(FGame.First()) &&
      std::size_t(target) <= FGame.Size())
    FShown = std::size_t(target);
  FLastMove.reset();
}

void WindowSoak::RunAction(void (*action)(WindowSoak&)) {
  action(*this);
  ApplyNavigation();
}

void WindowSoak::WaitForTheComputer() {
  if (!ComputerMustMove()) return;
  const std::uint64_t before = FComputerMoves;
  if (!RunEventsUntil([&] { return FComputerMoves != before || FFaulted; }, kComputerBoundMs))
    Fault("the computer is to move and was not stopped, yet it made no move in " +
          std::to_string(kComputerBoundMs / 1000) + " s");
}

// ---- What the soak sees ----------------------------------------------------

Mover WindowSoak::Classify(Square from, Square to) {
  const auto asked = std::exchange(FCustomAsked, std::nullopt);
  if (asked && *asked == std::make_pair(from, to)) return Mover::Custom;
  // The engine's move reaches the board inside its hand-off, while the
  // engine thread waits for it.
  const TChessThread* thread = Access::Thread(Board());
  if (thread != nullptr && thread->Synchronizing()) return Mover::BuiltIn;
  return Mover::Person;
}

void WindowSoak::OnMove(Square from, Square to) {
  TChessBrd& b = Board();
  const Mover by = Classify(from, to);
  const bool white = !b.WhiteToMove();  // the side to move has changed already
  const std::string what = std::string(MoverName(by)) + " " + MoveText(from, to);
  FLog.Add("  move by " + what);
  const std::size_t shownAfter = HalfMovesShown(b);
  if (shownAfter != FShown + 1) {
    Fault(what + " was made from half-move " + std::to_string(shownAfter - 1) +
          ", while the soak saw half-move " + std::to_string(FShown) + " shown");
    return;
  }
  const BoardState& before = FGame.After(FShown);
  if (before.WhiteToMove != white) Fault(what + " was made for the side not to move");
  // Only the piece has moved yet: promotion, en passant and the castling
  // rook come after this event.
  std::string placed = before.Placement;
  placed[std::size_t(to - 1)] = placed[std::size_t(from - 1)];
  placed[std::size_t(from - 1)] = ' ';
  if (b.Position() != placed)
    Fault(what + ": the board reports the move on another placement than the one shown:\n" +
          BoardState::Of(b).Describe() + "  expected\n" + before.Describe());

  const bool computerSide = white ? b.ComputerPlaysWhite() : b.ComputerPlaysBlack();
  switch (by) {
    case Mover::Person:
      if (FTypedUnderWay) {
        if (FTyped != std::make_pair(from, to)) Fault(what + ": not the move typed");
        ++FFigures.TypedMoves;
      } else if (!FDropUnderWay || from != Access::DragFrom(b) || to != Access::DragTo(b)) {
        Fault(what + ": a move that came from no drop and no engine");
      }
      if (FDropMove) Fault(what + ": a second move from one drop");
      FDropMove = std::make_pair(from, to);
      ++FFigures.PersonMoves;
      break;
    case Mover::BuiltIn:
      if (!computerSide) Fault(what + ": the computer moved for a side a person plays");
      if (FBuiltIn == BuiltInState::Stopped)
        Fault(what + ": the built-in engine moved after it was stopped");
      ++(b.Engine().BuiltIn() ? FFigures.BuiltInMoves : FFigures.ExternalMoves);
      break;
    case Mover::Custom:
      if (!computerSide) Fault(what + ": the computer moved for a side a person plays");
      if (!b.CustomEngine()) Fault(what + ": the custom engine moved while not chosen");
      if (FHalted) Fault(what + ": the custom engine moved while it should stay silent");
      ++FFigures.CustomMoves;
      break;
  }
  if (by != Mover::Person) {
    ++FComputerMoves;
    if (FLastMove && FLastMove->first != Mover::Person && FLastMove->second == white)
      Fault(what + ": the computer played twice in a row for one side");
  }
  FLastMove = std::make_pair(by, white);

  if (!FGame.Play(FShown, from, to)) {
    Fault(what + ": the rules refuse this move in the position the soak saw shown:\n" +
          before.Describe());
    return;
  }
  FShown += 1;
  FFigures.LongestGame = std::max(FFigures.LongestGame, FGame.Size());
  // The window's own handler, called next, refreshes the list.
  FListStale = false;
  if (FGame.LastEnd() != ShadowGame::End::None) FEndUnannounced = true;
}

void WindowSoak::OnPromotion(Square from, Square to, char piece) {
  // A game being loaded replays its own promotions; the load settles it.
  if (FLoading) return;
  const char named = char(std::tolower(static_cast<unsigned char>(piece)));
  if (named == 'q' || FShown == 0 || FGame.Moves()[FShown - 1] != std::make_pair(from, to)) return;
  FLog.Add(std::string("  promotes to ") + named);
  if (!FGame.Play(FShown - 1, from, to, named)) {
    Fault("the replay refuses the promotion to '" + std::string(1, named) + "'");
    return;
  }
  FEndUnannounced = FGame.LastEnd() != ShadowGame::End::None;
}

void WindowSoak::OnMessage(const QString& text) {
  FMessages << text;
  FLog.Add("  message " + text.toStdString());
  ++FFigures.GamesEnded;
  const bool mate = text == "Scacco matto!";
  if (!mate && text != "Stallo. Partita pari.") Fault("an unknown message: " + text.toStdString());
  if (!FEndUnannounced) {
    Fault("the message \"" + text.toStdString() +
          "\" came, but the game's last move ended nothing");
  } else if ((FGame.LastEnd() == ShadowGame::End::Mate) != mate) {
    Fault("the message \"" + text.toStdString() + "\" came for a game that ended in " +
          (FGame.LastEnd() == ShadowGame::End::Mate ? "mate" : "a draw"));
  }
  if (mate) ++FFigures.Mates;
  FEndUnannounced = false;
  // While the message shows, the list holds the finished game; it keeps it
  // until the next refresh.
  CheckLists();
  FFinishedList = FGame.ListLines();
  FFinished = GameAsShown(FGame.Size());
  FFinished.Finished = true;
  FListStale = true;
  // The window starts a new game as soon as the message is answered; its
  // stop leaves the custom engine silent.
  FGame.Reset();
  FShown = 0;
  // A game that ended inside a person's drop before HumanMove let the
  // custom engine speak again (in its stop, or with the person's own move)
  // has that halt undone; one that the custom engine's reply ended has not.
  if (!FDropUnderWay || FDropAsked) FHalted = true;
  FLastMove.reset();
}

void WindowSoak::OnDrop(int x, int y) {
  TChessBrd& b = Board();
  if (FReleasing != Qt::LeftButton) Fault("a drop made by releasing a button other than the left");
  const Square to = Access::SquareAtPoint(b, x, y);
  FLog.Add("  drop " + SquareName(Access::DragFrom(b)) + "-" + SquareName(to));
  if (to == Access::DragFrom(b)) return;  // back on its own square: no move
  // HumanMove follows: it stops the engine, makes the move, lets the custom
  // engine speak again and hands the turn to the computer.
  FDropUnderWay = true;
  FDropAsked = false;
  FHalted = false;
  if (!b.CustomEngine()) FBuiltIn = BuiltInState::Running;
}

void WindowSoak::AnswerMessageBox(int attempt) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    if (attempt < 2000) {
      QTimer::singleShot(5, FWindow.get(), [this, attempt] { AnswerMessageBox(attempt + 1); });
    } else {
      Fault("the game-end message box never showed");
    }
    return;
  }
  // A person still holding a mouse button on the board answers with the
  // keyboard.
  if (FButtonsHeld == Qt::NoButton) {
    FLog.Add("  OK clicked on \"" + box->text().toStdString() + "\"");
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  } else {
    FLog.Add("  Return pressed on \"" + box->text().toStdString() + "\"");
    QTest::keyClick(box, Qt::Key_Return);
  }
}

// ---- Checks -------------------------------------------------------------------

void WindowSoak::Fault(const std::string& what) {
  if (FFaulted) return;  // the first fault is the one that tells
  FFaulted = true;
  ADD_FAILURE() << what << "\n" << State() << "\n" << FLog.Report();
}

std::string WindowSoak::State() const {
  if (!FWindow) return "no window";
  const TChessBrd& b = *FWindow->ChessBrd1;
  std::string s = "half-move " + std::to_string(FShown) + " of " + std::to_string(FGame.Size()) +
                  (b.WhiteToMove() ? ", White" : ", Black") +
                  " to move; White: " + (b.ComputerPlaysWhite() ? "computer" : "person") +
                  ", Black: " + (b.ComputerPlaysBlack() ? "computer" : "person") + "; engine " +
                  (b.CustomEngine()       ? std::string("custom") + (FHalted ? " (silent)" : "")
                   : b.Engine().BuiltIn() ? std::string("built-in")
                                          : "UCI " + b.Engine().Name) +
                  ", built-in " + StateName(FBuiltIn) + (b.Thinking() ? ", thinking" : "");
  return s;
}

void WindowSoak::AfterAction() {
  if (!FWindow) return;
  ApplyNavigation();
  // The window answers: a call posted to its event loop runs.
  const auto answered = std::make_shared<bool>(false);
  QTimer::singleShot(0, FWindow.get(), [answered] { *answered = true; });
  if (!RunEventsUntil([&] { return *answered; }, kAnswerBoundMs)) {
    Fault("the window did not answer for " + std::to_string(kAnswerBoundMs / 1000) + " s");
    return;
  }
  if (FBuiltIn == BuiltInState::Draining && Access::Thread(Board())->Suspended())
    FBuiltIn = BuiltInState::Stopped;
  if (FEndUnannounced) Fault("the game ended, yet no message came");
  CheckPosition();
  CheckLists();
  CheckControls();
  if (Chance(0.25)) CheckPixels();
  ++FFigures.Actions;
}

void WindowSoak::CheckPosition() {
  const TChessBrd& b = Board();
  const std::size_t shown = HalfMovesShown(b);
  const std::size_t recorded = HalfMovesRecorded(b);
  if (recorded != FGame.Size()) {
    Fault("the board's game has " + std::to_string(recorded) + " half-moves, the soak saw " +
          std::to_string(FGame.Size()));
  } else if (shown != FShown) {
    Fault("the board shows the position after half-move " + std::to_string(shown) +
          ", the soak expected half-move " + std::to_string(FShown));
  } else if (BoardState::Of(b) != FGame.After(FShown)) {
    Fault("the position shown is not the game replayed to half-move " + std::to_string(FShown) +
          ":\n  shown " + BoardState::Of(b).Describe() + "  replayed " +
          FGame.After(FShown).Describe());
  }
}

std::string WindowSoak::Lines(const std::vector<std::string>& lines) const {
  std::string text;
  const std::size_t first = lines.size() > 6 ? lines.size() - 6 : 0;
  if (first > 0) text += "    ... (" + std::to_string(first) + " more)\n";
  for (std::size_t i = first; i < lines.size(); ++i) text += "    " + lines[i] + "\n";
  return text;
}

void WindowSoak::CheckLists() {
  TStringList list;
  Board().GetMoveList(list);
  const std::vector<std::string> expected = FGame.ListLines();
  if (list != expected) {
    Fault("GetMoveList is not the game:\n" + Lines(list) + "  expected\n" + Lines(expected));
    return;
  }
  const std::vector<std::string> shown = ListBoxLines(*FWindow->ListBox1);
  const std::vector<std::string>& wanted = FListStale ? FFinishedList : expected;
  if (shown != wanted)
    Fault(std::string("the move list shows ") +
          (FListStale ? "other moves than the finished game's:\n"
                      : "other moves than the game's:\n") +
          Lines(shown) + "  expected\n" + Lines(wanted));
}

void WindowSoak::CheckControls() {
  TForm1& w = *FWindow;
  const TChessBrd& b = Board();
  if (b.ComputerPlaysBlack() != (w.RadioGroup1->ItemIndex() == 1))
    Fault("ComputerPlaysBlack does not follow the upper radio group");
  if (b.ComputerPlaysWhite() != (w.RadioGroup2->ItemIndex() == 1))
    Fault("ComputerPlaysWhite does not follow the lower radio group");
  if (b.CustomEngine() != (w.ComboBox2->currentIndex() == 1))
    Fault("CustomEngine does not follow the engine drop-down");
  // The random engine's entry leaves the board's engine as it was; the
  // built-in one's and every UCI engine's choose it.
  const int chosen = w.ComboBox2->currentIndex();
  if ((chosen == 0 && !b.Engine().BuiltIn()) || (chosen >= 2 && b.Engine().BuiltIn()))
    Fault("the board's engine is not the one chosen in the engine drop-down");
  if (b.WhiteOnTop() != w.CheckBoxWhiteOnTop->isChecked())
    Fault("WhiteOnTop does not follow its check box");
  if ((b.DisplayCoords() != CoordSet{}) != w.CheckBoxCoords->isChecked())
    Fault("DisplayCoords does not follow its check box");
  if (b.BoardLines() != w.CheckBoxLines->isChecked())
    Fault("BoardLines does not follow its check box");
  // The group beside the top edge belongs to the side drawn there.
  if ((w.RadioGroup1->y() < w.RadioGroup2->y()) == b.WhiteOnTop())
    Fault("the radio groups stand beside the wrong sides of the board");
  const TChessThread* thread = Access::Thread(b);
  if (thread == nullptr || thread->Finished()) Fault("the engine thread has ended");
  // Nothing the soak does chooses a piece for a promotion: a piece named
  // for one move (a typed one, a loaded game's, an engine's) is for that
  // move only.
  if (Access::PromotionPiece(b) != 'q')
    Fault(std::string("the board's promotion piece is left at '") + Access::PromotionPiece(b) +
          "'");
  if (!w.isVisible()) Fault("the window is no longer shown");
}

// What the board shows, read back from its widget, against a board that
// draws the same position with the same looks in one full paint.
void WindowSoak::CheckPixels() {
  TChessBrd& b = Board();
  if (b.Dragging()) return;  // a drag under way shows its own picture
  // The highlights mark the last move and a check, which a fresh paint of
  // the position alone cannot know.
  if (b.HighlightLastMove() || b.HighlightCheck()) return;
  TForm1& w = *FWindow;
  FPainter->SetWhiteOnTop(b.WhiteOnTop());
  FPainter->SetDisplayCoords(b.DisplayCoords());
  FPainter->SetBoardLines(b.BoardLines());
  switch (w.ComboBox1->currentIndex()) {
    case 1:
      FPainter->SetCustomPieceSet(&w.ImageFr40->Picture());
      break;
    case 2:
      FPainter->SetCustomPieceSet(&w.ImageCm36->Picture());
      break;
    default:
      FPainter->SetCustomPieceSet(nullptr);
      break;
  }
  FPainter->SetPosition(b.Position());
  FPainter->Canvas().Flush();
  const QImage fresh = FPainter->Canvas().Picture().convertToFormat(QImage::Format_RGB32);
  const QImage shown = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ++FFigures.PixelChecks;
  if (fresh.size() != shown.size()) {
    Fault("the board is drawn at another size than a fresh paint");
    return;
  }
  int differing = 0;
  QPoint first;
  for (int y = 0; y < shown.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const QRgb* c = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      if (a[x] != c[x] && differing++ == 0) first = QPoint(x, y);
    }
  }
  if (differing > 0) {
    const QString dir = QDir::tempPath();
    shown.save(dir + "/soak-shown.png");
    fresh.save(dir + "/soak-fresh.png");
    const Square s = Access::SquareAtPoint(b, first.x(), first.y());
    Fault(std::to_string(differing) + " pixels of the board differ from a fresh paint of its " +
          "position, the first at (" + std::to_string(first.x()) + ", " +
          std::to_string(first.y()) + "), square " + SquareName(s) + "; pictures in " +
          dir.toStdString() + "/soak-shown.png and soak-fresh.png");
  }
}

// ---- Games as text ------------------------------------------------------------

WindowSoak::Copied WindowSoak::GameAsShown(std::size_t shown) const {
  Copied c;
  c.StartFen = FGame.StartFen();
  c.Moves = FGame.MovesMade();
  c.Promotions = FGame.PromotionsMade();
  c.Shown = FGame.After(shown);
  return c;
}

WindowSoak::Copied WindowSoak::WhatACopyTakes(bool pgn) const {
  Copied c = FListStale ? FFinished : GameAsShown(FShown);
  c.Pgn = pgn;
  return c;
}

QString WindowSoak::GameFilePath() const {
  return QDir::temp().filePath(QString("soak-game-%1.pgn").arg(QCoreApplication::applicationPid()));
}

void WindowSoak::Loads(const Copied& copied, const std::function<bool()>& load) {
  FLog.Add("  loads " +
           std::string(copied.Pgn
                           ? "a game of " + std::to_string(copied.Moves.size()) + " half-moves"
                           : "the position " + copied.Text) +
           (copied.Finished ? ", finished" : ""));
  FLoading = true;
  FPendingLoad = copied;
  FLoadSettled = false;
  const bool ran = load();
  FLoading = false;
  FPendingLoad.reset();
  if (ran && !FLoadSettled && !FFaulted) Fault("the command to load ran, yet nothing was loaded");
}

void WindowSoak::SettleLoad(const Copied& copied) {
  ++FFigures.GamesLoaded;
  // The board stops its engine before it replays the game.
  StopsTheComputer();
  FLastMove.reset();
  FListStale = false;
  FEndUnannounced = false;
  const bool replayed = copied.Pgn ? FGame.Load(copied.StartFen, copied.Moves, copied.Promotions)
                                   : FGame.Load(copied.Text, {});
  if (!replayed) {
    Fault("the soak's own replay refuses the game it copied");
    return;
  }
  FShown = FGame.Size();
  const BoardState& start = FGame.After(FShown);
  if (!copied.Pgn &&
      (start.Placement != copied.Shown.Placement || start.WhiteToMove != copied.Shown.WhiteToMove ||
       start.Castling.Bits != copied.Shown.Castling.Bits))
    Fault("the FEN the window copied does not give back the position it showed:\n  copied " +
          copied.Shown.Describe() + "  read " + start.Describe());
  // A game still going on goes on, as after a person's move; a FEN holds
  // no result, so its position always goes on.
  if (!copied.Pgn || !copied.Finished) {
    FHalted = false;
    AsksTheComputer();
  }
}

void WindowSoak::Types(std::pair<Square, Square> move) {
  FBuiltInBeforeTyping = FBuiltIn;
  FHaltedBeforeTyping = FHalted;
  FTypedUnderWay = true;
  FTyped = move;
  // As a drop: HumanMove stops the engine, makes the move and hands the
  // turn on.
  FDropUnderWay = true;
  FDropAsked = false;
  FHalted = false;
  if (!Board().CustomEngine()) FBuiltIn = BuiltInState::Running;
}

void WindowSoak::TypingDone(bool played) {
  if (!played) {
    FBuiltIn = FBuiltInBeforeTyping;
    FHalted = FHaltedBeforeTyping;
  } else if (FDropUnderWay && Board().CustomEngine()) {
    FBuiltIn = BuiltInState::Stopped;
  }
  FDropUnderWay = false;
  FTypedUnderWay = false;
  FTyped.reset();
}

}  // namespace soak
