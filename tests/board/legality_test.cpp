// Move legality: the square helpers, the movement of each piece, castling
// and the gate that ties them together.
#include <algorithm>

#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

// Columns and rows run from 1 to 8, with A8 as square 1 and H1 as square 64. Column 0 or 9 and row
// 0 or 9 must give None; wrapping round to a neighbouring row would turn a step over the edge into
// a real square.
TEST(SquareHelpers, ConvertBetweenSquaresAndColumnsAndRows) {
  EXPECT_EQ(TChessBrd::ColOf(A8), 1);
  EXPECT_EQ(TChessBrd::RowOf(A8), 8);
  EXPECT_EQ(TChessBrd::ColOf(H1), 8);
  EXPECT_EQ(TChessBrd::RowOf(H1), 1);
  EXPECT_EQ(TChessBrd::ColOf(None), 0);
  EXPECT_EQ(TChessBrd::SquareOf(1, 8), A8);
  EXPECT_EQ(TChessBrd::SquareOf(5, 1), E1);
  EXPECT_EQ(TChessBrd::SquareOf(0, 5), None);
  EXPECT_EQ(TChessBrd::SquareOf(3, 9), None);
  EXPECT_EQ(TChessBrd::SquareOf(9, 1), None);
  EXPECT_EQ(TChessBrd::SquareOf(4, 0), None);
  // The round trip covers the 64 squares, so a swapped row or column anywhere shows up, not just
  // at the corners checked above.
  for (int s = A8; s <= H1; ++s) {
    EXPECT_EQ(TChessBrd::SquareOf(TChessBrd::ColOf(Square(s)), TChessBrd::RowOf(Square(s))), s);
  }
}

TEST(SquareHelpers, PieceColorGoesByCharacterRanges) {
  TChessBrd b;
  // "B".."R" white, "b".."r" black, everything else empty: "C" counts as
  // white and "S" as nothing, though neither is a piece letter.
  b.SetPosition(FromFen("8/8/8/8/8/8/8/8"));
  // The colours are 1 for white, 0 for black and -1 for empty. B and R are the first and last
  // piece letters in the alphabet, so they sit on the ends of the ranges: a bound off by one would
  // lose the bishops or the rooks.
  const std::pair<char, int> cases[] = {{'P', 1}, {'K', 1}, {'B', 1}, {'R', 1}, {'p', 0},
                                        {'k', 0}, {'b', 0}, {'r', 0}, {' ', -1}};
  for (auto [letter, color] : cases) {
    std::string text(64, ' ');
    // The position text counts from 0 and the squares from 1, so index 0 is A8, the square asked
    // about below.
    text[0] = letter;
    b.SetPosition(text);
    EXPECT_EQ(b.PieceColor(A8), color) << letter;
  }
  EXPECT_EQ(b.PieceColor(None), -1);  // cell 0 holds "_"
}

TEST(IsLegalMove, RefusesNoneAndSquaresOffTheBoard) {
  TChessBrd b;
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end. The
  // range takes in None to None at 0, the real squares from 1 to 64 and the values beyond the
  // board.
  for (int x = 0; x <= 255; ++x) {
    EXPECT_FALSE(b.IsLegalMove(None, Square(x))) << x;
    EXPECT_FALSE(b.IsLegalMove(Square(x), None)) << x;
  }
  // One end of each move is a real square, so the refusal has to come from the other. 65 is the
  // first value after H1.
  EXPECT_FALSE(b.IsLegalMove(E2, Square(65)));
  EXPECT_FALSE(b.IsLegalMove(Square(200), E4));
}

// Eight pawns with two steps each make 16 moves, and two knights with two jumps each make the
// other 4.
TEST(IsLegalMove, InitialPositionHasTwentyMoves) {
  TChessBrd b;
  std::vector<std::string> moves;
  for (auto [from, to] : LegalMoves(b)) moves.push_back(Name(from) + Name(to));
  const std::vector<std::string> expected = {"A2A3", "A2A4", "B2B3", "B2B4", "C2C3", "C2C4", "D2D3",
                                             "D2D4", "E2E3", "E2E4", "F2F3", "F2F4", "G2G3", "G2G4",
                                             "H2H3", "H2H4", "B1A3", "B1C3", "G1F3", "G1H3"};
  // Both lists are sorted because the order in which the moves are found is not under test.
  // Comparing whole lists, not sets, also catches a move that is given twice.
  std::vector<std::string> sorted = moves, sortedExpected = expected;
  std::sort(sorted.begin(), sorted.end());
  std::sort(sortedExpected.begin(), sortedExpected.end());
  EXPECT_EQ(sorted, sortedExpected);
}

