// The usual perft positions with their published leaf counts.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

struct TPerftCase {
  std::string_view Name;
  std::string_view Fen;
  int Depth;
  std::uint64_t Nodes;
};

// GoogleTest prints a parameter through this operator, so a failure names the position and depth
// instead of dumping raw bytes.
inline std::ostream& operator<<(std::ostream& out, const TPerftCase& c) {
  return out << c.Name << " depth " << c.Depth;
}

inline constexpr std::string_view kPerftInitial =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Here and in position 3 the two move counters are left out, so whatever loads these strings has
// to accept four fields as well as six.
inline constexpr std::string_view kPerftKiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
inline constexpr std::string_view kPerftPosition3 = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
inline constexpr std::string_view kPerftPosition4 =
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// The position above with ranks flipped and colours, side to move and castling rights exchanged:
// kq becomes KQ.
inline constexpr std::string_view kPerftPosition4Mirrored =
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
inline constexpr std::string_view kPerftPosition5 =
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
inline constexpr std::string_view kPerftPosition6 =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
