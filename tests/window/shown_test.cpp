// The window shown, driven with the mouse as a person drives it, while the
// computer's moves glide across the board: the paths where a glide repaints
// the window synchronously and the board's engine poll runs inside it.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <random>
#include <vector>

#include <QPushButton>

#include "tests/window/windowfixture.h"

namespace {

class ShownWindowTest : public WindowTest {
 protected:
  void Show() {
    Open();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    // Every move is counted here, before the window's own handler runs.
    TMoveEvent windowHandler = Board().OnLegalMove;
    Board().OnLegalMove = [this, windowHandler](TObject* sender, Square from, Square to) {
      Moves.emplace_back(from, to);
      MovedWhite.push_back(!Board().WhiteToMove());
      windowHandler(sender, from, to);
    };
  }

  // The centre of a square in the board's own coordinates (White below).
  QPoint Centre(Square s) const {
    const int size = Window->ChessBrd1->SizeOfSquare();
    const int border = Window->ChessBrd1->SizeOfBorder();
    return QPoint(border + (TChessBrd::ColOf(s) - 1) * size + size / 2,
                  border + (8 - TChessBrd::RowOf(s)) * size + size / 2);
  }

  // Presses on one square, glides to the other in steps and lets go.
  void Drag(Square from, Square to) {
    TChessBrd* board = Window->ChessBrd1;
    const QPoint a = Centre(from);
    const QPoint b = Centre(to);
    QTest::mousePress(board, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(board, a + (b - a) * i / 6);
    QTest::mouseRelease(board, Qt::LeftButton, Qt::NoModifier, b);
  }

  std::vector<std::pair<Square, Square>> LegalMoves() {
    std::vector<std::pair<Square, Square>> moves;
    for (int from = A8; from <= H1; ++from)
      for (int to = A8; to <= H1; ++to)
        if (Board().IsLegalMove(Square(from), Square(to))) moves.emplace_back(Square(from), Square(to));
    return moves;
  }

  std::vector<std::pair<Square, Square>> Moves;
  std::vector<bool> MovedWhite;
};

// The person drags a random legal move for White each time; the random
// engine answers inside the drop, and its answer glides while the poll runs
// in the paints that the glide causes. Each drop gets exactly one answer.
TEST_F(ShownWindowTest, RandomEngineAnswersEveryDraggedMoveWhileItsRepliesGlide) {
  Show();
  Window->ComboBox2->setCurrentIndex(1);
  ASSERT_TRUE(Board().AnimateMoves());
  const unsigned seed = std::random_device{}();
  std::printf("seed %u\n", seed);
  std::fflush(stdout);
  std::mt19937 random(seed);
  int drops = 0;
  while (Moves.size() < 200) {
    ASSERT_TRUE(Board().WhiteToMove()) << "seed " << seed;
    const auto legal = LegalMoves();
    ASSERT_FALSE(legal.empty()) << "seed " << seed;
    const auto [from, to] = legal[random() % legal.size()];
    const std::size_t before = Moves.size();
    const qsizetype gamesBefore = Messages.size();
    Drag(from, to);
    ++drops;
    ASSERT_GT(Moves.size(), before) << "the drop made no move; seed " << seed;
    if (Messages.size() == gamesBefore) {
      // The person's move did not end the game: one answer, by Black.
      ASSERT_EQ(Moves.size(), before + 2) << "seed " << seed << ", drop " << drops;
      EXPECT_FALSE(MovedWhite.back()) << "seed " << seed;
    }
    QApplication::processEvents();
  }
  EXPECT_GE(drops, 100);
}

// The keyboard focus reaching the move list changes nothing on the board;
// the list's own arrow keys then show the positions of the lines they reach.
TEST_F(ShownWindowTest, FocusEnteringTheMoveListLeavesTheGameAsItIs) {
  Show();
  BothHuman();
  Window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Drag(E2, E4);
  Drag(E7, E5);
  ASSERT_EQ(Moves.size(), 2u);
  const std::string after = Board().Position();
  Window->ButtonBack->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 10 && QApplication::focusWidget() != Window->ListBox1; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), Window->ListBox1);
  QApplication::processEvents();
  EXPECT_EQ(Board().Position(), after);
  EXPECT_EQ(Board().CurrentMove(), 2);
  EXPECT_TRUE(Board().WhiteToMove());

