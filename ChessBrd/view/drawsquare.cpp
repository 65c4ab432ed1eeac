// Repainting one square at a time: what moves, navigation and drag-and-drop
// use instead of a full paint.
#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/view/tile.h"
#include "platform/canvas.h"
#include "platform/imagelist.h"

namespace {

bool OnBoard(Square s) {
  return s >= A8 && s <= H1;
}

// The seven inner boundaries in each direction.
void DrawGrid(TCanvas& c, int left, int top, int S, int W, int H) {
  for (int i = 1; i <= 7; ++i) {
    c.MoveTo(left + i * S, top);
    c.LineTo(left + i * S, H - top);
    c.MoveTo(left, top + i * S);
    c.LineTo(W - left, top + i * S);
  }
}

}  // namespace

void TChessBrd::DrawSquare(Square s) {
  if (!OnBoard(s)) return;
  TCanvas& c = Canvas();
  int left = 0;
  int top = 0;
  SquareTopLeft(s, left, top);
  c.SaveState();
  c.SetCopyMode(cmSrcCopy);
  c.Brush().Style = bsSolid;
  c.IntersectClipRect(left, top, left + FSizeOfSquare, top + FSizeOfSquare);
  const bool light = IsLightSquare(s);
  const TBitmap* picture = light ? FSquareLight.get() : FSquareDark.get();
  if (HasPicture(picture)) {
    TileBitmap(c, *picture, Width(), Height());
  } else {
    const TColor colour = light ? FSquareColorLight : FSquareColorDark;
    c.Brush().Color = colour;
    c.Pen().Color = colour;
    c.FillRect(c.ClipBox());
  }
  c.BlendRect(QRect(left, top, FSizeOfSquare, FSizeOfSquare), TintOf(s));
  // Only the lines along the square's left and top edges show through the
  // clip; the caller's DrawBoardLines gives them their colour.
  if (FBoardLines) {
    c.Pen().Color = clBlack;
    DrawGrid(c, FBoardLeft, FBoardTop, FSizeOfSquare, Width(), Height());
  }
  c.RestoreState();
}

void TChessBrd::DrawPiece(Square s, char letter) {
  if (!OnBoard(s)) return;
  int left = 0;
  int top = 0;
  SquareTopLeft(s, left, top);
  // Negative when the pictures are larger than the squares: never scaled.
  const int o = (FSizeOfSquare - FPieceSize) / 2;
  FPieceImages->Draw(Canvas(), left + o, top + o, PieceImageIndex(letter));
}

void TChessBrd::DrawBoardLines() {
  if (!FBoardLines) return;
  TCanvas& c = Canvas();
  c.Pen().Color = FLineStyle->Color;
  DrawGrid(c, FBoardLeft, FBoardTop, FSizeOfSquare, Width(), Height());
}
