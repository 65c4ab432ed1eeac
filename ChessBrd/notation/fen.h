// Forsyth-Edwards Notation: a position as one line of text. Reading accepts
// only positions a game can be played from and says in Italian what is
// wrong with any other; writing gives the six standard fields.
#pragma once

#include <string>
#include <string_view>

#include "ChessBrd/rules/position.h"

namespace notation {

inline constexpr std::string_view kInitialFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct FenPosition {
  rules::Position position;
  int halfMoveClock = 0;  // half-moves since the last capture or pawn move
  int moveNumber = 1;     // of the move the side to move is about to make
};

struct FenReading {
  FenPosition fen;
  std::string error;  // empty when the text was taken
  bool ok() const { return error.empty(); }
};

// Reads the placement, side to move, castling rights and en passant square,
// and the two counters, which may be left out (0 and 1). Refused: a text
// that is no FEN, a position without exactly one king of each colour, a
// pawn on the first or last rank, the side not to move in check, an en
// passant square not behind a pawn that has just made a double step.
// Castling rights whose king and rook are not at home are dropped.
FenReading ReadFen(std::string_view text);

std::string WriteFen(const rules::Position& position, int halfMoveClock, int moveNumber);

// The rights among `rights` whose king and rook stand at home.
CastleSet UsableRights(const char* board, CastleSet rights);

// "e3" for E3.
std::string SquareName(Square s);
// E3 for "e3"; None for anything else.
Square SquareFromName(std::string_view name);

}  // namespace notation
