// Perft of the usual positions to the depths whose counts catch the rare
// cases: en passant discovered checks, promotions with check, castling
// through attacks.
#include <gtest/gtest.h>

#include "tests/engine/enginefixture.h"
#include "tests/engine/perftcases.h"

namespace {

class PerftDeep : public testing::TestWithParam<TPerftCase> {};

TEST_P(PerftDeep, MatchesThePublishedCount) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  EXPECT_EQ(e->Perft(GetParam().Depth), GetParam().Nodes);
}

INSTANTIATE_TEST_SUITE_P(Published, PerftDeep,
                         testing::Values(TPerftCase{"initial", kPerftInitial, 5, 4865609},
                                         TPerftCase{"kiwipete", kPerftKiwipete, 4, 4085603},
                                         TPerftCase{"position3", kPerftPosition3, 5, 674624},
                                         TPerftCase{"position4", kPerftPosition4, 4, 422333},
                                         TPerftCase{"position4mirrored", kPerftPosition4Mirrored, 4,
                                                    422333},
                                         TPerftCase{"position5", kPerftPosition5, 4, 2103487},
                                         TPerftCase{"position6", kPerftPosition6, 4, 3894594}));

}  // namespace
