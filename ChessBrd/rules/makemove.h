// What a move does to a position besides moving its piece: the castling
// rook, promotion, the en passant capture and square, the castling rights.
// The board's move pipeline takes these steps one by one between its
// drawing and its events; ApplyMove takes them all at once on a Position.
#pragma once

#include "ChessBrd/rules/position.h"

namespace rules {

// The rook's part of a castling move: the king's letter and squares, and
// where its rook goes from and to.
struct CastlingRookMove {
  char king;
  Square from;
  Square to;
  char rook;
  Square rookTo;
  Square corner;
};

// The castling whose king move this is, or nullptr.
const CastlingRookMove* CastlingFor(char moved, Square from, Square to);

// A castling right is lost when its king or rook leaves home, and when
// anything lands on the rook's corner.
CastleSet RightsAfterMove(CastleSet rights, Square from, Square to);

// The letter a pawn arriving on `sq` (on rank 8 or rank 1) becomes: the
// capital of `choice` on rank 8, that plus 32 on rank 1. The choice is not
// checked.
char PromotedPiece(char choice, Square sq);
// Whether the piece now on `to` is a pawn that has reached the last rank.
bool IsPromotion(char arrived, Square to);

// The square of the pawn taken en passant when `arrived` (the letter now on
// `to`) went to `to` with `enPassantBefore` the en passant square; None when
// the move takes nothing en passant.
Square EnPassantVictim(char arrived, Square to, Square enPassantBefore);
// The en passant square after the piece `arrived` went from `from` to `to`.
Square EnPassantAfter(char arrived, Square from, Square to);

// Makes a move on the position, which the caller has found legal, as the
// board's pipeline does; a promotion without a choice becomes a queen.
void ApplyMove(Position& p, const Move& move);

}  // namespace rules
