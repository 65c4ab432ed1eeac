// Move animation: the moving piece's picture glides one pixel per step from
// its square to the target, a knight first along the rank, then the file.
// It runs to its end inside the move, without processing window messages.
// With GlideDuration set, the same path is shown on a schedule that ends
// after that many milliseconds, whatever the path's length.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "ChessBrd/game/chessbrd.h"
#include "platform/imagelist.h"
#include "platform/tickcount.h"

namespace {

// One step: show the picture at (x, y), then hold it there for more than
// delay milliseconds of the tick counter (which may wrap between readings).
void Step(TImageList& images, int x, int y, int delay) {
  const std::uint32_t t0 = GetTickCount();
  images.DragMove(x, y);
  images.DragShowNolock(true);
  if (delay > 0) {
    while (static_cast<std::uint32_t>(GetTickCount() - t0) <= static_cast<std::uint32_t>(delay)) {
      std::this_thread::yield();
    }
  }
}

std::uint32_t Since(std::uint32_t start) {
  return static_cast<std::uint32_t>(GetTickCount() - start);
}

// Steps of the path from (x1, y1) to (x2, y2), as the slide routines take it.
int StepsOfGlide(bool knight, int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  if (knight) return dx + 1 + dy + 1;
  if (dx == 0 && dy == 0) return 0;
  return std::max(dx, dy) + 1;
}

void TakeDownDragImage(TImageList& images) {
  images.DragShowNolock(false);
  images.EndDrag();
  images.DragUnlock();
}

}  // namespace

void TChessBrd::AnimateMove(Square from, Square to, int delay) {
  // A piece being dragged at this moment owns the drag image: the move is
  // not animated, and the next mouse move sets the dragged piece up again.
  if (FPieceImages->Dragging()) {
    TakeDownDragImage(*FPieceImages);
    return;
  }
  if (from < A8 || from > H1 || to < A8 || to > H1) return;
  FPieceImages->SetDragImage(PieceImageIndex(FBoard[from]), 0, 0);
  const QPoint origin = PositionInWindow();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  SquareTopLeft(from, x1, y1);
  SquareTopLeft(to, x2, y2);
  x1 += origin.x();
  y1 += origin.y();
  x2 += origin.x();
  y2 += origin.y();
  FPieceImages->DragLock(ParentWindow(), x1, y1);
  FPieceImages->DragShowNolock(true);
  const bool knight = FBoard[from] == 'N' || FBoard[from] == 'n';
  FGlide.Steps = StepsOfGlide(knight, x1, y1, x2, y2);
  FGlide.Index = 0;
  FGlide.Start = GetTickCount();
  if (knight) {
    SlideHorizontally(x1, x2, y1, delay);
    SlideVertically(y1, y2, x2, delay);
  } else {
    SlideStraight(x1, y1, x2, y2, delay);
  }
  TakeDownDragImage(*FPieceImages);
}

void TChessBrd::SlideHorizontally(int a, int b, int y, int delay) {
  const int dir = a < b ? 1 : -1;
  for (int x = a;; x += dir) {
    GlideStep(x, y, delay);
    if (x == b) break;
  }
}

void TChessBrd::SlideVertically(int a, int b, int x, int delay) {
  const int dir = a < b ? 1 : -1;
  for (int y = a;; y += dir) {
    GlideStep(x, y, delay);
    if (y == b) break;
  }
}

void TChessBrd::SlideStraight(int x1, int y1, int x2, int y2, int delay) {
  if (x1 == x2 && y1 == y2) return;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  if (dy > dx) {
    const double increment = double(x2 - x1) / dy;
    const int dir = y2 > y1 ? 1 : -1;
    double x = x1;
    for (int y = y1;; y += dir) {
      GlideStep(static_cast<int>(x), y, delay);
      if (y == y2) break;
      x += increment;
    }
  } else {
    const double increment = double(y2 - y1) / dx;
    const int dir = x2 > x1 ? 1 : -1;
    double y = y1;
    for (int x = x1;; x += dir) {
      GlideStep(x, static_cast<int>(y), delay);
      if (x == x2) break;
      y += increment;
    }
  }
}

// Step i of n is due GlideDuration·i/(n − 1) ms after the first. A display
// too slow for that pace leaves out the steps whose successor is overdue
// already, rather than stretch the glide; the first and the last step are
// always shown.
void TChessBrd::GlideStep(int x, int y, int delay) {
  if (FGlideDuration <= 0) {
    Step(*FPieceImages, x, y, delay);
    return;
  }
  const int i = FGlide.Index++;
  const int last = FGlide.Steps - 1;
  const auto due = [&](int k) {
    return last <= 0 ? 0u : static_cast<std::uint32_t>(std::int64_t(FGlideDuration) * k / last);
  };
  if (i > 0 && i < last && Since(FGlide.Start) > due(i + 1)) return;
  while (Since(FGlide.Start) < due(i)) std::this_thread::sleep_for(std::chrono::microseconds(200));
  FPieceImages->DragMove(x, y);
  FPieceImages->DragShowNolock(true);
}
