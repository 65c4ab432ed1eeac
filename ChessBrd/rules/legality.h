// Whether the side to move may move the piece on one square to another,
// by the rules of play. The repetition refusal is not here: it reads the
// game's history, which only the board keeps.
#pragma once

#include "ChessBrd/rules/position.h"

namespace rules {

// Any values 0..64 may be passed; None on either side is refused.
bool IsLegal(PositionView p, Square from, Square to);
// IsLegal for squares known to lie in 1..64.
bool IsLegalOnBoard(PositionView p, Square from, Square to);

// The movement tests, for a piece of the side to move on `from` and a `to`
// that holds none of its own pieces.
bool IsPawnMove(PositionView p, Square from, Square to);
bool IsKnightMove(Square from, Square to);
bool IsBishopMove(PositionView p, Square from, Square to);
bool IsRookMove(PositionView p, Square from, Square to);
bool IsQueenMove(PositionView p, Square from, Square to);
bool IsKingMove(PositionView p, Square from, Square to);

}  // namespace rules
