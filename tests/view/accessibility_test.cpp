// The board as assistive technology reads it through Qt: its name, the
// position in words, and the last move in SAN and in words.
#include <QAccessible>
#include <string>
#include <vector>

#include "tests/view/viewtest.h"

namespace {

// Plays moves or sets up positions, then reads the board through Qt's accessibility interface and
// compares the Italian text. Value gives the last move, Description the pieces and the side to
// move. The interface is looked up at each reading, and a missing one yields a marker text, so the
// comparison fails legibly instead of following a null pointer.
QString Text(TChessBrd* board, QAccessible::Text t) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(board);
  return face ? face->text(t) : QString("(no interface)");
}

// The moves are played in order from the fixture's board, White first; lastMove is the text
// expected after the final one.
struct Played {
  std::vector<std::pair<Square, Square>> moves;
  const char* lastMove;
};

// BoardTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SpokenMoveTest : public BoardTest, public ::testing::WithParamInterface<Played> {};

TEST_P(SpokenMoveTest, TheLastMoveIsReadInSanAndWithItsPieceAndSquares) {
  const Played& p = GetParam();
  // A refused move ends the test here, before the text of a shorter game is compared.
  for (auto [from, to] : p.moves) ASSERT_TRUE(board->MakeMove(from, to)) << from << "-" << to;
  EXPECT_EQ(Text(board, QAccessible::Value).toStdString(), p.lastMove);
}

// Castling is given as the king's own move, e1 to g1, and is read without piece or squares.
INSTANTIATE_TEST_SUITE_P(
    Moves, SpokenMoveTest,
    ::testing::Values(Played{{}, "Nessuna mossa"}, Played{{{E2, E4}}, "Bianco: e4 (Pedone da e2 a e4)"},
                      Played{{{E2, E4}, {G8, F6}}, "Nero: Nf6 (Cavallo da g8 a f6)"},
                      Played{{{E2, E4}, {D7, D5}, {E4, D5}}, "Bianco: exd5 (Pedone da e4 prende in d5)"},
                      // En passant: the pawn takes on an empty square.
                      Played{{{E2, E4}, {A7, A6}, {E4, E5}, {D7, D5}, {E5, D6}},
                             "Bianco: exd6 (Pedone da e5 prende in d6)"},
                      Played{{{E2, E4}, {E7, E5}, {F1, C4}, {B8, C6}, {C4, F7}},
                             "Bianco: Bxf7+ (Alfiere da c4 prende in f7, scacco)"},
                      Played{{{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}, {F1, C4}, {G8, F6}, {E1, G1}},
                             "Bianco: O-O (arrocco corto)"}));

TEST_F(BoardTest, ThePositionIsReadSideBySideKingFirst) {
  EXPECT_EQ(Text(board, QAccessible::Name), "Scacchiera");
  EXPECT_EQ(Text(board, QAccessible::Description).toStdString(),
            "Bianco: Re e1, Donna d1, Torri a1 e h1, Alfieri c1 e f1, Cavalli b1 e g1, Pedoni a2, "
            "b2, c2, d2, e2, f2, g2 e h2; Nero: Re e8, Donna d8, Torri a8 e h8, Alfieri c8 e f8, "
            "Cavalli b8 e g8, Pedoni a7, b7, c7, d7, e7, f7, g7 e h7; muove il Bianco");
  // A lone king, and a side that has no piece at all.
  board->SetPosition(std::string(60, ' ') + "K");
  // The 60 blanks fill a8 to d1, so the K stands on e1, and the squares after it read as empty.
  // The side set here also holds for the next position.
  board->SetWhiteToMove(false);
  EXPECT_EQ(Text(board, QAccessible::Description).toStdString(),
            "Bianco: Re e1; Nero: nessun pezzo; muove il Nero");
  // A king in check is said so.
  board->SetPosition("    k   " + std::string(48, ' ') + "    R  K");
  // Black is still to move, and the rook on e1 checks e8 along the empty file.
  EXPECT_EQ(Text(board, QAccessible::Description).toStdString(),
            "Bianco: Re h1, Torre e1; Nero: Re e8; muove il Nero, che è sotto scacco");
}

TEST_F(BoardTest, APromotionTypedAsAKnightIsReadAsOne) {
  board->SetPosition(
      "    k   "
      "P       " +
      std::string(40, ' ') + "    K   ");
  ASSERT_TRUE(board->HumanMove(A7, A8, 'n'));
  // The piece is typed in lower case, but the board holds White's knight as a capital.
  EXPECT_EQ(board->Position()[A8 - 1], 'N');
  EXPECT_EQ(Text(board, QAccessible::Value).toStdString(),
            "Bianco: a8=N (Pedone da a7 a a8 e diventa Cavallo)");
}

}  // namespace
