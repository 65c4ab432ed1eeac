// Move animation: the exact path of the gliding picture, one pixel per
// step, in the window's coordinates; when there is none; and the pacing.
#include <QTest>
#include <vector>

#include "platform/tickcount.h"
#include "tests/view/viewtest.h"

namespace {

class AnimationTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Render();
  }
  // The top-left corner of a square in the window.
  QPoint Corner(Square s) const { return SquareRect(s).topLeft() + QPoint(kLeft, kTop); }
  std::vector<QPoint> Glide(QPoint from, QPoint to) const {
    std::vector<QPoint> path;
    const QPoint d((to.x() > from.x()) - (to.x() < from.x()),
                   (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += d) {
      path.push_back(p);
      if (p == to) break;
    }
    return path;
  }
};

TEST_F(AnimationTest, PawnGlidesOnePixelPerStep) {
  ASSERT_TRUE(board->MakeMove(E2, E4));
  DragImageRecorder recorder;
  ASSERT_TRUE(board->MakeMove(E7, E5));
  EXPECT_EQ(recorder.Positions().size(), 81u);
  EXPECT_EQ(recorder.Positions(), Glide(Corner(E7), Corner(E5)));
  EXPECT_FALSE(Access::PieceImages(*board).Dragging());
  EXPECT_EQ(Access::PieceImages(*board).DragImageWidget(), nullptr);
}

TEST_F(AnimationTest, KnightGoesAlongTheRankThenTheFile) {
  ASSERT_TRUE(board->MakeMove(E2, E4));
  DragImageRecorder recorder;
  ASSERT_TRUE(board->MakeMove(G8, F6));
  // 41 steps to f8's corner, which shows twice, then 81 down to f6's.
  std::vector<QPoint> expected = Glide(Corner(G8), Corner(F8));
  ASSERT_EQ(expected.size(), 41u);
  const std::vector<QPoint> down = Glide(Corner(F8), Corner(F6));
  ASSERT_EQ(down.size(), 81u);
  expected.insert(expected.end(), down.begin(), down.end());
  EXPECT_EQ(recorder.Positions(), expected);
}

TEST_F(AnimationTest, TurnedBoardMirrorsThePath) {
  board->SetWhiteOnTop(true);
  ASSERT_TRUE(board->MakeMove(E2, E4));
  DragImageRecorder recorder;
  ASSERT_TRUE(board->MakeMove(E7, E5));
  const std::vector<QPoint>& path = recorder.Positions();
  ASSERT_EQ(path.size(), 81u);
  EXPECT_EQ(path, Glide(Corner(E7), Corner(E5)));
  EXPECT_GT(path.front().y(), path.back().y());  // up the screen
}

TEST_F(AnimationTest, SmallerPicturesGlideByTheSquaresCorners) {
  const TBitmap small = SolidPieceSet(36);
  board->SetCustomPieceSet(&small);
  DragImageRecorder recorder;
  ASSERT_TRUE(board->MakeMove(G1, F3));
  ASSERT_EQ(recorder.Positions().size(), 41u + 81u);
  EXPECT_EQ(recorder.Positions().front(), Corner(G1));
  EXPECT_EQ(recorder.Positions().back(), Corner(F3));
}

TEST_F(AnimationTest, NoGlideWithoutAnimateMovesOrForTheDroppedMove) {
  DragImageRecorder recorder;
  board->SetAnimateMoves(false);
  ASSERT_TRUE(board->MakeMove(E2, E4));
  EXPECT_TRUE(recorder.Positions().empty());

  board->SetAnimateMoves(true);
  // The last drop was e7-e5: the same move arriving from elsewhere is not
  // animated either, while any other is.
  QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, Centre(E7));
  for (int i = 1; i <= 8; ++i) {
    QTest::mouseMove(board, Centre(E7) + (Centre(E5) - Centre(E7)) * i / 8);
  }
  QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, Centre(E5));
  ASSERT_EQ(board->Position()[E5 - 1], 'p');
  board->MoveBack();
  recorder.Clear();
  ASSERT_TRUE(board->MakeMove(E7, E5));
  EXPECT_TRUE(recorder.Positions().empty());
  ASSERT_TRUE(board->MakeMove(G1, F3));
  EXPECT_EQ(recorder.Positions().size(), 122u);
}

