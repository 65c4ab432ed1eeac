// External UCI engines playing for the board, on the real engine thread and
// event loop: a game against Debian's stockfish with stops, take-backs, new
// games and changes of side and engine while it thinks; every fault of a
// misbehaving program, after which the built-in engine plays on from the
// same position; late answers that must never be played. Also run under
// ThreadSanitizer. After every test no child process of ours is left.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChessBrd/engine/chessthread.h"
#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/uci/faultmessage.h"
#include "ChessBrd/uci/ucitext.h"
#include "tests/thread/eventloop.h"
#include "tests/uci/children.h"
#include "tests/uci/fakeengines.h"

class TChessBrdTestAccess {
 public:
  static TChessThread* Thread(TChessBrd& b) { return b.FThread; }
  static TGamePosition EngineGame(const TChessBrd& b) { return b.EngineGame(); }
};

namespace {

using Access = TChessBrdTestAccess;
using TKind = TEngineFault::TKind;

TEngineSpec Program(const std::string& path, int moveTimeMs = 20) {
  TEngineSpec spec;
  spec.Path = path;
  spec.Name = path.substr(path.rfind('/') + 1);
  spec.MoveTimeMs = moveTimeMs;
  spec.Limits.HandshakeMs = 2000;
  spec.Limits.GraceMs = 500;
  spec.Limits.QuitMs = 300;
  spec.Limits.MaxSearchBytes = 1 << 20;
  return spec;
}

std::string EngineFaultText(const std::vector<TEngineFault>& faults) {
  std::string text;
  for (const TEngineFault& fault : faults) text += EngineFaultMessage(fault) + "\n";
  return text;
}

// A board whose moves and engine faults are recorded.
struct Game {
  std::vector<std::pair<Square, Square>> Moves;
  std::vector<TEngineFault> Faults;
  std::unique_ptr<TChessBrd> Board = std::make_unique<TChessBrd>();

  Game() {
    Board->SetAnimateMoves(false);
    Board->OnLegalMove = [this](TObject*, Square from, Square to) { Moves.emplace_back(from, to); };
    Board->OnEngineFault = [this](TObject*, const TEngineFault& fault) { Faults.push_back(fault); };
  }
  TChessBrd* operator->() { return Board.get(); }
  TChessThread& Thread() { return *Access::Thread(*Board); }
  bool WaitForMoves(std::size_t n, int timeoutMs = 60000) {
    return RunEventsUntil([&] { return Moves.size() >= n; }, timeoutMs);
  }
};

// The first legal move in square order: a person who always plays the same.
std::pair<Square, Square> FirstLegalMove(TChessBrd& board) {
  for (int from = A8; from <= H1; ++from)
    for (int to = A8; to <= H1; ++to)
      if (board.IsLegalMove(Square(from), Square(to))) return {Square(from), Square(to)};
  return {None, None};
}

class ExternalEngine : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{}); }
  TFakeEngines Fakes;
};

TEST_F(ExternalEngine, TheBuiltInEngineIsTheDefaultAndAStoppedComputerStaysStopped) {
  Game game;
  EXPECT_TRUE(game->Engine().BuiltIn());
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(game.WaitForMoves(2));
  game->MoveBack();  // Black, the computer, to move; the engine stays stopped
  ASSERT_FALSE(game->WhiteToMove());
  game->SetEngine(Program(Fakes.Path("line")));
  RunEventsFor(200);
  EXPECT_EQ(game.Moves.size(), 2u);
  EXPECT_TRUE(game.Thread().Suspended());
  EXPECT_EQ(game->Engine().Path, Fakes.Path("line"));
  game->ComputerMove();
  ASSERT_TRUE(game.WaitForMoves(3));
  EXPECT_EQ(game.Moves[2], std::make_pair(E7, E5)) << "the line's answer to 1. e4";
  EXPECT_TRUE(game.Faults.empty());
}

