// Move counts through the board's own operations (IsLegalMove over every
// pair of squares, MakeMove, MoveBack) against the published perft numbers,
// at depths where no promotion occurs: the board promotes to one piece only.
#include <cstdint>

#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;

std::uint64_t CountLeaves(TChessBrd& b, int depth) {
  std::uint64_t nodes = 0;
  for (auto [from, to] : LegalMoves(b)) {
    if (depth == 1) {
      ++nodes;
      continue;
    }
    if (!b.MakeMove(from, to)) {
      ADD_FAILURE() << "legal move refused: " << Name(from) << "-" << Name(to);
      continue;
    }
    nodes += CountLeaves(b, depth - 1);
    b.MoveBack();
  }
  return nodes;
}

struct PerftCase {
  const char* name;
  const char* fen;
  bool whiteToMove;
  CastleSet rights;
  std::vector<std::uint64_t> counts;  // depth 1, 2, ...
};

class Perft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesThePublishedCounts) {
  const PerftCase& c = GetParam();
  TChessBrd b;
  b.SetAnimateMoves(false);
  SetUpBoard(b, c.fen, c.whiteToMove, c.rights);
  const std::string start = b.Position();
  for (std::size_t depth = 1; depth <= c.counts.size(); ++depth) {
    EXPECT_EQ(CountLeaves(b, int(depth)), c.counts[depth - 1]) << "depth " << depth;
    EXPECT_EQ(b.Position(), start);
    EXPECT_EQ(b.CastlingAllowed(), c.rights);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Perft,
    ::testing::Values(
        PerftCase{"Initial",
                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
                  true,
                  CastleSet::All(),
                  {20, 400, 8902, 197281}},
        // Pins along the rank and en passant captures that expose the king.
        PerftCase{
            "RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", true, CastleSet{}, {14, 191, 2812}},
        // Castling on both wings through attacked and occupied squares.
        PerftCase{"Kiwipete",
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R",
                  true,
                  CastleSet::All(),
                  {48, 2039, 97862}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
