// The two game-end tests: any legal move left, and threefold repetition.
#include <cstring>

#include "ChessBrd/game/chessbrd.h"

bool TChessBrd::AnyLegalMove() const {
  // While the position counts as repeated, IsLegalMove refuses every move;
  // nothing inside the loop can change that, so it is asked once.
  if (IsThreefold()) return false;
  const int side = FWhiteToMove ? 1 : 0;
  for (int from = A8; from <= H1; ++from) {
    if (PieceColor(Square(from)) != side) continue;
    for (int to = A8; to <= H1; ++to) {
      if (IsLegalIgnoringRepetition(Square(from), Square(to))) return true;
    }
  }
  return false;
}

// Only placements are compared: the side to move, the castling rights and
// the en passant square are not, and entries with either side to move count.
bool TChessBrd::IsThreefold() const {
  const char* reference = HistoryEntry(FCurrentMove, FWhiteToMove).Placement;
  int m = FCurrentMove;
  bool white = FWhiteToMove;
  int count = 0;
  for (;;) {
    if (white) {
      --m;
      white = false;
    } else {
      white = true;
    }
    if (m < 1) return false;
    // Placements are NUL-padded, so 64 bytes compare as the texts do.
    if (std::memcmp(HistoryEntry(m, white).Placement, reference, 64) == 0 && ++count == 2) {
      return true;
    }
  }
}
