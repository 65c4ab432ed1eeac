// The image list's drag image: a small child widget of the window that must
// survive whatever runs while Qt paints it, and stay in front of the
// window's other controls while it is shown.
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "tests/view/viewtest.h"

namespace {

class DragImageTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Render();
  }
  TImageList& Images() { return Access::PieceImages(*board); }
};

// Whatever a paint of the drag image sets off may end the drag: a glide
// repaints the picture synchronously, and the board's engine poll runs in the
// paints around it.
class EndDragWhilePainted : public QObject {
 public:
  explicit EndDragWhilePainted(TImageList& images) : FImages(images) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && FImages.Dragging() &&
        watched == FImages.DragImageWidget()) {
      FImages.DragShowNolock(false);
      FImages.EndDrag();
      FImages.DragUnlock();
      ++Ended;
    }
    return false;
  }
  int Ended = 0;

 private:
  TImageList& FImages;
};

TEST_F(DragImageTest, EndingTheDragWhileQtPaintsThePictureIsSafe) {
  EndDragWhilePainted ender(Images());
  qApp->installEventFilter(&ender);
  Images().SetDragImage(0, 0, 0);
  Images().DragLock(window.get(), 40, 40);
  Images().DragMove(41, 41);  // repaints at once; the filter ends the drag inside
  qApp->removeEventFilter(&ender);
  EXPECT_EQ(ender.Ended, 1);
  EXPECT_FALSE(Images().Dragging());
  EXPECT_EQ(Images().DragImageWidget(), nullptr);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window->findChildren<QWidget*>("TImageList drag image").isEmpty());
}

// A control that comes to the front during the drag (here raised by hand)
// does not cover the picture: it is shown over the control at its next move.
TEST_F(DragImageTest, PictureStaysInFrontOfTheWindowsOtherControls) {
  auto* list = new QListWidget(window.get());
  list->setGeometry(400, 100, 200, 200);
  list->show();
  Images().SetDragImage(Access::PieceImageIndex(*board, 'Q'), 0, 0);
  Images().DragLock(window.get(), 480, 180);
  list->raise();
  Images().DragMove(480, 180);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage& queen = Images().Image(Access::PieceImageIndex(*board, 'Q'));
  int covered = 0;
  int opaque = 0;
  for (int y = 0; y < queen.height(); ++y) {
    for (int x = 0; x < queen.width(); ++x) {
      const QRgb p = queen.pixel(x, y);
      if (qAlpha(p) != 255) continue;
      ++opaque;
      if (shot.pixel(480 + x, 180 + y) != (p | 0xFF000000u)) ++covered;
    }
  }
  ASSERT_GT(opaque, 100);
  EXPECT_EQ(covered, 0);
  Images().EndDrag();
}

}  // namespace
