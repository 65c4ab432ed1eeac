// Whether a king stands attacked after a move, on a copy of the position.
#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

// One question about a king: does it stand attacked once the move has been made? No legality is
// asked of the move itself, so a case may name a step the piece could not make in play.
struct SafetyCase {
  const char* name;
  const char* fen;
  Square enPassant;
  // Picks the function that is asked and also the side to move when the board is set up, so the
  // side to move is the one whose king is examined.
  bool whiteKing;
  const char* move;  // from = to asks about the position as it stands
  // The expected answer. On a board without the king in question it is a convention: true for
  // Black, false for White.
  bool attacked;
};

class KingSafety : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(KingSafety, Answers) {
  const SafetyCase& c = GetParam();
  TChessBrd b;
  SetUpBoard(b, c.fen, c.whiteKing, CastleSet{}, c.enPassant);
  // Kept to show below that the move was tried on a copy and the board itself still holds the old
  // placement.
  const std::string before = b.Position();
  const Square from = Sq(std::string_view(c.move).substr(0, 2));
  const Square to = Sq(std::string_view(c.move).substr(2, 2));
  EXPECT_EQ(
      c.whiteKing ? Access::WhiteInCheckAfter(b, from, to) : Access::BlackInCheckAfter(b, from, to),
      c.attacked);
  EXPECT_EQ(b.Position(), before);
}

