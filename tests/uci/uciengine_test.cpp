// The UCI client against real programs: Debian's stockfish, and the test
// engine in each of its ways of failing. After every test no child of ours
// is left, running or as a zombie.
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChessBrd/uci/childprocess.h"
#include "ChessBrd/uci/uciengine.h"
#include "tests/uci/children.h"
#include "tests/uci/fakeengines.h"

namespace {

using namespace std::chrono_literals;
using TKind = TEngineFault::TKind;
using TStatus = TSearchOutcome::TStatus;

// Short limits, so that the faults that are waited for show quickly.
TEngineSpec Spec(const std::string& path) {
  TEngineSpec spec;
  spec.Path = path;
  spec.MoveTimeMs = 20;
  spec.Limits.HandshakeMs = 1500;
  spec.Limits.GraceMs = 400;
  spec.Limits.QuitMs = 300;
  spec.Limits.MaxSearchBytes = 1 << 20;
  return spec;
}

TGamePosition Game(const std::string& fen, std::vector<TGameMove> moves = {}) {
  TGamePosition game;
  game.StartFen = fen;
  game.Moves = std::move(moves);
  return game;
}

TGamePosition InitialGame(std::vector<TGameMove> moves = {}) {
  return Game("", std::move(moves));
}

// White mates with Ra1-a8: king g1, rook a1; Black king g8 behind its pawns.
TGamePosition MateInOne() {
  return Game("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
}

class UciEngine : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{}); }
  TFakeEngines Fakes;
  std::atomic<bool> Stop{false};
};

TEST_F(UciEngine, StockfishIntroducesItselfAndFindsTheMate) {
  TUciEngine engine(Spec(TQ_STOCKFISH), Stop);
  ASSERT_EQ(engine.Start(), TUciEngine::TStart::Ready) << engine.Fault().Detail;
  EXPECT_EQ(engine.Identity().Name.rfind("Stockfish", 0), 0u) << engine.Identity().Name;
  EXPECT_TRUE(engine.Identity().OffersEloLimit());
  EXPECT_TRUE(ProcessExists(engine.ProcessId()));
  engine.SetPosition(MateInOne());
  const TSearchOutcome outcome = engine.Search({20});
  ASSERT_EQ(outcome.Status, TStatus::Move);
  EXPECT_EQ(outcome.Move, (TGameMove{A1, A8, 0}));
}

// A search stopped half-way returns at once. Its late answer, a move of
// Black's, must not be taken for the next search's, in the same game one
// move on, where White mates with Re1-e8.
TEST_F(UciEngine, AStoppedSearchsAnswerIsNeverTakenForTheNextOne) {
  const TGamePosition blackToMove = Game("6k1/5ppp/8/8/p7/8/8/4R1K1 b - - 0 1");
  TUciEngine engine(Spec(TQ_STOCKFISH), Stop);
  ASSERT_EQ(engine.Start(), TUciEngine::TStart::Ready);
  engine.SetPosition(blackToMove);
  std::thread stopper([&] {
    std::this_thread::sleep_for(50ms);
    Stop = true;
    engine.Stop();
  });
  const TSearchOutcome stopped = engine.Search({60000});
  stopper.join();
  EXPECT_EQ(stopped.Status, TStatus::Stopped);
  Stop = false;
  TGamePosition onwards = blackToMove;
  onwards.Moves = {{A4, A3, 0}};
  engine.SetPosition(onwards);
  const TSearchOutcome next = engine.Search({20});
  ASSERT_EQ(next.Status, TStatus::Move);
  EXPECT_EQ(next.Move, (TGameMove{E1, E8, 0}));
}

TEST_F(UciEngine, StockfishHasNoMoveWhenMated) {
  TUciEngine engine(Spec(TQ_STOCKFISH), Stop);
  ASSERT_EQ(engine.Start(), TUciEngine::TStart::Ready);
  // The mate played: Black to move, mated.
  TGamePosition mated = MateInOne();
  mated.Moves = {{A1, A8, 0}};
  engine.SetPosition(mated);
  EXPECT_EQ(engine.Search({20}).Status, TStatus::NoMove);
}

