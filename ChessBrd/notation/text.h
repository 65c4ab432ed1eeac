// Text as PGN files come: UTF-8 or Latin-1, with or without a byte-order
// mark.
#pragma once

#include <string>
#include <string_view>

namespace notation {

// The text as UTF-8 without a byte-order mark: taken as it is when it is
// valid UTF-8, read as Latin-1 otherwise (every byte is a Latin-1
// character, so nothing is lost).
std::string TextToUtf8(std::string_view bytes);

bool IsValidUtf8(std::string_view bytes);

}  // namespace notation
