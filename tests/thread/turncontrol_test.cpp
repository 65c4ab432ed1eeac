// Turn control with the real engine thread, rules and event loop: the
// computer playing one side, both or neither, stops, game ends handled
// inside the engine's own move, the custom engine's silence and its polls,
// the search depth of a running search, and releasing boards mid-search.
#include <gtest/gtest.h>
#include <unistd.h>
#include "tests/thread/eventloop.h"

#include <dirent.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChessBrd/engine/chessthread.h"
#include "ChessBrd/game/chessbrd.h"
#include "platform/application.h"
#include "platform/timer.h"

// Reaches what the board keeps to itself; declared a friend by TChessBrd.
class TChessBrdTestAccess {
 public:
  static TChessThread* Thread(TChessBrd& b) { return b.FThread; }
  static bool Halted(const TChessBrd& b) { return b.FHalted; }
  static void StartPolling(TChessBrd& b) { b.StartPolling(); }
  static const TTimer& PollTimer(const TChessBrd& b) { return *b.FPollTimer; }
};

namespace {

using Access = TChessBrdTestAccess;

// One message reaching the board: its message procedure then polls.
void SendMessage(TChessBrd& board) {
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&board, &event);
}

int ThreadsInProcess() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
  }
  return count;
}

// A board with the moves it makes counted; quick to play with.
struct Game {
  std::vector<std::pair<Square, Square>> Moves;
  std::unique_ptr<TChessBrd> Board = std::make_unique<TChessBrd>();

  Game() {
    Board->SetAnimateMoves(false);
    Board->OnLegalMove = [this](TObject*, Square from, Square to) { Moves.emplace_back(from, to); };
  }
  TChessBrd& operator*() { return *Board; }
  TChessBrd* operator->() { return Board.get(); }
  TChessThread& Thread() { return *Access::Thread(*Board); }
};

// Black king h8 behind its pawns, White to play Ra8 mate.
const std::string kBackRankMate =
    "       k"
    "      pp"
    "        "
    "        "
    "        "
    "        "
    "        "
    "R     K ";

TEST(TurnControl, ABoardWhoseComputerPlaysNeitherSideNeverThinks) {
  Game game;
  game->ComputerMove();
  RunEventsFor(300);
  EXPECT_FALSE(game->Thinking());
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_FALSE(game.Thread().Suspended()) << "the thread keeps passing, ready for its turn";
  EXPECT_FALSE(game.Thread().Finished());
}

TEST(TurnControl, TheComputerAnswersOnlyWhenItIsItsTurn) {
  Game game;
  game->SetSearchDepth(2);
  game->SetComputerPlaysBlack(true);  // White to move: nothing to do yet
  RunEventsFor(300);
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_FALSE(game->Thinking());

  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 2; }));
  EXPECT_TRUE(game->WhiteToMove());
  RunEventsFor(200);
  EXPECT_EQ(game.Moves.size(), 2u) << "one answer per move";

  game->SetComputerPlaysWhite(true);  // White to move: starts at once
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() >= 3; }));
}

TEST(TurnControl, NavigationLeavesTheEngineStoppedUntilComputerMove) {
  Game game;
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 2; }));
  game->MoveBack();  // after 1. e4: Black, the computer, is to move
  ASSERT_FALSE(game->WhiteToMove());
  RunEventsFor(300);
  EXPECT_EQ(game.Moves.size(), 2u);
  EXPECT_TRUE(game.Thread().Suspended());
  game->ComputerMove();
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 3; }));
  EXPECT_TRUE(game->WhiteToMove());
}

TEST(TurnControl, TheComputerPlaysAGameAgainstItselfToItsEnd) {
  Game game;
  bool ended = false;
  game->OnMate = [&](TObject*, Square, Square) { ended = true; };
  game->OnDraw = [&](TObject*) { ended = true; };
  game->SetComputerPlaysBlack(true);
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return ended; }, 240000))
      << game.Moves.size() << " moves played";
  EXPECT_GT(game.Moves.size(), 4u);
  // One move per turn, the sides taking turns.
  const int halfMoves = int(game.Moves.size());
  EXPECT_EQ(game->CurrentMove(), 1 + halfMoves / 2);
  EXPECT_EQ(game->WhiteToMove(), halfMoves % 2 == 0);
}

