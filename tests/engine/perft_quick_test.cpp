// Shallow perft of the usual positions: quick enough for sanitizer runs.
#include <gtest/gtest.h>

#include "tests/engine/enginefixture.h"
#include "tests/engine/perftcases.h"

namespace {

class PerftQuick : public testing::TestWithParam<TPerftCase> {};

TEST_P(PerftQuick, MatchesThePublishedCount) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  // Held against the state after the count: Perft has to leave the position as it found it, which
  // a right node count alone would not show.
  const TPositionSnapshot root = e.Snapshot();
  EXPECT_EQ(e->Perft(GetParam().Depth), GetParam().Nodes);
  EXPECT_EQ(e.Snapshot(), root);
}

// Each position stops one ply short of its depth in the deep suite. Position 4 and its mirror
// image must give the same count, 9467 here, so a difference between them points at code that
// treats the colours unequally.
INSTANTIATE_TEST_SUITE_P(Published, PerftQuick,
                         testing::Values(TPerftCase{"initial", kPerftInitial, 4, 197281},
                                         TPerftCase{"kiwipete", kPerftKiwipete, 3, 97862},
                                         TPerftCase{"position3", kPerftPosition3, 4, 43238},
                                         TPerftCase{"position4", kPerftPosition4, 3, 9467},
                                         TPerftCase{"position4mirrored", kPerftPosition4Mirrored, 3,
                                                    9467},
                                         TPerftCase{"position5", kPerftPosition5, 3, 62379},
                                         TPerftCase{"position6", kPerftPosition6, 3, 89890}));

}  // namespace
