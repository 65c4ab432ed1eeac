// Square sets kept beside the engine's arrays, and the attack tables built
// from the same 10 x 12 frame walks as the move generator, so that a look
// outward from a square finds exactly the attacks the walks would find.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace engine {

using TBitboard = std::uint64_t;

constexpr TBitboard Bit(int index) {
  return TBitboard(1) << index;
}
constexpr int Lowest(TBitboard set) {
  return std::countr_zero(set);
}
constexpr int Highest(TBitboard set) {
  return 63 - std::countl_zero(set);
}

// Counts a set that is expected to hold few squares; the general popcount
// is a library call on the baseline instruction set.
constexpr int CountFew(TBitboard set) {
  int n = 0;
  for (; set; set &= set - 1) ++n;
  return n;
}

// Frame steps of the eight directions, in the order the queen and king use
// them, and the matching index steps. The first four go towards a8.
inline constexpr int kFrameSteps[8] = {-11, -10, -9, -1, 1, 9, 10, 11};
inline constexpr int kDiagonalDirections[4] = {0, 2, 5, 7};  // the bishop's order
inline constexpr int kLineDirections[4] = {1, 3, 4, 6};      // the rook's order
// A ninth direction with no squares, for two squares that share no line:
// a test along it finds nothing without a branch of its own.
inline constexpr int kNoDirection = 8;
constexpr bool IsDiagonal(int direction) {
  return (0xA5u >> direction) & 1;
}

