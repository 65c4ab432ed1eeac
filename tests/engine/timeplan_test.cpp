// The clock's plan: never more than the clock holds, whatever the GUI sends,
// and a depth begun only when its expected cost fits the move's share.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/talvic-engine/timeplan.h"

namespace {

constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

struct TClockCase {
  std::int64_t Left, Increment, MovesToGo, Overhead;
};

class ClockPlan : public testing::TestWithParam<TClockCase> {};

TEST_P(ClockPlan, StaysInsideTheClock) {
  const TClockCase c = GetParam();
  const TTimePlan plan = PlanClock(c.Left, c.Increment, c.MovesToGo, c.Overhead);
  EXPECT_TRUE(plan.Timed);
  EXPECT_GE(plan.ShareMs, 1);
  EXPECT_GE(plan.LimitMs, plan.ShareMs);
  if (c.Left > c.Overhead + 5) {
    // Something is always left over: at most four fifths of what remains
    // after the overhead, and the first depth at most half the clock.
    EXPECT_LE(plan.LimitMs, (c.Left - c.Overhead) / 5 * 4);
    EXPECT_LE(plan.FirstDepthLimitMs, std::max(plan.LimitMs, c.Left / 2));
    EXPECT_GT(plan.FirstDepthLimitMs, 0);
  }
  if (c.Left <= 0) {
    EXPECT_EQ(plan.FirstDepthLimitMs, 0);  // fallen: finish a depth anyway
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClockPlan,
    testing::Values(TClockCase{10000, 100, 0, 50}, TClockCase{60000, 500, 0, 50},
                    TClockCase{1000, 0, 1, 50}, TClockCase{100, 1000, 0, 50},
                    TClockCase{60, 0, 0, 50}, TClockCase{0, 0, 0, 50}, TClockCase{-20, 100, 0, 50},
                    TClockCase{kHuge, kHuge, 0, 0}, TClockCase{kHuge, kHuge, -3, 5000},
                    TClockCase{5000, 0, kHuge, 0}, TClockCase{-kHuge - 1, -kHuge - 1, 0, 0}));

TEST(ClockPlan, ShareIsTheClockOverTheMovesToGoPlusTheIncrement) {
  EXPECT_EQ(PlanClock(10050, 100, 0, 50).ShareMs, 10000 / 20 + 100);
  EXPECT_EQ(PlanClock(10050, 100, 10, 50).ShareMs, 10000 / 10 + 100);
  EXPECT_EQ(PlanMoveTime(200, 50).ShareMs, 150);
  EXPECT_EQ(PlanMoveTime(200, 50).FirstDepthLimitMs, 200);
}

TEST(DepthTimes, ExpectsTheNextDepthToGrowAsTheLastOnesDid) {
  TDepthTimes times;
  times.Finished(100, 1);
  times.Finished(600, 6);    // depth 2: 500 nodes, five times depth 1
  times.Finished(3600, 36);  // depth 3: 3000 nodes, six times depth 2
  // The mean of the last two growths, at 0.01 ms a node: about 164 ms.
  EXPECT_DOUBLE_EQ(times.NextDepthMs(), 3000 * std::sqrt(6.0 * 5.0) * 0.01);
  const TTimePlan plan{true, 200, 600, 600};
  EXPECT_TRUE(times.NextDepthFits(plan, 35));
  EXPECT_FALSE(times.NextDepthFits(plan, 36));
  EXPECT_TRUE(times.NextDepthFits(TTimePlan{}, 1e9));  // no clock
}

}  // namespace
