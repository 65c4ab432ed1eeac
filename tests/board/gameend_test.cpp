// The game-end tests: whether any legal move is left, and threefold
// repetition.
#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

TEST(AnyLegalMove, FalseOnlyWithoutAMove) {
  struct Case {
    const char* fen;
    bool whiteToMove;
    bool any;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", true, true},
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR", true, false},  // mated
      {"7k/5K2/6Q1/8/8/8/8/8", false, false},                             // stalemated
      {"7k/5K2/8/6Q1/8/8/8/8", false, true},
      {"4k3/8/8/8/8/8/8/4K3", true, true},
      {"8/8/8/8/8/8/8/4K3", false, false},  // no black piece at all
  };
  for (const Case& c : cases) {
    TChessBrd b;
    SetUpBoard(b, c.fen, c.whiteToMove);
    EXPECT_EQ(Access::AnyLegalMove(b), c.any) << c.fen;
  }
}

TEST(IsThreefold, FalseAtTheStartOfAGame) {
  TChessBrd b;
  EXPECT_FALSE(Access::IsThreefold(b));
}

// A game from a position, and the half-move (counted from 0) after which
// the placement has been stored for the third time.
struct RepetitionCase {
  const char* name;
  const char* fen;
  bool whiteToMove;
  CastleSet rights;
  std::vector<std::string_view> moves;
  std::size_t third;
};

class Repetition : public ::testing::TestWithParam<RepetitionCase> {};

TEST_P(Repetition, IsReportedOnTheThirdOccurrenceOnly) {
  const RepetitionCase& c = GetParam();
  TChessBrd b;
  b.SetAnimateMoves(false);
  SetUpBoard(b, c.fen, c.whiteToMove, c.rights);
  int reports = 0;
  b.OnThreefoldPosition = [&](TObject*) { ++reports; };
  for (std::size_t i = 0; i < c.moves.size(); ++i) {
    ASSERT_TRUE(Move(b, c.moves[i])) << c.moves[i];
    EXPECT_EQ(reports, i >= c.third ? 1 : 0) << "after half-move " << i;
    EXPECT_EQ(Access::IsThreefold(b), i >= c.third) << "after half-move " << i;
  }
  // The game stands still...
  EXPECT_TRUE(LegalMoves(b).empty());
  EXPECT_FALSE(Access::AnyLegalMove(b));
  // ...until it is stepped back.
  b.MoveBack();
  EXPECT_FALSE(Access::IsThreefold(b));
  EXPECT_FALSE(LegalMoves(b).empty());
  EXPECT_TRUE(Access::AnyLegalMove(b));
}

INSTANTIATE_TEST_SUITE_P(
    Games, Repetition,
    ::testing::Values(
        RepetitionCase{"KnightsOutAndBack",
                       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
                       true,
                       CastleSet::All(),
                       {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
                       7},
        // The placement comes back once with White to move and twice with
        // Black to move, and the king's first step has cost the castling
        // rights: neither the side nor the rights are compared.
        RepetitionCase{"EitherSideToMoveAndOtherRights",
                       "7k/8/8/8/8/8/8/R3K3",
                       true,
                       CastleSet::All(),
                       {"e1d1", "h8g8", "d1d2", "g8h8", "d2e1", "h8g8", "e1f1", "g8h8", "f1e1"},
                       8},
        // The first occurrence follows a double step and has an en passant
        // square; the later ones have none.
        RepetitionCase{"OtherEnPassantSquare",
                       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
                       true,
                       CastleSet::All(),
                       {"e2e4", "g8f6", "g1f3", "f6g8", "f3g1", "g8f6", "g1f3", "f6g8", "f3g1"},
                       8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
