// Basic chess vocabulary shared by the board, its rules and the engine.
// Standard library only: the engine and its command-line front end build
// without Qt.
#pragma once

#include <cstdint>
#include <initializer_list>

// The 64 squares numbered rank by rank from Black's side, plus None.
enum Square : std::uint8_t {
  None = 0,
  A8 = 1, B8, C8, D8, E8, F8, G8, H8,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A1, B1, C1, D1, E1, F1, G1, H1
};
static_assert(sizeof(Square) == 1);
static_assert(H1 == 64 && A1 == 57 && E8 == 5);

enum CanStillCastle : std::uint8_t {
  WhiteKingSide = 0,
  WhiteQueenSide = 1,
  BlackKingSide = 2,
  BlackQueenSide = 3
};

// A set of CanStillCastle in one byte: bit 0 WhiteKingSide ... bit 3
// BlackQueenSide. Trivially copyable so that it can live in a std::atomic.
struct CastleSet {
  std::uint8_t Bits = 0;

  constexpr CastleSet() = default;
  constexpr explicit CastleSet(std::uint8_t bits) : Bits(bits) {}
  constexpr CastleSet(std::initializer_list<CanStillCastle> members) {
    for (CanStillCastle m : members) Bits |= std::uint8_t(1u << m);
  }
  static constexpr CastleSet All() { return CastleSet(std::uint8_t(0x0F)); }

  constexpr bool Contains(CanStillCastle m) const { return (Bits >> m) & 1u; }
  constexpr void Include(CanStillCastle m) { Bits |= std::uint8_t(1u << m); }
  constexpr void Exclude(CanStillCastle m) { Bits &= std::uint8_t(~(1u << m)); }
  constexpr bool operator==(const CastleSet&) const = default;
};
static_assert(sizeof(CastleSet) == 1);
