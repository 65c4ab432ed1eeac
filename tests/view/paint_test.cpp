// Painting, read back from what Qt shows of the board: geometry, the size
// normalisation, border, coordinates, frames, squares with tiling, grid
// lines, piece placement and the repaint of single squares.
#include <QApplication>
#include <QPainter>
#include <string>

#include "ChessBrd/engine/chessthread.h"
#include "platform/canvas.h"
#include "tests/view/viewtest.h"

namespace {

// Fixture for reading plain pixels: the piece set draws nothing, so squares, border, frames and
// lines can be checked without pieces over them. Tests that need pieces set another piece set,
// change the board and compare the pixels that Render returns with values worked out from the
// geometry: a border of 24, squares of 40 and a side of 368.
class PaintTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    const TBitmap invisible = InvisiblePieceSet();
    board->SetCustomPieceSet(&invisible);
  }
  // The repaint that Qt does of its own accord after a size change.
  static void LetQtPaint() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
};

// The first paint wakes the board: it hands the turn to the computer and
// starts the 500 ms poll. Before it the engine has never run; after it,
// paints only paint.
TEST(FirstPaint, StartsTheEngineAndThePollOnce) {
  // Uses its own window, which is not shown, so that the state before the first paint can be
  // observed. The window is the board's parent and deletes it.
  QWidget window;
  window.resize(400, 400);
  auto* board = new TChessBrd(&window);
  TChessThread* thread = Access::Thread(*board);
  ASSERT_NE(thread, nullptr);
  const TTimer& timer = Access::PollTimer(*board);
  EXPECT_FALSE(timer.OnTimer());
  EXPECT_TRUE(thread->Suspended());
  EXPECT_EQ(thread->Passes(), 0u);

  board->Paint();
  EXPECT_TRUE(Access::Painted(*board));
  EXPECT_EQ(timer.Interval(), 500);
  EXPECT_TRUE(timer.OnTimer());
  EXPECT_FALSE(thread->Suspended()) << "the first paint did not call ComputerMove";

  // The thread is put back to sleep first. Otherwise it would still be awake from the first paint,
  // and a second call of ComputerMove could not be noticed.
  board->StopThinking();
  ASSERT_TRUE(thread->Suspended());
  board->Paint();
  EXPECT_TRUE(thread->Suspended()) << "a later paint called ComputerMove";
}

TEST_F(PaintTest, NewBoardHasBorderFramesAndSquaresWhereTheyBelong) {
  board->SetBorderColor(clBlue);
  const QImage image = Render();
  ASSERT_EQ(image.size(), QSize(368, 368));
  EXPECT_EQ(board->Width(), 368);
  EXPECT_EQ(board->Height(), 368);
  for (int s = A8; s <= H1; ++s) {
    const QRect r = SquareRect(Square(s));
    // Squares count from a8 = 1 along the ranks, hence the s - 1: e2 is 53, so column 52 % 8 = 4
    // and row 52 / 8 = 6, with its top left at (184, 264).
    EXPECT_EQ(r.left(), 24 + 40 * ((s - 1) % 8));
    EXPECT_EQ(r.top(), 24 + 40 * ((s - 1) / 8));
    // Opposite corners prove the full extent of the square, as a square one pixel too small or
    // shifted would show another colour in one of them.
    for (const QPoint& corner : {r.topLeft(), r.bottomRight()}) {
      EXPECT_EQ(Pixel(image, corner.x(), corner.y()), SquareColour(Square(s))) << s;
    }
  }
  EXPECT_EQ(Pixel(image, 24, 24), clSilver);  // A8 light
  EXPECT_EQ(Pixel(image, 64, 24), clGray);    // B8 dark
  // Outer frame on the control's edge, inner frame one pixel outside the
  // squares, border colour between them.
  for (int v : {0, 367, 23, 344}) {
    EXPECT_EQ(Pixel(image, v, 100), clBlack) << v;
    EXPECT_EQ(Pixel(image, 100, v), clBlack) << v;
  }
  for (int v : {1, 22, 345, 366}) {
    EXPECT_EQ(Pixel(image, v, 100), clBlue) << v;
    EXPECT_EQ(Pixel(image, 100, v), clBlue) << v;
  }
}

