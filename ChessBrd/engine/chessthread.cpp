#include "ChessBrd/engine/chessthread.h"

#include <cstring>

#include "ChessBrd/uci/enginespec.h"
#include "ChessBrd/uci/uciengine.h"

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
  RequestStop();
  Terminate();
  Wake();
  TerminateAndWait();
  // Released by the thread on its way out; here only if it never ran.
  ReleaseExternal();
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
  FEngineSlot = links.Engine;
  FGamePositionProc = links.GamePositionProc;
  FExternalMoveProc = links.ExternalMoveProc;
  FEngineFaultProc = links.EngineFaultProc;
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

void TChessThread::RequestStop() {
  FStopRequested = true;
  Wake();
  std::lock_guard lock(FExternalMutex);
  if (FExternal) FExternal->Stop();
}

pid_t TChessThread::ExternalProcessId() const {
  std::lock_guard lock(FExternalMutex);
  return FExternal ? FExternal->ProcessId() : 0;
}

std::chrono::microseconds TChessThread::ExternalThinkingTime() const {
  std::lock_guard lock(FExternalMutex);
  return FExternal ? FExternal->LastThinkingTime() : std::chrono::microseconds(0);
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
    const TEngineSpec wanted = FEngineSlot != nullptr ? FEngineSlot->Load() : TEngineSpec{};
    // A position without a legal move for the computer is searched once; the
    // passes after that rest as idle ones do until the position changes.
    if (ComputerToMove() && !(FNoMoveSeen && BoardPosition() == FNoMovePosition)) {
      SetPriority(FThinkingPriority->load());
      FThinking = true;
      const TPositionKey searched = BoardPosition();
      if (wanted.BuiltIn() || !SearchExternally(wanted, searched)) SearchBuiltIn(searched);
    } else {
      PrepareEngine(wanted);
      WaitWhileIdle();
    }
    Synchronize([this] { SignalDone(); });
    if (Terminated()) {
      ReleaseExternal();
      return;
    }
  }
}

void TChessThread::SearchBuiltIn(const TPositionKey& searched) {
  const TSearchOutcome outcome = FBuiltIn.Search(TMoveLimits{});
  ++FSearches;
  if (outcome.Status == TSearchOutcome::TStatus::Stopped) return;
  FNoMoveSeen = outcome.Status == TSearchOutcome::TStatus::NoMove;
  FNoMovePosition = searched;
  FThinking = false;
  const Square from = outcome.Move.From;
  const Square to = outcome.Move.To;
  // The main thread may have played on while the search ran or while this
  // hand-off waited for it (the custom engine chosen in mid-search answers
  // at once): an answer found for another position, or one that would now
  // move for a side a person plays, is dropped, however legal it may be
  // where the board stands.
  Synchronize([this, from, to, searched] {
    if (BoardPosition() == searched && ComputerToMove()) DeliverMove(from, to);
  });
}

bool TChessThread::SearchExternally(const TEngineSpec& wanted, const TPositionKey& searched) {
  TGamePosition game;
  bool told = false;
  Synchronize([&] {
    game = FGamePositionProc();
    told = true;
  });
  if (!told || FStopRequested) return true;
  switch (ReadyExternal(wanted)) {
    case TReadiness::Ready:
      break;
    case TReadiness::Stopped:
      return true;
    case TReadiness::Failed:
      return false;
  }
  FExternal->SetPosition(game);
  const TSearchOutcome outcome = FExternal->Search(TMoveLimits{wanted.MoveTimeMs});
  ++FSearches;
  switch (outcome.Status) {
    case TSearchOutcome::TStatus::Stopped:
      return true;
    case TSearchOutcome::TStatus::Failed:
      GiveUpExternal(outcome.Fault);
      return false;
    case TSearchOutcome::TStatus::Move:
    case TSearchOutcome::TStatus::NoMove:
      break;
  }
  if (FStopRequested) return true;
  FThinking = false;
  TEngineMoveVerdict verdict = TEngineMoveVerdict::Dropped;
  Synchronize([&] { verdict = FExternalMoveProc(game, outcome); });
  FNoMoveSeen = verdict == TEngineMoveVerdict::NoMoveLeft;
  FNoMovePosition = searched;
  if (verdict != TEngineMoveVerdict::Illegal) return true;
  FExternal->GiveUp(TEngineFault::TKind::IllegalMove,
                    outcome.Status == TSearchOutcome::TStatus::Move ? UciMoveText(outcome.Move)
                                                                    : "nessuna mossa");
  GiveUpExternal(FExternal->Fault());
  FThinking = true;
  return false;
}

TChessThread::TReadiness TChessThread::ReadyExternal(const TEngineSpec& wanted) {
  if (FExternal &&
      (FExternal->Spec().Path != wanted.Path || !(FExternal->Spec().Limits == wanted.Limits)))
    ReleaseExternal();
  if (FExternal) {
    FExternal->Configure(wanted);
  } else {
    auto engine = std::make_unique<TUciEngine>(wanted, FStopRequested);
    std::lock_guard lock(FExternalMutex);
    FExternal = std::move(engine);
  }
  if (FExternal->Ready()) return TReadiness::Ready;
  switch (FExternal->Start()) {
    case TUciEngine::TStart::Ready:
      return TReadiness::Ready;
    case TUciEngine::TStart::Stopped:
      return TReadiness::Stopped;
    case TUciEngine::TStart::Failed:
      break;
  }
  GiveUpExternal(FExternal->Fault());
  return TReadiness::Failed;
}

// In a pass with nothing to search: the chosen program is started (or
// another one put in its place), so that its first answer does not wait for
// its start; one no longer chosen is ended.
void TChessThread::PrepareEngine(const TEngineSpec& wanted) {
  if (FStopRequested) return;
  if (wanted.BuiltIn()) {
    ReleaseExternal();
    return;
  }
  ReadyExternal(wanted);
}

void TChessThread::GiveUpExternal(TEngineFault fault) {
  ReleaseExternal();
  Synchronize([&] { FEngineFaultProc(fault); });
}

void TChessThread::ReleaseExternal() {
  std::unique_ptr<TUciEngine> released;
  {
    std::lock_guard lock(FExternalMutex);
    released = std::move(FExternal);
  }
  if (released) released->Quit();
}

void TChessThread::WaitWhileIdle() {
  std::unique_lock lock(FIdleMutex);
  FIdleWake.wait_for(lock, IdleInterval,
                     [this] { return FWoken || FStopRequested.load() || Terminated(); });
}

void TChessThread::DeliverMove(Square from, Square to) {
  // A refused move (none left, or the position changed) is simply dropped.
  FMakeMoveProc(from, to);
}

void TChessThread::SignalDone() {
  FThinkingDoneProc(this);
}
