// The bench: a fixed suite of positions searched to a fixed depth, each by
// a fresh engine. Its node total is the engine's signature; it moves only
// when search behaviour is meant to change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

inline constexpr int kBenchDepth = 5;

std::span<const std::string_view> BenchPositions();

struct TBenchLine {
  std::uint64_t Nodes = 0;
  std::uint32_t BestMove = 0;
  std::int32_t Score = 0;  // of the last finished depth
};

struct TBenchResult {
  std::uint64_t Nodes = 0;
  double Milliseconds = 0;
  std::vector<TBenchLine> Lines;  // one per position, in suite order
};

TBenchResult RunBench(int depth = kBenchDepth);
