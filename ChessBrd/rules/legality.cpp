// Whether the side to move may move the piece on one square to another.
#include <cstdlib>

#include "ChessBrd/game/chessbrd.h"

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
bool SlideReaches(const TChessBrd& board, Square from, Square to, const Step (&steps)[N]) {
  const int mover = board.PieceColor(from);
  const int col = TChessBrd::ColOf(from);
  const int row = TChessBrd::RowOf(from);
  for (const Step& step : steps) {
    for (int k = 1; k <= 7; ++k) {
      const Square s = TChessBrd::SquareOf(col + k * step.dc, row + k * step.dr);
      if (s == None) break;
      const int color = board.PieceColor(s);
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

bool TChessBrd::IsLegalMove(Square from, Square to) const {
  if (from < A8 || from > H1 || to < A8 || to > H1) return false;
  // The rules are pure, so the order of the tests changes no answer; the
  // repetition test walks the whole history and goes last.
  return IsLegalIgnoringRepetition(from, to) && !IsThreefold();
}

bool TChessBrd::IsLegalIgnoringRepetition(Square from, Square to) const {
  const int mover = PieceColor(from);
  if (mover != (FWhiteToMove ? 1 : 0)) return false;
  if (PieceColor(to) == mover) return false;

  bool moves = true;
  switch (FBoard[from]) {
    case 'P':
    case 'p':
      moves = IsPawnMove(from, to);
      break;
    case 'N':
    case 'n':
      moves = IsKnightMove(from, to);
      break;
    case 'B':
    case 'b':
      moves = IsBishopMove(from, to);
      break;
    case 'R':
    case 'r':
      moves = IsRookMove(from, to);
      break;
    case 'Q':
    case 'q':
      moves = IsQueenMove(from, to);
      break;
    case 'K':
    case 'k':
      moves = IsKingMove(from, to);
      break;
    default:
      // Only a promotion handler's odd letter lands here; it has no rule.
      break;
  }
  if (!moves) return false;

  return mover == 1 ? !WhiteInCheckAfter(from, to) : !BlackInCheckAfter(from, to);
}

bool TChessBrd::IsPawnMove(Square from, Square to) const {
  const int color = PieceColor(from);
  const int forward = color == 1 ? 1 : -1;
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int rowFrom = RowOf(from);
  const int rowTo = RowOf(to);

  if (rowTo == rowFrom + forward) {
    if (dc == 0) return FBoard[to] == ' ';
    // The en passant square is taken whatever stands on it.
    if (dc == 1) return PieceColor(to) == 1 - color || to == FEnPassant;
    return false;
  }
  const int startRow = color == 1 ? 2 : 7;
  return rowFrom == startRow && rowTo == startRow + 2 * forward && dc == 0 && FBoard[to] == ' ' &&
         FBoard[(from + to) / 2] == ' ';
}

bool TChessBrd::IsKnightMove(Square from, Square to) const {
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int dr = std::abs(RowOf(to) - RowOf(from));
  return (dc == 2 && dr == 1) || (dc == 1 && dr == 2);
}

bool TChessBrd::IsBishopMove(Square from, Square to) const {
  return SlideReaches(*this, from, to, kDiagonals);
}

bool TChessBrd::IsRookMove(Square from, Square to) const {
  return SlideReaches(*this, from, to, kLines);
}

bool TChessBrd::IsQueenMove(Square from, Square to) const {
  return IsBishopMove(from, to) || IsRookMove(from, to);
}

// Castling looks at squares, the right, the rook's letter and the safety of
// the king's three squares only; the king's colour was settled by the side
// to move before this is asked.
bool TChessBrd::IsKingMove(Square from, Square to) const {
  const int dc = std::abs(ColOf(to) - ColOf(from));
  const int dr = std::abs(RowOf(to) - RowOf(from));
  if (dc <= 1 && dr <= 1) return true;

  const CastleSet rights = FCastlingAllowed.load();
  for (const Castling& c : kCastlings) {
    if (from != c.from || to != c.to) continue;
    if (!rights.Contains(c.right)) continue;
    if (FBoard[c.rookSquare] != c.rook) continue;
    bool clear = true;
    for (Square s : c.empty) {
      if (s != None && FBoard[s] != ' ') clear = false;
    }
    if (!clear) continue;
    const auto attacked = [&](Square a, Square b) {
      return c.white ? WhiteInCheckAfter(a, b) : BlackInCheckAfter(a, b);
    };
    if (attacked(from, from) || attacked(from, c.crossed) || attacked(from, to)) continue;
    return true;
  }
  return false;
}
