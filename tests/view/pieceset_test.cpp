// Piece sets: which bitmaps are taken, how the twelve pictures are cut and
// looked up, and the three sets the program ships.
#include <QFile>
#include <QPainter>
#include <string>

#include "tests/view/viewtest.h"

namespace {

// One bitmap size and what becomes of it. A refused size carries cell 0, which the test never
// reads.
struct SizeCase {
  int width;
  int height;
  bool accepted;
  int cell;  // the piece size afterwards, when accepted
};

class PieceSetSizeTest : public BoardTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PieceSetSizeTest, TakesOnlyThreeByTwoBitmaps) {
  const SizeCase c = GetParam();
  QImage image(c.width, c.height, QImage::Format_RGB32);
  image.fill(Qt::black);
  const TBitmap set(image);
  EXPECT_EQ(Access::IsValidPieceSet(&set), c.accepted);

  // Counting starts after the fixture has shown the window. No events are run between the setter
  // and the checks, so an accepted set has to repaint within the call itself, and exactly once.
  int paints = 0;
  board->OnPaint = [&](TObject*) { ++paints; };
  board->SetCustomPieceSet(&set);
  if (c.accepted) {
    EXPECT_EQ(Access::PieceSize(*board), c.cell);
    EXPECT_EQ(board->CustomPieceSet()->Width(), c.width);
    EXPECT_EQ(Access::PieceImages(*board).Count(), 12);
    EXPECT_EQ(Access::PieceImages(*board).Image(0).width(), c.cell);
    EXPECT_EQ(paints, 1);
  } else {
    EXPECT_EQ(Access::PieceSize(*board), 40);
    EXPECT_TRUE(board->CustomPieceSet()->Empty());
    EXPECT_EQ(paints, 0);
  }
}

// The accepted sizes satisfy width × 2 = height × 3, and the cell is a quarter of the height
// rounded down. 243 × 162 passes (486 on both sides) with 162 / 4 = 40, two rows left over; 242 ×
// 161 fails by one (484 against 483). 0 × 0 fits the ratio but is refused all the same.
INSTANTIATE_TEST_SUITE_P(Sizes, PieceSetSizeTest,
                         ::testing::Values(SizeCase{240, 160, true, 40},
                                           SizeCase{216, 144, true, 36},
                                           SizeCase{300, 200, true, 50},
                                           SizeCase{243, 162, true, 40}, SizeCase{6, 4, true, 1},
                                           SizeCase{240, 240, false, 0},
                                           SizeCase{242, 161, false, 0},
                                           SizeCase{160, 240, false, 0}, SizeCase{0, 0, false, 0}));

TEST(PieceSetCheck, RefusesNothing) {
  EXPECT_FALSE(Access::IsValidPieceSet(nullptr));
}

using PieceSetTest = BoardTest;

TEST_F(PieceSetTest, BuiltInSetGivesTwelveImagesInLetterOrder) {
  TImageList& images = Access::PieceImages(*board);
  ASSERT_EQ(images.Count(), 12);
  EXPECT_EQ(images.Width(), 40);
  EXPECT_EQ(images.Image(11).size(), QSize(40, 40));
  // White comes first, then black, each as pawn, knight, bishop, rook, queen, king, so index / 6
  // is the side and index % 6 the kind: 'n' is at 7, side 1 and kind 1.
  const std::string letters = "PNBRQKpnbrqk";
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Access::PieceImageIndex(*board, letters[i]), i);
  for (char other : {' ', 'x', 'L', '\0', '_'}) {
    EXPECT_EQ(Access::PieceImageIndex(*board, other), -1) << int(other);
  }
}

TEST_F(PieceSetTest, NothingRestoresTheBuiltInSetButAnEmptyBitmapIsRefused) {
  const TBitmap small = SolidPieceSet(36);
  board->SetCustomPieceSet(&small);
  ASSERT_EQ(Access::PieceSize(*board), 36);

  // Null and empty mean different things to the setter: null goes back to the built-in set, while
  // an empty bitmap is refused like a bad size, so the 36-pixel set (6 × 36 = 216 wide) stays and
  // nothing is repainted.
  const TBitmap empty;
  int paints = 0;
  board->OnPaint = [&](TObject*) { ++paints; };
  board->SetCustomPieceSet(&empty);
  EXPECT_EQ(Access::PieceSize(*board), 36);
  EXPECT_EQ(board->CustomPieceSet()->Width(), 216);
  EXPECT_EQ(paints, 0);

  board->SetCustomPieceSet(nullptr);
  EXPECT_EQ(Access::PieceSize(*board), 40);
  ASSERT_NE(board->CustomPieceSet(), nullptr);
  EXPECT_TRUE(board->CustomPieceSet()->Empty());
  EXPECT_EQ(paints, 1);
  // The built-in pictures are back, not the solid ones.
  EXPECT_NE(QColor(Access::PieceImages(*board).Image(0).pixel(20, 20)), PieceColour(0, 0));
}

