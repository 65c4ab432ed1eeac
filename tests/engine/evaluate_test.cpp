// The evaluation: its prepared piece-square entries and its terms.
#include <gtest/gtest.h>

#include "tests/engine/enginefixture.h"

using namespace engine;

namespace {

struct TEvalCase {
  std::string_view Fen;
  std::int32_t Score;  // from the side to move
};

class Evaluation : public testing::TestWithParam<TEvalCase> {};

TEST_P(Evaluation, ScoresFromTheSideToMove) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  EXPECT_EQ(e->Evaluate(), GetParam().Score);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Evaluation,
    testing::Values(TEvalCase{kStartFen, 0},
                    TEvalCase{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", 0},
                    // Pawn entry 80; isolated -20 and -10; passed +160; kings -5 each.
                    TEvalCase{"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 210},
                    TEvalCase{"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", -210},
                    // White: doubled, isolated and passed c-pawns (100 and 103, -5 and
                    // -30 each, twice their entries), a rook on a file free of all
                    // pawns (500 + 15), king -5: 1049. Black: isolated and passed
                    // h-pawn 100 - 30 + 200, king -5: 265.
                    TEvalCase{"4k3/7p/8/8/8/2P5/2P5/3RK3 w - - 0 1", 1049 - 265},
                    TEvalCase{"4k3/7p/8/8/8/2P5/2P5/3RK3 b - - 0 1", 265 - 1049}));

TEST(Evaluation, RookFileTermsSeeOnlyPawns) {
  TEngineUnderTest e;
  // A rook on a file with only an enemy pawn gets 10 and no more; behind its
  // own pawn it gets nothing.
  e.Load("4k3/p7/8/8/8/8/7P/R3K3 w - - 0 1");
  const std::int32_t withOpenRook = e->Evaluate();
  e.Load("4k3/p7/8/8/8/8/7P/4K2R w - - 0 1");
  EXPECT_EQ(withOpenRook - e->Evaluate(), 10);
}

TEST(PieceSquare, CastledKingsShelterTheirPawns) {
  TEngineUnderTest e;
  e.Load("rnbq1rk1/pppppppp/5n2/2b5/2B5/5N2/PPPPPPPP/RNBQ1RK1 w - - 0 1");
  EXPECT_EQ(e->PieceSquare(kWhite, kPawn, 54), 120);  // g2: 100 + 0 + 20 shelter
  EXPECT_EQ(e->PieceSquare(kWhite, kPawn, 51), 80);   // d2
  EXPECT_EQ(e->PieceSquare(kWhite, kKing, 62), 10);   // g1
  EXPECT_EQ(e->PieceSquare(kBlack, kPawn, 14), 120);  // g7, through the mirror
  EXPECT_EQ(e->PieceSquare(kBlack, kKing, 6), 10);    // g8
  EXPECT_EQ(e->PieceSquare(kWhite, kRook, 0), 500);
  EXPECT_EQ(e->PieceSquare(kWhite, kQueen, 35), 900);
  EXPECT_EQ(e->PieceSquare(kWhite, kKnight, 36), 310);  // e4
}

struct TPhaseCase {
  std::string_view Fen;  // black's pieces decide White's king table
  bool EndTable;
};

class Phase : public testing::TestWithParam<TPhaseCase> {};

TEST_P(Phase, OpponentMaterialOfAtMost1400PicksTheEndTable) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  // e4: 10 in the end table, -40 in the middle table.
  EXPECT_EQ(e->PieceSquare(kWhite, kKing, 36), GetParam().EndTable ? 10 : -40);
}

INSTANTIATE_TEST_SUITE_P(Table, Phase,
                         testing::Values(TPhaseCase{"rbn1k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
                                         TPhaseCase{"rq2k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
                                         TPhaseCase{"rqn1k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
                                         // Pawns do not count.
                                         TPhaseCase{"rq2k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1",
                                                    true}));

// The phase is decided at the root for the whole search: a capture made in
// the search leaves the middle-game king table in force.
TEST(PieceSquare, CapturesInsideTheSearchKeepTheRootsTables) {
  TEngineUnderTest searching;
  searching.Load("rqn1k3/8/8/8/8/8/8/1R2K3 w - - 0 1");
  searching->GenerateMoves();
  ASSERT_TRUE(searching->PlayMove(searching.Find("b1b8")));

  TEngineUnderTest fresh;
  fresh.Load("rRn1k3/8/8/8/8/8/8/4K3 b - - 0 1");
  // Only White's king entry on e1 differs: 0 in the middle table, -5 in the
  // end table that a fresh search would pick; seen from Black, to move.
  EXPECT_EQ(searching->Evaluate() - fresh->Evaluate(), -(0 - (-5)));
}

}  // namespace
