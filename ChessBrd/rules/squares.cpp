// Square arithmetic and the colour of a square's content.
#include "ChessBrd/game/chessbrd.h"

int TChessBrd::ColOf(Square sq) {
  return (int(sq) - 1) % 8 + 1;
}

int TChessBrd::RowOf(Square sq) {
  return 8 - (int(sq) - 1) / 8;
}

Square TChessBrd::SquareOf(int col, int row) {
  if (col < 1 || col > 8 || row < 1 || row > 8) return None;
  return Square((8 - row) * 8 + col);
}

// The colour goes by character ranges, not by the twelve letters: anything
// from "B" to "R" is White's, from "b" to "r" Black's.
int TChessBrd::PieceColor(Square sq) const {
  if (sq > H1) return -1;  // no such cell to read
  const char c = FBoard[sq];
  if (c >= 'B' && c <= 'R') return 1;
  if (c >= 'b' && c <= 'r') return 0;
  return -1;
}
