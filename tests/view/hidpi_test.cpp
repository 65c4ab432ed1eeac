// On a display that scales by 2, the board keeps its geometry in logical
// pixels while its picture, lines and text use the device pixels.
#include <QGuiApplication>

#include "platform/canvas.h"
#include "tests/view/viewtest.h"

namespace {

using HiDpiTest = BoardTest;

TEST_F(HiDpiTest, PictureHasTheDevicePixelsAndLinesLandOnThem) {
  ASSERT_EQ(board->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  board->SetBorderColor(clBlue);
  TPen red;
  red.Color = QColor(255, 0, 0);
  board->SetLineStyle(&red);
  board->SetBoardLines(true);
  const QImage image = Render();
  EXPECT_EQ(board->Width(), 368);
  EXPECT_EQ(image.size(), QSize(736, 736));
  EXPECT_EQ(board->Canvas().Picture().size(), QSize(736, 736));
  EXPECT_EQ(Access::SquareAtPoint(*board, 24, 24), A8);
  // The inner frame at logical 23 covers device pixels 46 and 47 only;
  // the grid line at logical 64 covers 128 and 129.
  EXPECT_EQ(Pixel(image, 45, 300), clBlue);
  EXPECT_EQ(Pixel(image, 46, 300), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(image, 47, 300), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(image, 48, 300), clGray);    // a7 is dark
  EXPECT_EQ(Pixel(image, 127, 58), clSilver);  // a8 is light
  EXPECT_EQ(Pixel(image, 128, 58), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(image, 129, 58), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(image, 130, 58), clGray);
}

TEST_F(HiDpiTest, TextIsDrawnAtDeviceResolution) {
  board->SetDisplayCoords({West});
  const QImage image = Render();
  // A text scaled up from logical pixels would come in uniform 2 × 2
  // blocks; drawn at device resolution, some blocks are mixed.
  int mixed = 0;
  for (int y = 48; y < 688; y += 2) {
    for (int x = 2; x < 46; x += 2) {
      const QRgb a = image.pixel(x, y);
      mixed += a != image.pixel(x + 1, y) || a != image.pixel(x, y + 1) ||
               a != image.pixel(x + 1, y + 1);
    }
  }
  EXPECT_GT(mixed, 8 * 4);
}

}  // namespace
