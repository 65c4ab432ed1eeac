// The highlights of the last move and of a check, read back from the
// rendering: which squares carry a tint after moves, navigation and a new
// game, in both orientations, and that the squares repainted one by one
// come out as a full paint draws them.
#include <QApplication>
#include <set>
#include <string>
#include <vector>

#include "tests/view/viewtest.h"

namespace {

struct Orientation {
  const char* name;
  bool whiteOnTop;
};

class HighlightTest : public BoardTest, public ::testing::WithParamInterface<Orientation> {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Pieces that draw nothing leave every square's whole colour in sight.
    const TBitmap invisible = InvisiblePieceSet();
    board->SetCustomPieceSet(&invisible);
    board->SetWhiteOnTop(GetParam().whiteOnTop);
    // Lines between the squares, so that a tint drawn over a line, or a
    // line lost under a tint, shows too.
    board->SetBoardLines(true);
  }

  // The squares whose middle differs from their plain colour.
  std::set<Square> TintedSquares() const {
    const QImage image = Render();
    std::set<Square> tinted;
    for (int s = A8; s <= H1; ++s) {
      const QPoint c = Centre(Square(s));
      if (Pixel(image, c.x(), c.y()) != SquareColour(Square(s))) tinted.insert(Square(s));
    }
    return tinted;
  }

  // What the board shows after its single-square repaints must be what a
  // full paint of the same state draws: no stale tint, none missing.
  void ExpectSameAsFullPaint(const char* when) const {
    const QImage shown = Render();
    board->Paint();
    EXPECT_EQ(shown, Render()) << when;
  }

  QColor ShownColour(Square s) const {
    const QPoint c = Centre(s);
    return Pixel(Render(), c.x(), c.y());
  }
};

TEST_P(HighlightTest, OffByDefaultThenTheLastMoveFollowsMovesNavigationAndNewGame) {
  EXPECT_FALSE(board->HighlightLastMove());
  EXPECT_FALSE(board->HighlightCheck());
  ASSERT_TRUE(board->MakeMove(E2, E4));
  EXPECT_TRUE(TintedSquares().empty()) << "a tint drawn with the option off";

  board->SetHighlightLastMove(true);
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E2, E4}));
  ASSERT_TRUE(board->MakeMove(E7, E5));
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E7, E5}));
  ExpectSameAsFullPaint("after 1... e5");
  // The same tint on a light and on a dark square, both changed.
  EXPECT_NE(ShownColour(E7), SquareColour(E7));
  EXPECT_NE(ShownColour(E5), SquareColour(E5));

  board->MoveBack();
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E2, E4}));
  ExpectSameAsFullPaint("after one step back");
  board->MoveBack();
  EXPECT_TRUE(TintedSquares().empty()) << "the start of the game has no last move";
  ExpectSameAsFullPaint("at the start");
  board->MoveForward();
  board->MoveForward();
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E7, E5}));
  ASSERT_TRUE(board->GotoMove(2, true));
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E7, E5}));

  ASSERT_TRUE(board->MakeMove(G1, F3));
  board->NewGame();
  EXPECT_TRUE(TintedSquares().empty()) << "a tint left over from the last game";
  ExpectSameAsFullPaint("after a new game");

  board->SetHighlightLastMove(false);
  ASSERT_TRUE(board->MakeMove(D2, D4));
  EXPECT_TRUE(TintedSquares().empty());
}

TEST_P(HighlightTest, AKingInCheckIsTintedUntilTheCheckIsOver) {
  board->SetHighlightCheck(true);
  // 1. e4 e5 2. Bc4 Nc6 3. Bxf7+: the black king on e8 is in check.
  for (auto [from, to] :
       std::vector<std::pair<Square, Square>>{{E2, E4}, {E7, E5}, {F1, C4}, {B8, C6}}) {
    ASSERT_TRUE(board->MakeMove(from, to));
    EXPECT_TRUE(TintedSquares().empty());
  }
  ASSERT_TRUE(board->MakeMove(C4, F7));
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E8}));
  const QColor check = ShownColour(E8);
  ExpectSameAsFullPaint("in check");

  // With the last move shown as well, the two tints differ.
  board->SetHighlightLastMove(true);
  EXPECT_EQ(TintedSquares(), (std::set<Square>{C4, F7, E8}));
  EXPECT_NE(ShownColour(F7), check);
  board->SetHighlightLastMove(false);

  board->MoveBack();
  EXPECT_TRUE(TintedSquares().empty()) << "the check is gone one move earlier";
  board->MoveForward();
  EXPECT_EQ(TintedSquares(), (std::set<Square>{E8}));
  // The king takes the bishop: no king is in check any more.
  ASSERT_TRUE(board->MakeMove(E8, F7));
  EXPECT_TRUE(TintedSquares().empty());
  ExpectSameAsFullPaint("after the check");
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, HighlightTest,
                         ::testing::Values(Orientation{"WhiteBelow", false},
                                           Orientation{"WhiteOnTop", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