TEST(TurnControl, AStopDuringASearchMakesNoMoveAndLeavesTheEngineAtRest) {
  Game game;
  game->SetSearchDepth(8);
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return game->Thinking(); }));
  const std::string before = game->Position();
  game->StopThinking();
  EXPECT_FALSE(game->Thinking());
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_EQ(game->Position(), before);
  EXPECT_TRUE(game->WhiteToMove());
  RunEventsFor(300);
  EXPECT_TRUE(game.Moves.empty()) << "stays stopped until told otherwise";
  EXPECT_FALSE(game->Thinking());
}

// StopThinking on an engine at rest waits for nothing: it does not even
// look at the events waiting on the main thread.
class StopOnARestingEngine : public ::testing::TestWithParam<bool> {};

TEST_P(StopOnARestingEngine, ReturnsAtOnce) {
  const bool stoppedBefore = GetParam();
  Game game;
  if (stoppedBefore) {
    game->ComputerMove();
    RunEventsFor(50);
    game->StopThinking();
  }
  ASSERT_TRUE(game.Thread().Suspended());
  bool eventRan = false;
  QTimer::singleShot(0, [&] { eventRan = true; });
  game->StopThinking();
  EXPECT_FALSE(eventRan);
  EXPECT_TRUE(Access::Halted(*game));
  RunEventsUntil([&] { return eventRan; });
}

INSTANTIATE_TEST_SUITE_P(NeverStartedOrStopped, StopOnARestingEngine, ::testing::Bool());

// A message that StopThinking processes while it waits may call
// ComputerMove (the first paint does, and so does a click on "Muovi"),
// which clears the stop request: the engine would then pass on for ever and
// the wait never end. The stop holds.
TEST(TurnControl, AComputerMoveRunInsideTheStopsWaitDoesNotKeepItWaiting) {
  Game game;
  game->ComputerMove();  // running, as before the first paint
  RunEventsFor(20);
  ASSERT_FALSE(game.Thread().Suspended());
  // Posted now, so that they run inside the wait: the ComputerMove, and a
  // watchdog that ends a wait that hangs (by stopping the engine behind
  // the board's back) and says so.
  QTimer::singleShot(0, [&] { game->ComputerMove(); });
  bool hung = false;
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [&] {
    hung = true;
    game.Thread().RequestStop();
  });
  watchdog.start(5000);
  game->StopThinking();
  watchdog.stop();
  EXPECT_FALSE(hung) << "StopThinking waited until the watchdog stopped the engine";
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_TRUE(game.Thread().FStopRequested);
}

TEST(TurnControl, ANewGameStartedByTheMateHandlerInsideTheEnginesMoveGoesOn) {
  Game game;
  game->SetPosition(kBackRankMate);
  game->SetCastlingAllowed(CastleSet{});
  game->SetSearchDepth(2);
  int mates = 0;
  game->OnMate = [&](TObject*, Square, Square) {
    ++mates;
    game->NewGame();
  };
  game->SetComputerPlaysWhite(true);
  // Ra8 mate, then the engine opens the new game.
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 2; }));
  EXPECT_EQ(mates, 1);
  EXPECT_EQ(game.Moves[0], std::make_pair(A1, A8));
  EXPECT_FALSE(game->WhiteToMove());
  EXPECT_EQ(game->CurrentMove(), 1);
}

// The game that a mate handler starts is stopped like any other: the stop
// skips its wait only inside the move that ended the game.
TEST(TurnControl, TheNextGamesSearchStopsAfterAGameEnd) {
  Game game;
  game->SetPosition(kBackRankMate);
  game->SetCastlingAllowed(CastleSet{});
  game->SetSearchDepth(2);
  game->OnMate = [&](TObject*, Square, Square) {
    game->NewGame();
    game->SetSearchDepth(8);  // the new game's first search takes its time
  };
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 1 && game->Thinking(); }));
  game->StopThinking();
  EXPECT_FALSE(game->Thinking());
  EXPECT_TRUE(game.Thread().Suspended());
  RunEventsFor(200);
  EXPECT_EQ(game.Moves.size(), 1u) << "the stopped search played";
}

