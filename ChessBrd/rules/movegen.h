// Every legal move of a position, found quickly: each piece proposes the
// squares its kind of move can reach, and IsLegal, the one definition of
// legality, decides on each. The result is what asking IsLegal for every
// pair of squares gives, in the same order.
#pragma once

#include <utility>
#include <vector>

#include "ChessBrd/rules/position.h"

namespace rules {

using SquarePair = std::pair<Square, Square>;

// Replaces `moves` with the legal (from, to) pairs, ordered by from, then to.
void LegalMoves(PositionView p, std::vector<SquarePair>& moves);

// The legal moves of the piece on `from` to `to`-squares, appended.
void LegalMovesFrom(PositionView p, Square from, std::vector<SquarePair>& moves);

}  // namespace rules
