// The UCI front end: a thin dispatcher over one engine. Searches run on a
// worker thread so that the session keeps reading commands (isready, stop)
// while the engine thinks.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"
#include "tools/talvic-engine/positionengine.h"

class TUciSession {
 public:
  explicit TUciSession(std::ostream& out);
  ~TUciSession();
  TUciSession(const TUciSession&) = delete;
  TUciSession& operator=(const TUciSession&) = delete;

  // Runs one command line; false once the session has been told to quit.
  bool Execute(std::string_view line);
  // Lets a running search finish on its own (command-line use).
  void WaitForSearch();
  // Stops a running search; its bestmove is still sent.
  void StopSearch();

 private:
  struct TGoLimits {
    std::int32_t Depth = 8;
    bool Infinite = false;
    bool Timed = false;
    std::int64_t ShareMs = 0;  // this move's share of the clock, when timed
  };

  void Send(std::string_view line);
  void Info(std::string_view text);

  void Uci();
  void SetOption(const std::vector<std::string>& tokens);
  void NewGame();
  void Position(const std::vector<std::string>& tokens);
  void Go(const std::vector<std::string>& tokens);
  void Bench(const std::vector<std::string>& tokens);
  void Perft(const std::vector<std::string>& tokens);

  void Search(TGoLimits limits);

  std::ostream& FOut;
  std::mutex FOutMutex;

  TBoardSetup FSetup = TBoardSetup::Initial();
  std::int32_t FDepthOption = 8;
  TPositionEngine FPositionEngine;  // main thread only

  // Read by the search engine; written only while no search runs, except
  // for the stop flag.
  TEngineInputs FInputs;
  std::unique_ptr<TChessEngine> FEngine;
  std::thread FWorker;

  // Between the session, the search worker and its clock.
  std::mutex FSignalMutex;
  std::condition_variable FSignal;
  bool FSearchDone = false;
  bool FStopCommand = false;
  bool FAnyDepth = false;  // a depth of the current search has finished

  // The last finished depth's line, kept apart from the engine's table,
  // which a stopped depth can leave in any state. Worker thread only.
  std::array<std::uint32_t, TChessEngine::kMaxPly> FLine{};
  int FLineLength = 0;
};
