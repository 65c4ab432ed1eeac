// How long one move may think, from the GUI's clock, and whether another
// depth fits: a depth is begun only when it is expected to end within the
// move's share, judged by how fast the depths before it have grown.
#pragma once

#include <cstdint>
#include <vector>

struct TTimePlan {
  bool Timed = false;
  // No depth is begun that is expected to end after this many
  // milliseconds of thinking.
  std::int64_t ShareMs = 0;
  // The search is cut off here whatever it is doing: a clock that the GUI
  // runs must never fall.
  std::int64_t LimitMs = 0;
  // The same for a first depth, which must give the answer a searched move
  // and costs only microseconds in any ordinary position: cut off only
  // this late, or, with a clock that has already run out, never (0).
  std::int64_t FirstDepthLimitMs = 0;
};

// The plan for "go movetime": the whole time, less the overhead.
TTimePlan PlanMoveTime(std::int64_t moveTimeMs, std::int64_t overheadMs);
// The plan for a clock with this much left, this increment and these moves
// to the next time control (0 when the GUI did not say).
TTimePlan PlanClock(std::int64_t leftMs, std::int64_t incrementMs, std::int64_t movesToGo,
                    std::int64_t overheadMs);

// The finished depths of one search, for the question whether the next one
// fits.
class TDepthTimes {
 public:
  // Node total and milliseconds since the search began, at the end of each
  // finished depth.
  void Finished(std::uint64_t nodes, double elapsedMs);
  // The milliseconds the next depth is expected to take.
  double NextDepthMs() const;
  // Whether a depth begun after elapsedMs of the plan's time is expected to
  // end within the share.
  bool NextDepthFits(const TTimePlan& plan, double elapsedMs) const;

 private:
  struct TDepth {
    std::uint64_t Nodes;  // of this depth alone
    double EndMs;
  };
  std::vector<TDepth> FDepths;
  std::uint64_t FTotal = 0;
};
