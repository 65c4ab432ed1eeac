// TEMPORARY: placeholders so the library links while the view is written.
// The engineer of the view deletes this file.
#include "ChessBrd/game/chessbrd.h"

// In this file a setter stores its value, or assigns into the object the board already holds, and
// returns without painting.
void TChessBrd::SetBoardLines(bool value) { FBoardLines = value; }
void TChessBrd::SetBorderBitmap(const TBitmap* value) { FBorderBitmap->Assign(value); }
void TChessBrd::SetBorderColor(TColor value) { FBorderColor = value; }
void TChessBrd::SetCoordFont(const TFont* value) { FCoordFont->Assign(value); }
void TChessBrd::SetCustomPieceSet(const TBitmap* value) { FCustomPieceSet->Assign(value); }
void TChessBrd::SetDisplayCoords(CoordSet value) { FDisplayCoords = value; }
void TChessBrd::SetLineStyle(const TPen* value) { FLineStyle->Assign(value); }
// Changes this one field: FBoardLeft, FBoardTop and the control's width keep their values.
void TChessBrd::SetSizeOfBorder(int value) { FSizeOfBorder = value; }
void TChessBrd::SetSizeOfSquare(int value) { FSizeOfSquare = value; }
void TChessBrd::SetSquareColorDark(TColor value) { FSquareColorDark = value; }
void TChessBrd::SetSquareColorLight(TColor value) { FSquareColorLight = value; }
void TChessBrd::SetSquareDark(const TBitmap* value) { FSquareDark->Assign(value); }
void TChessBrd::SetSquareLight(const TBitmap* value) { FSquareLight->Assign(value); }
void TChessBrd::SetWhiteOnTop(bool value) { FWhiteOnTop = value; }
void TChessBrd::Paint() {}
void TChessBrd::LoadBuiltInPieceSet() {}
bool TChessBrd::IsValidPieceSet(const TBitmap*) { return false; }
void TChessBrd::BuildPieceImages() {}
// The index -1 stands for no picture, the same answer the lookup in pieceset.cpp gives for a
// letter outside its twelve.
int TChessBrd::PieceImageIndex(char) const { return -1; }
void TChessBrd::DrawBorder() {}
void TChessBrd::DrawSquares() {}
void TChessBrd::DrawPieces() {}
void TChessBrd::DrawSquare(Square) {}
void TChessBrd::DrawPiece(Square, char) {}
void TChessBrd::DrawBoardLines() {}
bool TChessBrd::IsLightSquare(Square) const { return false; }
// Both outputs are written, so a caller that passes uninitialised variables still reads defined
// values.
void TChessBrd::SquareTopLeft(Square, int& x, int& y) const { x = y = 0; }
// A false answer sends a caller that has a choice to its plain colour instead of tiling.
bool TChessBrd::HasPicture(const TBitmap*) { return false; }
// None means that no square lies under the point, so a press handler that tests for it starts no
// drag.
Square TChessBrd::SquareAtPoint(int, int) const { return None; }
// The mouse handlers pass the event on unchanged, so the base control still gets its share.
void TChessBrd::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseDown(b, s, x, y);
}
void TChessBrd::MouseMove(TShiftState s, int x, int y) { TGraphicControl::MouseMove(s, x, y); }
void TChessBrd::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
  TGraphicControl::MouseUp(b, s, x, y);
}
void TChessBrd::Click() { TGraphicControl::Click(); }
// The last argument goes on by reference: whether the drop is accepted is whatever the base class
// leaves in it.
void TChessBrd::DragOver(TObject* src, int x, int y, TDragState st, bool& a) {
  TGraphicControl::DragOver(src, x, y, st, a);
}
void TChessBrd::DragDrop(TObject* src, int x, int y) { TGraphicControl::DragDrop(src, x, y); }
void TChessBrd::DragCanceled() {}
// The four animation routines return at once, so a caller goes straight on to its next step.
void TChessBrd::AnimateMove(Square, Square, int) {}
void TChessBrd::SlideHorizontally(int, int, int, int) {}
void TChessBrd::SlideVertically(int, int, int, int) {}
void TChessBrd::SlideStraight(int, int, int, int, int) {}