// The window's game-end handler starts a new game inside the engine's own
// move, and the computer plays on in it. A stop after that move (the stop
// button, a step back) stops the engine like any other.
TEST(TurnControl, AStopAfterAGameEndedInsideTheEnginesMoveStopsTheEngine) {
  Game game;
  game->SetPosition(kBackRankMate);
  game->SetCastlingAllowed(CastleSet{});
  game->SetSearchDepth(2);
  bool stopped = false;
  game->OnMate = [&](TObject*, Square, Square) {
    game->NewGame();
    // The new game's first search runs far longer than the stop needs.
    game->SetSearchDepth(8);
    QTimer::singleShot(0, [&] {
      game->StopThinking();
      stopped = true;
    });
  };
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return stopped; }));
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_FALSE(game->Thinking());
  RunEventsFor(200);
  EXPECT_EQ(game.Moves.size(), 1u) << "only the mate";
  EXPECT_TRUE(game->WhiteToMove());
  EXPECT_EQ(game->CurrentMove(), 1);
}

// The custom engine chosen while the built-in one is searching: that pass
// goes on. A new game started before it ends must not be changed under the
// search, nor receive the move it finds.
TEST(TurnControl, ANewGameWithTheCustomEngineChosenWaitsForAPassStillUnderWay) {
  Game game;
  game->SetSearchDepth(8);
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return game->Thinking(); }));
  game->SetCustomEngine(true);
  game->NewGame();
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_FALSE(game->Thinking());
  RunEventsFor(200);
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_TRUE(game->WhiteToMove());
}

// The built-in engine searches Black's reply to 1.e4 (the drop lets the
// custom engine speak) when the custom engine is chosen; it would answer
// e7-e5, and counts how often it is asked.
void ChooseTheCustomEngineInMidSearch(Game& game, int& asked) {
  game->SetSearchDepth(8);
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(RunEventsUntil([&] { return game->Thinking(); }));
  game->OnCalculateMove = [&asked](TObject*, Square& from, Square& to) {
    ++asked;
    from = E7;
    to = E5;
  };
  game->SetCustomEngine(true);
}

// The same wait with the custom engine free to speak: the window's events
// served while the stop waits must not let it move, since a stop is under
// way.
TEST(TurnControl, TheCustomEngineStaysSilentWhileAStopWaitsForTheBuiltInOne) {
  Game game;
  int asked = 0;
  ASSERT_NO_FATAL_FAILURE(ChooseTheCustomEngineInMidSearch(game, asked));
  // A message for the board, served inside the stop's wait: the board
  // polls the custom engine after every message.
  QCoreApplication::postEvent(game.Board.get(), new QEvent(QEvent::User));
  game->StopThinking();
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(game.Moves.size(), 1u);
}

// The custom engine chosen while the built-in one searches: the search
// still reads the board, so the custom engine's answer waits until that
// pass is over (its poll then asks again), and is not made under it.
TEST(TurnControl, TheCustomEngineWaitsForTheBuiltInPassStillUnderWay) {
  Game game;
  int asked = 0;
  ASSERT_NO_FATAL_FAILURE(ChooseTheCustomEngineInMidSearch(game, asked));
  game->ComputerMove();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(game.Moves.size(), 1u);
  game->StopThinking();
  game->ContinueGame();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(game.Moves.size(), 2u);
}

// The engine's answer waits for the main thread, which meanwhile plays on
// (the custom engine chosen in mid-search answers at once; a drop follows):
// the answer was found for another position and must not be played in this
// one, where it is just as legal.
TEST(TurnControl, AnAnswerFoundForAnEarlierPositionIsNotPlayed) {
  Game game;
  game->SetSearchDepth(1);
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  // No event is served: the search ends and its hand-off waits.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!game.Thread().HandOffWaiting() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(game.Thread().HandOffWaiting());
  ASSERT_TRUE(game->MakeMove(A7, A6));
  ASSERT_TRUE(game->MakeMove(H2, H3));
  game->StopThinking();  // serves the waiting hand-off
  EXPECT_EQ(game.Moves.size(), 3u);
  EXPECT_FALSE(game->WhiteToMove());
}

