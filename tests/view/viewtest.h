// What the view's tests share: a window holding one board away from the
// window's corner, rendering through Qt's own paint path, piece sets made to
// measure, and a recorder of where the drag image is shown.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "platform/imagelist.h"
#include "platform/timer.h"

// The board's protected members, for the tests only.
class TChessBrdTestAccess {
 public:
  static Square SquareAtPoint(const TChessBrd& b, int x, int y) { return b.SquareAtPoint(x, y); }
  static bool IsValidPieceSet(const TBitmap* bitmap) { return TChessBrd::IsValidPieceSet(bitmap); }
  static int PieceImageIndex(const TChessBrd& b, char letter) { return b.PieceImageIndex(letter); }
  static int PieceSize(const TChessBrd& b) { return b.FPieceSize; }
  static TImageList& PieceImages(TChessBrd& b) { return *b.FPieceImages; }
  static void SquareTopLeft(const TChessBrd& b, Square s, int& x, int& y) {
    b.SquareTopLeft(s, x, y);
  }
  static bool IsLightSquare(const TChessBrd& b, Square s) { return b.IsLightSquare(s); }
  static Square DragFrom(const TChessBrd& b) { return b.FDragFrom; }
  static Square DragTo(const TChessBrd& b) { return b.FDragTo; }
  static void DrawSquare(TChessBrd& b, Square s) { b.DrawSquare(s); }
  static TChessThread* Thread(TChessBrd& b) { return b.FThread; }
  static const TTimer& PollTimer(const TChessBrd& b) { return *b.FPollTimer; }
  static bool Painted(const TChessBrd& b) { return b.FPainted; }
};

using Access = TChessBrdTestAccess;

// A set of cell × cell pictures in which every picture is one solid,
// opaque colour (PieceColour), so that where a piece lands is plain to see.
TBitmap SolidPieceSet(int cell);
QColor PieceColour(int side, int kind);
// A 240 × 160 set whose masks are all white: pieces draw nothing.
TBitmap InvisiblePieceSet();

// Records every paint of the image list's drag image (application-wide),
// with the picture's top-left corner in its window and the tick count at
// which it was painted.
class DragImageRecorder {
 public:
  DragImageRecorder();
  ~DragImageRecorder();
  const std::vector<QPoint>& Positions() const { return FPositions; }
  const std::vector<std::uint32_t>& Ticks() const { return FTicks; }
  void Clear() {
    FPositions.clear();
    FTicks.clear();
  }

 private:
  class Filter;
  std::unique_ptr<Filter> FFilter;
  std::vector<QPoint> FPositions;
  std::vector<std::uint32_t> FTicks;
};

class BoardTest : public ::testing::Test {
 protected:
  // The board sits here in its window, so that window coordinates and the
  // board's own ones differ.
  static constexpr int kLeft = 16;
  static constexpr int kTop = 12;

  void SetUp() override;
  void TearDown() override;

  // What Qt shows of the board: its paint event, as a grab renders it.
  QImage Render() const;
  // Centre of a square in the board's coordinates.
  QPoint Centre(Square s) const;
  QColor SquareColour(Square s) const;
  // The board's pixels in the rectangle, for before/after comparisons.
  static QImage Region(const QImage& image, const QRect& r) { return image.copy(r); }
  QRect SquareRect(Square s) const;

  std::unique_ptr<QWidget> window;
  TChessBrd* board = nullptr;
};

QColor Pixel(const QImage& image, int x, int y);
