// The game-end tests that need no history.
#include "ChessBrd/rules/gameend.h"

#include "ChessBrd/rules/legality.h"

namespace rules {

// Scans the board in square order to tell whether the side to move has a legal move and whether
// either side has enough material to mate. Nothing is stored between calls.
bool AnyLegalMove(PositionView p) {
  const int side = p.whiteToMove ? 1 : 0;
  for (int from = A8; from <= H1; ++from) {
    if (PieceColor(p.board, Square(from)) != side) continue;
    for (int to = A8; to <= H1; ++to) {
      if (IsLegalOnBoard(p, Square(from), Square(to))) return true;
    }
  }
  return false;
}

int MaterialValue(char piece) {
  switch (piece) {
    case 'P':
    case 'p':
    case 'R':
    case 'r':
    case 'Q':
    case 'q':
      return 5;
    case 'B':
    case 'b':
      return 3;
    case 'N':
    case 'n':
      return 2;
    default:
      return 0;
  }
}

bool NoMatingMaterial(const char* board) {
  int white = 0;
  int black = 0;
  for (int s = A8; s <= H1; ++s) {
    const int color = PieceColor(board, Square(s));
    if (color == 1) white += MaterialValue(board[s]);
    if (color == 0) black += MaterialValue(board[s]);
  }
  // The sums are per side: bishop and knight make 5 and can mate, two knights make 4 and cannot.
  return white < 5 && black < 5;
}

}  // namespace rules