TEST_F(PieceSetTest, CutsCellsByRowAndColumnIgnoringTheRemainder) {
  // 243 × 162: cells of 40, three spare columns and two spare rows.
  QImage image(243, 162, QImage::Format_RGB32);
  image.fill(Qt::red);  // what shows in the spare pixels
  {
    QPainter p(&image);
    for (int side = 0; side < 2; ++side) {
      for (int kind = 0; kind < 6; ++kind) {
        // Each side takes two rows of cells, pictures above masks: side 1 has its pictures at y =
        // 80 and its masks at y = 120. A black mask makes the whole cell opaque.
        p.fillRect(kind * 40, 2 * side * 40, 40, 40, PieceColour(side, kind));
        p.fillRect(kind * 40, (2 * side + 1) * 40, 40, 40, Qt::black);
      }
    }
    // Mask pixels: only pure white is transparent.
    p.fillRect(0, 40, 1, 1, Qt::white);
    // One step short of white in red alone, so a check with some tolerance would make it
    // transparent and fail below.
    p.fillRect(1, 40, 1, 1, QColor(254, 255, 255));
    p.fillRect(2, 40, 1, 1, QColor(128, 128, 128));
  }
  const TBitmap set(image);
  board->SetCustomPieceSet(&set);
  TImageList& images = Access::PieceImages(*board);
  ASSERT_EQ(images.Count(), 12);
  for (int i = 0; i < 12; ++i) {
    const QImage& picture = images.Image(i);
    ASSERT_EQ(picture.size(), QSize(40, 40));
    // The last pixel of a cell shows a wrong cut soonest: with cells of 243 / 6 = 40.5, image 5
    // would reach into the red spare columns.
    EXPECT_EQ(QColor(picture.pixel(39, 39)), PieceColour(i / 6, i % 6)) << i;
    EXPECT_EQ(qAlpha(picture.pixel(39, 39)), 255);
  }
  // Mask pixel (x, 40) of the sheet belongs to pixel (x, 0) of image 0.
  EXPECT_EQ(qAlpha(images.Image(0).pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(images.Image(0).pixel(1, 0)), 255);
  EXPECT_EQ(qAlpha(images.Image(0).pixel(2, 0)), 255);
}

// ---- The shipped sets ------------------------------------------------------

struct ShippedSet {
  const char* file;
  int width;
  int height;
  int bits;
  QRgb background;
};

class ShippedSetTest : public ::testing::TestWithParam<ShippedSet> {};

TEST_P(ShippedSetTest, HasItsSizeDepthAndBackground) {
  const ShippedSet s = GetParam();
  const std::string path = std::string(TQ_SOURCE_DIR) + "/resources/" + s.file;
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  const QByteArray bytes = file.readAll();
  ASSERT_GT(bytes.size(), 54);
  // Little-endian header fields, read byte by byte.
  const auto field = [&bytes](int offset, int size) {
    std::uint32_t value = 0;
    // From the last byte down to the first: bytes 08 00 give 0, then 0 << 8 | 8 = 8. The cast to
    // an unsigned byte keeps values from 0x80 up from being sign-extended over the bytes already
    // gathered.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes.at(offset + i));
    return value;
  };
  const std::uint32_t bits = field(28, 2);
  const std::uint32_t compression = field(30, 4);
  EXPECT_EQ(bits, std::uint32_t(s.bits));
  EXPECT_EQ(compression, 0u);  // uncompressed

  TBitmap set;
  ASSERT_TRUE(set.LoadFromFile(path));
  EXPECT_EQ(set.Width(), s.width);
  EXPECT_EQ(set.Height(), s.height);
  EXPECT_TRUE(Access::IsValidPieceSet(&set));

  // Masks are black and white only; wherever a mask is white the picture
  // shows the set's background, and every cell has a piece in it.
  const QImage image = set.Image().convertToFormat(QImage::Format_RGB32);
  const int c = s.height / 4;
  // row is a picture row, 0 for white and 2 for black; row + 1 holds its masks.
  for (int row = 0; row < 4; row += 2) {
    for (int kind = 0; kind < 6; ++kind) {
      int opaque = 0;
      for (int y = 0; y < c; ++y) {
        for (int x = 0; x < c; ++x) {
          const QRgb mask = image.pixel(kind * c + x, (row + 1) * c + y) & 0xFFFFFF;
          ASSERT_TRUE(mask == 0xFFFFFF || mask == 0) << kind << " " << x << "," << y;
          if (mask == 0xFFFFFF) {
            ASSERT_EQ(image.pixel(kind * c + x, row * c + y) & 0xFFFFFF, s.background);
          } else {
            ++opaque;
          }
        }
      }
      // A cell of 40 has 1600 pixels, so between 267 and 1199 of them must be opaque: an empty
      // cell or a mask left all black fails.
      EXPECT_GT(opaque, c * c / 6) << "cell " << row << "," << kind;
      EXPECT_LT(opaque, c * c * 3 / 4) << "cell " << row << "," << kind;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedSetTest,
                         ::testing::Values(ShippedSet{"SETORVALE40.bmp", 240, 160, 8, 0x966030},
                                           ShippedSet{"Set40.bmp", 240, 160, 4, 0xC6E8C2},
                                           ShippedSet{"SetCm36.bmp", 216, 144, 8, 0xFFFFFF}));

// The tests above read the shipped files from disk; this one ties the picture the program carries
// as a resource to the same pixels.
TEST(BuiltInSet, IsTheShippedSetorvale40) {
  const TChessBrd board;  // registers the resource
  TBitmap fromResource;
  ASSERT_TRUE(fromResource.LoadFromResourceName("SETORVALE40"));
  TBitmap fromFile;
  ASSERT_TRUE(fromFile.LoadFromFile(std::string(TQ_SOURCE_DIR) + "/resources/SETORVALE40.bmp"));
  EXPECT_EQ(fromResource.Image(), fromFile.Image());
}

}  // namespace
