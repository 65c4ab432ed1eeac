// Turn control: who moves next, and the hand-off between the board, its
// engine thread and a custom engine (a handler of OnCalculateMove).
#include "ChessBrd/engine/chessthread.h"
#include "ChessBrd/game/chessbrd.h"
#include "platform/application.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace {

// How long StopThinking sleeps, at most, between two looks at the engine
// when no event is waiting; a hand-off of the engine ends the sleep at once.
constexpr int kStopWaitSliceMs = 10;

}  // namespace

void TChessBrd::CreateEngineThread() {
  FThread = new TChessThread();
  TChessThreadLinks links;
  links.WhiteToMove = &FWhiteToMove;
  links.ComputerPlaysWhite = &FComputerPlaysWhite;
  links.ComputerPlaysBlack = &FComputerPlaysBlack;
  links.Board = FBoard;
  links.EnPassant = &FEnPassant;
  links.CastlingAllowed = &FCastlingAllowed;
  links.SearchDepth = &FSearchDepth;
  links.ThinkingPriority = &FThinkingPriority;
  // A hand-off that reaches the main thread while another move is still
  // under way (served by a nested event loop) is dropped like a refused move.
  links.MakeMoveProc = [this](Square from, Square to) {
    return FMovesUnderWay == 0 && MakeMove(from, to);
  };
  links.ThinkingDoneProc = [this](TObject* Sender) { ThinkingDone(Sender); };
  links.Engine = &FEngine;
  links.GamePositionProc = [this] { return EngineGame(); };
  links.ExternalMoveProc = [this](const TGamePosition& searched, const TSearchOutcome& outcome) {
    return PlayEngineMove(searched, outcome);
  };
  links.EngineFaultProc = [this](const TEngineFault& fault) { EngineFailed(fault); };
  FThread->SetLinks(links);
  FThread->SetPriority(FThinkingPriority);
}

void TChessBrd::DestroyEngineThread() {
  delete FThread;
  FThread = nullptr;
}

void TChessBrd::StartPolling() {
  FPollTimer->SetInterval(500);
  FPollTimer->SetOnTimer([this](TObject*) { EnginePoll(); });
}

bool TChessBrd::ComputerToMove() const {
  const bool whiteToMove = FWhiteToMove;
  return (FComputerPlaysWhite && whiteToMove) || (FComputerPlaysBlack && !whiteToMove);
}

bool TChessBrd::Thinking() const {
  return FThread != nullptr && FThread->FThinking;
}

void TChessBrd::StopThinking() {
  // Halted first: the custom engine's poll must not move while we wait.
  FHalted = true;
  if (FThread == nullptr) return;
  // A game end is reported from inside its move, maybe the engine's own
  // while the engine waits for it: a new game started there must neither
  // wait for the engine nor stop it. Once that move is over, FGameEnded
  // still says how it ended, but a stop stops again.
  if (FGameEnded && FMovesUnderWay > 0) return;
  // With the custom engine chosen the engine thread is left alone, except
  // for the pass it was in when the custom engine was chosen: that pass
  // still reads the position the caller is about to change, and would
  // deliver a move found for another position.
  if (FCustomEngine && FThread->AtRest()) return;
  HaltEngineThread();
}

// An external engine's search is stopped as quickly as the built-in one's:
// the thread does not wait for the program's answer.
void TChessBrd::HaltEngineThread() {
  FThread->RequestStop();
  // At rest means suspended, finished, or blocked in one of its own
  // hand-offs that this very call runs inside (a move event's handler):
  // then it cannot move before we return, and once the hand-off is over
  // the stop request sends it to rest.
  while (!FThread->AtRest()) {
    Application->ProcessMessages();
    if (FThread->AtRest()) break;
    // A message run just now may have called ComputerMove (the first
    // paint does, and a click on "Muovi"), which clears the request: the
    // engine would pass on for ever, and this wait with it.
    if (!FThread->FStopRequested) FThread->RequestStop();
    CheckSynchronize(kStopWaitSliceMs);
  }
}

void TChessBrd::SetEngine(const TEngineSpec& value) {
  if (value == FEngine.Load()) return;
  // Running: passing, not stopped. Inside the move that ended a game the
  // thread cannot be waited for; it reads the choice at its next pass.
  const bool insideGameEnd = FGameEnded && FMovesUnderWay > 0;
  const bool running = FThread != nullptr && !FCustomEngine && !insideGameEnd &&
                       !FThread->FStopRequested && !FThread->Suspended();
  if (running) HaltEngineThread();
  FEngine.Store(value);
  if (running) ComputerMove();
}

void TChessBrd::ComputerMove() {
  if (Designing() || Loading()) return;
  if (!FCustomEngine) {
    if (FThread == nullptr) return;
    // After a third repetition the board takes no move, and an engine that
    // knows nothing of repetitions would find the refused one again at every
    // pass. Only a game loaded or set up here stays there; a game played on
    // ends with the repetition's event.
    if (ComputerToMove() && IsThreefold()) return;
    FThread->FStopRequested = false;
    FThread->Resume();
    FThread->Wake();
    return;
  }
  if (!ComputerToMove() || !OnCalculateMove || FHalted || FMovesUnderWay > 0) return;
  // The custom engine chosen while the engine thread was in a pass: the
  // pass may still be reading the board. The answer waits for it to end
  // (ThinkingDone asks again from its hand-off, at most an idle pass or one
  // search later) rather than change the board under the search.
  if (FThread != nullptr && !FThread->AtRest()) return;
  Square oldsq = None;
  Square newsq = None;
  OnCalculateMove(this, oldsq, newsq);
  if (!FHalted && !MakeMove(oldsq, newsq) && OnCalculationFailed)
    OnCalculationFailed(this, oldsq, newsq);
}

bool TChessBrd::HumanMove(Square from, Square to) {
  return HumanMove(from, to, 0);
}

// The piece is chosen only once the engine has come to rest, so that no
// move of the engine's, made while StopThinking waits, promotes to it.
bool TChessBrd::HumanMove(Square from, Square to, char promotion) {
  StopThinking();
  const bool result = MakeMove(from, to, promotion);
  FHalted = false;
  ComputerMove();
  return result;
}

void TChessBrd::ThinkingDone(TObject*) {
  FThread->FThinking = false;
  // Takes effect when the hand-off that runs this returns.
  FThread->Suspend();
  if (!FThread->FStopRequested) ComputerMove();
}

void TChessBrd::EnginePoll() {
  if (FMovesUnderWay == 0 && !FHalted && FCustomEngine && ComputerToMove() && !Designing() &&
      !Loading())
    ComputerMove();
}

bool TChessBrd::WndProc(QEvent* event) {
  const bool handled = TGraphicControl::WndProc(event);
  EnginePoll();
  return handled;
}

void TChessBrd::SetComputerPlaysBlack(bool value) {
  StopThinking();
  FComputerPlaysBlack = value;
  ComputerMove();
}

void TChessBrd::SetComputerPlaysWhite(bool value) {
  StopThinking();
  FComputerPlaysWhite = value;
  ComputerMove();
}

void TChessBrd::SetThinkingPriority(TThreadPriority value) {
  FThinkingPriority = value;
  if (FThread != nullptr) FThread->SetPriority(value);
}
