// Drag-and-drop move entry: the dragged piece's picture follows the mouse,
// a square accepts when the rules allow the move there (or it is the piece's
// own square) and the engine is not thinking, and the drop becomes a move.
#include "ChessBrd/game/chessbrd.h"
#include "platform/imagelist.h"

namespace {

void TakeDownDragImage(TImageList& images) {
  images.DragShowNolock(false);
  images.EndDrag();
  images.DragUnlock();
}

}  // namespace

void TChessBrd::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TGraphicControl::DragOver(Source, X, Y, State, Accept);
  // Another control's drag passing over the board has no piece of ours to
  // show; only the handler above has a say about it.
  if (Source != this) return;
  const Square target = SquareAtPoint(X, Y);
  const int h = FSizeOfSquare / 2;
  const QPoint origin = PositionInWindow();
  const int x = origin.x() + X - h;
  const int y = origin.y() + Y - h;
  if (!FPieceImages->Dragging()) {
    // The piece leaves its square on screen only; FBoard keeps it there.
    DrawSquare(FDragFrom);
    DrawBoardLines();
    FPieceImages->SetDragImage(PieceImageIndex(FBoard[FDragFrom]), 0, 0);
    FPieceImages->DragLock(ParentWindow(), x, y);
  }
  FPieceImages->DragMove(x, y);
  // Nothing here refuses: a true from an OnDragOver handler stands.
  if (!Thinking() && (IsLegalMove(FDragFrom, target) || target == FDragFrom)) Accept = true;
}

void TChessBrd::DragDrop(TObject* Source, int X, int Y) {
  TGraphicControl::DragDrop(Source, X, Y);
  if (Source != this) return;
  if (FPieceImages->Dragging()) TakeDownDragImage(*FPieceImages);
  FDragTo = SquareAtPoint(X, Y);
  if (FDragTo != FDragFrom) {
    // A drop that an OnDragOver handler accepted but the rules refuse puts
    // the piece back, as a cancelled drag does.
    if (!HumanMove(FDragFrom, FDragTo)) DrawPiece(FDragFrom, FBoard[FDragFrom]);
  } else {
    DrawPiece(FDragFrom, FBoard[FDragFrom]);
  }
}

void TChessBrd::DragCanceled() {
  TakeDownDragImage(*FPieceImages);
  DrawPiece(FDragFrom, FBoard[FDragFrom]);
  if (OnIllegalMove) OnIllegalMove(this, FDragFrom);
}
