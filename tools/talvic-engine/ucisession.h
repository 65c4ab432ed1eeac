// The UCI front end: a thin dispatcher over one engine. Searches run on a
// worker thread (TSearchRun), so that the session keeps reading commands
// while the engine thinks: isready is answered at once, and stop only asks.
#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/positionengine.h"
#include "tools/talvic-engine/searchrun.h"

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
  // Stops a running search and waits for its bestmove.
  void StopSearch();

 private:
  void Send(std::string_view line);
  void Info(std::string_view text);

  void Uci();
  void SetOption(const std::vector<std::string>& tokens);
  void Position(const std::vector<std::string>& tokens);
  void Go(const std::vector<std::string>& tokens);
  void Show();
  void Bench(const std::vector<std::string>& tokens);
  void Perft(const std::vector<std::string>& tokens);

  std::ostream& FOut;
  std::mutex FOutMutex;

  TBoardSetup FSetup = TBoardSetup::Initial();
  // Options.
  std::int32_t FDepthOption = 8;
  bool FPonderOption = false;
  std::int64_t FMoveOverhead = 50;  // milliseconds

  TPositionEngine FPositionEngine;  // main thread only
  TSearchRun FSearch;
};
