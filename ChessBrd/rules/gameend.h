// The game-end tests that need no history: whether the side to move has a
// legal move, and whether either side keeps enough material to mate.
#pragma once

#include "ChessBrd/rules/position.h"

namespace rules {

// At least one pair of squares passes IsLegal; stops at the first in square
// order.
bool AnyLegalMove(PositionView p);

// Material as the game-end test counts it: rook, queen and pawn 5, bishop 3,
// knight 2, anything else 0.
int MaterialValue(char piece);
// Both sides' sums below 5: a side mates with any pawn, rook or queen, two
// bishops, bishop and knight, or three knights.
bool NoMatingMaterial(const char* board);

}  // namespace rules