TEST(TurnControl, AMoveHandlerThatStopsTheEngineInsideItsMoveDoesNotHang) {
  Game game;
  game->SetSearchDepth(1);
  bool stopped = false;
  game->OnPaint = [&](TObject*) {
    if (!game.Moves.empty() && !stopped) {
      stopped = true;
      game->StopThinking();
    }
  };
  game->SetComputerPlaysBlack(true);  // first, or its own stop could swallow ours
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(RunEventsUntil([&] { return stopped && game.Thread().Suspended(); }));
  RunEventsFor(200);
  EXPECT_EQ(game.Moves.size(), 1u);
  EXPECT_FALSE(game->Thinking());
}

// Without a handler that ends the game, the computer stays to move in a
// position where it has no move: it searches that position once, then its
// passes rest as idle ones do, until the position changes.
TEST(TurnControl, AComputerWithoutALegalMoveSearchesOnceAndThenRests) {
  Game game;
  // Black to move, stalemated: king a8, white queen b6, white king c1.
  std::string stalemate(64, ' ');
  stalemate[A8 - 1] = 'k';
  stalemate[B6 - 1] = 'Q';
  stalemate[C1 - 1] = 'K';
  game->SetPosition(stalemate);
  game->SetWhiteToMove(false);
  game->SetCastlingAllowed(CastleSet{});
  game->SetComputerPlaysBlack(true);
  TChessThread& thread = game.Thread();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Searches() >= 1; }));
  const std::uint64_t passes = thread.Passes();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Passes() >= passes + 5; }));
  EXPECT_EQ(thread.Searches(), 1u) << thread.Passes() - passes << " passes later";
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_FALSE(game->Thinking());

  // A new position wakes it: the queen steps back, Black has a move again.
  std::string free = stalemate;
  std::swap(free[B6 - 1], free[B5 - 1]);
  game->SetPosition(free);
  game->ComputerMove();
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 1; }));
  EXPECT_EQ(thread.Searches(), 2u);
}

// The same, when the computer's moves are refused because the position has
// come back a third time (no handler ends that game either): the engine,
// which knows nothing of repetitions, would find a move, have it refused and
// search again at once, for ever. It is not started until the position
// changes.
TEST(TurnControl, AfterAThirdRepetitionTheComputerIsNotAskedUntilThePositionChanges) {
  Game game;
  // The knights out and home twice: the start's placement a third time,
  // with White to move.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(game->HumanMove(G1, F3));
    ASSERT_TRUE(game->HumanMove(G8, F6));
    ASSERT_TRUE(game->HumanMove(F3, G1));
    ASSERT_TRUE(game->HumanMove(F6, G8));
  }
  ASSERT_TRUE(game->ThreefoldReached());
  ASSERT_FALSE(game->IsLegalMove(E2, E4));
  game->SetComputerPlaysWhite(true);
  TChessThread& thread = game.Thread();
  RunEventsFor(300);
  EXPECT_EQ(thread.Searches(), 0u);
  EXPECT_FALSE(game->Thinking());
  EXPECT_EQ(game.Moves.size(), 8u);

  // Back one move: Black's knight is on f6 again, and the computer plays
  // Black from there.
  game->SetComputerPlaysWhite(false);
  game->MoveBack();
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() == 9; }));
  EXPECT_EQ(thread.Searches(), 1u);
}

// ---- Custom engine ------------------------------------------------------

// A custom engine playing White that either plays the first legal move it
// finds or, failing, leaves both squares None.
struct CustomGame : Game {
  int Asked = 0;
  bool Fail = false;
  std::vector<std::pair<Square, Square>> Failures;