struct SizeCase {
  int width;
  int height;
  int side;
};

// Runs each size on a new board, since the result of a paint depends on the size before it.
class NormaliseTest : public PaintTest, public ::testing::WithParamInterface<SizeCase> {};

// The side is the mean of width and height, less 48 for the two borders, rounded down to whole
// squares. For 500 x 400 the mean is 450, (450 - 48) / 8 gives 50, and the side is 8 * 50 + 48 =
// 448. A board of 20 x 20 would have negative squares; the lower bound of one pixel gives 8 + 48 =
// 56.
TEST_P(NormaliseTest, PaintSquaresTheControlFromTheMeanOfItsSides) {
  const SizeCase c = GetParam();
  board->resize(c.width, c.height);
  board->Paint();
  EXPECT_EQ(board->Width(), c.side);
  EXPECT_EQ(board->Height(), c.side);
  EXPECT_EQ(board->SizeOfSquare(), (c.side - 48) / 8);
}

// The last row is below the geometry's assumptions: the squares keep a
// side of one pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, NormaliseTest,
                         ::testing::Values(SizeCase{500, 400, 448}, SizeCase{371, 368, 368},
                                           SizeCase{368, 368, 368}, SizeCase{100, 100, 96},
                                           SizeCase{20, 20, 56}));

TEST_F(PaintTest, SizeOfSquareMovesTheSideHalfWayAtEachPaint) {
  // Paint once before counting, so that the counter sees only the paints caused by the size
  // changes.
  Render();
  int paints = 0;
  board->OnPaint = [&](TObject*) { ++paints; };
  // 408 (m = 408), then 424 (m = 428), 432, 440, and there it stays.
  const int sides[] = {408, 424, 432, 440, 440};
  for (int i = 0; i < 5; ++i) {
    // Sets only the width, to 8 * 50 + 48 = 448; the height keeps its old value until the paint.
    // The mean therefore approaches 448 but stops at 440: (448 + 440) / 2 = 444 leaves 396 for the
    // squares, which is 49 each and again a side of 440.
    board->SetSizeOfSquare(50);
    EXPECT_EQ(board->Width(), 448);
    LetQtPaint();
    EXPECT_EQ(board->Width(), sides[i]) << i;
    EXPECT_EQ(board->Height(), sides[i]) << i;
    EXPECT_EQ(board->SizeOfSquare(), (sides[i] - 48) / 8);
  }
  EXPECT_EQ(paints, 5);
}

TEST_F(PaintTest, QtRepaintsShowThePictureWithoutAFullPaint) {
  Render();
  int paints = 0;
  board->OnPaint = [&](TObject*) { ++paints; };
  // Both ways of asking Qt for a repaint only show the stored picture again. OnPaint is raised by
  // a full paint, so it serves as the counter.
  board->repaint();
  board->update();
  LetQtPaint();
  Render();
  EXPECT_EQ(paints, 0);
  // A change of orientation needs a full paint and does it at once, before any event is processed.
  board->SetWhiteOnTop(true);
  EXPECT_EQ(paints, 1);
  Render();
  EXPECT_EQ(paints, 1);
}

TEST_F(PaintTest, WhatOnPaintDrawsIsPaintedOver) {
  // The handler runs before the board draws, so a fill over the whole control must have
  // disappeared when the paint is done.
  board->OnPaint = [&](TObject*) {
    TCanvas& c = board->Canvas();
    c.Brush().Color = QColor(255, 0, 255);
    c.FillRect(QRect(0, 0, 368, 368));
  };
  board->Paint();
  const QImage image = Render();
  // Every seventh pixel is enough: 7 does not divide 40, so the samples fall on changing places
  // within the squares.
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) {
      ASSERT_NE(Pixel(image, x, y), QColor(255, 0, 255)) << x << "," << y;
    }
  }
}

