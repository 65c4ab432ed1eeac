// Where the squares are: screen cells, their rectangles and colours, and the
// square under a point. Every other view routine goes through these.
#include <algorithm>

#include "ChessBrd/game/chessbrd.h"

bool TChessBrd::IsLightSquare(Square s) const {
  return (s - 1) % 2 == ((s - 1) / 8) % 2;
}

void TChessBrd::SquareTopLeft(Square s, int& x, int& y) const {
  int column = (s - 1) % 8;
  int row = (s - 1) / 8;
  if (FWhiteOnTop) {
    column = 7 - column;
    row = 7 - row;
  }
  x = FBoardLeft + column * FSizeOfSquare;
  y = FBoardTop + row * FSizeOfSquare;
}

bool TChessBrd::HasPicture(const TBitmap* bitmap) {
  return bitmap && bitmap->Width() > 0 && bitmap->Height() > 0;
}

Square TChessBrd::SquareAtPoint(int X, int Y) const {
  const int S = FSizeOfSquare;
  const int dx = X - FBoardLeft;
  const int dy = Y - FBoardTop;
  if (dx < 0 || dx >= 8 * S || dy < 0 || dy >= 8 * S) return None;
  int column = std::min(7, static_cast<int>(double(dx) / S));
  int row = std::min(7, static_cast<int>(double(dy) / S));
  if (FWhiteOnTop) {
    column = 7 - column;
    row = 7 - row;
  }
  return static_cast<Square>(row * 8 + column + 1);
}