// One position, one move, and whether the rules allow it.
struct LegalityCase {
  const char* name;
  const char* fen;
  bool whiteToMove;
  // What the board is told, not what the placement implies: a case may grant a right although the
  // rook is gone.
  CastleSet rights;
  // The square behind a pawn that has just made a double step, or None. It is set by hand, so it
  // need not match the pawns on the board.
  Square enPassant;
  // Origin and target, two characters each. A promotion is asked about in the same way, without
  // naming the new piece.
  const char* move;
  bool legal;
};

class Legality : public ::testing::TestWithParam<LegalityCase> {};

TEST_P(Legality, Decides) {
  const LegalityCase& c = GetParam();
  TChessBrd b;
  SetUpBoard(b, c.fen, c.whiteToMove, c.rights, c.enPassant);
  const std::string before = b.Position();
  EXPECT_EQ(b.IsLegalMove(Sq(std::string_view(c.move).substr(0, 2)),
                          Sq(std::string_view(c.move).substr(2, 2))),
            c.legal);
  // Asking about a move must not play it, even when the answer is yes.
  EXPECT_EQ(b.Position(), before);
}

constexpr CastleSet kNone{};
const CastleSet kAll = CastleSet::All();
// Placement only; the side to move, the rights and the en passant square are given separately in
// each case.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Refusals that do not depend on how a piece travels. The same e7e5 is refused with White to move
// and allowed with Black to move. The queen's step d1d2 has the right shape, so its own pawn on d2
// is what forbids it. A move from a square to itself, which the king safety functions accept as a
// question about the present position, is no move here.
INSTANTIATE_TEST_SUITE_P(
    SideAndTarget, Legality,
    ::testing::Values(LegalityCase{"PieceOfTheOtherSide", kStart, true, kAll, None, "e7e5", false},
                      LegalityCase{"BlackMovesWhenBlackIsToMove", kStart, false, kAll, None, "e7e5",
                                   true},
                      LegalityCase{"EmptyOrigin", kStart, true, kAll, None, "e3e4", false},
                      LegalityCase{"OntoOwnPiece", kStart, true, kAll, None, "d1d2", false},
                      LegalityCase{"NoMoveAtAll", kStart, true, kAll, None, "e2e2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A double step needs the pawn's starting row and two empty squares: from e2, a knight on e3 or on
// e4 is enough to stop it. A diagonal step needs an enemy piece or the en passant square as its
// target; with D6 set, e5d6 is allowed onto an empty square and e5f6 is not. In the last case a
// black knight stands on c3, so the distance of two columns is the reason for the refusal and not
// an empty target.
INSTANTIATE_TEST_SUITE_P(
    Pawns, Legality,
    ::testing::Values(
        LegalityCase{"DoubleStepFromRowTwo", "4k3/8/8/8/8/8/4P3/4K3", true, kNone, None, "e2e4",
                     true},
        LegalityCase{"DoubleStepBlockedInFront", "4k3/8/8/8/8/4n3/4P3/4K3", true, kNone, None,
                     "e2e4", false},
        LegalityCase{"DoubleStepOntoAPiece", "4k3/8/8/8/4n3/8/4P3/4K3", true, kNone, None, "e2e4",
                     false},
        LegalityCase{"DoubleStepFromRowThree", "4k3/8/8/8/8/4P3/8/4K3", true, kNone, None, "e3e5",
                     false},
        LegalityCase{"BlackDoubleStepFromRowSeven", "4k3/4p3/8/8/8/8/8/4K3", false, kNone, None,
                     "e7e5", true},
        LegalityCase{"BlackDoubleStepFromRowSix", "4k3/8/4p3/8/8/8/8/4K3", false, kNone, None,
                     "e6e4", false},
        LegalityCase{"StepOntoAPiece", "4k3/8/8/8/8/4n3/4P3/4K3", true, kNone, None, "e2e3", false},
        LegalityCase{"BackwardStep", "4k3/8/8/8/8/4P3/8/4K3", true, kNone, None, "e3e2", false},
        LegalityCase{"BlackStepsDown", "4k3/8/4p3/8/8/8/8/4K3", false, kNone, None, "e6e5", true},
        LegalityCase{"DiagonalCapture", "4k3/8/8/8/8/3n4/4P3/4K3", true, kNone, None, "e2d3", true},
        LegalityCase{"DiagonalOntoEmptySquare", "4k3/8/8/8/8/8/4P3/4K3", true, kNone, None, "e2d3",
                     false},
        LegalityCase{"DiagonalOntoEnPassant", "4k3/8/8/3pP3/8/8/8/4K3", true, kNone, D6, "e5d6",
                     true},
        // Taken whatever stands there: here no pawn passed at all.
        LegalityCase{"DiagonalOntoEnPassantWithoutVictim", "4k3/8/8/4P3/8/8/8/4K3", true, kNone, D6,
                     "e5d6", true},
        LegalityCase{"DiagonalOntoOtherEmptySquare", "4k3/8/8/3pP3/8/8/8/4K3", true, kNone, D6,
                     "e5f6", false},
        LegalityCase{"BlackDiagonalOntoEnPassant", "4k3/8/8/8/3Pp3/8/8/4K3", false, kNone, D3,
                     "e4d3", true},
        LegalityCase{"StepOntoTheLastRow", "4k3/P7/8/8/8/8/8/4K3", true, kNone, None, "a7a8", true},
        LegalityCase{"TwoColumnsAside", "4k3/8/8/8/8/2n5/4P3/4K3", true, kNone, None, "e2c3",
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// First the shape of each move and the squares passed over, then the safety of the king. A sliding
// piece may take the first enemy in its way but not go beyond it: the rook on a1 reaches the pawn
// on a5, not a6. The later moves have the right shape and stand or fall by check: e2c3 is a proper
// knight's jump but opens the column to the rook on e8, and the king may take the rook on d2
// unless the knight on b3 guards it.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Legality,
    ::testing::Values(
        LegalityCase{"KnightJumpsOverPieces", kStart, true, kAll, None, "g1f3", true},
        LegalityCase{"KnightNotStraight", "4k3/8/8/8/8/8/8/4K1N1", true, kNone, None, "g1g3",
                     false},
        LegalityCase{"RookAlongAnOpenFile", "4k3/8/8/4p3/8/8/8/R3K1N1", true, kNone, None, "a1a8",
                     true},
        LegalityCase{"RookTakesTheBlocker", "4k3/8/8/p7/8/8/8/R3K3", true, kNone, None, "a1a5",
                     true},
        LegalityCase{"RookNeverPassesAPiece", "4k3/8/8/p7/8/8/8/R3K3", true, kNone, None, "a1a6",
                     false},
        LegalityCase{"RookNeverPassesOwnPiece", "4k3/8/8/8/8/8/8/R1N1K3", true, kNone, None, "a1d1",
                     false},
        LegalityCase{"RookNotDiagonal", "4k3/8/8/8/8/8/8/R3K3", true, kNone, None, "a1b2", false},
        LegalityCase{"BishopTakesTheBlocker", "4k3/8/8/8/3p4/8/8/B3K3", true, kNone, None, "a1d4",
                     true},
        LegalityCase{"BishopNeverPassesAPiece", "4k3/8/8/8/3p4/8/8/B3K3", true, kNone, None, "a1e5",
                     false},
        LegalityCase{"BishopNotStraight", "4k3/8/8/8/8/8/8/B3K3", true, kNone, None, "a1a4", false},
        LegalityCase{"QueenDiagonal", "4k3/8/8/8/8/8/8/Q3K3", true, kNone, None, "a1h8", true},
        LegalityCase{"QueenStraight", "4k3/8/8/8/8/8/8/Q3K3", true, kNone, None, "a1a8", true},
        LegalityCase{"QueenNotLikeAKnight", "4k3/8/8/8/8/8/8/Q3K3", true, kNone, None, "a1b3",
                     false},
        LegalityCase{"KingOneStep", "4k3/8/8/8/8/8/8/4K3", true, kNone, None, "e1f2", true},
        LegalityCase{"KingTwoSteps", "4k3/8/8/8/8/8/8/4K3", true, kNone, None, "e1e3", false},
        LegalityCase{"KingNextToTheOtherKing", "8/8/8/4k3/8/4K3/8/8", true, kNone, None, "e3e4",
                     false},
        LegalityCase{"KingsTwoApart", "8/8/8/4k3/8/4K3/8/8", true, kNone, None, "e3d3", true},
        LegalityCase{"PinnedPieceStays", "4r1k1/8/8/8/8/8/4N3/4K3", true, kNone, None, "e2c3",
                     false},
        LegalityCase{"KingStepsIntoCheck", "4k3/8/8/8/8/8/3r4/4K3", true, kNone, None, "e1e2",
                     false},
        LegalityCase{"KingTakesAnUndefendedRook", "4k3/8/8/8/8/8/3r4/4K3", true, kNone, None,
                     "e1d2", true},
        LegalityCase{"KingTakesADefendedRook", "4k3/8/8/8/8/1n6/3r4/4K3", true, kNone, None, "e1d2",
                     false},
        LegalityCase{"BlockingTheCheck", "4k3/8/8/8/8/1N6/8/r3K3", true, kNone, None, "b3c1", true},
        LegalityCase{"MoveIgnoringTheCheck", "4k3/8/8/8/8/8/P7/r3K3", true, kNone, None, "a2a3",
                     false},
        // Kept as the rules have it: without a black king every black move is
        // refused, without a white king White may move as if never in check.
        LegalityCase{"NoBlackKingNoBlackMove", "8/4p3/8/8/8/8/8/4K3", false, kNone, None, "e7e6",
                     false},
        LegalityCase{"NoWhiteKingNeverInCheck", "4k3/8/8/8/8/8/4r3/4R3", true, kNone, None, "e1d1",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// Kings and rooks at home with nothing between them. The facing rooks attack each other along the
// outer columns and no square the kings use, so each case below needs to change just one thing to
// forbid castling.
constexpr const char* kCastlingBoard = "r3k2r/8/8/8/8/8/8/R3K2R";

// Castling is asked for as the king's move of two columns. It needs the right, the rook in its
// corner, empty squares between the two, and no attack on the square the king leaves, crosses or
// reaches. The rook's own squares may be attacked. B1 shows the difference on the queen's side: a
// knight there forbids e1c1 because the rook must pass, but a black rook on b2 attacking b1 does
// not, since the king goes no further than c1.
INSTANTIATE_TEST_SUITE_P(
    Castling, Legality,
    ::testing::Values(
        LegalityCase{"WhiteKingSide", kCastlingBoard, true, kAll, None, "e1g1", true},
        LegalityCase{"WhiteQueenSide", kCastlingBoard, true, kAll, None, "e1c1", true},
        LegalityCase{"BlackKingSide", kCastlingBoard, false, kAll, None, "e8g8", true},
        LegalityCase{"BlackQueenSide", kCastlingBoard, false, kAll, None, "e8c8", true},
        LegalityCase{"WithoutTheRight", kCastlingBoard, true, CastleSet{WhiteQueenSide}, None,
                     "e1g1", false},
        LegalityCase{"WithTheOtherSidesRight", kCastlingBoard, false, CastleSet{WhiteKingSide},
                     None, "e8g8", false},
        LegalityCase{"RookMissing", "r3k2r/8/8/8/8/8/8/R3K3", true, kAll, None, "e1g1", false},
        LegalityCase{"KnightInsteadOfRook", "r3k2r/8/8/8/8/8/8/R3K2N", true, kAll, None, "e1g1",
                     false},
        LegalityCase{"F1Occupied", "r3k2r/8/8/8/8/8/8/R3KB1R", true, kAll, None, "e1g1", false},
        LegalityCase{"G1Occupied", "r3k2r/8/8/8/8/8/8/R3K1NR", true, kAll, None, "e1g1", false},
        LegalityCase{"B1Occupied", "r3k2r/8/8/8/8/8/8/RN2K2R", true, kAll, None, "e1c1", false},
        LegalityCase{"KingInCheck", "r3k2r/8/8/8/8/8/4r3/R3K2R", true, kAll, None, "e1g1", false},
        LegalityCase{"F1Attacked", "r3k2r/8/8/8/8/8/5r2/R3K2R", true, kAll, None, "e1g1", false},
        LegalityCase{"G1Attacked", "r3k2r/8/8/8/8/8/6r1/R3K2R", true, kAll, None, "e1g1", false},
        LegalityCase{"H1AttackedIsNoMatter", "r3k2r/8/8/8/8/8/7r/R3K2R", true, kAll, None, "e1g1",
                     true},
        LegalityCase{"D1Attacked", "r3k2r/8/8/8/8/8/3r4/R3K2R", true, kAll, None, "e1c1", false},
        LegalityCase{"C1Attacked", "r3k2r/8/8/8/8/8/2r5/R3K2R", true, kAll, None, "e1c1", false},
        LegalityCase{"B1AttackedIsNoMatter", "r3k2r/8/8/8/8/8/1r6/R3K2R", true, kAll, None, "e1c1",
                     true},
        LegalityCase{"BlackF8Attacked", "r3k2r/5R2/8/8/8/8/8/4K3", false, kAll, None, "e8g8",
                     false},
        LegalityCase{"BlackB8AttackedIsNoMatter", "r3k2r/1R6/8/8/8/8/8/4K3", false, kAll, None,
                     "e8c8", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