  // The list's first line is current now; Down reaches the second, Up goes
  // back to the first: after 1. e4, Black to move.
  QTest::keyClick(Window->ListBox1, Qt::Key_Down);
  EXPECT_EQ(Window->ListBox1->currentRow(), 1);
  EXPECT_EQ(Board().Position(), after);
  QTest::keyClick(Window->ListBox1, Qt::Key_Up);
  EXPECT_EQ(Board().CurrentMove(), 1);
  EXPECT_FALSE(Board().WhiteToMove());
  EXPECT_EQ(Board().Position()[E4 - 1], 'P');
  EXPECT_EQ(Board().Position()[E7 - 1], 'p');
}

// ---- The move list under the other buttons -------------------------------

// Which line was chosen with the left button before, -1 for none; which
// line another button then presses.
struct OtherButtonCase {
  const char* Name;
  int Chosen;
  int Pressed;
  Qt::MouseButton Button;
};

void PrintTo(const OtherButtonCase& c, std::ostream* os) {
  *os << c.Name;
}

class MoveListUnderAnotherButton : public ShownWindowTest,
                                   public ::testing::WithParamInterface<OtherButtonCase> {
 protected:
  QPoint LineCentre(int row) const {
    return Window->ListBox1->visualItemRect(Window->ListBox1->item(row)).center();
  }
};

// Only the left button chooses a line: another one leaves the highlight on
// the line of the position shown, and the right one opens the list's menu.
TEST_P(MoveListUnderAnotherButton, LeavesTheLineAndTheBoardAsTheyWere) {
  const OtherButtonCase& c = GetParam();
  Show();
  BothHuman();
  Drag(E2, E4);
  Drag(E7, E5);
  Drag(G1, F3);
  ASSERT_EQ(Window->ListBox1->count(), 3);
  QWidget* lines = Window->ListBox1->viewport();
  if (c.Chosen >= 0) QTest::mouseClick(lines, Qt::LeftButton, Qt::NoModifier, LineCentre(c.Chosen));
  ASSERT_EQ(Window->ListBox1->currentRow(), c.Chosen);
  const std::string position = Board().Position();
  const int move = Board().CurrentMove();
  const bool white = Board().WhiteToMove();

  // Through the window system, which follows a right press with the
  // request for a context menu.
  QTest::mouseClick(Window->windowHandle(), c.Button, Qt::NoModifier,
                    lines->mapTo(Window.get(), LineCentre(c.Pressed)));
  EXPECT_EQ(Window->ListBox1->currentRow(), c.Chosen);
  EXPECT_EQ(Window->ListBox1->selectedItems().size(), c.Chosen >= 0 ? 1 : 0);
  EXPECT_EQ(Board().Position(), position);
  EXPECT_EQ(Board().CurrentMove(), move);
  EXPECT_EQ(Board().WhiteToMove(), white);
  const bool menuShown = Window->ListMenu != nullptr && Window->ListMenu->isVisible();
  EXPECT_EQ(menuShown, c.Button == Qt::RightButton);
  if (menuShown) Window->ListMenu->hide();

  // The left button still chooses the line pressed.
  QTest::mouseClick(lines, Qt::LeftButton, Qt::NoModifier, LineCentre(c.Pressed));
  EXPECT_EQ(Window->ListBox1->currentRow(), c.Pressed);
  EXPECT_EQ(Board().CurrentMove(), (c.Pressed + 1) / 2 + 1);
  EXPECT_EQ(Board().WhiteToMove(), (c.Pressed + 1) % 2 == 0);
}

INSTANTIATE_TEST_SUITE_P(
    , MoveListUnderAnotherButton,
    ::testing::Values(OtherButtonCase{"RightOnAnotherLine", 0, 2, Qt::RightButton},
                      OtherButtonCase{"RightWithNoLineChosen", -1, 1, Qt::RightButton},
                      OtherButtonCase{"RightOnTheChosenLine", 1, 1, Qt::RightButton},
                      OtherButtonCase{"MiddleOnAnotherLine", 2, 0, Qt::MiddleButton}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