// What the program is told, read back from the test engine's log: the
// strength options, a new game only when the game changes, the position
// with its moves.
TEST_F(UciEngine, TellsTheProgramItsStrengthTheGameAndTheTime) {
  const std::string log = Fakes.Folder() + "/log";
  setenv("TQ_FAKE_ENGINE_LOG", log.c_str(), 1);
  TEngineSpec spec = Spec(Fakes.Path("line"));
  spec.Elo = 2500;  // above the program's 2000
  spec.MoveTimeMs = 30;
  {
    TUciEngine engine(spec, Stop);
    ASSERT_EQ(engine.Start(), TUciEngine::TStart::Ready);
    EXPECT_EQ(engine.Identity().Name, "Fake line");
    EXPECT_EQ(engine.Identity().Author, "the tests");
    engine.SetPosition(InitialGame());
    EXPECT_EQ(engine.Search({30}).Move, (TGameMove{E2, E4, 0}));
    engine.SetPosition(InitialGame({{E2, E4, 0}, {E7, E5, 0}}));
    EXPECT_EQ(engine.Search({30}).Move, (TGameMove{G1, F3, 0}));
    spec.Elo = 0;
    engine.Configure(spec);
    engine.SetPosition(InitialGame({{D2, D4, 0}}));
    EXPECT_EQ(engine.Search({30}).Move, (TGameMove{E7, E5, 0}));
  }
  unsetenv("TQ_FAKE_ENGINE_LOG");
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      "uci", "setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 2000",
      "isready", "ucinewgame", "isready", "position startpos", "go movetime 30",
      // The same game, two moves on: no new game.
      "position startpos moves e2e4 e7e5", "go movetime 30",
      // Another game, and full strength again.
      "ucinewgame", "setoption name UCI_LimitStrength value false", "isready",
      "position startpos moves d2d4", "go movetime 30", "quit"};
  EXPECT_EQ(lines, expected);
}

struct FaultCase {
  const char* Name;
  // The program: a test engine mode, or a file the case makes.
  std::function<std::string(const TFakeEngines&)> Program;
  TKind Kind;
  bool InSearch;  // the handshake succeeds and the search fails
  int SystemError = 0;
};

class Faults : public UciEngine, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, GiveTheProgramUpWithTheirReason) {
  const FaultCase& c = GetParam();
  const std::string path = c.Program(Fakes);
  TUciEngine engine(Spec(path), Stop);
  const TUciEngine::TStart start = engine.Start();
  if (!c.InSearch) {
    ASSERT_EQ(start, TUciEngine::TStart::Failed);
  } else {
    ASSERT_EQ(start, TUciEngine::TStart::Ready);
    engine.SetPosition(InitialGame());
    const TSearchOutcome outcome = engine.Search({20});
    ASSERT_EQ(outcome.Status, TStatus::Failed);
    EXPECT_EQ(outcome.Fault.Kind, engine.Fault().Kind);
  }
  EXPECT_EQ(engine.Fault().Kind, c.Kind);
  EXPECT_EQ(engine.Fault().Path, path);
  EXPECT_EQ(engine.Fault().SystemError, c.SystemError);
  EXPECT_FALSE(engine.Ready());
  EXPECT_EQ(engine.ProcessId(), -1) << "given up means ended and reaped";
  if (c.Kind == TKind::BadReply) {
    EXPECT_EQ(engine.Fault().Detail, "bestmove z9z9 ponder");
  }
  if (c.InSearch) {
    EXPECT_EQ(engine.Fault().EngineName, "Fake " + path.substr(path.rfind('-') + 1));
  }
}

