// A move typed as text, read against the board's position: coordinates
// ("e2e4", "E2-E4", "e7e8q", "e7e8=Q") as the move list writes them, or SAN
// ("Nf3", "exd5", "O-O", "e8=N") as people write moves.
#pragma once

#include <string>
#include <string_view>

#include "ChessBrd/game/chessbrd.h"

struct TypedMove {
  enum class Verdict {
    Empty,       // nothing typed yet
    Incomplete,  // the beginning of a move
    Unreadable,  // no move in any notation the entry reads
    Illegal,     // a move that the rules refuse here
    Legal
  };
  Verdict verdict = Verdict::Empty;
  // Why SAN found no move here, or why the board refuses every move (its
  // position has come back a third time), in Italian; empty otherwise.
  std::string reason;
  Square from = None;
  Square to = None;
  // '\0' for the board's own choice (a queen unless a handler chose
  // otherwise), else one of "qrbn".
  char promotion = '\0';
};

// Reads text as a move in the board's current position.
TypedMove ReadTypedMove(const TChessBrd& board, std::string_view text);

// What the entry says about a verdict, in Italian.
std::string DescribeVerdict(const TypedMove& move);
