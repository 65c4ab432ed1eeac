// Long algebraic move text ("e2e4", "e7e8q") for engine moves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string SquareName(int index);
std::string MoveToText(std::uint32_t move);

struct TMoveText {
  int From = 0;
  int To = 0;
  int Promotion = 0;  // engine piece code, 0 for none
};
std::optional<TMoveText> ParseMoveText(std::string_view text);
