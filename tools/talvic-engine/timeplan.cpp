#include "tools/talvic-engine/timeplan.h"

#include <algorithm>
#include <cmath>

#include "tools/talvic-engine/ucitext.h"

namespace {

// Games without movestogo are assumed to need this many more moves.
constexpr std::int64_t kDefaultMovesToGo = 20;
// Never plan for more moves than this: a far time control is no reason to
// play the next move in a hurry.
constexpr std::int64_t kMaxMovesToGo = 50;
// The growth from one depth to the next before two depths have shown it:
// a little more than the engine's usual.
constexpr double kFirstGrowth = 8.0;

}  // namespace

TTimePlan PlanMoveTime(std::int64_t moveTimeMs, std::int64_t overheadMs) {
  const std::int64_t time = std::max<std::int64_t>(SaturatingAdd(moveTimeMs, -overheadMs), 1);
  return TTimePlan{true, time, time, moveTimeMs > 0 ? std::max(time, moveTimeMs) : 0};
}

TTimePlan PlanClock(std::int64_t leftMs, std::int64_t incrementMs, std::int64_t movesToGo,
                    std::int64_t overheadMs) {
  const std::int64_t available =
      std::max<std::int64_t>(SaturatingAdd(std::max<std::int64_t>(leftMs, 0), -overheadMs), 0);
  const std::int64_t togo = movesToGo > 0 ? std::min(movesToGo, kMaxMovesToGo) : kDefaultMovesToGo;
  // Not all of what is left: something must remain for the next moves even
  // when this one is the last before the control.
  const std::int64_t cap = available / 5 * 4;
  std::int64_t share = SaturatingAdd(available / togo, std::max<std::int64_t>(incrementMs, 0));
  share = std::min(share, cap);
  const std::int64_t limit = std::min(SaturatingMultiply(share, 3), cap);
  const std::int64_t last = std::max<std::int64_t>(limit, 1);
  return TTimePlan{true, std::max<std::int64_t>(share, 1), last,
                   leftMs > 0 ? std::max(last, leftMs / 2) : 0};
}

void TDepthTimes::Finished(std::uint64_t nodes, double elapsedMs) {
  FDepths.push_back(TDepth{nodes - FTotal, elapsedMs});
  FTotal = nodes;
}

double TDepthTimes::NextDepthMs() const {
  if (FDepths.empty()) return 0;
  const TDepth& last = FDepths.back();
  double growth = kFirstGrowth;
  if (FDepths.size() >= 2 && FDepths[FDepths.size() - 2].Nodes > 0) {
    // The depths alternate between cheaper and dearer steps: the mean of
    // the last two growths evens them out.
    growth = double(last.Nodes) / double(FDepths[FDepths.size() - 2].Nodes);
    if (FDepths.size() >= 3 && FDepths[FDepths.size() - 3].Nodes > 0)
      growth = std::sqrt(growth * double(FDepths[FDepths.size() - 2].Nodes) /
                         double(FDepths[FDepths.size() - 3].Nodes));
  }
  growth = std::max(growth, 1.0);
  // Milliseconds per node over the whole search so far.
  const double msPerNode = FTotal > 0 ? last.EndMs / double(FTotal) : 0;
  return double(last.Nodes) * growth * msPerNode;
}

bool TDepthTimes::NextDepthFits(const TTimePlan& plan, double elapsedMs) const {
  if (!plan.Timed) return true;
  return elapsedMs + NextDepthMs() <= double(plan.ShareMs);
}
