// A position as the board keeps it (FBoard cells, side to move, en passant
// square, castling rights), and the FEN reader that fills one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/game/chesstypes.h"

struct TBoardSetup {
  // Cell 0 is the "_" of square None, cells 1..64 hold a8..h1, cell 65 NUL.
  std::array<char, 66> Cells{};
  bool WhiteToMove = true;
  Square EnPassant = None;
  CastleSet CastlingAllowed = CastleSet::All();

  static TBoardSetup Initial();
  static TBoardSetup Empty();
};

struct TFenResult {
  std::optional<TBoardSetup> Setup;
  std::string Error;  // why the text is not a FEN, when Setup is empty
};

// Reads a FEN given as its space-separated fields: placement and side to
// move are required, castling and en passant default to "-", and the two
// move counters, which the board does not keep, are checked and ignored.
// Castling rights are kept as written even where the pieces do not match.
TFenResult ParseFen(const std::vector<std::string>& fields);
TFenResult ParseFen(std::string_view fen);

// The setup as a FEN, with the move counters the board does not keep
// written as "0 1".
std::string ToFen(const TBoardSetup& setup);
