// Leaf counts of the legal move tree, the standard check of a move generator
// against published figures.
#include "ChessBrd/engine/chessengine.h"

std::uint64_t TChessEngine::Perft(int depth) {
  if (depth <= 0) return 1;
  GenerateMoves();
  std::uint64_t nodes = 0;
  const int end = FPlyEnd[FPly];
  for (int i = FPlyStart[FPly]; i < end; ++i) {
    if (!PlayMove(FMoveStack[i].Move)) continue;
    nodes += depth == 1 ? 1 : Perft(depth - 1);
    UnplayMove();
  }
  return nodes;
}
