// The full paint: size normalisation, then border with coordinates and
// frames, the squares in two clipped passes with the highlights over them,
// and the pieces.
#include <algorithm>
#include <string>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/view/tile.h"
#include "platform/canvas.h"

void TChessBrd::Paint() {
  if (Loading()) return;
  if (!Designing() && OnPaint) OnPaint(this);
  // Also when the board has come to a screen with another device pixel
  // ratio, whose pixels its pictures were not cut for.
  if (!FPainted || FPieceImagesRatio != devicePixelRatioF()) BuildPieceImages();

  // The board keeps itself square: its side follows the mean of width and
  // height. A square is never smaller than one pixel, whatever the control
  // was squeezed to, so that hit-testing and the grid stay meaningful.
  const int m = (Width() + Height()) / 2;
  FSizeOfSquare = std::max(1, (m - 2 * FSizeOfBorder) / 8);
  const int side = 8 * FSizeOfSquare + 2 * FSizeOfBorder;
  SetWidth(side);
  SetHeight(side);

  FTints = WantedTints();
  DrawBorder();
  DrawSquares();
  DrawPieces();
  PictureComplete();

  if (!FPainted) {
    FPainted = true;
    ComputerMove();
    StartPolling();
  }
}

void TChessBrd::DrawBorder() {
  TCanvas& c = Canvas();
  const int W = Width();
  const int H = Height();
  const int B = FSizeOfBorder;
  const int S = FSizeOfSquare;
  c.SaveState();
  c.SetCopyMode(cmSrcCopy);
  c.Brush().Style = bsSolid;
  c.Brush().Color = FBorderColor;
  c.ExcludeClipRect(B, B, W - B, H - B);
  if (HasPicture(FBorderBitmap.get())) {
    TileBitmap(c, *FBorderBitmap, W, H);
  } else {
    c.FillRect(c.ClipBox());
  }

  c.Font().Assign(FCoordFont.get());
  const int z = FCoordFont->Size;
  const int p = (B - z) / 2 + 1;
  const int q = (S - z) / 2;
  const int t = c.TextHeight("0") / 4;
  const char* letters = FWhiteOnTop ? "HGFEDCBA" : "ABCDEFGH";
  for (int i = 0; i < 8; ++i) {
    const std::string rank(1, char('0' + (FWhiteOnTop ? i + 1 : 8 - i)));
    const std::string file(1, letters[i]);
    if (FDisplayCoords.Contains(West)) c.TextOut(p, B + i * S + q, rank);
    if (FDisplayCoords.Contains(East)) c.TextOut(W - B + p, B + i * S + q, rank);
    if (FDisplayCoords.Contains(North)) c.TextOut(B + i * S + q, p - t, file);
    if (FDisplayCoords.Contains(South)) c.TextOut(B + i * S + q, H - B + p - t, file);
  }

  // The control is square by now, so the width serves for both extents.
  c.Pen().Assign(FLineStyle.get());
  c.MoveTo(0, 0);
  c.LineTo(W - 1, 0);
  c.LineTo(W - 1, W - 1);
  c.LineTo(0, W - 1);
  c.LineTo(0, 0);
  c.MoveTo(B - 1, B - 1);
  c.LineTo(W - B, B - 1);
  c.LineTo(W - B, W - B);
  c.LineTo(B - 1, W - B);
  c.LineTo(B - 1, B - 1);
  c.RestoreState();
}

void TChessBrd::DrawSquares() {
  TCanvas& c = Canvas();
  const int W = Width();
  const int H = Height();
  const int B = FSizeOfBorder;
  const int S = FSizeOfSquare;
  c.SaveState();
  c.SetCopyMode(cmSrcCopy);
  c.Brush().Style = bsSolid;
  c.IntersectClipRect(B, B, W - B, H - B);
  // Pass 0 fills the dark squares, pass 1 the light ones, each through a
  // clip region that hides the 32 cells of the other colour.
  for (int pass = 0; pass < 2; ++pass) {
    c.SaveState();
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool even = (x + y) % 2 == 0;
        if (even == (pass == 0)) {
          const int left = FBoardLeft + x * S;
          const int top = FBoardTop + y * S;
          c.ExcludeClipRect(left, top, left + S, top + S);
        }
      }
    }
    const TBitmap* picture = pass == 0 ? FSquareDark.get() : FSquareLight.get();
    if (HasPicture(picture)) {
      TileBitmap(c, *picture, W, H);
    } else {
      const TColor colour = pass == 0 ? FSquareColorDark : FSquareColorLight;
      c.Brush().Color = colour;
      c.Pen().Color = colour;
      c.FillRect(c.ClipBox());
    }
    c.RestoreState();
  }
  DrawHighlights();
  DrawBoardLines();
  c.RestoreState();
}

void TChessBrd::DrawPieces() {
  for (int s = 1; s <= 64 && FBoard[s] != '\0'; ++s) {
    if (FBoard[s] != ' ') DrawPiece(static_cast<Square>(s), FBoard[s]);
  }
}
