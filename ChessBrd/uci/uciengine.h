// An external UCI program as an engine of the board: started as our child,
// told the game with "position ... moves ...", asked with "go movetime N",
// answered with "bestmove". Every wait is bounded by the limits of its
// TEngineSpec, and the program is given up (killed and reaped) at the first
// fault, which Fault() then describes.
//
// A stop does not wait for the program: "stop" is sent and Search returns
// at once. The "bestmove" that answers it is read and thrown away before the
// next search begins, so an answer to an old position is never taken for
// the new one. Standard library and POSIX only.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/engine/searchengine.h"
#include "ChessBrd/uci/childprocess.h"
#include "ChessBrd/uci/enginespec.h"
#include "ChessBrd/uci/ucitext.h"

// What a program says of itself in the handshake.
struct TEngineIdentity {
  std::string Path;
  std::string Name;
  std::string Author;
  std::vector<TUciOption> Options;

  const TUciOption* Option(std::string_view name) const;
  // UCI_LimitStrength (a check) together with UCI_Elo (a spin).
  bool OffersEloLimit() const;
};

class TUciEngine final : public TSearchEngine {
 public:
  // stop: the owner's flag, raised before it calls Stop; read at every wait.
  TUciEngine(const TEngineSpec& spec, const std::atomic<bool>& stop);
  ~TUciEngine() override;
  TUciEngine(const TUciEngine&) = delete;
  TUciEngine& operator=(const TUciEngine&) = delete;

  enum class TStart { Ready, Stopped, Failed };
  // Starts the program and runs the handshake: "uci" up to "uciok", the
  // strength options, "isready" up to "readyok". A stop meanwhile ends the
  // program without a fault; Start may then be called again.
  TStart Start();
  bool Ready() const { return FReady; }
  const TEngineIdentity& Identity() const { return FIdentity; }
  const TEngineSpec& Spec() const { return FSpec; }
  // Takes new settings of the same program; they reach it before the next
  // search.
  void Configure(const TEngineSpec& spec) { FSpec = spec; }
  // The fault of the last Start or Search that failed.
  const TEngineFault& Fault() const { return FFault; }
  // From "go" to "bestmove" in the last search that ended with a move, and
  // the program's process id (-1 when none runs); both may be read from
  // another thread while this one searches.
  std::chrono::microseconds LastThinkingTime() const {
    return std::chrono::microseconds(FLastThinkingUs.load());
  }
  pid_t ProcessId() const { return FProcess.Pid(); }
  // Gives the program up for a fault found outside (a move the board
  // refuses): records it in Fault() and kills the program.
  void GiveUp(TEngineFault::TKind kind, std::string detail = {});

  void SetPosition(const TGamePosition& position) override;
  TSearchOutcome Search(const TMoveLimits& limits) override;
  void Stop() override;
  void Quit() override;

 private:
  enum class TPhase { Handshake, Search };
  enum class TWait { Line, Stopped, Failed };
  using TClock = TChildProcess::TClock;

  bool Send(std::string_view line, std::chrono::milliseconds patience);
  bool Send(std::string_view line) {
    return Send(line, std::chrono::milliseconds(FSpec.Limits.GraceMs));
  }
  TWait NextLine(std::string& line, TClock::time_point deadline, TPhase phase);
  TWait WaitFor(std::string_view word, TClock::time_point deadline, TPhase phase);
  TWait Synchronise();
  int WantedElo() const;
  TSearchOutcome Failed() const;

  TEngineSpec FSpec;
  const std::atomic<bool>& FStop;
  int FWakeFd = -1;
  TChildProcess FProcess;
  TEngineIdentity FIdentity;
  TEngineFault FFault;
  bool FReady = false;
  // "stop" was sent and its "bestmove" not yet read.
  bool FAwaitingBestMove = false;
  int FAppliedElo = 0;
  bool FHaveGame = false;
  TGamePosition FGame;
  TGamePosition FLastGame;
  std::atomic<std::int64_t> FLastThinkingUs{0};
};
