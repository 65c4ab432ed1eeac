// The two game-end tests: any legal move left, and threefold repetition.
#include <cstdint>
#include <cstring>

#include "ChessBrd/game/chessbrd.h"

namespace {

// Placements are NUL-padded, so comparing all 64 bytes compares the texts.
// Eight words, not memcmp: the compiler inlines a memcmp of fixed length
// out of the sanitizers' sight.
bool SamePlacement(const char* a, const char* b) {
  for (int i = 0; i < 64; i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool TChessBrd::AnyLegalMove() const {
  // While the position counts as repeated, IsLegalMove refuses every move;
  // nothing inside the loop can change that, so it is asked once.
  return !IsThreefold() && AnyLegalMoveByTheRules();
}

bool TChessBrd::AnyLegalMoveByTheRules() const {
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
    if (SamePlacement(HistoryEntry(m, white).Placement, reference) && ++count == 2) {
      return true;
    }
  }
}
