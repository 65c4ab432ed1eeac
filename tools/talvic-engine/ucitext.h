// The small text and number helpers of the UCI front end: splitting a line,
// reading numbers that may be out of range, and making input safe to echo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of a line, split at blanks, tabs and the other ASCII spaces.
std::vector<std::string> SplitWords(std::string_view line);

// A decimal integer with an optional sign. A value beyond the 64-bit range
// is not an error: it comes back as the nearest end of the range. Anything
// that is not a number gives nothing.
std::optional<std::int64_t> ParseSaturated(std::string_view text);

// Arithmetic on times and counts that stops at the ends of the range.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b);

// Text from the input made safe to send back: control bytes and bytes that
// do not form valid UTF-8 become '?', and a text longer than maxBytes is cut
// (at a character's start) and ends in "...".
std::string Printable(std::string_view text, std::size_t maxBytes = 80);
