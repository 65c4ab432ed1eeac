// Pieces on screens with 1, 1.5, 2 and 3 device pixels per pixel (four
// offscreen screens side by side, see CMakeLists.txt): the board keeps its
// logical geometry and draws each piece from the rendering of its set that
// suits the screen. Read back in device pixels and compared with the set's
// own larger renderings: exactly where the board has one of the screen's
// size, and closer than pixels doubled into blocks would be elsewhere.
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>

#include <QComboBox>

#include "ChessPrg/form1.h"
#include "tests/view/viewtest.h"

namespace {

QImage LoadSet(const std::string& name) {
  QImage image(QString::fromStdString(std::string(TQ_SOURCE_DIR) + "/resources/" + name + ".bmp"));
  image.setDevicePixelRatio(1.0);
  return image.convertToFormat(QImage::Format_RGB32);
}

// The piece of one cell of a set as it looks on a square of colour under.
QImage Composite(const QImage& set, int side, int kind, QColor under) {
  const int c = set.height() / 4;
  QImage out(c, c, QImage::Format_RGB32);
  for (int y = 0; y < c; ++y) {
    for (int x = 0; x < c; ++x) {
      const QRgb mask = set.pixel(kind * c + x, (2 * side + 1) * c + y);
      const bool clear = (mask & 0xFFFFFF) == 0xFFFFFF;
      out.setPixel(x, y, clear ? under.rgb() : set.pixel(kind * c + x, 2 * side * c + y));
    }
  }
  return out;
}

// Each factor × factor block averaged into one pixel.
QImage Shrunk(const QImage& image, int factor) {
  QImage out(image.width() / factor, image.height() / factor, QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      int sum[3] = {};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const QRgb p = image.pixel(x * factor + dx, y * factor + dy);
          sum[0] += qRed(p);
          sum[1] += qGreen(p);
          sum[2] += qBlue(p);
        }
      }
      const int n = factor * factor;
      out.setPixel(x, y, qRgb(sum[0] / n, sum[1] / n, sum[2] / n));
    }
  }
  return out;
}

double MeanDifference(const QImage& a, const QImage& b) {
  EXPECT_EQ(a.size(), b.size());
  double total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    }
  }
  return total / (3.0 * a.width() * a.height());
}

struct Piece {
  Square square;
  int side;
  int kind;  // pawn, knight, bishop, rook, queen, king
};
constexpr Piece kPieces[] = {{E1, 0, 5}, {B2, 0, 0}, {D8, 1, 4}, {G8, 1, 1}};

QScreen* ScreenWithRatio(double ratio) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->devicePixelRatio() == ratio) return screen;
  return nullptr;
}

// A window on the screen of that ratio, holding the board in its corner.
class SharpPiecesTest : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    QScreen* screen = ScreenWithRatio(GetParam());
    ASSERT_NE(screen, nullptr) << "no screen of ratio " << GetParam();
    window = std::make_unique<QWidget>();
    window->setScreen(screen);
    window->setGeometry(QRect(screen->geometry().topLeft() + QPoint(10, 10), QSize(400, 400)));
    board = new TChessBrd(window.get());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(board->devicePixelRatioF(), GetParam());
  }

  // A piece's square in device pixels, as Qt shows the board.
  QImage Shown(Square s) const {
    const QImage image = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int x = 0;
    int y = 0;
    Access::SquareTopLeft(*board, s, x, y);
    const double r = GetParam();
    const int side = qRound(40 * r);
    return image.copy(qRound(x * r), qRound(y * r), side, side);
  }

  QColor Under(Square s) const {
    return Access::IsLightSquare(*board, s) ? board->SquareColorLight() : board->SquareColorDark();
  }

  std::unique_ptr<QWidget> window;
  TChessBrd* board = nullptr;
};

// What the board would show with the set's own cells blown up into blocks.
QImage Blocky(const QImage& set, const Piece& p, QColor under, int size) {
  return Composite(set, p.side, p.kind, under).scaled(size, size);
}

