// Setters of the visual properties. Most repaint at once; the two sizes only
// change the width and leave the geometry to the paint that follows.
#include "ChessBrd/game/chessbrd.h"

// The new value is not compared with the old one, so setting the same value again also costs a
// full paint.
void TChessBrd::SetBoardLines(bool value) {
  FBoardLines = value;
  Paint();
}

// A bitmap without width or height fails HasPicture, and DrawBorder then fills with FBorderColor.
void TChessBrd::SetBorderBitmap(const TBitmap* value) {
  FBorderBitmap->Assign(value);
  Paint();
}

void TChessBrd::SetBorderColor(TColor value) {
  FBorderColor = value;
  Paint();
}

void TChessBrd::SetCoordFont(const TFont* value) {
  FCoordFont->Assign(value);
  Paint();
}

void TChessBrd::SetDisplayCoords(CoordSet value) {
  FDisplayCoords = value;
  Paint();
}

void TChessBrd::SetLineStyle(const TPen* value) {
  FLineStyle->Assign(value);
  Paint();
}

// The board's origin must move with the border, because SquareTopLeft and SquareAtPoint both
// measure from it. With squares of 40, a border of 20 asks for a width of 8 * 40 + 2 * 20 = 360.
void TChessBrd::SetSizeOfBorder(int value) {
  FSizeOfBorder = value;
  FBoardLeft = value;
  FBoardTop = value;
  SetWidth(8 * FSizeOfSquare + 2 * value);
}

void TChessBrd::SetSizeOfSquare(int value) {
  FSizeOfSquare = value;
  SetWidth(8 * value + 2 * FSizeOfBorder);
}

void TChessBrd::SetSquareColorDark(TColor value) {
  FSquareColorDark = value;
  Paint();
}

void TChessBrd::SetSquareColorLight(TColor value) {
  FSquareColorLight = value;
  Paint();
}

void TChessBrd::SetSquareDark(const TBitmap* value) {
  FSquareDark->Assign(value);
  Paint();
}

void TChessBrd::SetSquareLight(const TBitmap* value) {
  FSquareLight->Assign(value);
  Paint();
}

// FBoard stays as it is: the geometry routines mirror at each use, so square 1 moves from cell (0,
// 0) to (7, 7).
void TChessBrd::SetWhiteOnTop(bool value) {
  FWhiteOnTop = value;
  Paint();
}
