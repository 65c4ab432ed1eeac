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
// Shared with the board without a lock: FThinking, FStopRequested and the
// board's fields read through the links. The board changes its position only
// while this thread is at rest (suspended, or blocked in a hand-off).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/game/chesstypes.h"
#include "platform/thread.h"
#include "platform/threadpriority.h"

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
  // Ends the wait of an idle pass; ComputerMove and StopThinking call it.
  void Wake();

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
  void DeliverMove(std::uint32_t move);
  void SignalDone();

  TChessEngine FEngine;
  const std::atomic<bool>* FWhiteToMove = nullptr;
  const std::atomic<bool>* FComputerPlaysWhite = nullptr;
  const std::atomic<bool>* FComputerPlaysBlack = nullptr;
  const std::atomic<TThreadPriority>* FThinkingPriority = nullptr;
  std::function<bool(Square, Square)> FMakeMoveProc;
  std::function<void(TObject*)> FThinkingDoneProc;
  const char* FBoard = nullptr;
  const std::atomic<Square>* FEnPassant = nullptr;
  const std::atomic<CastleSet>* FCastlingAllowed = nullptr;

  // Engine thread only: the last finished search found no legal move in
  // FNoMovePosition.
  bool FNoMoveSeen = false;
  TPositionKey FNoMovePosition;
  std::atomic<std::uint64_t> FPasses{0};
  std::atomic<std::uint64_t> FSearches{0};

  std::mutex FIdleMutex;
  std::condition_variable FIdleWake;
  bool FWoken = false;  // guarded by FIdleMutex
};
