/*
 * Gives the view tests a board on show, its measurements and piece sets drawn on the spot. SetUp
 * waits until the window is exposed, so Render and the square helpers work on a board already laid
 * out; they ask the board for its geometry instead of computing it again. The recorder works apart
 * from the fixture, through an event filter on the application that is installed for as long as
 * the recorder lives.
 */
#include "tests/view/viewtest.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTest>

#include "platform/tickcount.h"

TBitmap SolidPieceSet(int cell) {
  QImage image(6 * cell, 4 * cell, QImage::Format_RGB32);
  QPainter p(&image);
  for (int side = 0; side < 2; ++side) {
    for (int kind = 0; kind < 6; ++kind) {
      p.fillRect(kind * cell, 2 * side * cell, cell, cell, PieceColour(side, kind));
      p.fillRect(kind * cell, (2 * side + 1) * cell, cell, cell, Qt::black);
    }
  }
  return TBitmap(image);
}

QColor PieceColour(int side, int kind) {
  // Red tells the kinds apart (40 to 190 in steps of 30), green the sides (200 or 50).
  return QColor(40 + 30 * kind, 200 - 150 * side, 90);
}

TBitmap InvisiblePieceSet() {
  QImage image(240, 160, QImage::Format_RGB32);
  image.fill(Qt::white);
  return TBitmap(image);
}

class DragImageRecorder::Filter : public QObject {
 public:
  Filter(std::vector<QPoint>& positions, std::vector<std::uint32_t>& ticks)
      : FPositions(positions), FTicks(ticks) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint &&
        watched->objectName() == QLatin1String("TImageList drag image")) {
      FPositions.push_back(static_cast<QWidget*>(watched)->pos());
      FTicks.push_back(GetTickCount());
    }
    return false;
  }

 private:
  std::vector<QPoint>& FPositions;
  std::vector<std::uint32_t>& FTicks;
};

// FFilter is declared before the vectors, so they are not yet built when the filter takes
// references to them; no event reaches it before the body installs it.
DragImageRecorder::DragImageRecorder() : FFilter(std::make_unique<Filter>(FPositions, FTicks)) {
  qApp->installEventFilter(FFilter.get());
}

DragImageRecorder::~DragImageRecorder() {
  qApp->removeEventFilter(FFilter.get());
}

void BoardTest::SetUp() {
  window = std::make_unique<QWidget>();
  window->resize(640, 520);
  board = new TChessBrd(window.get());
  board->move(kLeft, kTop);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void BoardTest::TearDown() {
  window.reset();
}

QImage BoardTest::Render() const {
  return board->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect BoardTest::SquareRect(Square s) const {
  int x = 0;
  int y = 0;
  Access::SquareTopLeft(*board, s, x, y);
  return QRect(x, y, board->SizeOfSquare(), board->SizeOfSquare());
}

QPoint BoardTest::Centre(Square s) const {
  return SquareRect(s).center();
}

QColor BoardTest::SquareColour(Square s) const {
  return Access::IsLightSquare(*board, s) ? board->SquareColorLight() : board->SquareColorDark();
}

QColor Pixel(const QImage& image, int x, int y) {
  return QColor(image.pixel(x, y));
}
