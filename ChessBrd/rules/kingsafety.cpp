// Whether a king would stand attacked after a piece has moved.
#include "ChessBrd/rules/kingsafety.h"

#include <cstring>

namespace rules {
namespace {

// Letters of one side, pawn to king.
struct Army {
  char pawn, knight, bishop, rook, queen, king;
};

constexpr Army kWhite = {'P', 'N', 'B', 'R', 'Q', 'K'};
constexpr Army kBlack = {'p', 'n', 'b', 'r', 'q', 'k'};

struct Step {
  int dc;
  int dr;
};

constexpr Step kKnightSteps[] = {{-2, -1}, {-2, +1}, {+2, -1}, {+2, +1},
                                 {-1, -2}, {-1, +2}, {+1, -2}, {+1, +2}};
constexpr Step kDiagonals[] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr Step kLines[] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

// Does a slider of `enemy` (one of the two given letters, or the king on the
// first square) reach the king at (col, row) along one of the steps? Any
// character other than a space blocks, the king's own pieces included.
template <std::size_t N>
bool SliderAttacks(const char* copy, int col, int row, const Step (&steps)[N], char slider,
                   char queen, char king) {
  for (const Step& step : steps) {
    for (int k = 1; k <= 7; ++k) {
      const Square s = SquareOf(col + k * step.dc, row + k * step.dr);
      if (s == None) break;
      const char c = copy[s];
      if (c == slider || c == queen) return true;
      if (c == king && k == 1) return true;
      if (c != ' ') break;
    }
  }
  return false;
}

// The attack test proper, on a copy indexed by square (cell 0 unused). The
// king is the first of its letter in square order; `enemyPawnRow` is the row
// offset from the king at which an attacking pawn stands.
bool KingAttacked(const char* copy, char kingLetter, const Army& enemy, int enemyPawnRow,
                  bool answerWithoutKing) {
  const void* found = std::memchr(copy + 1, kingLetter, 64);
  if (found == nullptr) return answerWithoutKing;
  const Square king = Square(static_cast<const char*>(found) - copy);
  const int col = ColOf(king);
  const int row = RowOf(king);

  for (int dc : {-1, +1}) {
    const Square s = SquareOf(col + dc, row + enemyPawnRow);
    if (s != None && copy[s] == enemy.pawn) return true;
  }
  for (const Step& step : kKnightSteps) {
    const Square s = SquareOf(col + step.dc, row + step.dr);
    if (s != None && copy[s] == enemy.knight) return true;
  }
  return SliderAttacks(copy, col, row, kDiagonals, enemy.bishop, enemy.queen, enemy.king) ||
         SliderAttacks(copy, col, row, kLines, enemy.rook, enemy.queen, enemy.king);
}

// Builds the position after the piece on `from` went to `to`, en passant
// victim removed. A castling rook and a promoting pawn stay as they are:
// neither changes whether the mover's own king is attacked.
void CopyAfterMove(const char* board, Square enPassant, Square from, Square to, char (&copy)[66]) {
  std::memcpy(copy, board, sizeof copy);
  const char moved = copy[from];
  copy[from] = ' ';
  copy[to] = moved;
  if (to == enPassant) {
    if (moved == 'P' && RowOf(to) == 6) copy[to + 8] = ' ';
    if (moved == 'p' && RowOf(to) == 3) copy[to - 8] = ' ';
  }
}

}  // namespace

bool WhiteInCheckAfter(PositionView p, Square from, Square to) {
  char copy[66];
  CopyAfterMove(p.board, p.enPassant, from, to, copy);
  // Black pawns attack towards row 1, so they stand one row above the king.
  return KingAttacked(copy, 'K', kBlack, +1, false);
}

bool BlackInCheckAfter(PositionView p, Square from, Square to) {
  char copy[66];
  CopyAfterMove(p.board, p.enPassant, from, to, copy);
  return KingAttacked(copy, 'k', kWhite, -1, true);
}

}  // namespace rules
