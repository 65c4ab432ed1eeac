// Mouse input replayed with Qt Test: hit-testing, the deferred drag with its
// threshold, accepted and refused drops, the drag cursor, and the corner
// resize.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>
#include <utility>
#include <vector>

#include "ChessBrd/engine/chessthread.h"
#include "tests/view/viewtest.h"

namespace {

// Turns simulated mouse input into lists the tests can compare. SetUp hooks the board's three drag
// events and renders once. The tests then press, glide and release at points in board coordinates
// and check the recorded squares and targets, the position string and the rendered picture. An
// accepted drop ends with the board as its target, a refused one with null plus an entry in the
// illegal list.
class MouseTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    board->OnIllegalMove = [this](TObject* sender, Square s) {
      EXPECT_EQ(sender, board);
      illegal.push_back(s);
    };
    board->OnLegalMove = [this](TObject*, Square from, Square to) { legal.emplace_back(from, to); };
    board->OnEndDrag = [this](TObject*, TObject* target, int, int) { endDrags.push_back(target); };
    Render();
  }

  void Press(QPoint p) { QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, p); }
  void Release(QPoint p) { QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, p); }
  // Moves with the left button held, in steps of a few pixels.
  void Glide(QPoint from, QPoint to) {
    // The first of the eight steps already counts as a drag for a move of two squares: 80 pixels
    // give steps of 10, past the threshold of 5. The eighth step lands exactly on the target, so
    // the release that follows happens where the last move was.
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(board, from + (to - from) * i / steps);
  }
  void Drag(QPoint from, QPoint to) {
    Press(from);
    Glide(from, to);
    Release(to);
  }
  // A move without any button, as the hovering mouse makes it.
  void Hover(QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, board->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(board, &e);
  }
  // Runs several rounds of the event loop, so that a repaint requested during one round can still
  // be delivered in the next.
  static void LetQtPaint() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static Qt::CursorShape DragCursorShape() {
    // Without an override cursor the result is a shape the drag does not use, so a missing cursor
    // fails the comparison instead of dereferencing null.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::BitmapCursor;
  }
  bool ImageListDragging() { return Access::PieceImages(*board).Dragging(); }

  std::vector<Square> illegal;
  std::vector<std::pair<Square, Square>> legal;
  // One entry for each finished drag: the board when the drop was accepted, null when it was
  // refused or cancelled.
  std::vector<TObject*> endDrags;
};

TEST_F(MouseTest, SquareAtPointMapsPixelsToSquares) {
  struct Case {
    int x, y;
    bool whiteOnTop;
    Square square;
  };
  // The squares cover 24 to 343 on both axes, 40 pixels each. So x = 63 gives (63 - 24) / 40 = 0,
  // the a-file, and x = 64 gives 1, the b-file, while 23 and 344 are already border. With White on
  // top the same pixels name the opposite corner: the top left becomes h1.
  const Case cases[] = {{24, 24, false, A8},     {23, 23, false, None},  {343, 343, false, H1},
                        {344, 344, false, None}, {63, 24, false, A8},    {64, 24, false, B8},
                        {24, 343, false, A1},    {30, 30, true, H1},     {343, 343, true, A8},
                        {-5, 100, false, None},  {100, 400, false, None}};
  for (const Case& c : cases) {
    board->SetWhiteOnTop(c.whiteOnTop);
    EXPECT_EQ(Access::SquareAtPoint(*board, c.x, c.y), c.square) << c.x << "," << c.y;
  }
}

// A press without a piece under it must not arm a drag, so even a long glide and a release raise
// neither of the events checked here.
TEST_F(MouseTest, PressOnAnEmptySquareStartsNothing) {
  Press(Centre(E4));
  EXPECT_FALSE(board->Dragging());
  Glide(Centre(E4), Centre(E5));
  Release(Centre(E5));
  EXPECT_TRUE(illegal.empty());
  EXPECT_TRUE(endDrags.empty());
  EXPECT_FALSE(ImageListDragging());
}

