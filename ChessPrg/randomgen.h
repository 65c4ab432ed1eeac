// The window's own pseudo-random generator. It is never seeded from the
// clock, so the same sequence of games gets the same random answers in every
// run: a linear congruential state that starts at 0, and a draw that maps
// the new state onto 0 .. range - 1 by its upper bits.
#pragma once

#include <cstdint>

class TRandomGenerator {
 public:
  std::uint32_t State() const { return FState; }

  // A number from 0 to range - 1 (range > 0).
  std::uint32_t Next(std::uint32_t range) {
    FState = FState * 134775813u + 1u;
    return std::uint32_t((std::uint64_t(FState) * range) >> 32);
  }

 private:
  std::uint32_t FState = 0;
};