std::function<std::string(const TFakeEngines&)> Mode(const char* mode) {
  return [mode](const TFakeEngines& f) { return f.Path(mode); };
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Faults,
    ::testing::Values(
        FaultCase{"Missing", [](const TFakeEngines& f) { return f.Folder() + "/no-such-engine"; },
                  TKind::CannotStart, false, ENOENT},
        FaultCase{"NotExecutable",
                  [](const TFakeEngines& f) { return f.File("plain", "uci\n", false); },
                  TKind::CannotStart, false, EACCES},
        // A text file marked executable is not run through a shell.
        FaultCase{"NoProgram",
                  [](const TFakeEngines& f) { return f.File("script", "echo uciok\n", true); },
                  TKind::CannotStart, false, ENOEXEC},
        FaultCase{"AFolder", [](const TFakeEngines& f) { return f.Folder(); }, TKind::CannotStart,
                  false, EACCES},
        FaultCase{"NeverSaysUciok", Mode("silent"), TKind::NoHandshake, false},
        FaultCase{"EndsAtOnce", Mode("quitter"), TKind::NoHandshake, false},
        FaultCase{"DiesInTheSearch", Mode("crash"), TKind::Died, true},
        FaultCase{"Hangs", Mode("hang"), TKind::Hung, true},
        FaultCase{"AnswersNonsense", Mode("malformed"), TKind::BadReply, true},
        FaultCase{"WritesAnEndlessLine", Mode("longline"), TKind::TooMuchOutput, true},
        FaultCase{"FloodsItsOutput", Mode("flood"), TKind::TooMuchOutput, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A program that hangs in its handshake or search is left at once by a
// stop, without a fault: the caller may start it again.
TEST_F(UciEngine, AStopEndsAHandshakeOrSearchThatWouldHang) {
  {
    TEngineSpec patient = Spec(Fakes.Path("silent"));
    patient.Limits.HandshakeMs = 600000;
    TUciEngine silent(patient, Stop);
    std::thread stopper([&] {
      std::this_thread::sleep_for(100ms);
      Stop = true;
      silent.Stop();
    });
    EXPECT_EQ(silent.Start(), TUciEngine::TStart::Stopped);
    stopper.join();
    EXPECT_EQ(silent.ProcessId(), -1);
  }
  Stop = false;
  TEngineSpec patient = Spec(Fakes.Path("hang"));
  patient.Limits.GraceMs = 600000;
  TUciEngine hang(patient, Stop);
  ASSERT_EQ(hang.Start(), TUciEngine::TStart::Ready);
  hang.SetPosition(InitialGame());
  std::thread stopper([&] {
    std::this_thread::sleep_for(100ms);
    Stop = true;
    hang.Stop();
  });
  EXPECT_EQ(hang.Search({600000}).Status, TStatus::Stopped);
  stopper.join();
  EXPECT_TRUE(ProcessExists(hang.ProcessId())) << "stopping does not wait for the program";
  // The destructor's quit kills it at its deadline.
}

TEST(ChildProcess, RunsThePathItselfWithoutAShell) {
  TChildProcess child;
  const std::string marker = "/tmp/tq-child-process-marker";
  unlink(marker.c_str());
  EXPECT_EQ(child.Start("/bin/true; touch " + marker), ENOENT);
  EXPECT_EQ(child.Start("touch"), ENOENT) << "no search of PATH";
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
  EXPECT_FALSE(child.Running());
}

TEST(ChildProcess, ReadsLinesWakesAndSurvivesAReaderThatIsGone) {
  TChildProcess child;
  ASSERT_EQ(child.Start("/bin/echo", {"one\r\ntwo"}), 0);
  const auto later = TChildProcess::TClock::now() + 10s;
  std::string line;
  ASSERT_EQ(child.ReadLine(line, later, -1, 100), TChildProcess::TRead::Line);
  EXPECT_EQ(line, "one");
  ASSERT_EQ(child.ReadLine(line, later, -1, 100), TChildProcess::TRead::Line);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(child.ReadLine(line, later, -1, 100), TChildProcess::TRead::Ended);
  // Writing to a program that has ended fails, and SIGPIPE does not end us.
  EXPECT_FALSE(child.Write(std::string(1 << 17, 'x'), later));
  child.Finish(later);
  EXPECT_EQ(child.EndedHow(), "status 0");

  ASSERT_EQ(child.Start("/bin/sleep", {"600"}), 0);
  const int wake = eventfd(1, EFD_NONBLOCK | EFD_CLOEXEC);
  EXPECT_EQ(child.ReadLine(line, later, wake, 100), TChildProcess::TRead::Woken);
  EXPECT_EQ(child.ReadLine(line, TChildProcess::TClock::now() + 20ms, wake, 100),
            TChildProcess::TRead::Timeout);
  close(wake);
  const pid_t pid = child.Pid();
  child.Finish(TChildProcess::TClock::now() + 20ms);
  EXPECT_EQ(child.EndedHow(), "signal 9");
  EXPECT_FALSE(ProcessExists(pid));
  EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{});
}

}  // namespace