TEST_F(MouseTest, ReleaseUnderTheThresholdCancelsTheDrag) {
  const QImage before = Render();
  Press(Centre(E2));
  EXPECT_TRUE(board->Dragging());
  // Four pixels on both axes stay under the threshold. The board already reports Dragging from the
  // press on, but the piece picture is not lifted until the threshold is reached.
  QTest::mouseMove(board, Centre(E2) + QPoint(4, -4));
  EXPECT_FALSE(ImageListDragging());
  Release(Centre(E2) + QPoint(4, -4));
  // Letting go early counts as a refused drop: the piece's own square is reported, the target is
  // null and the picture is unchanged.
  EXPECT_EQ(illegal, std::vector<Square>{E2});
  EXPECT_TRUE(legal.empty());
  EXPECT_EQ(endDrags, std::vector<TObject*>{nullptr});
  EXPECT_EQ(Render(), before);
}

TEST_F(MouseTest, FivePixelsOnOneAxisStartTheDrag) {
  const QImage before = Render();
  Press(Centre(E2));
  QTest::mouseMove(board, Centre(E2) + QPoint(0, 5));
  EXPECT_TRUE(ImageListDragging());
  // Still over its own square: accepted, no move, no event.
  Release(Centre(E2) + QPoint(0, 5));
  EXPECT_TRUE(illegal.empty());
  EXPECT_TRUE(legal.empty());
  EXPECT_EQ(endDrags, std::vector<TObject*>{board});
  EXPECT_FALSE(ImageListDragging());
  EXPECT_EQ(Render(), before);
}

TEST_F(MouseTest, DraggedPieceLeavesItsSquareAndFollowsTheMouse) {
  DragImageRecorder recorder;
  Press(Centre(E2));
  Glide(Centre(E2), Centre(E4));
  const QImage during = Render();
  const QRect e2 = SquareRect(E2);
  // The whole square must show its plain colour, since the lifted piece is drawn by a separate
  // widget. The position string still holds the pawn, because nothing is moved before the drop.
  for (int y = e2.top(); y <= e2.bottom(); ++y) {
    for (int x = e2.left(); x <= e2.right(); ++x) {
      ASSERT_EQ(Pixel(during, x, y), SquareColour(E2)) << x << "," << y;
    }
  }
  EXPECT_EQ(board->Position()[E2 - 1], 'P');
  // Half a square up and left of the mouse, in the window's coordinates.
  ASSERT_FALSE(recorder.Positions().empty());
  EXPECT_EQ(recorder.Positions().back(), Centre(E4) + QPoint(kLeft - 20, kTop - 20));
  const QWidget* image = Access::PieceImages(*board).DragImageWidget();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->parentWidget(), window.get());
  EXPECT_TRUE(image->isVisible());

  // The cursor follows the target under the mouse: e4 is a legal move for the pawn, e5 is not, and
  // its own square e2 is accepted as a drop without a move.
  EXPECT_EQ(DragCursorShape(), Qt::DragMoveCursor);
  QTest::mouseMove(board, Centre(E5));
  EXPECT_EQ(DragCursorShape(), Qt::ForbiddenCursor);
  QTest::mouseMove(board, Centre(E2));
  EXPECT_EQ(DragCursorShape(), Qt::DragMoveCursor);
  Release(Centre(E2));
  // The end of the drag has to take back both the override cursor, which is set for the whole
  // application, and the picture's widget.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Access::PieceImages(*board).DragImageWidget(), nullptr);
}

TEST_F(MouseTest, LegalDropMakesTheMoveOnceWithoutAnimatingIt) {
  DragImageRecorder recorder;
  Press(Centre(E2));
  Glide(Centre(E2), Centre(E4));
  // Forget the positions of the glide, so that only what the release itself shows is counted
  // below.
  recorder.Clear();
  Release(Centre(E4));
  const std::vector<std::pair<Square, Square>> once{{E2, E4}};
  EXPECT_EQ(legal, once);
  EXPECT_TRUE(illegal.empty());
  EXPECT_EQ(endDrags, std::vector<TObject*>{board});
  // The release's last look at the target shows the picture at the drop
  // point once more; a glide would add a path of 81 steps.
  ASSERT_LE(recorder.Positions().size(), 1u) << "the dropped move glided";
  for (const QPoint& p : recorder.Positions()) {
    EXPECT_EQ(p, Centre(E4) + QPoint(kLeft - 20, kTop - 20));
  }
  EXPECT_EQ(board->Position()[E4 - 1], 'P');
  EXPECT_EQ(board->Position()[E2 - 1], ' ');
  // The two squares of the drag can still be read after the drop has finished.
  EXPECT_EQ(Access::DragFrom(*board), E2);
  EXPECT_EQ(Access::DragTo(*board), E4);
  EXPECT_FALSE(ImageListDragging());
}

