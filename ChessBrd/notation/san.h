// Standard Algebraic Notation: a move as people write it ("Nf3", "exd5",
// "O-O", "e8=Q+").
#pragma once

#include <string>
#include <string_view>

#include "ChessBrd/rules/position.h"

namespace notation {

// The SAN of a move that is legal in `before`: piece letter, the file, the
// rank or both when another piece of the same kind could go to the same
// square, "x" for a capture, "=Q" for a promotion (a queen unless the move
// names another piece), "O-O" / "O-O-O", and "+" or "#" when the move
// checks or mates.
std::string WriteSan(const rules::Position& before, const rules::Move& move);

struct SanReading {
  rules::Move move;
  std::string error;  // Italian, empty when the move was found
  bool ok() const { return error.empty(); }
};

// Finds the legal move that `text` stands for, read as people write it:
// with or without "+", "#", "!", "?", castling with O or 0, promotions as
// "e8=Q", "e8Q" or "e8q", long forms such as "Ng1-f3", "Nxe5" or "e2e4". A
// promotion without a piece becomes a queen.
SanReading ReadSan(const rules::Position& position, std::string_view text);

}  // namespace notation
