// One search at a time on a worker thread, with its clock and its output:
// the info lines while it runs and one bestmove at its end.
//
// The answer is always a searched move: the first depth is not stopped by
// `stop` (it costs microseconds) unless it is still running kStopGrace
// later, and the clock cuts it off only at the move's hard limit. What a
// cut-off first depth leaves is used then: the best root move it searched
// to the end, or, when it finished none, the move that scores best one
// ply deep without the capture search.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"
#include "tools/talvic-engine/positionengine.h"
#include "tools/talvic-engine/timeplan.h"

// The moves to mate that a score stands for, when it is in the range of
// mate scores (a side mated at ply p scores p - 10000): positive when the
// side to move mates.
std::optional<int> MateMoves(std::int32_t score);

class TSearchRun {
 public:
  using TSend = std::function<void(const std::string& line)>;
  using TClock = std::chrono::steady_clock;

  // How long a stop waits for a first depth that has not finished.
  static constexpr std::chrono::milliseconds kStopGrace{500};
  // The longest silence during a search: a line with the node count
  // follows after this long without output.
  static constexpr std::chrono::milliseconds kInfoInterval{1000};

  struct TRequest {
    TBoardSetup Setup;
    TSearchLimits Limits;
    TTimePlan Time;
    TClock::time_point Received{};  // when the go came: the clock runs from here
    bool Infinite = false;          // answer only after stop
    bool Ponder = false;            // answer after stop or ponderhit; the clock runs from ponderhit
    bool ShowPonder = false;        // name the expected reply in the bestmove
  };

  // send is called from the worker thread and must be safe to call from
  // any thread.
  explicit TSearchRun(TSend send);
  ~TSearchRun();
  TSearchRun(const TSearchRun&) = delete;
  TSearchRun& operator=(const TSearchRun&) = delete;

  // Only while no search runs. The position must have a legal move.
  void Start(const TRequest& request);
  // Asks the search to end; returns at once. The bestmove follows.
  void Stop();
  // The move the search pondered on was played: its clock starts now.
  void PonderHit();
  // Waits until the search has sent its bestmove.
  void Wait();
  // A fresh engine, as just constructed: nothing of the last game's best
  // line orders the next search. Only while no search runs.
  void NewGame();

 private:
  void Run();
  void OnDepth(const TDepthReport& report);
  void OnRootMove(const TRootMoveReport& report);
  void OnPoll(std::uint64_t nodes);
  bool ClockRunning() const;
  double PlanElapsedMs(TClock::time_point now) const;
  double ElapsedMs(TClock::time_point now) const;
  std::string ScoreText(std::int32_t score, const std::vector<std::uint32_t>& line);
  bool IsMateLine(const std::vector<std::uint32_t>& line);
  std::uint32_t StaticChoice();
  void Say(const std::string& line);

  TSend FSend;
  TEngineInputs FInputs;
  std::unique_ptr<TChessEngine> FEngine;
  std::thread FWorker;

  // Written by Start before the worker runs; read by the worker.
  TRequest FRequest;

  // The session's requests. The flags are also read by the search's hooks.
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FStopAsked = false;  // guarded by FMutex
  bool FPonderHit = false;  // guarded by FMutex
  std::atomic<bool> FStopFlag{false};
  std::atomic<std::int64_t> FStopAt{0};  // TClock ticks
  std::atomic<bool> FPonderHitFlag{false};
  std::atomic<std::int64_t> FPonderHitAt{0};
  std::atomic<bool> FDepthDone{false};  // a depth of this search has finished

  // Worker thread only.
  TPositionEngine FChecker;
  TDepthTimes FTimes;
  std::vector<std::uint32_t> FLine;  // the answer's line: the last exact depth's
  bool FExact = false;               // FLine comes from an exact depth
  TClock::time_point FLastOutput{};
};
