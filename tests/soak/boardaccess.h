// What the soaks read of the board beyond its published surface: the engine
// thread's state, to tell the engine's moves from a person's and to see when
// it has come to rest, and the end of the recorded game.
#pragma once

#include "ChessBrd/engine/chessthread.h"
#include "ChessBrd/game/chessbrd.h"

// Declared a friend by TChessBrd.
class TChessBrdTestAccess {
 public:
  static TChessThread* Thread(const TChessBrd& b) { return b.FThread; }
  static int EndMove(const TChessBrd& b) { return b.FEndMove; }
  static bool EndWhiteToMove(const TChessBrd& b) { return b.FEndWhiteToMove; }
  static Square DragFrom(const TChessBrd& b) { return b.FDragFrom; }
  static Square DragTo(const TChessBrd& b) { return b.FDragTo; }
  static Square SquareAtPoint(const TChessBrd& b, int x, int y) { return b.SquareAtPoint(x, y); }
  static char PromotionPiece(const TChessBrd& b) { return b.FPromotionPiece; }
};

namespace soak {

// The half-moves from the start of the game to the position a board shows,
// and to the end of its recorded game.
inline std::size_t HalfMovesShown(const TChessBrd& b) {
  return std::size_t(2 * (b.CurrentMove() - 1) + (b.WhiteToMove() ? 0 : 1));
}
inline std::size_t HalfMovesRecorded(const TChessBrd& b) {
  return std::size_t(2 * (TChessBrdTestAccess::EndMove(b) - 1) +
                     (TChessBrdTestAccess::EndWhiteToMove(b) ? 0 : 1));
}

}  // namespace soak
