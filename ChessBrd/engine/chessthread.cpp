#include "ChessBrd/engine/chessthread.h"

#include <cstring>

namespace {

// The engine numbers the squares 0..63 in FBoard's order.
Square SquareOfIndex(std::uint32_t index) {
  return index < 64 ? Square(index + 1) : None;
}

// Whether the position the engine has just searched from has a legal move.
// Asked after the search, which loaded that position and left it in place.
bool RootHasLegalMove(TChessEngine& engine) {
  engine.GenerateMoves();
  for (int i = engine.PlyStart(0); i < engine.PlyEnd(0); ++i) {
    if (engine.PlayMove(engine.MoveEntry(i).Move)) {
      engine.UnplayMove();
      return true;
    }
  }
  return false;
}

}  // namespace

TChessThread::TPositionKey TChessThread::BoardPosition() const {
  TPositionKey key;
  std::memcpy(key.Placement, FBoard + 1, sizeof key.Placement);
  key.WhiteToMove = FWhiteToMove->load();
  key.EnPassant = FEnPassant->load();
  key.Castling = FCastlingAllowed->load();
  return key;
}

TChessThread::TChessThread() = default;

TChessThread::~TChessThread() {
  FStopRequested = true;
  Terminate();
  Wake();
  TerminateAndWait();
}

void TChessThread::SetLinks(const TChessThreadLinks& links) {
  FWhiteToMove = links.WhiteToMove;
  FComputerPlaysWhite = links.ComputerPlaysWhite;
  FComputerPlaysBlack = links.ComputerPlaysBlack;
  FThinkingPriority = links.ThinkingPriority;
  FMakeMoveProc = links.MakeMoveProc;
  FThinkingDoneProc = links.ThinkingDoneProc;
  FBoard = links.Board;
  FEnPassant = links.EnPassant;
  FCastlingAllowed = links.CastlingAllowed;
  TEngineBoardRefs refs;
  refs.Board = links.Board;
  refs.WhiteToMove = links.WhiteToMove;
  refs.EnPassant = links.EnPassant;
  refs.CastlingAllowed = links.CastlingAllowed;
  refs.SearchDepth = links.SearchDepth;
  refs.StopRequested = &FStopRequested;
  FEngine.SetBoardRefs(refs);
}

void TChessThread::Wake() {
  {
    std::lock_guard lock(FIdleMutex);
    FWoken = true;
  }
  FIdleWake.notify_all();
}

bool TChessThread::ComputerToMove() const {
  const bool whiteToMove = FWhiteToMove->load();
  return (FComputerPlaysWhite->load() && whiteToMove) ||
         (FComputerPlaysBlack->load() && !whiteToMove);
}

void TChessThread::Execute() {
  for (;;) {
    // A wake-up from the hand-off that ended the previous pass is old news.
    {
      std::lock_guard lock(FIdleMutex);
      FWoken = false;
    }
    ++FPasses;
    // A position without a legal move for the computer is searched once; the
    // passes after that rest as idle ones do until the position changes.
    if (ComputerToMove() && !(FNoMoveSeen && BoardPosition() == FNoMovePosition)) {
      SetPriority(FThinkingPriority->load());
      FThinking = true;
      const TPositionKey searched = BoardPosition();
      FEngine.ComputeMove();
      ++FSearches;
      if (!FStopRequested) {
        FNoMoveSeen = !RootHasLegalMove(FEngine);
        FNoMovePosition = searched;
        FThinking = false;
        const std::uint32_t move = FEngine.BestMove();
        Synchronize([this, move] { DeliverMove(move); });
      }
    } else {
      WaitWhileIdle();
    }
    Synchronize([this] { SignalDone(); });
    if (Terminated()) return;
  }
}

void TChessThread::WaitWhileIdle() {
  std::unique_lock lock(FIdleMutex);
  FIdleWake.wait_for(lock, IdleInterval,
                     [this] { return FWoken || FStopRequested.load() || Terminated(); });
}

void TChessThread::DeliverMove(std::uint32_t move) {
  // A refused move (none left, or the position changed) is simply dropped.
  FMakeMoveProc(SquareOfIndex(move & 0xFF), SquareOfIndex((move >> 8) & 0xFF));
}

void TChessThread::SignalDone() {
  FThinkingDoneProc(this);
}