  CustomGame() {
    Board->SetCustomEngine(true);
    Board->OnCalculateMove = [this](TObject*, Square& from, Square& to) {
      ++Asked;
      if (Fail) return;
      for (int f = A8; f <= H1; ++f) {
        for (int t = A8; t <= H1; ++t) {
          if (Board->IsLegalMove(Square(f), Square(t))) {
            from = Square(f);
            to = Square(t);
            return;
          }
        }
      }
    };
    Board->OnCalculationFailed = [this](TObject*, Square from, Square to) {
      Failures.emplace_back(from, to);
    };
  }
  // The handlers above use this object's members.
  ~CustomGame() { Board.reset(); }

  int AskedAfterPolls(int polls) {
    for (int i = 0; i < polls; ++i) SendMessage(*Board);
    return Asked;
  }
};

TEST(CustomEngine, IsSilentAfterConstructionUntilAPersonMoves) {
  CustomGame game;
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(game->WhiteToMove());
  game->ComputerMove();
  RunEventsFor(50);
  EXPECT_EQ(game.AskedAfterPolls(5), 0);
  EXPECT_FALSE(game->HumanMove(None, None)) << "an illegal move still hands the turn on";
  EXPECT_EQ(game.Asked, 1);
  EXPECT_EQ(game.Moves.size(), 1u);
  EXPECT_TRUE(game.Thread().Suspended()) << "the built-in engine is never woken";
}

// Each action halts a custom engine that was being asked at every poll; a
// person's move (even a refused one) lets it speak again.
struct HaltingAction {
  const char* Name;
  std::function<void(TChessBrd&)> Act;
};

class CustomEngineHalt : public ::testing::TestWithParam<HaltingAction> {};