TEST_P(SharpPiecesTest, BuiltInPiecesComeFromTheRenderingThatSuitsTheScreen) {
  const double r = GetParam();
  EXPECT_EQ(board->Width(), 368);
  EXPECT_EQ(Access::PieceSize(*board), 40);
  EXPECT_EQ(Access::PieceImages(*board).Width(), 40);
  const QImage one = LoadSet("SETORVALE40");
  const QImage three = LoadSet("SETORVALE40@3x");
  for (const Piece& p : kPieces) {
    const QImage shown = Shown(p.square);
    if (r == 1 || r == 2 || r == 3) {
      const std::string name = r == 1   ? "SETORVALE40"
                               : r == 2 ? "SETORVALE40@2x"
                                        : "SETORVALE40@3x";
      EXPECT_EQ(shown, Composite(LoadSet(name), p.side, p.kind, Under(p.square)))
          << name << " on " << p.square;
    } else {
      // 1.5: the 3× rendering averaged down to 60 pixels is the reference.
      const QImage reference = Shrunk(Composite(three, p.side, p.kind, Under(p.square)), 2);
      const double error = MeanDifference(shown, reference);
      const double blocky = MeanDifference(Blocky(one, p, Under(p.square), 60), reference);
      EXPECT_LT(error, blocky / 2) << "on " << p.square;
    }
  }
}

// Of the size × size blocks of device pixels that stand for one pixel of
// the set, the share that is not one flat colour. A picture blown up
// pixel by pixel has none; a smoothly scaled one has them along every edge.
double MixedBlocks(const QImage& image, int size) {
  int mixed = 0;
  int blocks = 0;
  for (int y = 0; y + size <= image.height(); y += size) {
    for (int x = 0; x + size <= image.width(); x += size) {
      bool flat = true;
      for (int dy = 0; dy < size && flat; ++dy)
        for (int dx = 0; dx < size && flat; ++dx)
          flat = image.pixel(x + dx, y + dy) == image.pixel(x, y);
      mixed += !flat;
      ++blocks;
    }
  }
  return double(mixed) / blocks;
}

QColor AverageColour(const QImage& image) {
  const QImage one = Shrunk(image, image.width());
  return QColor(one.pixel(0, 0));
}

// A person's own set has only its own cells: enlarged smoothly, not into
// blocks, and from the same cells.
TEST_P(SharpPiecesTest, APersonsOwnSetIsScaledSmoothly) {
  const double r = GetParam();
  if (r != 2 && r != 3) GTEST_SKIP() << "whole blocks of device pixels only at 2 and 3";
  const TBitmap own(LoadSet("Set40"));
  board->SetCustomPieceSet(&own);
  EXPECT_EQ(Access::PieceSize(*board), 40);
  const int n = int(r);
  for (const Piece& p : kPieces) {
    const QImage shown = Shown(p.square);
    const QImage blocks = Blocky(own.Image(), p, Under(p.square), shown.width());
    EXPECT_EQ(MixedBlocks(blocks, n), 0.0);
    EXPECT_GT(MixedBlocks(shown, n), 0.05) << "blocks on " << p.square;
    // The same picture on the whole: its colours are only spread at the
    // edges, not changed.
    const QColor a = AverageColour(shown);
    const QColor b = AverageColour(blocks);
    EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                  std::abs(a.blue() - b.blue()),
              6)
        << "on " << p.square;
  }
}

// The window hands the board its "Set40" as the 240 × 160 bitmap it always
// did; the board draws it from the larger rendering the window gave it.
TEST_P(SharpPiecesTest, TheWindowsOwnSetsAreSharpToo) {
  const double r = GetParam();
  if (r != 2) GTEST_SKIP() << "one ratio is enough for the window's part";
  TForm1 form;
  form.setScreen(ScreenWithRatio(r));
  form.move(ScreenWithRatio(r)->geometry().topLeft() + QPoint(20, 20));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ComboBox1->setCurrentIndex(1);
  ASSERT_EQ(form.ChessBrd1->CustomPieceSet()->Width(), 240);
  board = form.ChessBrd1;
  for (const Piece& p : kPieces) {
    EXPECT_EQ(Shown(p.square), Composite(LoadSet("Set40@2x"), p.side, p.kind, Under(p.square)))
        << "on " << p.square;
  }
  board = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ratios, SharpPiecesTest, ::testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const auto& info) {
                           std::string name = std::to_string(info.param);
                           name = name.substr(0, name.find_last_not_of('0') + 1);
                           if (name.back() == '.') name.pop_back();
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return "x" + name;
                         });

}  // namespace
