// The engine's small integer codes and its 32-bit move value. Internal to the
// engine and its front ends; the board speaks in Square values instead.
#pragma once

#include <cstdint>

namespace engine {

// Colour codes.
inline constexpr int kWhite = 0;
inline constexpr int kBlack = 1;
// Piece codes; kEmpty doubles as the colour code of an empty square.
inline constexpr int kPawn = 0;
inline constexpr int kKnight = 1;
inline constexpr int kBishop = 2;
inline constexpr int kRook = 3;
inline constexpr int kQueen = 4;
inline constexpr int kKing = 5;
inline constexpr int kEmpty = 6;

// Move flag bits.
inline constexpr int kCapture = 1;
inline constexpr int kCastling = 2;
inline constexpr int kEnPassant = 4;
inline constexpr int kDoubleStep = 8;
inline constexpr int kPawnMove = 16;
inline constexpr int kPromotion = 32;

// Castling-right bits of the engine position.
inline constexpr int kWhiteShort = 1;
inline constexpr int kWhiteLong = 2;
inline constexpr int kBlackShort = 4;
inline constexpr int kBlackLong = 8;

// The castlings a list can hold, per colour in list order: the right, the
// king's from- and to-square, and the rook's home square.
struct TCastlingMove {
  int Right, KingFrom, KingTo, Rook;
};
inline constexpr TCastlingMove kCastlingMoves[2][2] = {
    {{kWhiteShort, 60, 62, 63}, {kWhiteLong, 60, 58, 56}},
    {{kBlackShort, 4, 6, 7}, {kBlackLong, 4, 2, 0}}};

// A move is from + 256 * to + 65536 * promotion + 16777216 * flags; the
// square bytes are indexes 0 (a8) .. 63 (h1).
constexpr std::uint32_t MakeMoveValue(int from, int to, int promotion, int flags) {
  return std::uint32_t(from) | (std::uint32_t(to) << 8) | (std::uint32_t(promotion) << 16) |
         (std::uint32_t(flags) << 24);
}
constexpr int MoveFrom(std::uint32_t move) {
  return int(move & 0xFF);
}
constexpr int MoveTo(std::uint32_t move) {
  return int((move >> 8) & 0xFF);
}
constexpr int MovePromotion(std::uint32_t move) {
  return int((move >> 16) & 0xFF);
}
constexpr int MoveFlags(std::uint32_t move) {
  return int(move >> 24);
}

constexpr int FileOf(int index) {
  return index & 7;
}
constexpr int RowOf(int index) {
  return index >> 3;
}

}  // namespace engine