TEST_P(CustomEngineHalt, SilencesItUntilAPersonMoves) {
  CustomGame game;
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(game->HumanMove(E7, E5));
  ASSERT_EQ(game.Asked, 0) << "the computer plays neither side yet";
  game->SetComputerPlaysWhite(true);
  game.Fail = true;
  game->HumanMove(None, None);  // White, the computer, to move: it is asked
  const int asked = game.Asked;
  ASSERT_GT(asked, 0);
  ASSERT_EQ(game.AskedAfterPolls(3), asked + 3);

  GetParam().Act(*game);
  ASSERT_TRUE(game->WhiteToMove()) << "the computer is still to move";
  const int halted = game.Asked;
  RunEventsFor(50);
  EXPECT_EQ(game.AskedAfterPolls(5), halted);

  game->HumanMove(None, None);
  EXPECT_EQ(game.Asked, halted + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CustomEngineHalt,
    ::testing::Values(HaltingAction{"NewGame", [](TChessBrd& b) { b.NewGame(); }},
                      HaltingAction{"Stop", [](TChessBrd& b) { b.StopThinking(); }},
                      HaltingAction{"MoveBackTwice",
                                    [](TChessBrd& b) {
                                      b.MoveBack();
                                      b.MoveBack();
                                    }},
                      HaltingAction{"GotoStart", [](TChessBrd& b) { b.GotoMove(1, true); }},
                      HaltingAction{"ComputerPlaysWhite",
                                    [](TChessBrd& b) { b.SetComputerPlaysWhite(true); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A handler that halts the board while it answers (here by stopping it)
// withdraws its answer: the move is not made and nothing is reported.
TEST(CustomEngine, WhoseHandlerHaltsTheBoardHasItsMoveDropped) {
  CustomGame game;
  game->SetComputerPlaysBlack(true);
  TThinkEvent answer = game->OnCalculateMove;
  game->OnCalculateMove = [&](TObject* sender, Square& from, Square& to) {
    answer(sender, from, to);
    ASSERT_TRUE(game->IsLegalMove(from, to));
    game->StopThinking();
  };
  ASSERT_TRUE(game->HumanMove(E2, E4));
  EXPECT_EQ(game.Asked, 1);
  EXPECT_EQ(game.Moves.size(), 1u) << "the withdrawn answer was played";
  EXPECT_TRUE(game.Failures.empty());
  EXPECT_FALSE(game->WhiteToMove());
}

TEST(CustomEngine, ThatLeavesBothSquaresNoneFailsAtEveryPoll) {
  CustomGame game;
  game->SetComputerPlaysWhite(true);
  game.Fail = true;
  game->HumanMove(None, None);
  ASSERT_EQ(game.Failures.size(), 1u);
  EXPECT_EQ(game.Failures[0], std::make_pair(None, None));
  for (int i = 0; i < 4; ++i) SendMessage(*game);
  EXPECT_EQ(game.Failures.size(), 5u);
  // Each tick of the poll timer asks too, without any message.
  Access::StartPolling(*game);
  RunEventsFor(20);
  const TTimer& timer = Access::PollTimer(*game);
  EXPECT_EQ(timer.Interval(), 500);
  ASSERT_TRUE(timer.OnTimer());
  const std::size_t beforeTicks = game.Failures.size();
  timer.OnTimer()(nullptr);
  timer.OnTimer()(nullptr);
  EXPECT_EQ(game.Failures.size(), beforeTicks + 2);
  for (const auto& failure : game.Failures) EXPECT_EQ(failure, std::make_pair(None, None));
  EXPECT_TRUE(game.Moves.empty());
}

// ---- Search depth -------------------------------------------------------

TEST(TurnControl, ChangingSearchDepthDuringASearchWaitsForTheNextSearch) {
  Game game;
  std::mutex mutex;
  std::condition_variable changed;
  bool reachedDepthOne = false;
  bool depthChanged = false;
  std::vector<int> depths;
  game.Thread().Engine().SetDepthHook([&](const TDepthReport& report) {
    std::unique_lock lock(mutex);
    depths.push_back(report.Depth);
    if (depths.size() == 1) {
      reachedDepthOne = true;
      changed.notify_all();
      changed.wait(lock, [&] { return depthChanged; });
    }
  });
  game->SetSearchDepth(3);
  game->SetComputerPlaysBlack(true);  // White to move: no search yet
  game->SetComputerPlaysWhite(true);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return reachedDepthOne; }));
  }
  game->SetSearchDepth(1);  // the first search has read its depth already
  {
    std::lock_guard lock(mutex);
    depthChanged = true;
  }
  changed.notify_all();
  ASSERT_TRUE(RunEventsUntil([&] { return game.Moves.size() >= 2; }));
  game->StopThinking();
  std::lock_guard lock(mutex);
  ASSERT_GE(depths.size(), 4u);
  EXPECT_EQ(std::vector<int>(depths.begin(), depths.begin() + 4), (std::vector<int>{1, 2, 3, 1}));
}

// ---- Release ------------------------------------------------------------

// Boards released in every phase of the engine's work: just resumed,
// searching, stopped, idle between passes, and with a finished search whose
// move waits for the main thread. The engine never calls into a board being
// destroyed, and no thread outlives its board.
TEST(TurnControl, ReleasingBoardsMidSearchEndsTheirThreadsCleanly) {
  // Whatever Qt starts for itself on the first board is there before and after.
  std::make_unique<TChessBrd>().reset();
  const int threadsBefore = ThreadsInProcess();
  int callsWhileDying = 0;
  for (int round = 0; round < 300; ++round) {
    auto board = std::make_unique<TChessBrd>();
    bool dying = false;
    board->SetAnimateMoves(false);
    board->OnLegalMove = [&](TObject*, Square, Square) { callsWhileDying += dying; };
    board->OnPaint = [&](TObject*) { callsWhileDying += dying; };
    const int phase = round % 5;
    board->SetSearchDepth(phase == 4 ? 1 : 8);
    if (phase == 3) {
      board->ComputerMove();
      RunEventsFor(1);
    } else {
      board->SetComputerPlaysWhite(true);
    }
    if (phase == 1 || phase == 2) {
      ASSERT_TRUE(RunEventsUntil([&] { return board->Thinking(); }));
    }
    if (phase == 2) board->StopThinking();
    if (phase == 4) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    dying = true;
    board.reset();
    RunEventsFor(1);
  }
  EXPECT_EQ(callsWhileDying, 0);
  EXPECT_EQ(ThreadsInProcess(), threadsBefore);
}

}  // namespace
