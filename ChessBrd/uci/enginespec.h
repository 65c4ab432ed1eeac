// Which engine plays for the computer, and how: the value of the board's
// Engine property. Standard library only.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

// How long an external engine may keep the computer waiting, and how much
// it may write. A program that exceeds any of these is given up.
struct TUciLimits {
  int HandshakeMs = 5000;  // "uci" to "uciok", "isready" to "readyok"
  int GraceMs = 2000;      // beyond the time per move for "bestmove", also after "stop"
  int QuitMs = 500;        // "quit" to the end of the program, before it is killed
  std::size_t MaxLineBytes = 64 * 1024;
  std::size_t MaxSearchBytes = 16 * 1024 * 1024;  // per handshake and per search
  bool operator==(const TUciLimits&) const = default;
};

struct TEngineSpec {
  // The program, run directly (never through a shell); empty for the
  // built-in engine.
  std::string Path;
  // The name the program gives in "id name", for messages and game records.
  std::string Name;
  int MoveTimeMs = 1000;
  // An Elo limit where the program offers UCI_LimitStrength and UCI_Elo;
  // 0 for its full strength.
  int Elo = 0;
  TUciLimits Limits;

  bool BuiltIn() const { return Path.empty(); }
  bool operator==(const TEngineSpec&) const = default;
};

// The board's choice as its engine thread reads it, at the start of every
// pass; written on the main thread.
class TEngineSlot {
 public:
  TEngineSpec Load() const {
    std::lock_guard lock(FMutex);
    return FValue;
  }
  void Store(const TEngineSpec& value) {
    std::lock_guard lock(FMutex);
    FValue = value;
  }

 private:
  mutable std::mutex FMutex;
  TEngineSpec FValue;
};