TEST_F(AnimationTest, APieceBeingDraggedCancelsTheAnimation) {
  DragImageRecorder recorder;
  QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, Centre(E2));
  QTest::mouseMove(board, Centre(E2) + QPoint(0, -10));
  ASSERT_TRUE(Access::PieceImages(*board).Dragging());
  recorder.Clear();
  // A move arriving during the drag, as the engine's would.
  ASSERT_TRUE(board->MakeMove(D2, D4));
  EXPECT_TRUE(recorder.Positions().empty());
  EXPECT_FALSE(Access::PieceImages(*board).Dragging());
  // The next mouse move sets the dragged piece up again.
  QTest::mouseMove(board, Centre(E2) + QPoint(0, -20));
  EXPECT_TRUE(Access::PieceImages(*board).Dragging());
  QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, Centre(E2) + QPoint(0, -20));
  EXPECT_FALSE(Access::PieceImages(*board).Dragging());
}

TEST_F(AnimationTest, EachStepLastsLongerThanTheDelay) {
  board->SetAnimationDelay(5);
  DragImageRecorder recorder;
  const std::uint32_t start = GetTickCount();
  ASSERT_TRUE(board->MakeMove(E2, E3));
  const std::uint32_t elapsed = GetTickCount() - start;
  ASSERT_EQ(recorder.Positions().size(), 41u);
  EXPECT_GE(elapsed, 41u * 6u);
}

// With a glide's duration set, the same one-pixel path is shown on a
// schedule: the step at distance i along a path of n steps is never shown
// before duration·i/(n − 1) ms after the glide began, by the tick counter,
// and the last step is shown, on the target's corner, once the whole
// duration is over. A display too slow for the pace may leave steps out,
// never add any. The ticks are read as each step is painted, counted from
// the first step's paint, which may come a few milliseconds after the glide
// began.
TEST_F(AnimationTest, GlideDurationPacesTheWholePathFromItsFirstStep) {
  constexpr int kDuration = 120;
  constexpr std::uint32_t kSlack = 5;
  board->SetGlideDuration(kDuration);
  struct Case {
    Square from, to;
  };
  ASSERT_TRUE(board->MakeMove(E2, E4));
  for (const Case c : {Case{E7, E5}, Case{G1, F3}}) {
    std::vector<QPoint> path;
    if (c.from == G1) {
      path = Glide(Corner(G1), Corner(F1));
      const std::vector<QPoint> up = Glide(Corner(F1), Corner(F3));
      path.insert(path.end(), up.begin(), up.end());
    } else {
      path = Glide(Corner(c.from), Corner(c.to));
    }
    DragImageRecorder recorder;
    ASSERT_TRUE(board->MakeMove(c.from, c.to));
    const std::vector<QPoint>& shown = recorder.Positions();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), path.front());
    EXPECT_EQ(shown.back(), path.back());
    const int last = int(path.size()) - 1;
    std::size_t along = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
      // Each shown step lies further along the path than the one before.
      while (along < path.size() && path[along] != shown[k]) ++along;
      ASSERT_LT(along, path.size()) << "step " << k << " is off the path or out of order";
      const std::uint32_t elapsed = recorder.Ticks()[k] - recorder.Ticks().front();
      EXPECT_GE(elapsed + kSlack, std::uint32_t(kDuration * int(along) / last))
          << "step " << along << " of " << last << " came early";
      ++along;
    }
    EXPECT_GE(recorder.Ticks().back() - recorder.Ticks().front() + kSlack,
              std::uint32_t(kDuration));
  }
}

TEST_F(AnimationTest, CastlingGlidesTheKingAndTheRookJumps) {
  board->SetPosition("r   k  r" + std::string(48, ' ') + "R   K  R");
  DragImageRecorder recorder;
  ASSERT_TRUE(board->MakeMove(E1, G1));
  EXPECT_EQ(recorder.Positions(), Glide(Corner(E1), Corner(G1)));
  EXPECT_EQ(board->Position().substr(56), "R    RK ");
}

}  // namespace
