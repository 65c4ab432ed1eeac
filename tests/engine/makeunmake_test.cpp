// Making and taking back moves: everything is restored, refused moves change
// nothing, and the bookkeeping of rights and counters follows each move.
#include <gtest/gtest.h>

#include <random>

#include "tests/engine/enginefixture.h"

using namespace engine;

namespace {

// Between them these reach castling, en passant and promotion; the last one starts with d5xc6 en
// passant available and a pawn of each side one step from promotion.
constexpr std::string_view kPlayoutFens[] = {
    kStartFen,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "4k3/1P6/8/2pP4/8/8/6p1/4K3 w - c6 0 1",
};

// Random lines down to 60 plies and back: at every ply, every generated move
// that is tried (legal or refused) must leave the position as it was, and
// the way back must pass through the very same positions.
TEST(MakeUnmake, RandomLinesRestoreEveryPosition) {
  // The seed is fixed, so a failing game number names the same line of play on the next run.
  std::mt19937 random(20240601);
  for (const std::string_view fen : kPlayoutFens) {
    for (int game = 0; game < 12; ++game) {
      TEngineUnderTest e;
      e.Load(fen);
      std::vector<TPositionSnapshot> path;
      for (int ply = 0; ply < 60; ++ply) {
        const TPositionSnapshot here = e.Snapshot();
        e->GenerateMoves();
        std::vector<std::uint32_t> legal;
        // The loop's ply also names the engine's ply: Load starts at 0 and each kept move adds
        // one.
        for (int i = e->PlyStart(ply); i < e->PlyEnd(ply); ++i) {
          const std::uint32_t move = e->MoveEntry(i).Move;
          if (e->PlayMove(move)) {
            legal.push_back(move);
            e->UnplayMove();
          }
          ASSERT_EQ(e.Snapshot(), here) << fen << " game " << game << " ply " << ply;
        }
        // Mate or stalemate ends the line early. Leaving before the push keeps one stored position
        // for each move played, which the way back relies on.
        if (legal.empty()) break;
        path.push_back(here);
        ASSERT_TRUE(e->PlayMove(legal[random() % legal.size()]));
      }
      while (!path.empty()) {
        e->UnplayMove();
        ASSERT_EQ(e.Snapshot(), path.back()) << fen << " game " << game;
        path.pop_back();
      }
    }
  }
}

// The bishop on e2 is pinned by the rook on e7, so e2d3 opens the file to the king; e1d2 steps
// onto the file of the rook on d8. Both are generated and refused only when played.
TEST(MakeUnmake, MoveThatExposesTheKingIsRefusedAndChangesNothing) {
  TEngineUnderTest e;
  e.Load("3rk3/4r3/8/8/8/8/4B3/4K3 w - - 0 1");
  e->GenerateMoves();
  const TPositionSnapshot before = e.Snapshot();
  EXPECT_FALSE(e->PlayMove(e.Find("e2d3")));
  EXPECT_EQ(e.Snapshot(), before);
  EXPECT_FALSE(e->PlayMove(e.Find("e1d2")));
  EXPECT_EQ(e.Snapshot(), before);
}

struct TRightsAfterMove {
  std::string_view Fen;
  std::string_view Move;
  // A bit set: 1 and 2 are White's king's and queen's side, 4 and 8 are Black's.
  int Rights;
};

class CastleRightsAfter : public testing::TestWithParam<TRightsAfterMove> {};

TEST_P(CastleRightsAfter, MoveFromOrToAHomeSquareClearsItsRights) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  e->GenerateMoves();
  ASSERT_TRUE(e->PlayMove(e.Find(GetParam().Move)));
  EXPECT_EQ(e->CastleRights(), GetParam().Rights);
}

constexpr std::string_view kCorners = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// A rook capturing a rook from corner to corner costs both sides a right: a1a8 clears 2 and 8,
// leaving 1 | 4. A king move or castling clears both of its side's bits.
INSTANTIATE_TEST_SUITE_P(
    Table, CastleRightsAfter,
    testing::Values(TRightsAfterMove{kCorners, "a1a2", 1 | 4 | 8},
                    TRightsAfterMove{kCorners, "h1h2", 2 | 4 | 8},
                    TRightsAfterMove{kCorners, "e1e2", 4 | 8},
                    TRightsAfterMove{kCorners, "e1g1", 4 | 8},
                    TRightsAfterMove{kCorners, "a1a8", 1 | 4},
                    TRightsAfterMove{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", 2 | 8},
                    TRightsAfterMove{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 1 | 2}));

// The line mixes the cases: e2e4 resets the count as a pawn move, f6e4 and e4c3 as captures, and
// each quiet knight move adds one. The ply counts all seven moves regardless.
TEST(MakeUnmake, HalfMoveCountGrowsOnQuietMovesAndRestartsOnPawnMovesAndCaptures) {
  TEngineUnderTest e;
  e.Load(kStartFen);
  const std::pair<std::string_view, int> line[] = {
      {"g1f3", 1}, {"g8f6", 2}, {"e2e4", 0}, {"f6e4", 0}, {"b1c3", 1}, {"e4c3", 0}, {"f3g1", 1}};
  for (const auto& [move, count] : line) {
    // Find looks only in the current ply's list, so moves must be generated again after each move.
    e->GenerateMoves();
    ASSERT_TRUE(e->PlayMove(e.Find(move))) << move;
    EXPECT_EQ(e->HalfMoveCount(), count) << move;
  }
  EXPECT_EQ(e->Ply(), 7);
}

// Squares count from 0 at a8 along the ranks, so e3 is 5 * 8 + 4 = 44 and d6 is 2 * 8 + 3 = 19.
// The knight move in between shows that the square lasts for one reply only.
TEST(MakeUnmake, DoubleStepSetsTheSquarePassedOver) {
  TEngineUnderTest e;
  e.Load(kStartFen);
  e->GenerateMoves();
  ASSERT_TRUE(e->PlayMove(e.Find("e2e4")));
  EXPECT_EQ(e->EpSquare(), 44);  // e3
  e->GenerateMoves();
  ASSERT_TRUE(e->PlayMove(e.Find("g8f6")));
  EXPECT_EQ(e->EpSquare(), -1);
  e->GenerateMoves();
  ASSERT_TRUE(e->PlayMove(e.Find("e4e5")));
  e->GenerateMoves();
  ASSERT_TRUE(e->PlayMove(e.Find("d7d5")));
  EXPECT_EQ(e->EpSquare(), 19);  // d6
}

}  // namespace
