// The limits of a `go` command as the GUI gave them, before they are turned
// into the engine's limits and the clock's plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TGoRequest {
  std::optional<std::int64_t> Depth;
  std::optional<std::int64_t> Nodes;
  std::optional<std::int64_t> Mate;
  std::optional<std::int64_t> MoveTime;
  std::optional<std::int64_t> MovesToGo;
  std::optional<std::int64_t> Time[2];  // wtime, btime
  std::int64_t Increment[2] = {0, 0};   // winc, binc
  bool Infinite = false;
  bool Ponder = false;
  std::vector<std::string> SearchMoves;  // as written; checked against the position later

  // Any limit besides a plain depth: such a search is not held to the
  // Depth option.
  bool HasLimits() const;
};

struct TGoParse {
  TGoRequest Request;
  std::string Problems;  // what was not understood, in one line; empty when all was
};

// Reads the words after "go". Numbers beyond the 64-bit range count as its
// ends; a keyword without its number is skipped and named in Problems.
TGoParse ParseGo(const std::vector<std::string>& tokens);
