// Leaf counts of the legal move tree, the standard check of a move generator
// against published figures.
#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/enginecodes.h"

// The last ply only counts its legal moves: they are judged without being
// made, as PlayMove judges them.
std::uint64_t TChessEngine::Perft(int depth) {
  using namespace engine;
  if (depth <= 0) return 1;
  GenerateMoves();
  std::uint64_t nodes = 0;
  const int end = FPlyEnd[FPly];
  if (depth == 1) {
    if (FPly >= kMaxPly - 1) return 0;
    for (int i = FPlyStart[FPly]; i < end; ++i) {
      const std::uint32_t move = FMoveStack[i].Move;
      if (!(MoveFlags(move) & kCastling)) {
        nodes += Allows<true>(move);
      } else if (PlayCastling(move)) {
        ++nodes;
        UnplayMove();
      }
    }
    return nodes;
  }
  for (int i = FPlyStart[FPly]; i < end; ++i) {
    if (!PlayJudgedByPins(FMoveStack[i].Move)) continue;
    nodes += Perft(depth - 1);
    UnplayMove();
  }
  return nodes;
}
