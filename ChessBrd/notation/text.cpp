// Text as PGN files come.
#include "ChessBrd/notation/text.h"

#include <cstdint>

namespace notation {

// Detects whether bytes are well-formed UTF-8 and, when they are not, re-encodes them as Latin-1.
// The check reads a lead byte, gathers six bits from each continuation byte, then rejects code
// points that the sequence may not carry. Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t c = std::uint8_t(bytes[i]);
    int follow;
    std::uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input is refused before its missing bytes are read.
    if (i + std::size_t(follow) >= bytes.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const std::uint8_t f = std::uint8_t(bytes[i + std::size_t(k)]);
      if ((f & 0xC0) != 0x80) return false;
      code = (code << 6) | (f & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((follow == 2 && code < 0x800) || (follow == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += std::size_t(follow) + 1;
  }
  return true;
}

std::string TextToUtf8(std::string_view bytes) {
  // Removed before the check, so the mark is dropped in either encoding.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 8);
  for (const char b : bytes) {
    const std::uint8_t c = std::uint8_t(b);
    if (c < 0x80) {
      text += b;
    } else {
      // Latin-1 bytes equal their code points, so two bytes suffice: E9 becomes C3 A9.
      text += char(0xC0 | (c >> 6));
      text += char(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace notation
