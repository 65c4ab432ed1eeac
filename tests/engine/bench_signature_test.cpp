// The bench's node total is the search's signature: it changes only when
// search behaviour is meant to change, and then this figure with it.
#include <gtest/gtest.h>

#include "tools/talvic-engine/bench.h"

namespace {

constexpr std::uint64_t kBenchSignature = 4395859;

TEST(Bench, NodeTotalIsTheEngineSignature) {
  EXPECT_EQ(RunBench(kBenchDepth).Nodes, kBenchSignature);
}

}  // namespace