namespace detail {

constexpr int FrameCell(int index) {
  return 21 + 10 * (index / 8) + index % 8;
}
constexpr int SquareOfCell(int cell) {
  const int r = cell / 10, c = cell % 10;
  return (cell >= 0 && cell < 120 && r >= 2 && r <= 9 && c >= 1 && c <= 8) ? 8 * (r - 2) + (c - 1)
                                                                           : -1;
}
constexpr int Step(int index, int frameStep) {
  return SquareOfCell(FrameCell(index) + frameStep);
}

struct TAttackTables {
  TBitboard Knight[64]{};
  TBitboard King[64]{};
  TBitboard PawnAttackers[2][64]{};  // squares a pawn of that colour attacks from
  // Squares beyond, in each direction; none in kNoDirection.
  TBitboard Ray[9][64]{};
  TBitboard Diagonals[64]{};
  TBitboard Lines[64]{};
  // The direction from the first square to the second, kNoDirection when
  // they share no line.
  std::int8_t Direction[64][64]{};
};

constexpr TAttackTables BuildAttackTables() {
  TAttackTables t;
  constexpr int knightSteps[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
  for (int i = 0; i < 64; ++i) {
    for (const int step : knightSteps)
      if (const int to = Step(i, step); to >= 0) t.Knight[i] |= Bit(to);
    for (const int step : kFrameSteps)
      if (const int to = Step(i, step); to >= 0) t.King[i] |= Bit(to);
    for (int d = 0; d < 8; ++d)
      for (int to = Step(i, kFrameSteps[d]); to >= 0; to = Step(to, kFrameSteps[d]))
        t.Ray[d][i] |= Bit(to);
    // A white pawn on i attacks i - 9 (not from file a) and i - 7 (not from
    // file h); a black one i + 7 and i + 9 with the same file tests.
    const int file = i % 8;
    if (file != 0 && i - 9 >= 0) t.PawnAttackers[0][i - 9] |= Bit(i);
    if (file != 7 && i - 7 >= 0) t.PawnAttackers[0][i - 7] |= Bit(i);
    if (file != 0 && i + 7 < 64) t.PawnAttackers[1][i + 7] |= Bit(i);
    if (file != 7 && i + 9 < 64) t.PawnAttackers[1][i + 9] |= Bit(i);
  }
  for (int i = 0; i < 64; ++i) {
    for (int to = 0; to < 64; ++to) {
      t.Direction[i][to] = kNoDirection;
      for (int d = 0; d < 8; ++d)
        if (t.Ray[d][i] & Bit(to)) t.Direction[i][to] = std::int8_t(d);
    }
    for (const int d : kDiagonalDirections) t.Diagonals[i] |= t.Ray[d][i];
    for (const int d : kLineDirections) t.Lines[i] |= t.Ray[d][i];
  }
  return t;
}

}  // namespace detail

inline constexpr detail::TAttackTables kAttacks = detail::BuildAttackTables();

// The nearest occupied square of a ray that holds one.
constexpr int Nearest(int direction, TBitboard blockers) {
  return direction < 4 ? Highest(blockers) : Lowest(blockers);
}

// Squares of one direction from index up to and including the first
// occupied one.
constexpr TBitboard RayAttacks(int direction, int index, TBitboard occupied) {
  TBitboard ray = kAttacks.Ray[direction][index];
  const TBitboard blockers = ray & occupied;
  if (blockers) ray ^= kAttacks.Ray[direction][Nearest(direction, blockers)];
  return ray;
}

inline constexpr TBitboard kNotFileA = ~0x0101010101010101ull;
inline constexpr TBitboard kNotFileH = ~0x8080808080808080ull;

// The squares of the directions that can block a slider on the square: all
// but the last of each ray, which has nothing beyond it to hide.
constexpr TBitboard SliderBlockers(int square, const int (&directions)[4]) {
  TBitboard blockers = 0;
  for (const int d : directions) {
    const TBitboard ray = kAttacks.Ray[d][square];
    if (ray) blockers |= ray & ~Bit(d < 4 ? Lowest(ray) : Highest(ray));
  }
  return blockers;
}

// A slider's attacks by the walks of its directions.
constexpr TBitboard WalkAttacks(int square, TBitboard occupied, const int (&directions)[4]) {
  TBitboard attacks = 0;
  for (const int d : directions) attacks |= RayAttacks(d, square, occupied);
  return attacks;
}

namespace detail {

// A slider's attacks from a square, looked up whole: the occupied squares of
// its lines that can block it (the edge squares cannot), multiplied by the
// square's multiplier, give an index into a table of the attacks for that
// occupancy. Each multiplier maps every such occupancy either to an entry
// of its own or to one with the same attacks (sliders.cpp, where they were
// found).
struct TSliderLookup {
  const TBitboard* Attacks;
  TBitboard Blockers;
  TBitboard Multiplier;
  int Shift;
};
struct TSliderTables {
  TSliderTables();  // fills them from the walks of the directions
  TSliderLookup Bishop[64];
  TSliderLookup Rook[64];
  // Every square's entries, bishops' then rooks': 2^bits per square, bits
  // being the number of its blocking squares.
  static constexpr int kEntries = 5248 + 102400;
  TBitboard Attacks[kEntries];
};
// Built before main.
extern const TSliderTables kSliderTables;

}  // namespace detail

inline TBitboard BishopAttacks(int index, TBitboard occupied) {
  const detail::TSliderLookup& l = detail::kSliderTables.Bishop[index];
  return l.Attacks[((occupied & l.Blockers) * l.Multiplier) >> l.Shift];
}
inline TBitboard RookAttacks(int index, TBitboard occupied) {
  const detail::TSliderLookup& l = detail::kSliderTables.Rook[index];
  return l.Attacks[((occupied & l.Blockers) * l.Multiplier) >> l.Shift];
}
// A slider's attacks along the lines of its kind.
inline TBitboard SliderAttacks(int index, TBitboard occupied, bool diagonal, bool straight) {
  return (diagonal ? BishopAttacks(index, occupied) : 0) |
         (straight ? RookAttacks(index, occupied) : 0);
}

// Squares from which a knight, or a king, reaches a square of the set; the
// steps go both ways.
constexpr TBitboard KnightReach(TBitboard set) {
  const TBitboard l1 = (set >> 1) & kNotFileH, l2 = (set >> 2) & 0x3F3F3F3F3F3F3F3Full;
  const TBitboard r1 = (set << 1) & kNotFileA, r2 = (set << 2) & 0xFCFCFCFCFCFCFCFCull;
  const TBitboard h1 = l1 | r1, h2 = l2 | r2;
  return (h1 << 16) | (h1 >> 16) | (h2 << 8) | (h2 >> 8);
}
constexpr TBitboard KingReach(TBitboard set) {
  const TBitboard row = set | ((set >> 1) & kNotFileH) | ((set << 1) & kNotFileA);
  return row | (row >> 8) | (row << 8);
}

// One bit per file (bit 0 = file a) holding at least one square of the set.
constexpr unsigned FilesOf(TBitboard set) {
  set |= set >> 32;
  set |= set >> 16;
  set |= set >> 8;
  return unsigned(set & 0xFF);
}
// Every square of the files in the mask.
constexpr TBitboard SquaresOfFiles(unsigned files) {
  return TBitboard(files & 0xFF) * 0x0101010101010101ull;
}

}  // namespace engine
