// The board's rules: each asks the rules library about the board's own
// fields. Only the repetition test is the board's, since it reads the
// history.
#include <cstdint>
#include <cstring>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/rules/gameend.h"
#include "ChessBrd/rules/kingsafety.h"
#include "ChessBrd/rules/legality.h"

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

rules::PositionView TChessBrd::RulesView() const {
  return {FBoard, FWhiteToMove.load(), FCastlingAllowed.load(), FEnPassant.load()};
}

int TChessBrd::ColOf(Square sq) {
  return rules::ColOf(sq);
}

int TChessBrd::RowOf(Square sq) {
  return rules::RowOf(sq);
}

Square TChessBrd::SquareOf(int col, int row) {
  return rules::SquareOf(col, row);
}

int TChessBrd::PieceColor(Square sq) const {
  return rules::PieceColor(FBoard, sq);
}

bool TChessBrd::IsLegalMove(Square from, Square to) const {
  // The rules are pure, so the order of the tests changes no answer; the
  // repetition test walks the whole history and goes last.
  return rules::IsLegal(RulesView(), from, to) && !IsThreefold();
}

bool TChessBrd::IsLegalIgnoringRepetition(Square from, Square to) const {
  return rules::IsLegalOnBoard(RulesView(), from, to);
}

bool TChessBrd::IsPawnMove(Square from, Square to) const {
  return rules::IsPawnMove(RulesView(), from, to);
}

bool TChessBrd::IsKnightMove(Square from, Square to) const {
  return rules::IsKnightMove(from, to);
}

bool TChessBrd::IsBishopMove(Square from, Square to) const {
  return rules::IsBishopMove(RulesView(), from, to);
}

bool TChessBrd::IsRookMove(Square from, Square to) const {
  return rules::IsRookMove(RulesView(), from, to);
}

bool TChessBrd::IsQueenMove(Square from, Square to) const {
  return rules::IsQueenMove(RulesView(), from, to);
}

bool TChessBrd::IsKingMove(Square from, Square to) const {
  return rules::IsKingMove(RulesView(), from, to);
}

bool TChessBrd::WhiteInCheckAfter(Square from, Square to) const {
  return rules::WhiteInCheckAfter(RulesView(), from, to);
}

bool TChessBrd::BlackInCheckAfter(Square from, Square to) const {
  return rules::BlackInCheckAfter(RulesView(), from, to);
}

bool TChessBrd::AnyLegalMove() const {
  // While the position counts as repeated, IsLegalMove refuses every move;
  // nothing inside the loop can change that, so it is asked once.
  return !IsThreefold() && AnyLegalMoveByTheRules();
}

bool TChessBrd::AnyLegalMoveByTheRules() const {
  return rules::AnyLegalMove(RulesView());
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
