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

namespace detail {

// A slider's attacks along one line at a time, without a walk: the line's
// six inner squares, gathered into six bits by one multiplication, index a
// table of the attacks for that occupancy. A rank or a diagonal holds one
// square per file, so multiplying by the b-file gathers its files b to g
// into the top bits without carries; a file is first turned onto a diagonal
// in the same way.
struct TLineTables {
  // The rank and the two diagonals through each square, the square itself
  // left out.
  TBitboard Rank[64]{};
  TBitboard Diagonal9[64]{};  // a8 to h1: index steps of 9
  TBitboard Diagonal7[64]{};  // h8 to a1: index steps of 7
  // Along a rank from each file, for each occupancy of files b to g: one
  // bit per file.
  std::uint8_t AlongRank[8][64]{};
  // Along file a from each row, for each occupancy of rows 1 to 6.
  TBitboard AlongFile[8][64]{};
};

inline constexpr TBitboard kFileA = 0x0101010101010101ull;
inline constexpr TBitboard kGatherFiles = 0x0202020202020202ull;
// Row r of file a goes to bit 56 + r.
inline constexpr TBitboard kGatherRows = 0x0102040810204080ull;

constexpr TLineTables BuildLineTables(const TAttackTables& a) {
  TLineTables t;
  for (int i = 0; i < 64; ++i) {
    t.Rank[i] = a.Ray[3][i] | a.Ray[4][i];
    t.Diagonal9[i] = a.Ray[0][i] | a.Ray[7][i];
    t.Diagonal7[i] = a.Ray[2][i] | a.Ray[5][i];
  }
  for (int from = 0; from < 8; ++from) {
    for (int inner = 0; inner < 64; ++inner) {
      // Square k of the line is occupied when bit k - 1 of inner is set;
      // its ends always stop the walk.
      const auto occupied = [inner](int k) { return k == 0 || k == 7 || ((inner >> (k - 1)) & 1); };
      unsigned along = 0;
      for (int k = from - 1; k >= 0; --k) {
        along |= 1u << k;
        if (occupied(k)) break;
      }
      for (int k = from + 1; k <= 7; ++k) {
        along |= 1u << k;
        if (occupied(k)) break;
      }
      t.AlongRank[from][inner] = std::uint8_t(along);
      for (int k = 0; k < 8; ++k)
        if ((along >> k) & 1) t.AlongFile[from][inner] |= Bit(8 * k);
    }
  }
  return t;
}

}  // namespace detail

inline constexpr detail::TLineTables kLines = detail::BuildLineTables(kAttacks);

// The squares a slider on the square attacks along a rank or a diagonal
// (given as its mask), up to and including the first occupied one.
constexpr TBitboard AlongLine(TBitboard line, int index, TBitboard occupied) {
  const int inner = int(((occupied & line) * detail::kGatherFiles) >> 58);
  // Copied onto every rank, so that the line's mask picks its own squares.
  return line & (kLines.AlongRank[index & 7][inner] * detail::kFileA);
}
constexpr TBitboard AlongFile(int index, TBitboard occupied) {
  const int file = index & 7;
  const TBitboard column = (occupied >> file) & detail::kFileA;
  const int inner = int(((column * detail::kGatherRows) >> 57) & 63);
  return kLines.AlongFile[index >> 3][inner] << file;
}
constexpr TBitboard BishopAttacks(int index, TBitboard occupied) {
  return AlongLine(kLines.Diagonal9[index], index, occupied) |
         AlongLine(kLines.Diagonal7[index], index, occupied);
}
constexpr TBitboard RookAttacks(int index, TBitboard occupied) {
  return AlongLine(kLines.Rank[index], index, occupied) | AlongFile(index, occupied);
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