// What an engine is told of the board's game: the moves up to the position
// shown from where the game began, or, when the board was set up by hand
// since, that position alone.
TEST_F(ExternalEngine, IsToldTheGameUpToThePositionShown) {
  Game game;
  const auto told = [&] { return UciPositionCommand(Access::EngineGame(*game.Board)); };
  EXPECT_EQ(told(), "position startpos");
  for (auto [from, to] : {std::pair{E2, E4}, {E7, E5}, {G1, F3}}) game->HumanMove(from, to);
  EXPECT_EQ(told(), "position startpos moves e2e4 e7e5 g1f3");
  game->MoveBack();
  EXPECT_EQ(told(), "position startpos moves e2e4 e7e5");
  game->SetCastlingAllowed(CastleSet{WhiteKingSide});
  EXPECT_EQ(told(), "position fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w K e6 0 2");

  ASSERT_FALSE(game->SetFen("8/P3k3/8/8/8/8/8/4K3 w - - 3 60").has_value());
  EXPECT_EQ(told(), "position fen 8/P3k3/8/8/8/8/8/4K3 w - - 3 60");
  ASSERT_TRUE(game->HumanMove(A7, A8));
  ASSERT_TRUE(game->HumanMove(E7, E6));
  EXPECT_EQ(told(), "position fen 8/P3k3/8/8/8/8/8/4K3 w - - 3 60 moves a7a8q e7e6");
  game->SetPosition("    k                                                       K   ");
  EXPECT_EQ(told(), "position fen 4k3/8/8/8/8/8/8/4K3 w - - 1 61");
}

// The game that ThreadSanitizer watches: stockfish plays, and every few
// half-moves, while it thinks, one of the actions a person takes; each one
// must leave the board as it would with the built-in engine.
TEST_F(ExternalEngine, AGameAgainstStockfishWithEveryInterruptionWhileItThinks) {
  Game game;
  int ends = 0;
  game->OnMate = [&](TObject*, Square, Square) {
    ++ends;
    game->NewGame();
  };
  game->OnDraw = [&](TObject*) {
    ++ends;
    game->NewGame();
  };
  const TEngineSpec stockfish = Program(TQ_STOCKFISH, 20);
  game->SetEngine(stockfish);
  game->SetComputerPlaysBlack(true);
  game->SetComputerPlaysWhite(true);

  struct Action {
    const char* Name;
    std::function<void()> Act;
    int Done = 0;
  };
  std::vector<Action> actions = {
      {"stop",
       [&] {
         const std::string before = game->Position();
         const std::size_t moves = game.Moves.size();
         game->StopThinking();
         EXPECT_FALSE(game->Thinking());
         RunEventsFor(60);
         EXPECT_EQ(game.Moves.size(), moves) << "a stopped engine moves no more";
         EXPECT_EQ(game->Position(), before);
         game->ComputerMove();
       }},
      {"back",
       [&] {
         game->MoveBack();
         const std::string shown = game->Position();
         RunEventsFor(60);
         EXPECT_EQ(game->Position(), shown) << "after going back the engine waits";
         game->ComputerMove();
       }},
      {"new game",
       [&] {
         game->NewGame();
         EXPECT_EQ(game->CurrentMove(), 1);
         game->ComputerMove();
       }},
      {"sides",
       [&] {
         // The person takes the side to move and plays it.
         if (game->WhiteToMove()) {
           game->SetComputerPlaysWhite(false);
         } else {
           game->SetComputerPlaysBlack(false);
         }
         const auto [from, to] = FirstLegalMove(*game.Board);
         game->HumanMove(from, to);
         game->SetComputerPlaysWhite(true);
         game->SetComputerPlaysBlack(true);
       }},
      {"engine",
       [&] {
         game->SetEngine(TEngineSpec{});
         ASSERT_TRUE(game.WaitForMoves(game.Moves.size() + 1)) << "the built-in engine goes on";
         game->SetEngine(stockfish);
       }},
  };
  std::size_t next = 0;
  int halfMoves = 0;
  int rounds = 0;
  while ((halfMoves < 30 || next < 2 * actions.size()) && rounds++ < 400) {
    const std::size_t before = game.Moves.size();
    // Catch the engine thinking: from the start of its pass to its answer.
    const bool thinking =
        RunEventsUntil([&] { return game->Thinking() || game.Moves.size() > before; });
    ASSERT_TRUE(thinking) << "the computer stopped playing";
    if (game->Thinking() && game.Moves.size() == before && halfMoves >= 4) {
      Action& action = actions[next++ % actions.size()];
      action.Act();
      ++action.Done;
    }
    ASSERT_TRUE(game.WaitForMoves(before + 1)) << "no move after " << game.Moves.size();
    halfMoves += int(game.Moves.size() - before);
  }
  for (const Action& action : actions) EXPECT_GE(action.Done, 2) << action.Name;
  EXPECT_GE(halfMoves, 30);
  EXPECT_TRUE(game.Faults.empty()) << EngineFaultText(game.Faults);
  EXPECT_EQ(game->Engine(), stockfish);
  game.Board.reset();
}