// Here from equals to throughout, so the attack is judged on the placement as given. Most
// attackers come with a near miss that must not count: a rook on a5 attacks the king on e5, but
// not with a knight of either colour on c5. Pawns attack towards their own far side: a white pawn
// on d4 attacks e5, one on d6 does not.
INSTANTIATE_TEST_SUITE_P(
    Attackers, KingSafety,
    ::testing::Values(
        SafetyCase{"WhitePawnBelowAttacksLeft", "8/8/8/4k3/3P4/8/8/4K3", None, false, "e5e5", true},
        SafetyCase{"WhitePawnBelowAttacksRight", "8/8/8/4k3/5P2/8/8/4K3", None, false, "e5e5",
                   true},
        SafetyCase{"WhitePawnAboveDoesNot", "8/8/3P1P2/4k3/8/8/8/4K3", None, false, "e5e5", false},
        SafetyCase{"WhitePawnInFrontDoesNot", "8/8/8/4k3/4P3/8/8/4K3", None, false, "e5e5", false},
        SafetyCase{"BlackPawnAboveAttacks", "4k3/8/8/3p4/4K3/8/8/8", None, true, "e4e4", true},
        SafetyCase{"BlackPawnAboveRightAttacks", "4k3/8/8/5p2/4K3/8/8/8", None, true, "e4e4", true},
        SafetyCase{"BlackPawnBelowDoesNot", "4k3/8/8/8/4K3/3p1p2/8/8", None, true, "e4e4", false},
        SafetyCase{"Knight", "8/5N2/8/4k3/8/8/8/4K3", None, false, "e5e5", true},
        SafetyCase{"KnightNotAdjacent", "8/8/8/4kN2/8/8/8/4K3", None, false, "e5e5", false},
        SafetyCase{"KingsAdjacentDiagonally", "8/8/8/4k3/5K2/8/8/8", None, true, "f4f4", true},
        SafetyCase{"KingsAdjacentOnTheRow", "8/8/8/4kK2/8/8/8/8", None, false, "e5e5", true},
        SafetyCase{"KingsAdjacentOnTheColumn", "8/8/8/4k3/4K3/8/8/8", None, false, "e5e5", true},
        SafetyCase{"KingsTwoApart", "8/8/8/4k3/8/4K3/8/8", None, false, "e5e5", false},
        SafetyCase{"RookOnTheRow", "8/8/8/R3k3/8/8/8/4K3", None, false, "e5e5", true},
        SafetyCase{"RookBehindOwnPiece", "8/8/8/R1N1k3/8/8/8/4K3", None, false, "e5e5", false},
        SafetyCase{"RookBehindEnemyPiece", "8/8/8/R1n1k3/8/8/8/4K3", None, false, "e5e5", false},
        SafetyCase{"RookOnTheColumn", "8/8/8/4k3/8/8/8/4R1K1", None, false, "e5e5", true},
        SafetyCase{"RookNotDiagonally", "8/8/8/4k3/8/8/1R6/6K1", None, false, "e5e5", false},
        SafetyCase{"BishopOnTheDiagonal", "8/8/8/4k3/8/8/1B6/6K1", None, false, "e5e5", true},
        SafetyCase{"BishopBlocked", "8/8/8/4k3/8/2p5/1B6/6K1", None, false, "e5e5", false},
        SafetyCase{"BishopNotStraight", "8/8/8/4k3/8/8/8/4B1K1", None, false, "e5e5", false},
        SafetyCase{"QueenOnTheRow", "8/8/8/Q3k3/8/8/8/6K1", None, false, "e5e5", true},
        SafetyCase{"QueenOnTheColumn", "4Q3/8/8/4k3/8/8/8/6K1", None, false, "e5e5", true},
        SafetyCase{"QueenOnTheDiagonal", "8/8/8/4k3/8/8/8/Q5K1", None, false, "e5e5", true},
        SafetyCase{"BlackRookAttacksWhiteKing", "4r3/8/8/8/8/8/8/4K3", None, true, "e1e1", true},
        SafetyCase{"WhiteRookDoesNotAttackWhiteKing", "4R3/8/8/8/8/8/8/4K2k", None, true, "e1e1",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The attack is judged on the placement after the move, taken pawn included. With the white king
// on a5, b5xc6 en passant empties both b5 and c5, so the rook on h5 sees along the whole row. In
// the last case the en passant square is F6 while the pawn steps to d6: nothing is taken, and the
// pawn on d5 goes on attacking e4.
INSTANTIATE_TEST_SUITE_P(
    Moves, KingSafety,
    ::testing::Values(
        SafetyCase{"InterposingBlocks", "4r2k/8/8/8/8/8/3B4/4K3", None, true, "d2e3", false},
        SafetyCase{"MoveOffTheLineLeavesTheCheck", "4r2k/8/8/8/8/8/3B4/4K3", None, true, "d2c3",
                   true},
        SafetyCase{"UnpinningExposes", "4r2k/8/8/8/8/8/4B3/4K3", None, true, "e2d3", true},
        SafetyCase{"TakingTheChecker", "7k/8/8/8/4r3/5B2/8/4K3", None, true, "f3e4", false},
        SafetyCase{"KingWalksIntoAttack", "7k/8/8/8/8/8/3r4/4K3", None, true, "e1e2", true},
        // The taken pawn leaves the board with the capture.
        SafetyCase{"EnPassantRemovesTheChecker", "7k/8/8/3pP3/4K3/8/8/8", D6, true, "e5d6", false},
        SafetyCase{"EnPassantUncoversACheck", "4k3/8/8/KPp4r/8/8/8/8", C6, true, "b5c6", true},
        SafetyCase{"DiagonalStepOffTheEnPassantSquareKeepsThePawn", "7k/8/8/3pP3/4K3/8/8/8", F6,
                   true, "e5d6", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Boards that no real game reaches but that can be set up. The answers for a missing king differ
// by colour, and the legality tests rely on both: Black without a king has no legal move, White
// without one is never held back by check.
INSTANTIATE_TEST_SUITE_P(
    OddBoards, KingSafety,
    ::testing::Values(
        // Only the first king in square order (from A8) counts.
        SafetyCase{"SecondWhiteKingIgnored", "K7/8/8/8/8/8/7r/7K", None, true, "a8a8", false},
        SafetyCase{"FirstWhiteKingExamined", "K6r/8/8/8/8/8/8/7K", None, true, "a8a8", true},
        SafetyCase{"NoBlackKingCountsAsAttacked", "8/8/8/8/8/8/8/4K3", None, false, "e1e2", true},
        SafetyCase{"NoWhiteKingIsNeverAttacked", "4k3/8/8/8/8/8/8/q7", None, true, "a1b1", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
