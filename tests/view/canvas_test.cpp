// The canvas the board draws on: lines without their end point, clip
// regions with saved states, and text over a background left as it is.
#include <gtest/gtest.h>

#include <utility>

#include "platform/canvas.h"
#include "platform/graphiccontrol.h"

namespace {

// Draws on a small canvas and reads single pixels back, to fix exactly which ones lines, fills and
// text touch. Each test starts from a blue field of 40 by 30 with a red pen, so in the line and
// clip tests red means drawn and blue means left alone. Drawing goes through the control's canvas,
// reading through its picture.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is set first, so that the blue fill covers the whole field the tests read.
    control.resize(40, 30);
    Canvas().Brush().Color = kBlue;
    Canvas().FillRect(QRect(0, 0, 40, 30));
    Canvas().Pen().Color = kRed;
  }
  TCanvas& Canvas() { return control.Canvas(); }
  // Flushes before it reads, so a test may mix drawing and reading. QColor drops the alpha of the
  // pixel, so only the three colours are compared.
  QColor At(int x, int y) {
    Canvas().Flush();
    return QColor(Canvas().Picture().pixel(x, y));
  }
  TGraphicControl control;
};

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    QPoint from, to, lastDrawn;
  };
  // The end left out depends on the direction, not on the larger coordinate: from 10 to 20 the
  // last pixel is 19, from 20 to 10 it is 11.
  const Case cases[] = {{{10, 5}, {20, 5}, {19, 5}},
                        {{20, 8}, {10, 8}, {11, 8}},
                        {{3, 2}, {3, 12}, {3, 11}},
                        {{30, 20}, {20, 10}, {21, 11}}};
  for (const Case& c : cases) {
    Canvas().MoveTo(c.from.x(), c.from.y());
    Canvas().LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(At(c.from.x(), c.from.y()), kRed) << c.from.x() << "," << c.from.y();
    EXPECT_EQ(At(c.lastDrawn.x(), c.lastDrawn.y()), kRed) << c.lastDrawn.x();
    EXPECT_EQ(At(c.to.x(), c.to.y()), kBlue) << c.to.x() << "," << c.to.y();
  }
}

TEST_F(CanvasTest, PatternedLinesAlsoStopShortOfTheEndPoint) {
  Canvas().Pen().Style = psDot;
  for (const auto& [from, to] :
       {std::pair{QPoint(4, 25), QPoint(14, 25)}, std::pair{QPoint(24, 3), QPoint(24, 13)}}) {
    Canvas().MoveTo(from.x(), from.y());
    Canvas().LineTo(to.x(), to.y());
    EXPECT_EQ(At(from.x(), from.y()), kRed);
    EXPECT_EQ(At(to.x(), to.y()), kBlue);
  }
  // Of the ten pixels from 4 to 13, three to nine must be red: there are both marks and gaps,
  // whatever the exact pattern.
  int dots = 0;
  for (int x = 4; x < 14; ++x) dots += At(x, 25) == kRed;
  EXPECT_GT(dots, 2);
  EXPECT_LT(dots, 10);
  EXPECT_EQ(At(8, 24), kBlue);
  EXPECT_EQ(At(8, 26), kBlue);
}

TEST_F(CanvasTest, WidePensSpreadAcrossTheLine) {
  Canvas().Pen().Width = 3;
  Canvas().MoveTo(5, 10);
  Canvas().LineTo(15, 10);
  // A width of 3 about y = 10 covers rows 9 to 11 and no more.
  for (int y : {9, 10, 11}) EXPECT_EQ(At(8, y), kRed) << y;
  EXPECT_EQ(At(8, 8), kBlue);
  EXPECT_EQ(At(8, 12), kBlue);
}

TEST_F(CanvasTest, ClipRegionsNarrowAndSavedStatesComeBack) {
  TCanvas& c = Canvas();
  c.Brush().Color = kRed;
  c.SaveState();
  c.IntersectClipRect(10, 10, 20, 20);
  c.ExcludeClipRect(12, 12, 14, 14);
  // The right and bottom edges lie outside the clip, so 10 to 20 is 10 pixels wide. The hole does
  // not change the box around the region.
  EXPECT_EQ(c.ClipBox(), QRect(10, 10, 10, 10));
  c.FillRect(c.ClipBox());
  c.RestoreState();
  EXPECT_EQ(c.ClipBox(), QRect(0, 0, 40, 30));
  EXPECT_EQ(At(10, 10), kRed);
  EXPECT_EQ(At(19, 19), kRed);
  EXPECT_EQ(At(20, 20), kBlue);
  EXPECT_EQ(At(9, 15), kBlue);
  // The hole from 12 to 14 spares pixels 12 and 13; 14 is painted again.
  EXPECT_EQ(At(12, 12), kBlue);
  EXPECT_EQ(At(13, 13), kBlue);
  EXPECT_EQ(At(14, 14), kRed);

  // Excluding from an unclipped canvas leaves the rest of it.
  c.ExcludeClipRect(0, 0, 40, 15);
  // Taking away the full width of the top 15 rows does shrink the box, and the fill of the whole
  // field then stops at row 15.
  EXPECT_EQ(c.ClipBox(), QRect(0, 15, 40, 15));
  c.FillRect(QRect(0, 0, 40, 30));
  EXPECT_EQ(At(30, 5), kBlue);
  EXPECT_EQ(At(30, 25), kRed);
}

TEST_F(CanvasTest, TextKeepsTheBackgroundAroundItsGlyphs) {
  TCanvas& c = Canvas();
  c.Font().Color = QColor(255, 255, 255);
  c.Font().Size = 12;
  c.TextOut(4, 3, "8");
  c.Flush();
  const QImage& picture = c.Picture();
  // The digit lies inside the cell that TextHeight and TextWidth measure,
  // below its top-left corner; around its strokes the background stays.
  const QRect cell(4, 3, c.TextWidth("8"), c.TextHeight("8"));
  int white = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const QRgb p = picture.pixel(x, y);
      // The blue field has no red or green, so a pixel with much of both belongs to a white
      // stroke; fainter edge pixels are passed over.
      if (qRed(p) > 100 && qGreen(p) > 100) {
        ++white;
        ASSERT_TRUE(cell.contains(x, y)) << x << "," << y;
      }
    }
  }
  // Without this count the loop would also pass with nothing drawn.
  EXPECT_GT(white, 5);
  EXPECT_EQ(At(4, 3), kBlue);
}

}  // namespace
