// The board's engine thread: runs the built-in search in passes and hands
// each result to the board on the main thread.
//
// One pass: if the computer is to move, search the board's position and
// deliver the first move of the best line through the board's MakeMove
// (unless a stop was requested meanwhile); in every pass, then hand the turn
// back through the board's ThinkingDone, which suspends the thread and
// resumes it at once unless a stop is pending. A pass in which the computer
// is not to move waits first, until ComputerMove or a stop wakes it or
// IdleInterval passes, so an idle board costs next to no processor time. So
// does a pass in which the computer is to move in a position where a finished
// search found it no legal move (a board without game-end handlers): it waits
// like an idle pass until the position changes.
//
// The engine that searches is the board's choice (its Engine property),
// read at the start of every pass: the built-in engine, or an external UCI
// program, which the thread starts (in an idle pass already, so that its
// first answer comes without the start's delay), tells the game through a
// hand-off to the main thread, and asks for a move. Its answer reaches the
// board through another hand-off, which plays it only on the position that
// was searched. At any fault of the program the board is told (it falls
// back to the built-in engine) and the built-in engine searches at once in
// the same pass. A stop ends the program's search without waiting for it.
//
// Shared with the board without a lock: FThinking, FStopRequested and the
// board's fields read through the links. The board changes its position only
// while this thread is at rest (suspended, or blocked in a hand-off).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "ChessBrd/engine/builtinsearch.h"
#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/searchengine.h"
#include "ChessBrd/game/chesstypes.h"
#include "platform/thread.h"
#include "platform/threadpriority.h"

class TEngineSlot;
struct TEngineSpec;
class TUciEngine;

// What the board gives its engine thread once, before the thread first runs.
// The thread only reads through these and never writes.
struct TChessThreadLinks {
  const std::atomic<bool>* WhiteToMove = nullptr;
  const std::atomic<bool>* ComputerPlaysWhite = nullptr;
  const std::atomic<bool>* ComputerPlaysBlack = nullptr;
  const char* Board = nullptr;  // FBoard cell 0; cells 1..64 are read
  const std::atomic<Square>* EnPassant = nullptr;
  const std::atomic<CastleSet>* CastlingAllowed = nullptr;
  const std::atomic<std::int32_t>* SearchDepth = nullptr;
  const std::atomic<TThreadPriority>* ThinkingPriority = nullptr;
  std::function<bool(Square from, Square to)> MakeMoveProc;
  std::function<void(TObject* Sender)> ThinkingDoneProc;

  // For an external engine; each runs on the main thread inside a hand-off.
  // Without Engine, the built-in engine is the only one.
  const TEngineSlot* Engine = nullptr;
  // The board's game as an engine is told it.
  std::function<TGamePosition()> GamePositionProc;
  // Plays an external engine's answer if the board is still in the searched
  // position and its rules allow it.
  std::function<TEngineMoveVerdict(const TGamePosition& searched, const TSearchOutcome& outcome)>
      ExternalMoveProc;
  // An external engine was given up.
  std::function<void(const TEngineFault& fault)> EngineFaultProc;
};

class TChessThread : public TThread {
 public:
  // Longest wait of a pass in which the computer is not to move. It bounds
  // how late the thread notices a move made without StopThinking.
  static constexpr std::chrono::milliseconds IdleInterval{100};

  TChessThread();  // suspended; the engine's tables are filled
  // Stops a search under way, drops the hand-offs it has not made and joins
  // the thread: nothing of it runs or calls the board afterwards.
  ~TChessThread() override;

  void SetLinks(const TChessThreadLinks& links);
  // Ends the wait of an idle pass; ComputerMove calls it.
  void Wake();
  // Raises FStopRequested and makes whichever engine is searching see it at
  // once; StopThinking calls it.
  void RequestStop();

  // The search's working state; a caller may install its depth hook while
  // the thread is at rest.
  TChessEngine& Engine() { return FEngine; }

  // True from the start of a searching pass until its search has finished
  // (or, after a stop, until the board's ThinkingDone).
  std::atomic<bool> FThinking{false};
  // The board's request that the search stop and no move be delivered.
  std::atomic<bool> FStopRequested{false};

  // Passes begun and searches run since the thread started, for the tests.
  std::uint64_t Passes() const { return FPasses.load(); }
  std::uint64_t Searches() const { return FSearches.load(); }
  // The running external program's process id, 0 when there is none; and
  // how long it thought in its last answered search. For tests and
  // measurements.
  pid_t ExternalProcessId() const;
  std::chrono::microseconds ExternalThinkingTime() const;

 protected:
  void Execute() override;

 private:
  // The board's position as the engine reads it.
  struct TPositionKey {
    char Placement[64] = {};
    bool WhiteToMove = true;
    Square EnPassant = None;
    CastleSet Castling;
    bool operator==(const TPositionKey&) const = default;
  };
  TPositionKey BoardPosition() const;
  bool ComputerToMove() const;
  void WaitWhileIdle();
  void SearchBuiltIn(const TPositionKey& searched);
  void DeliverMove(Square from, Square to);
  void SignalDone();

  // External engine, engine thread only unless stated. SearchExternally
  // returns false when the built-in engine must take the turn over.
  enum class TReadiness { Ready, Stopped, Failed };
  bool SearchExternally(const TEngineSpec& wanted, const TPositionKey& searched);
  TReadiness ReadyExternal(const TEngineSpec& wanted);
  void PrepareEngine(const TEngineSpec& wanted);
  // Takes a copy: the fault usually belongs to the engine it releases.
  void GiveUpExternal(TEngineFault fault);
  void ReleaseExternal();

  TChessEngine FEngine;
  TBuiltInSearch FBuiltIn{FEngine, FStopRequested};
  const std::atomic<bool>* FWhiteToMove = nullptr;
  const std::atomic<bool>* FComputerPlaysWhite = nullptr;
  const std::atomic<bool>* FComputerPlaysBlack = nullptr;
  const std::atomic<TThreadPriority>* FThinkingPriority = nullptr;
  std::function<bool(Square, Square)> FMakeMoveProc;
  std::function<void(TObject*)> FThinkingDoneProc;
  const char* FBoard = nullptr;
  const std::atomic<Square>* FEnPassant = nullptr;
  const std::atomic<CastleSet>* FCastlingAllowed = nullptr;
  const TEngineSlot* FEngineSlot = nullptr;
  std::function<TGamePosition()> FGamePositionProc;
  std::function<TEngineMoveVerdict(const TGamePosition&, const TSearchOutcome&)> FExternalMoveProc;
  std::function<void(const TEngineFault&)> FEngineFaultProc;

  // Engine thread only: the last finished search found no legal move in
  // FNoMovePosition.
  bool FNoMoveSeen = false;
  TPositionKey FNoMovePosition;
  std::atomic<std::uint64_t> FPasses{0};
  std::atomic<std::uint64_t> FSearches{0};

  // Replaced only by this thread; the mutex lets RequestStop reach it.
  mutable std::mutex FExternalMutex;
  std::unique_ptr<TUciEngine> FExternal;

  std::mutex FIdleMutex;
  std::condition_variable FIdleWake;
  bool FWoken = false;  // guarded by FIdleMutex
};
