#include "ChessBrd/engine/builtinsearch.h"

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

TSearchOutcome TBuiltInSearch::Search(const TMoveLimits&) {
  TSearchOutcome outcome;
  FEngine.ComputeMove();
  if (FStop.load()) {
    outcome.Status = TSearchOutcome::TStatus::Stopped;
    return outcome;
  }
  outcome.Status =
      RootHasLegalMove(FEngine) ? TSearchOutcome::TStatus::Move : TSearchOutcome::TStatus::NoMove;
  const std::uint32_t move = FEngine.BestMove();
  outcome.Move = {SquareOfIndex(move & 0xFF), SquareOfIndex((move >> 8) & 0xFF), 0};
  return outcome;
}
