// Prints the multipliers of the engine's slider lookups (sliders.cpp): for
// each square, the first sparse random number from a fixed sequence that
// maps every occupancy of the square's blocking squares to an entry of its
// own, or to one holding the same attacks. Run by hand when the tables
// change; the output is pasted into sliders.cpp.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ChessBrd/engine/bitboards.h"

using namespace engine;

namespace {

// xorshift64*, from a fixed seed: the same multipliers on every run.
std::uint64_t gState = 0x9E3779B97F4A7C15ull;
std::uint64_t Random() {
  gState ^= gState >> 12;
  gState ^= gState << 25;
  gState ^= gState >> 27;
  return gState * 2685821657736338717ull;
}

std::uint64_t FindMultiplier(int square, const int (&directions)[4]) {
  const TBitboard blockers = SliderBlockers(square, directions);
  const int bits = std::popcount(blockers);
  std::vector<TBitboard> occupancies, attacks;
  TBitboard subset = 0;
  do {
    occupancies.push_back(subset);
    attacks.push_back(WalkAttacks(square, subset, directions));
    subset = (subset - blockers) & blockers;
  } while (subset);
  std::vector<TBitboard> table(std::size_t(1) << bits);
  std::vector<int> filledIn(table.size(), 0);
  for (int attempt = 1;; ++attempt) {
    const std::uint64_t multiplier = Random() & Random() & Random();
    // A multiplier that leaves the top byte nearly empty spreads badly.
    if (std::popcount((blockers * multiplier) >> 56) < 6) continue;
    bool fits = true;
    for (std::size_t k = 0; k < occupancies.size() && fits; ++k) {
      const std::size_t index = (occupancies[k] * multiplier) >> (64 - bits);
      if (filledIn[index] != attempt) {
        filledIn[index] = attempt;
        table[index] = attacks[k];
      } else {
        fits = table[index] == attacks[k];
      }
    }
    if (fits) return multiplier;
  }
}

}  // namespace

int main() {
  for (const auto& [name, directions] :
       {std::pair{"Bishop", &kDiagonalDirections}, std::pair{"Rook", &kLineDirections}}) {
    std::printf("constexpr TBitboard k%sMultipliers[64] = {\n", name);
    for (int square = 0; square < 64; ++square)
      std::printf("%s0x%016llxull,%s", square % 3 == 0 ? "    " : " ",
                  static_cast<unsigned long long>(FindMultiplier(square, *directions)),
                  square % 3 == 2 || square == 63 ? "\n" : "");
    std::printf("};\n\n");
  }
}
