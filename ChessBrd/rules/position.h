// The rules' picture of a position, and the square arithmetic every rule
// uses. Standard library only: the rules build and run without Qt.
//
// A position is read through a PositionView: the 66 cells laid out as the
// board keeps them (cell 0 the sentinel of None, cells 1..64 the squares
// A8..H1, cell 65 a NUL), the side to move, the castling rights and the en
// passant square. The board hands its own fields in a view; the notation
// code keeps whole positions as Position values.
#pragma once

#include <cstring>
#include <string>

#include "ChessBrd/game/chesstypes.h"

namespace rules {

constexpr int ColOf(Square sq) {
  return (int(sq) - 1) % 8 + 1;
}

constexpr int RowOf(Square sq) {
  return 8 - (int(sq) - 1) / 8;
}

constexpr Square SquareOf(int col, int row) {
  if (col < 1 || col > 8 || row < 1 || row > 8) return None;
  return Square((8 - row) * 8 + col);
}

// The colour goes by character ranges, not by the twelve letters: anything
// from "B" to "R" is White's (1), from "b" to "r" Black's (0), the rest
// empty (-1).
inline int PieceColor(const char* board, Square sq) {
  if (sq > H1) return -1;  // no such cell to read
  const char c = board[sq];
  if (c >= 'B' && c <= 'R') return 1;
  if (c >= 'b' && c <= 'r') return 0;
  return -1;
}

struct PositionView {
  const char* board;  // 66 cells, see above
  bool whiteToMove;
  CastleSet castling;
  Square enPassant;
};

// The initial position's cells.
inline constexpr char kInitialBoard[66] =
    "_rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";
static_assert(sizeof kInitialBoard == 66 && kInitialBoard[65] == '\0');

struct Position {
  char board[66];
  bool whiteToMove = true;
  CastleSet castling = CastleSet::All();
  Square enPassant = None;

  Position() { std::memcpy(board, kInitialBoard, sizeof board); }
  // An empty board with White to move and no rights.
  static Position Empty() {
    Position p;
    p.board[0] = '_';
    std::memset(p.board + 1, ' ', 64);
    p.board[65] = '\0';
    p.castling = CastleSet{};
    return p;
  }

  operator PositionView() const { return {board, whiteToMove, castling, enPassant}; }
  // The 64 squares A8..H1 as one text.
  std::string Placement() const { return std::string(board + 1, 64); }
  bool operator==(const Position& other) const {
    return std::memcmp(board, other.board, sizeof board) == 0 && whiteToMove == other.whiteToMove &&
           castling == other.castling && enPassant == other.enPassant;
  }
};

// A move as the board takes it: two squares, and the piece a pawn that
// reaches the last rank becomes ("q", "r", "b" or "n"; 0 when it is no
// promotion, which leaves the board's own choice).
struct Move {
  Square from = None;
  Square to = None;
  char promotion = 0;
  bool operator==(const Move&) const = default;
};

}  // namespace rules