TEST_F(PaintTest, WhiteOnTopPutsALightH1AtTheTopLeft) {
  board->SetWhiteOnTop(true);
  EXPECT_EQ(Access::SquareAtPoint(*board, 30, 30), H1);
  const QImage empty = Render();
  // Turning the board by half a turn keeps the colour pattern, as h1 is light like a8.
  EXPECT_EQ(Pixel(empty, 24, 24), clSilver);
  EXPECT_EQ(Pixel(empty, 64, 24), clGray);
  EXPECT_EQ(Pixel(empty, 343, 343), clSilver);

  const TBitmap solid = SolidPieceSet(40);
  board->SetCustomPieceSet(&solid);
  const QImage image = Render();
  EXPECT_EQ(Pixel(image, 44, 44), PieceColour(0, 3));    // white rook on h1
  EXPECT_EQ(Pixel(image, 324, 44), PieceColour(0, 3));   // and on a1
  // The files run from h to a here, so x = 164 is the fourth column, the e-file, and x = 204 the
  // d-file. This catches a board that is only flipped from top to bottom.
  EXPECT_EQ(Pixel(image, 164, 324), PieceColour(1, 5));  // black king on e8
  EXPECT_EQ(Pixel(image, 204, 324), PieceColour(1, 4));  // black queen on d8
}

// ---- Coordinates -----------------------------------------------------------

// A board-sized picture with the labels written where the arithmetic puts
// them, drawn with the same canvas and font: the board must match it.
QImage ExpectedLabels(const TFont& font, bool whiteOnTop, CoordSet coords) {
  TGraphicControl reference;
  reference.resize(368, 368);
  TCanvas& c = reference.Canvas();
  c.Brush().Color = clBlack;
  c.FillRect(QRect(0, 0, 368, 368));
  c.Font().Assign(&font);
  const int p = 9;   // (24 - 7) div 2 + 1
  const int q = 16;  // (40 - 7) div 2
  const int t = c.TextHeight("0") / 4;
  const char* letters = whiteOnTop ? "HGFEDCBA" : "ABCDEFGH";
  for (int i = 0; i < 8; ++i) {
    const std::string rank(1, char('0' + (whiteOnTop ? i + 1 : 8 - i)));
    const std::string file(1, letters[i]);
    if (coords.Contains(West)) c.TextOut(p, 24 + 40 * i + q, rank);
    if (coords.Contains(East)) c.TextOut(344 + p, 24 + 40 * i + q, rank);
    if (coords.Contains(North)) c.TextOut(24 + 40 * i + q, p - t, file);
    if (coords.Contains(South)) c.TextOut(24 + 40 * i + q, 344 + p - t, file);
  }
  c.Flush();
  // Images compare equal only in matching formats, so the picture is converted before it is
  // returned.
  return c.Picture().convertToFormat(QImage::Format_RGB32);
}

// The label fields of the border: the strip of each side beside each row or
// column of squares, without the frames.
std::vector<QRect> LabelFields() {
  std::vector<QRect> fields;
  for (int i = 0; i < 8; ++i) {
    // The strip covers 1 to 22, between the outer frame at 0 and the inner one at 23; the opposite
    // strip covers 345 to 366, between 344 and 367. The reference picture has no frames, so
    // including them would make every comparison fail.
    fields.emplace_back(1, 24 + 40 * i, 22, 40);
    fields.emplace_back(345, 24 + 40 * i, 22, 40);
    fields.emplace_back(24 + 40 * i, 1, 40, 22);
    fields.emplace_back(24 + 40 * i, 345, 40, 22);
  }
  return fields;
}

int LitPixels(const QImage& image, const QRect& r) {
  int lit = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    // The background is black, so whatever is brighter than the limit belongs to a label.
    for (int x = r.left(); x <= r.right(); ++x) lit += qGray(image.pixel(x, y)) > 100;
  }
  return lit;
}

struct CoordCase {
  CoordSet coords;
  bool whiteOnTop;
};

class CoordinatesTest : public PaintTest, public ::testing::WithParamInterface<CoordCase> {};

