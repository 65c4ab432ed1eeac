// The seven priority levels of a thread, from idle to time-critical. Kept
// apart from the thread class so that headers can name a level cheaply.
#pragma once

#include <cstdint>

enum TThreadPriority : std::uint8_t {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical
};