struct FaultCase {
  const char* Name;
  const char* Mode;  // a test engine mode, or "" for a missing program
  TKind Kind;
};

class Faults : public ExternalEngine, public ::testing::WithParamInterface<FaultCase> {};

// The computer plays Black with the faulty program. The fault is reported
// once, the board's engine is the built-in one again, and it answers from
// the very position the program was asked about.
TEST_P(Faults, HandTheTurnToTheBuiltInEngineInTheSamePosition) {
  const FaultCase& c = GetParam();
  Game game;
  const std::string path = *c.Mode ? Fakes.Path(c.Mode) : Fakes.Folder() + "/gone";
  TEngineSpec spec = Program(path);
  spec.Limits.HandshakeMs = 300;
  game->SetEngine(spec);
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(game.WaitForMoves(2));
  ASSERT_EQ(game.Faults.size(), 1u);
  EXPECT_EQ(game.Faults[0].Kind, c.Kind) << EngineFaultText(game.Faults);
  EXPECT_EQ(game.Faults[0].Path, path);
  EXPECT_TRUE(game->Engine().BuiltIn());
  // Black's answer is the built-in engine's (depth 1) from the position
  // after 1. e4: the same as a board that never had the program gives.
  Game plain;
  plain->SetComputerPlaysBlack(true);
  ASSERT_TRUE(plain->HumanMove(E2, E4));
  ASSERT_TRUE(plain.WaitForMoves(2));
  EXPECT_EQ(game.Moves, plain.Moves);
  RunEventsFor(100);
  EXPECT_EQ(game.Faults.size(), 1u);
  EXPECT_EQ(game.Thread().ExternalProcessId(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Faults,
                         ::testing::Values(FaultCase{"Missing", "", TKind::CannotStart},
                                           FaultCase{"Silent", "silent", TKind::NoHandshake},
                                           FaultCase{"Crash", "crash", TKind::Died},
                                           FaultCase{"Hang", "hang", TKind::Hung},
                                           FaultCase{"Illegal", "illegal", TKind::IllegalMove},
                                           FaultCase{"Malformed", "malformed", TKind::BadReply},
                                           FaultCase{"LongLine", "longline", TKind::TooMuchOutput}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The program answers 300 ms after "go" whatever it is told. Its answer to
// the position after 1. e4 (1... e5) arrives after the person has gone
// back and handed White to the computer; taken for the new position's, it
// would be refused as illegal.
TEST_F(ExternalEngine, ALateAnswerToAnOldPositionIsNeverPlayed) {
  Game game;
  game->SetEngine(Program(Fakes.Path("late")));
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(
      RunEventsUntil([&] { return game->Thinking() && game.Thread().ExternalProcessId() > 0; }));
  RunEventsFor(50);  // past the handshake, into the 300 ms of the answer
  const pid_t program = game.Thread().ExternalProcessId();
  game->StopThinking();
  EXPECT_FALSE(game->Thinking());
  EXPECT_TRUE(ProcessExists(program)) << "the stop does not wait for the program";
  game->MoveBack();
  ASSERT_TRUE(game->WhiteToMove());
  game->SetComputerPlaysBlack(false);
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(game.WaitForMoves(2));
  RunEventsFor(400);
  EXPECT_EQ(game.Moves, (std::vector<std::pair<Square, Square>>{{E2, E4}, {E2, E4}}));
  EXPECT_TRUE(game.Faults.empty()) << EngineFaultText(game.Faults);
  EXPECT_EQ(game.Thread().ExternalProcessId(), program) << "the same program answers";
}

// A move made on the board behind the engine's back (without a stop) makes
// the answer on its way an answer to another position: it is dropped, not
// judged against the new one.
TEST_F(ExternalEngine, AnAnswerToAPositionChangedMeanwhileIsDropped) {
  Game game;
  game->SetEngine(Program(Fakes.Path("late")));
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(
      RunEventsUntil([&] { return game->Thinking() && game.Thread().ExternalProcessId() > 0; }));
  ASSERT_TRUE(game->MakeMove(E7, E6));
  ASSERT_TRUE(RunEventsUntil([&] { return !game->Thinking(); }));
  RunEventsFor(400);
  EXPECT_EQ(game.Moves, (std::vector<std::pair<Square, Square>>{{E2, E4}, {E7, E6}}));
  EXPECT_TRUE(game.Faults.empty()) << EngineFaultText(game.Faults);
}

TEST_F(ExternalEngine, AnotherEngineChosenWhileOneThinksTakesUpTheSameTurn) {
  Game game;
  game->SetEngine(Program(TQ_STOCKFISH, 60000));
  game->SetComputerPlaysBlack(true);
  ASSERT_TRUE(game->HumanMove(E2, E4));
  ASSERT_TRUE(RunEventsUntil([&] { return game.Thread().ExternalProcessId() > 0; }));
  ASSERT_TRUE(RunEventsUntil([&] { return game->Thinking(); }));
  const pid_t stockfish = game.Thread().ExternalProcessId();
  game->SetEngine(Program(Fakes.Path("line")));
  ASSERT_TRUE(game.WaitForMoves(2));
  EXPECT_EQ(game.Moves[1], std::make_pair(E7, E5));
  EXPECT_FALSE(ProcessExists(stockfish)) << "the engine no longer chosen was ended";
  // Back to the built-in engine, whose program-less passes end the other.
  game->SetEngine(TEngineSpec{});
  ASSERT_TRUE(RunEventsUntil([&] { return game.Thread().ExternalProcessId() == 0; }));
  EXPECT_TRUE(game.Faults.empty());
}

TEST_F(ExternalEngine, ABoardReleasedWhileItsProgramThinksLeavesNoProcess) {
  for (const char* mode : {"hang", "silent"}) {
    Game game;
    TEngineSpec spec = Program(Fakes.Path(mode), 600000);
    spec.Limits.HandshakeMs = 600000;
    game->SetEngine(spec);
    game->SetComputerPlaysWhite(true);
    ASSERT_TRUE(RunEventsUntil([&] { return !ChildProcesses().empty(); }));
    RunEventsFor(50);
    game.Board.reset();
    EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{}) << mode;
    EXPECT_TRUE(game.Faults.empty());
  }
}

// The program's own promotion piece is played, and a person's next
// promotion is still a queen.
TEST_F(ExternalEngine, AnUnderpromotionIsPlayedAsTheProgramChoseIt) {
  Game game;
  ASSERT_FALSE(game->SetFen("4k3/P7/8/8/8/8/7p/4K3 w - - 0 1").has_value());
  game->SetEngine(Program(Fakes.Path("promote")));
  game->SetComputerPlaysWhite(true);
  ASSERT_TRUE(game.WaitForMoves(1));
  EXPECT_EQ(game->Position()[A8 - 1], 'N');
  game->SetComputerPlaysWhite(false);
  ASSERT_TRUE(game->HumanMove(H2, H1));
  EXPECT_EQ(game->Position()[H1 - 1], 'q');
  EXPECT_TRUE(game.Faults.empty());
}

// Stalemated, the program has no move, and none is owed: no fault, and the
// position is not asked about again until it changes.
TEST_F(ExternalEngine, NoMoveInAPositionWithoutOneIsNoFault) {
  Game game;
  ASSERT_FALSE(game->SetFen("k7/8/1Q6/8/8/8/8/2K5 b - - 0 1").has_value());
  game->SetEngine(Program(TQ_STOCKFISH));
  game->SetComputerPlaysBlack(true);
  TChessThread& thread = game.Thread();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Searches() >= 1; }));
  const std::uint64_t passes = thread.Passes();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Passes() >= passes + 5; }));
  EXPECT_EQ(thread.Searches(), 1u);
  EXPECT_TRUE(game.Moves.empty());
  EXPECT_TRUE(game.Faults.empty()) << EngineFaultText(game.Faults);
  EXPECT_FALSE(game->Engine().BuiltIn());
}

}  // namespace
