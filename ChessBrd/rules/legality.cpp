// Whether the side to move may move the piece on one square to another.
#include "ChessBrd/rules/legality.h"

#include <cstdlib>

#include "ChessBrd/rules/kingsafety.h"

namespace rules {
namespace {

struct Step {
  int dc;
  int dr;
};

constexpr Step kDiagonals[] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr Step kLines[] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

// A slider reaches every square up to and including the first occupied one
// on each of its lines, and takes only a piece of the other colour there.
template <std::size_t N>
bool SlideReaches(const char* board, Square from, Square to, const Step (&steps)[N]) {
  const int mover = PieceColor(board, from);
  const int col = ColOf(from);
  const int row = RowOf(from);
  for (const Step& step : steps) {
    for (int k = 1; k <= 7; ++k) {
      const Square s = SquareOf(col + k * step.dc, row + k * step.dr);
      if (s == None) break;
      const int color = PieceColor(board, s);
      if (s == to && color != mover) return true;
      if (color != -1) break;
    }
  }
  return false;
}

// One row of the castling table: the king's squares, the right it needs, the
// rook's corner, the squares between that must be empty and the square the
// king crosses, which must not be attacked (as must its start and end).
struct Castling {
  Square from;
  Square to;
  CanStillCastle right;
  Square rookSquare;
  char rook;
  Square empty[3];  // None-padded
  Square crossed;
  bool white;
};

constexpr Castling kCastlings[] = {
    {E1, G1, WhiteKingSide, H1, 'R', {G1, F1, None}, F1, true},
    {E1, C1, WhiteQueenSide, A1, 'R', {B1, C1, D1}, D1, true},
    {E8, G8, BlackKingSide, H8, 'r', {G8, F8, None}, F8, false},
    {E8, C8, BlackQueenSide, A8, 'r', {B8, C8, D8}, D8, false},
};

}  // namespace

bool IsLegal(PositionView p, Square from, Square to) {
  if (from < A8 || from > H1 || to < A8 || to > H1) return false;
  return IsLegalOnBoard(p, from, to);
}

bool IsLegalOnBoard(PositionView p, Square from, Square to) {
  const int mover = PieceColor(p.board, from);
  if (mover != (p.whiteToMove ? 1 : 0)) return false;
  if (PieceColor(p.board, to) == mover) return false;

  bool moves = true;
  switch (p.board[from]) {
    case 'P':
    case 'p':
      moves = IsPawnMove(p, from, to);
      break;
    case 'N':
    case 'n':
      moves = IsKnightMove(from, to);
      break;
    case 'B':
    case 'b':
      moves = IsBishopMove(p, from, to);
      break;
    case 'R':
    case 'r':
      moves = IsRookMove(p, from, to);
      break;
    case 'Q':
    case 'q':
      moves = IsQueenMove(p, from, to);
      break;
    case 'K':
    case 'k':
      moves = IsKingMove(p, from, to);
      break;
    default:
      // Only a promotion handler's odd letter lands here; it has no rule.
      break;
  }
  if (!moves) return false;

  return mover == 1 ? !WhiteInCheckAfter(p, from, to) : !BlackInCheckAfter(p, from, to);
}

bool IsPawnMove(PositionView p, Square from, Square to) {
  const int color = PieceColor(p.board, from);
  const int forward = color == 1 ? 1 : -1;
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int rowFrom = RowOf(from);
  const int rowTo = RowOf(to);

  if (rowTo == rowFrom + forward) {
    if (dc == 0) return p.board[to] == ' ';
    // The en passant square is taken whatever stands on it.
    if (dc == 1) return PieceColor(p.board, to) == 1 - color || to == p.enPassant;
    return false;
  }
  const int startRow = color == 1 ? 2 : 7;
  return rowFrom == startRow && rowTo == startRow + 2 * forward && dc == 0 && p.board[to] == ' ' &&
         p.board[(from + to) / 2] == ' ';
}

bool IsKnightMove(Square from, Square to) {
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int dr = std::abs(RowOf(to) - RowOf(from));
  return (dc == 2 && dr == 1) || (dc == 1 && dr == 2);
}

bool IsBishopMove(PositionView p, Square from, Square to) {
  return SlideReaches(p.board, from, to, kDiagonals);
}

bool IsRookMove(PositionView p, Square from, Square to) {
  return SlideReaches(p.board, from, to, kLines);
}

bool IsQueenMove(PositionView p, Square from, Square to) {
  return IsBishopMove(p, from, to) || IsRookMove(p, from, to);
}

// Castling looks at squares, the right, the rook's letter and the safety of
// the king's three squares only; the king's colour was settled by the side
// to move before this is asked.
bool IsKingMove(PositionView p, Square from, Square to) {
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int dr = std::abs(RowOf(to) - RowOf(from));
  if (dc <= 1 && dr <= 1) return true;

  for (const Castling& c : kCastlings) {
    if (from != c.from || to != c.to) continue;
    if (!p.castling.Contains(c.right)) continue;
    if (p.board[c.rookSquare] != c.rook) continue;
    bool clear = true;
    for (Square s : c.empty) {
      if (s != None && p.board[s] != ' ') clear = false;
    }
    if (!clear) continue;
    const auto attacked = [&](Square a, Square b) {
      return c.white ? WhiteInCheckAfter(p, a, b) : BlackInCheckAfter(p, a, b);
    };
    if (attacked(from, from) || attacked(from, c.crossed) || attacked(from, to)) continue;
    return true;
  }
  return false;
}

}  // namespace rules
