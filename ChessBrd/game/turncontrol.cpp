// TEMPORARY: turn control without an engine thread, until the engine thread
// and the hand-off are written. Its engineer replaces this file.
#include "ChessBrd/game/chessbrd.h"

bool TChessBrd::Thinking() const { return false; }
void TChessBrd::StopThinking() { FHalted = true; }
void TChessBrd::ComputerMove() {}
bool TChessBrd::HumanMove(Square from, Square to) {
  StopThinking();
  const bool result = MakeMove(from, to);
  FHalted = false;
  ComputerMove();
  return result;
}
void TChessBrd::ThinkingDone(TObject*) {}
void TChessBrd::EnginePoll() {}
bool TChessBrd::ComputerToMove() const {
  return (FComputerPlaysWhite && FWhiteToMove) || (FComputerPlaysBlack && !FWhiteToMove);
}
void TChessBrd::CreateEngineThread() {}
void TChessBrd::DestroyEngineThread() {}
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
void TChessBrd::SetThinkingPriority(TThreadPriority value) { FThinkingPriority = value; }
