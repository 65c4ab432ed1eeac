// Whether a king would stand attacked after a piece has moved.
#pragma once

#include "ChessBrd/rules/position.h"

namespace rules {

// The white king attacked by a black piece after the piece on `from` went
// to `to` (from = to asks about the position as it is). A board without a
// white king never has it in check.
bool WhiteInCheckAfter(PositionView p, Square from, Square to);
// The same for the black king; a board without one counts as having it
// attacked, so that no black move passes.
bool BlackInCheckAfter(PositionView p, Square from, Square to);

// The side to move's king attacked where it stands.
inline bool SideToMoveInCheck(PositionView p) {
  return p.whiteToMove ? WhiteInCheckAfter(p, A8, A8) : BlackInCheckAfter(p, A8, A8);
}

}  // namespace rules