TEST_P(CoordinatesTest, LabelsStandWhereTheArithmeticPutsThem) {
  const CoordCase c = GetParam();
  board->SetWhiteOnTop(c.whiteOnTop);
  board->SetDisplayCoords(c.coords);
  const QImage image = Render();
  const QImage expected = ExpectedLabels(*board->CoordFont(), c.whiteOnTop, c.coords);
  int labelled = 0;
  for (const QRect& field : LabelFields()) {
    EXPECT_EQ(image.copy(field), expected.copy(field))
        << field.x() << "," << field.y() << " " << field.width() << "x" << field.height();
    // Comparing with the reference alone would also pass if both pictures came out blank. Counting
    // the fields that hold more than a few bright pixels proves that text was drawn, eight labels
    // for each side asked for and none elsewhere.
    labelled += LitPixels(image, field) > 3;
  }
  int sides = 0;
  for (TCoord side : {West, North, East, South}) sides += c.coords.Contains(side);
  EXPECT_EQ(labelled, 8 * sides);
}

INSTANTIATE_TEST_SUITE_P(Sides, CoordinatesTest,
                         ::testing::Values(CoordCase{{West, North}, false},
                                           CoordCase{{East, South}, false},
                                           CoordCase{{West, North, East, South}, true},
                                           CoordCase{{}, false}));

// ---- Tiles -----------------------------------------------------------------

QImage NumberedTile(int w, int h) {
  // Gives each pixel its own colour, so a shifted tile is noticed at any point. This holds up to
  // 32 pixels a side, as 31 * 8 = 248 still fits a colour channel.
  QImage tile(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) tile.setPixel(x, y, qRgb(x * 8, y * 8, 77));
  }
  return tile;
}

TEST_F(PaintTest, TilesAreAnchoredAtTheControlsCorner) {
  const TBitmap light(NumberedTile(30, 30));
  // The sides differ in length, so exchanging x and y in the tiling would show.
  const TBitmap border(NumberedTile(30, 20));
  board->SetSquareLight(&light);
  board->SetBorderBitmap(&border);
  const QImage image = Render();
  // The tile starts at the control's corner and not at the square's: the first pixel of a8 shows
  // tile pixel (24, 24), and the tile begins anew at (30, 30), inside the square.
  EXPECT_EQ(QColor(image.pixel(24, 24)), QColor(light.Image().pixel(24, 24)));
  EXPECT_EQ(QColor(image.pixel(30, 30)), QColor(light.Image().pixel(0, 0)));
  for (int s = A8; s <= H1; ++s) {
    const QRect r = SquareRect(Square(s));
    const bool isLight = Access::IsLightSquare(*board, Square(s));
    for (int y = r.top(); y <= r.bottom(); y += 3) {
      for (int x = r.left(); x <= r.right(); x += 3) {
        const QColor want = isLight ? QColor(light.Image().pixel(x % 30, y % 30)) : clGray;
        ASSERT_EQ(Pixel(image, x, y), want) << s << " " << x << "," << y;
      }
    }
  }
  // One point in each strip of the border. For (350, 200) the tile pixel is (350 % 30, 200 % 20) =
  // (20, 0).
  for (const QPoint& p : {QPoint(5, 5), QPoint(100, 10), QPoint(350, 200), QPoint(200, 360)}) {
    EXPECT_EQ(Pixel(image, p.x(), p.y()), QColor(border.Image().pixel(p.x() % 30, p.y() % 20)));
  }
}

// ---- Pieces ----------------------------------------------------------------

struct OffsetCase {
  int cell;
  int offset;
};

class PieceOffsetTest : public PaintTest, public ::testing::WithParamInterface<OffsetCase> {};