// Only the left button drops: another button pressed and let go during a
// drag changes nothing, and a drag begun with another button never moves.
TEST_F(MouseTest, OnlyReleasingTheLeftButtonDropsThePiece) {
  Press(Centre(E2));
  Glide(Centre(E2), Centre(E4));
  // The right button is clicked on e4, a legal target, so a drop by the wrong button would play
  // e2-e4. The drag then goes on to e3, which makes the real move distinguishable from the
  // mistaken one.
  QTest::mousePress(board, Qt::RightButton, Qt::NoModifier, Centre(E4));
  QTest::mouseRelease(board, Qt::RightButton, Qt::NoModifier, Centre(E4));
  EXPECT_TRUE(legal.empty()) << "the right button played the move";
  EXPECT_TRUE(ImageListDragging()) << "the right button ended the drag";
  Glide(Centre(E4), Centre(E3));
  Release(Centre(E3));
  EXPECT_EQ(legal, (std::vector<std::pair<Square, Square>>{{E2, E3}}));
  EXPECT_TRUE(illegal.empty());
}

TEST_F(MouseTest, ADragBegunWithTheRightButtonIsPutBackAtItsRelease) {
  const std::string position = board->Position();
  // Ng1-f3 is legal in the starting position, so only the button can be the reason for the
  // refusal.
  QTest::mousePress(board, Qt::RightButton, Qt::NoModifier, Centre(G1));
  for (int i = 1; i <= 8; ++i) QTest::mouseMove(board, Centre(G1) + (Centre(F3) - Centre(G1)) * i / 8);
  QTest::mouseRelease(board, Qt::RightButton, Qt::NoModifier, Centre(F3));
  EXPECT_TRUE(legal.empty());
  EXPECT_EQ(illegal, std::vector<Square>{G1});
  EXPECT_EQ(board->Position(), position);
  EXPECT_FALSE(ImageListDragging());
}

struct RefusedCase {
  const char* what;
  Square from;
  QPoint to;  // board coordinates
};

// Adds the table of targets to the mouse fixture, so that each refused drop is tested on a fresh
// board.
class RefusedDropTest : public MouseTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDropTest, PutsThePieceBackAndReportsItsSquare) {
  const RefusedCase c = GetParam();
  const QImage before = Render();
  const std::string position = board->Position();
  Drag(Centre(c.from), c.to);
  // Exactly one report, naming the square the piece came from and not the one it was dropped on.
  EXPECT_EQ(illegal, std::vector<Square>{c.from}) << c.what;
  EXPECT_TRUE(legal.empty()) << c.what;
  EXPECT_EQ(endDrags, std::vector<TObject*>{nullptr}) << c.what;
  EXPECT_EQ(board->Position(), position) << c.what;
  EXPECT_EQ(Render(), before) << c.what;
  EXPECT_FALSE(ImageListDragging());
}

// e2 centre is (204, 284); e5 (204, 164); e7 (204, 84).
INSTANTIATE_TEST_SUITE_P(Targets, RefusedDropTest,
                         ::testing::Values(RefusedCase{"illegal square", E2, {204, 164}},
                                           RefusedCase{"border", E2, {10, 284}},
                                           RefusedCase{"outside the board", E2, {420, 284}},
                                           RefusedCase{"side not to move", E7, {204, 164}}));

TEST_F(MouseTest, WhileTheEngineThinksEveryDropIsRefused) {
  TChessThread* thread = Access::Thread(*board);
  ASSERT_NE(thread, nullptr);
  // Nothing processes events below, so no hand-off of the engine clears it.
  thread->FThinking = true;
  ASSERT_TRUE(board->Thinking());
  // First a move that would be legal at any other time, then a drag of 12 pixels that returns to
  // its own square, which is normally accepted without an event. Both are refused now, hence two
  // entries for e2.
  Drag(Centre(E2), Centre(E4));
  Press(Centre(E2));
  Glide(Centre(E2), Centre(E2) + QPoint(12, 0));
  Glide(Centre(E2) + QPoint(12, 0), Centre(E2));
  Release(Centre(E2));
  // The flag is cleared before the checks, so the board is not left looking busy when the test
  // ends.
  thread->FThinking = false;
  EXPECT_EQ(illegal, (std::vector<Square>{E2, E2}));
  EXPECT_TRUE(legal.empty());
  EXPECT_EQ(board->Position()[E2 - 1], 'P');
}

