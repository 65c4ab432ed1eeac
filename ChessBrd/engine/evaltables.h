// The evaluation's square tables, seen from White's side: index 0 is a8,
// row i / 8 is rank 8 - i / 8, column i % 8 is the file. Black reads them
// through the vertical mirror.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

using TSquareTable = std::array<std::int32_t, 64>;

inline constexpr TSquareTable kPawnSquareTable = {
    0, 0,  0,  0,   0,   0,  0,  0,  //
    5, 10, 15, 20,  20,  15, 10, 5,  //
    4, 8,  12, 16,  16,  12, 8,  4,  //
    3, 6,  9,  12,  12,  9,  6,  3,  //
    2, 4,  6,  8,   8,   6,  4,  2,  //
    1, 2,  3,  4,   4,   3,  2,  1,  //
    0, 0,  0,  -20, -20, 0,  0,  0,  //
    0, 0,  0,  0,   0,   0,  0,  0,  //
};

inline constexpr TSquareTable kKingsideShelterTable = {
    0, 0, 0, 0, 0, 0,  0,  0,   //
    0, 0, 0, 0, 0, 0,  0,  0,   //
    0, 0, 0, 0, 0, 0,  0,  0,   //
    0, 0, 0, 0, 0, 0,  0,  0,   //
    0, 0, 0, 0, 0, 5,  5,  5,   //
    0, 0, 0, 0, 0, 10, 10, 10,  //
    0, 0, 0, 0, 0, 20, 20, 20,  //
    0, 0, 0, 0, 0, 0,  0,  0,   //
};

inline constexpr TSquareTable kQueensideShelterTable = {
    0,  0,  0,  0, 0, 0, 0, 0,  //
    0,  0,  0,  0, 0, 0, 0, 0,  //
    0,  0,  0,  0, 0, 0, 0, 0,  //
    0,  0,  0,  0, 0, 0, 0, 0,  //
    5,  5,  5,  0, 0, 0, 0, 0,  //
    10, 10, 10, 0, 0, 0, 0, 0,  //
    20, 20, 20, 0, 0, 0, 0, 0,  //
    0,  0,  0,  0, 0, 0, 0, 0,  //
};

// Knights and bishops.
inline constexpr TSquareTable kMinorSquareTable = {
    -10, -10, -10, -10, -10, -10, -10, -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   5,   10,  10,  5,   0,   -10,  //
    -10, 0,   5,   10,  10,  5,   0,   -10,  //
    -10, 0,   5,   5,   5,   5,   0,   -10,  //
    -10, 0,   0,   0,   0,   0,   0,   -10,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
};

inline constexpr TSquareTable kKingMiddleTable = {
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -40, -40, -40, -40, -40, -40, -40, -40,  //
    -20, -20, -20, -20, -20, -20, -20, -20,  //
    -10, 0,   10,  -20, 0,   -20, 10,  0,    //
};

inline constexpr TSquareTable kKingEndTable = {
    -5, -5, -5, -5, -5, -5, -5, -5,  //
    -5, 0,  0,  0,  0,  0,  0,  -5,  //
    -5, 0,  5,  5,  5,  5,  0,  -5,  //
    -5, 0,  5,  10, 10, 5,  0,  -5,  //
    -5, 0,  5,  10, 10, 5,  0,  -5,  //
    -5, 0,  5,  5,  5,  5,  0,  -5,  //
    -5, 0,  0,  0,  0,  0,  0,  -5,  //
    -5, -5, -5, -5, -5, -5, -5, -5,  //
};

// Pawn, knight, bishop, rook, queen: the one home of the engine's piece
// values (the material of the piece-square entries and the phase's count).
// The board's test for mating material weighs pieces by its own rule.
inline constexpr std::array<std::int32_t, 5> kPieceValue = {100, 300, 300, 500, 900};

}  // namespace engine