// The offset is half the difference between square and piece: (40 - 36) / 2 = 2, and (40 - 50) / 2
// = -5. A cell larger than the square is not clipped, so with 50 the rook on a8 begins at 19, over
// the border.
TEST_P(PieceOffsetTest, PiecesAreCentredUnscaled) {
  const OffsetCase c = GetParam();
  const TBitmap set = SolidPieceSet(c.cell);
  board->SetCustomPieceSet(&set);
  const QImage image = Render();
  // The rook on a8 shows its top-left corner, the rook on h1 its bottom-right.
  const int a8 = 24 + c.offset;
  EXPECT_EQ(Pixel(image, a8, a8), PieceColour(1, 3));
  EXPECT_NE(Pixel(image, a8 - 1, a8 - 1), PieceColour(1, 3));
  // The left edge of the h-file is 24 + 7 * 40 = 304. A cell of 36 ends at 304 + 2 + 36 - 1 = 341,
  // one of 50 at 348.
  const int h1 = 304 + c.offset + c.cell - 1;
  EXPECT_EQ(Pixel(image, h1, h1), PieceColour(0, 3));
  EXPECT_NE(Pixel(image, h1 + 1, h1 + 1), PieceColour(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Cells, PieceOffsetTest,
                         ::testing::Values(OffsetCase{36, 2}, OffsetCase{40, 0},
                                           OffsetCase{50, -5}));

TEST_F(PaintTest, GridLinesFollowTheLineStyleAndSurviveSquareRepaints) {
  const QImage plain = Render();
  EXPECT_EQ(Pixel(plain, 64, 30), clGray);
  EXPECT_EQ(Pixel(plain, 30, 64), clGray);

  TPen red;
  red.Color = QColor(255, 0, 0);
  board->SetLineStyle(&red);
  board->SetBoardLines(true);
  const QImage lined = Render();
  for (int i = 1; i <= 7; ++i) {
    // A line takes the first pixel column or row of the square after it, so the lines run from 64
    // to 304. The pixel beside it must not be red, which holds the line to a width of one.
    const int v = 24 + 40 * i;
    EXPECT_EQ(Pixel(lined, v, 30), QColor(255, 0, 0)) << i;
    EXPECT_EQ(Pixel(lined, v, 343), QColor(255, 0, 0)) << i;
    EXPECT_EQ(Pixel(lined, 30, v), QColor(255, 0, 0)) << i;
    EXPECT_NE(Pixel(lined, v + 1, 30), QColor(255, 0, 0)) << i;
  }
  // A move repaints e2 and e4 in black lines first, then in the pen's colour.
  board->SetAnimateMoves(false);
  ASSERT_TRUE(board->MakeMove(E2, E4));
  const QImage moved = Render();
  for (Square s : {E2, E4}) {
    const QRect r = SquareRect(s);
    // The middle of the left and top edges, away from the crossings, where a line of the other
    // direction could hide a gap.
    EXPECT_EQ(Pixel(moved, r.left(), r.top() + 20), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(moved, r.left() + 20, r.top()), QColor(255, 0, 0));
  }
}

TEST_F(PaintTest, AMoveRepaintsOnlyTheSquaresItTouches) {
  // The invisible set of the fixture would make the two squares look alike before and after the
  // move, so real pieces are needed here.
  board->SetCustomPieceSet(nullptr);
  board->SetAnimateMoves(false);
  const QImage before = Render();
  // A mark that only a full paint would wipe out.
  TCanvas& c = board->Canvas();
  c.Brush().Color = QColor(255, 0, 255);
  // The mark lies on b5, which e2-e4 does not touch.
  c.FillRect(QRect(100, 150, 3, 3));

  ASSERT_TRUE(board->MakeMove(E2, E4));
  const QImage after = Render();
  EXPECT_EQ(Pixel(after, 101, 151), QColor(255, 0, 255));
  // Both squares are light, so the pawn on e4 must match its former picture on e2 pixel for pixel.
  EXPECT_EQ(after.copy(SquareRect(E4)), before.copy(SquareRect(E2)));
  const QRect e2 = SquareRect(E2);
  for (int y = e2.top(); y <= e2.bottom(); ++y) {
    for (int x = e2.left(); x <= e2.right(); ++x) {
      ASSERT_EQ(Pixel(after, x, y), SquareColour(E2)) << x << "," << y;
    }
  }
}

}  // namespace