TEST_F(MouseTest, HandlerAcceptedDropThatTheRulesRefusePutsThePieceBack) {
  // The handler overrules the board's own judgement of the target, so the drop on e5 goes through
  // as accepted. The rules still refuse the move, and then neither move event is raised: only the
  // end of the drag is reported, with the board as target.
  board->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
  const QImage before = Render();
  Drag(Centre(E2), Centre(E5));
  EXPECT_TRUE(legal.empty());
  EXPECT_TRUE(illegal.empty());
  EXPECT_EQ(endDrags, std::vector<TObject*>{board});
  EXPECT_EQ(Access::DragTo(*board), E5);
  EXPECT_EQ(Render(), before);
}

TEST_F(MouseTest, TheCornerResizesTheBoardHalfWayAtEachPaint) {
  board->SetResizable(true);
  Hover(QPoint(362, 362));
  EXPECT_EQ(board->Cursor(), crSizeNWSE);
  Press(QPoint(362, 362));
  EXPECT_FALSE(board->Dragging());
  QTest::mouseMove(board, QPoint(363, 363));  // the held button in the corner
  QTest::mouseMove(board, QPoint(500, 450));
  EXPECT_EQ(board->Width(), 500);
  EXPECT_EQ(board->Height(), 368);
  // The mouse sets the width to 500, and each paint takes the mean with the old height and rounds
  // down to whole squares. First (500 + 368) / 2 = 434, (434 - 48) / 8 = 48, side 8 * 48 + 48 =
  // 432. The next means are 466, 482, 490 and 494, giving 464, 480, 488 and 488. The move is
  // repeated after each paint because the paint has replaced the width of 500.
  for (int side : {432, 464, 480, 488, 488}) {
    LetQtPaint();
    EXPECT_EQ(board->Width(), side);
    EXPECT_EQ(board->Height(), side);
    QTest::mouseMove(board, QPoint(500, 450));
  }
  EXPECT_EQ(board->SizeOfSquare(), 55);
  Release(QPoint(500, 450));
  // Resizing ends with the button; the cursor returns off the corner.
  Hover(QPoint(300, 300));
  LetQtPaint();
  EXPECT_EQ(board->Width(), 488);
  Hover(QPoint(100, 100));
  EXPECT_EQ(board->Cursor(), crDefault);
}

TEST_F(MouseTest, ShrinkingStopsAtTheMinimum) {
  board->SetResizable(true);
  Press(QPoint(362, 362));
  QTest::mouseMove(board, QPoint(363, 363));
  QTest::mouseMove(board, QPoint(50, 40));
  // The mouse at 50 asks for less than the minimum, so the width stops at 100. The height is still
  // 368, so the paint takes the mean 234 and gets squares of 23 and a side of 8 * 23 + 48 = 232.
  EXPECT_EQ(board->Width(), 100);
  LetQtPaint();
  EXPECT_EQ(board->Width(), 232);
  EXPECT_EQ(board->SizeOfSquare(), 23);
  Release(QPoint(50, 40));
}

TEST_F(MouseTest, ResizeLimitsHoldTheWidth) {
  board->SetResizable(true);
  board->SetResizeMaxSize(400);
  Press(QPoint(362, 362));
  QTest::mouseMove(board, QPoint(363, 363));
  QTest::mouseMove(board, QPoint(900, 300));
  // The width is read before a paint averages it with the height, so it shows the limit itself.
  EXPECT_EQ(board->Width(), 400);
  board->SetResizeMinSize(300);
  QTest::mouseMove(board, QPoint(20, 20));
  EXPECT_EQ(board->Width(), 300);
  Release(QPoint(20, 20));
}

// The same gestures as in the resizing test, with the option left off: neither the cursor nor the
// size may react.
TEST_F(MouseTest, WithoutResizableTheCornerDoesNothing) {
  Hover(QPoint(362, 362));
  EXPECT_EQ(board->Cursor(), crDefault);
  Press(QPoint(362, 362));
  QTest::mouseMove(board, QPoint(363, 363));
  QTest::mouseMove(board, QPoint(500, 450));
  Release(QPoint(500, 450));
  LetQtPaint();
  EXPECT_EQ(board->Width(), 368);
  EXPECT_EQ(board->Height(), 368);
}

}  // namespace
