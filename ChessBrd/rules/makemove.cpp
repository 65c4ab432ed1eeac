// What a move does to a position besides moving its piece.
#include "ChessBrd/rules/makemove.h"

#include <optional>

namespace rules {
namespace {

// Carries out a move on a position, with its side effects: the castling rook, promotion, the en
// passant victim and square, and the castling rights. ApplyMove runs the helpers in turn and does
// not test legality, so callers do that first. This table gives the rook's part of each castling
// and also serves to recognise castling from the king's squares.
constexpr CastlingRookMove kRookMoves[] = {
    {'K', E1, G1, 'R', F1, H1},
    {'K', E1, C1, 'R', D1, A1},
    {'k', E8, G8, 'r', F8, H8},
    {'k', E8, C8, 'r', D8, A8},
};

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

const CastlingRookMove* CastlingFor(char moved, Square from, Square to) {
  for (const CastlingRookMove& r : kRookMoves) {
    if (moved == r.king && from == r.from && to == r.to) return &r;
  }
  return nullptr;
}

// The rook on a corner that something lands on has been taken, and a rook
// arriving there later from elsewhere is not the one the right belongs to.
CastleSet RightsAfterMove(CastleSet rights, Square from, Square to) {
  // The right that the rook on a corner square carries.
  const auto cornerRight = [](Square s) -> std::optional<CanStillCastle> {
    switch (s) {
      case A1:
        return WhiteQueenSide;
      case H1:
        return WhiteKingSide;
      case A8:
        return BlackQueenSide;
      case H8:
        return BlackKingSide;
      default:
        return std::nullopt;
    }
  };
  if (from == E1) {
    rights.Exclude(WhiteQueenSide);
    rights.Exclude(WhiteKingSide);
  } else if (from == E8) {
    rights.Exclude(BlackQueenSide);
    rights.Exclude(BlackKingSide);
  }
  // Both ends count: a rook going from a1 to a8 ends White's and Black's queen-side rights.
  for (const Square s : {from, to}) {
    if (const auto right = cornerRight(s)) rights.Exclude(*right);
  }
  return rights;
}

char PromotedPiece(char choice, Square sq) {
  const char upper = AsciiUpper(choice);
  // A pawn reaching row 1 is black, so its piece gets the lower-case letter, 32 higher in ASCII.
  return RowOf(sq) == 1 ? char(upper + 32) : upper;
}

bool IsPromotion(char arrived, Square to) {
  return (arrived == 'P' || arrived == 'p') && (RowOf(to) == 8 || RowOf(to) == 1);
}

Square EnPassantVictim(char arrived, Square to, Square enPassantBefore) {
  if (to != enPassantBefore) return None;
  // Squares run from A8 = 1 to H1 = 64, eight to a row, so adding 8 goes one row down: a capture
  // on e6 (21) removes the pawn on e5 (29).
  if (RowOf(to) == 6 && arrived == 'P') return Square(to + 8);
  if (RowOf(to) == 3 && arrived == 'p') return Square(to - 8);
  return None;
}

Square EnPassantAfter(char arrived, Square from, Square to) {
  const bool doubleStep = (arrived == 'P' && RowOf(from) == 2 && RowOf(to) == 4) ||
                          (arrived == 'p' && RowOf(from) == 7 && RowOf(to) == 5);
  // The midpoint is the square passed over: e2 (53) to e4 (37) gives e3 (45).
  return doubleStep ? Square((from + to) / 2) : None;
}

void ApplyMove(Position& p, const Move& move) {
  const Square from = move.from;
  const Square to = move.to;
  // Kept because p.enPassant is overwritten below, while the victim depends on the old value.
  const Square enPassantBefore = p.enPassant;
  const char moved = p.board[from];
  p.board[to] = moved;
  p.board[from] = ' ';
  p.whiteToMove = !p.whiteToMove;
  if (IsPromotion(p.board[to], to))
    p.board[to] = PromotedPiece(move.promotion ? move.promotion : 'q', to);
  const Square victim = EnPassantVictim(p.board[to], to, enPassantBefore);
  if (victim != None) p.board[victim] = ' ';
  p.enPassant = EnPassantAfter(p.board[to], from, to);
  if (const CastlingRookMove* r = CastlingFor(moved, from, to)) {
    p.board[r->rookTo] = r->rook;
    p.board[r->corner] = ' ';
  }
  p.castling = RightsAfterMove(p.castling, from, to);
}

}  // namespace rules
