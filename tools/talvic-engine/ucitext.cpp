/*
 * Turns raw input into words and numbers, and into text fit to echo, reporting bad input through
 * the result instead of throwing. ParseSaturated relies on the two saturating operations to stay
 * in range, and Printable on CharacterLength to step through the text one character at a time. No
 * state is kept between calls.
 */
#include "tools/talvic-engine/ucitext.h"

#include <limits>

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The length of the valid UTF-8 character at the start of text, or 0 when
// it does not start with one. Overlong forms and surrogates are invalid.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Needs a non-empty text; Printable calls this only while bytes remain.
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // E0 and F0 raise the low end to exclude overlong forms; ED lowers the high end to exclude
  // surrogates, and F4 to stop at U+10FFFF.
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    // Trailing spaces leave i equal to start, so no empty word is added.
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<std::int64_t> ParseSaturated(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Catches a lone sign as well as an empty text.
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  // Runs on after the value has reached an end of the range, where it stays, so a later character
  // that is no digit still refuses the text.
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const int digit = text[i] - '0';
    // Accumulated towards the sign, so that the minimum is reachable too.
    value = SaturatingAdd(SaturatingMultiply(value, 10), negative ? -digit : digit);
  }
  return value;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed.
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
  return sum;
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product;
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) == (b < 0) ? kMax : kMin;
  return product;
}

std::string Printable(std::string_view text, std::size_t maxBytes) {
  std::string safe;
  std::size_t i = 0;
  while (i < text.size()) {
    // Tested before each character, so the result can pass maxBytes: with a limit of 200, a
    // four-byte character added at 199 gives 203 bytes, plus the dots.
    if (safe.size() >= maxBytes) {
      safe += "...";
      break;
    }
    const std::size_t length = CharacterLength(text.substr(i));
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C0 controls, DEL, and the C1 controls (U+0080 .. U+009F).
    const bool control =
        length == 1 ? (c < 0x20 || c == 0x7F)
                    : length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    // An invalid byte is skipped alone, so reading resumes at the very next byte; a two-byte
    // control becomes a single '?'.
    if (length == 0 || control) {
      safe += '?';
      i += length == 0 ? 1 : length;
    } else {
      safe.append(text.substr(i, length));
      i += length;
    }
  }
  return safe;
}
