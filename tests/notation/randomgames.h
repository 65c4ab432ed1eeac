// Random legal games on the plain position, for round trips and for the
// benchmark's file of games.
#pragma once

#include <random>
#include <string>

#include "ChessBrd/notation/game.h"

namespace testgames {

// Every move drawn at random among the legal ones (a promotion to any of
// the four pieces), until the game is over by the board's rules or has
// maxHalfMoves half-moves.
notation::GameRecord RandomGame(std::mt19937& random, int maxHalfMoves,
                                const std::string& startFen = std::string(notation::kInitialFen));

// The seed of a seeded test: TQ_SEED when set, else a fixed one.
unsigned TestSeed();

}  // namespace testgames
