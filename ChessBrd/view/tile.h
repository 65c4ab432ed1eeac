// Tiling a bitmap over the whole control, anchored at its top-left corner,
// as seen through the canvas's clip region.
#pragma once

#include <QRect>

#include "platform/canvas.h"
#include "platform/graphics.h"

// Tiles at (k·bw, j·bh) for j = 0 .. height div bh and k = 0 .. width div bw.
// Tiles wholly outside the clip box would draw nothing and are skipped.
inline void TileBitmap(TCanvas& canvas, const TBitmap& bitmap, int width, int height) {
  const int bw = bitmap.Width();
  const int bh = bitmap.Height();
  if (bw <= 0 || bh <= 0) return;
  const QRect clip = canvas.ClipBox();
  if (clip.isEmpty()) return;
  const int firstRow = clip.top() > 0 ? clip.top() / bh : 0;
  const int firstColumn = clip.left() > 0 ? clip.left() / bw : 0;
  for (int j = firstRow; j <= height / bh && j * bh <= clip.bottom(); ++j) {
    for (int k = firstColumn; k <= width / bw && k * bw <= clip.right(); ++k) {
      canvas.Draw(k * bw, j * bh, bitmap);
    }
  }
}
