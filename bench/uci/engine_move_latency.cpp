// Measures, by hand, what playing against an external UCI engine costs
// beyond the engine's own thinking: the time from a person's move to the
// engine's move arriving on the board, less the time from "go" to
// "bestmove", and the main thread's processor time per engine move. The
// window is shown (offscreen unless QT_QPA_PLATFORM says otherwise); the
// replies do not glide, so that their arrival is what is timed.
//
//   engine_move_latency [engine [moves [movetime-ms]]]
//
// defaults: /usr/games/stockfish, 15 moves, 1000 ms. Prints each move and
// the medians.
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChessBrd/engine/chessthread.h"
#include "ChessPrg/form1.h"

class TChessBrdTestAccess {
 public:
  static TChessThread* Thread(TChessBrd& b) { return b.FThread; }
};

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The event loop runs undisturbed (the main thread's time is measured)
// until quit, or for ms.
QEventLoop* gWaiting = nullptr;
void RunUntilQuit(int ms) {
  QEventLoop loop;
  gWaiting = &loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  gWaiting = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const std::string path = argc > 1 ? argv[1] : "/usr/games/stockfish";
  const int moves = argc > 2 ? std::atoi(argv[2]) : 15;
  const int moveTime = argc > 3 ? std::atoi(argv[3]) : 1000;

  TForm1 window;
  window.ShowMessage = [](const QString& text) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
  };
  window.show();
  TChessBrd& board = *window.ChessBrd1;
  board.SetAnimateMoves(false);
  TEngineSpec spec;
  spec.Path = path;
  spec.Name = path;
  spec.MoveTimeMs = moveTime;
  board.SetEngine(spec);
  TChessThread& thread = *TChessBrdTestAccess::Thread(board);

  int engineMoves = 0;
  double arrivedCpu = 0;
  std::chrono::steady_clock::time_point arrived;
  const TMoveEvent windowHandler = board.OnLegalMove;
  board.OnLegalMove = [&](TObject* sender, Square from, Square to) {
    windowHandler(sender, from, to);
    if (board.WhiteToMove()) {  // Black, the engine, has just moved
      ++engineMoves;
      arrived = std::chrono::steady_clock::now();
      arrivedCpu = ThreadCpuMs();
      if (gWaiting != nullptr) gWaiting->quit();
    }
  };
  // Let the program start (its handshake runs in an idle pass).
  RunUntilQuit(1000);
  if (thread.ExternalProcessId() <= 0) {
    std::fprintf(stderr, "%s did not start\n", path.c_str());
    return 1;
  }

  std::vector<double> overheads, cpus, waitCpus;
  // cpu-ms: the main thread from the drop to the engine's move on the board,
  // the person's own move included; wait-cpu-ms: the part after the
  // person's move was made (the hand-offs, the engine's move, the list).
  std::printf("%4s %10s %10s %10s %10s %12s\n", "move", "drop-ms", "think-ms", "over-ms", "cpu-ms",
              "wait-cpu-ms");
  for (int n = 1; n <= moves && board.Engine().Path == path; ++n) {
    // The person plays the first legal move, as a drop does.
    Square from = None, to = None;
    for (int f = A8; f <= H1 && from == None; ++f)
      for (int t = A8; t <= H1; ++t)
        if (board.IsLegalMove(Square(f), Square(t))) {
          from = Square(f);
          to = Square(t);
          break;
        }
    if (from == None) break;
    const int before = engineMoves;
    const auto dropped = std::chrono::steady_clock::now();
    const double cpuBefore = ThreadCpuMs();
    board.HumanMove(from, to);
    const double cpuAfterPerson = ThreadCpuMs();
    RunUntilQuit(moveTime + 10000);
    if (engineMoves == before) break;
    const double total = std::chrono::duration<double, std::milli>(arrived - dropped).count();
    const double think = thread.ExternalThinkingTime().count() / 1e3;
    const double cpu = arrivedCpu - cpuBefore;
    overheads.push_back(total - think);
    cpus.push_back(cpu);
    waitCpus.push_back(arrivedCpu - cpuAfterPerson);
    std::printf("%4d %10.1f %10.1f %10.2f %10.2f %12.2f\n", n, total, think, total - think, cpu,
                waitCpus.back());
    // The person's next move comes after a pause, as a person's does.
    RunUntilQuit(200);
  }
  std::printf(
      "median over %zu engine moves: overhead %.2f ms, main-thread CPU %.2f ms (%.2f ms after "
      "the person's move)\n",
      overheads.size(), Median(overheads), Median(cpus), Median(waitCpus));
  return 0;
}
