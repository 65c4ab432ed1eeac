// Mouse handling of the board: a press on a piece starts a deferred drag
// (the drag itself is in dragdrop.cpp), and the bottom-right corner resizes
// the board when that is allowed.
#include <algorithm>

#include "ChessBrd/game/chessbrd.h"

namespace {

bool IsSizingCursor(TCursor cursor) {
  return cursor == crSizeNWSE || cursor == crSizeNS || cursor == crSizeWE;
}

}  // namespace

void TChessBrd::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Whose piece it is and whose turn are left to the targets' test.
  const Square s = SquareAtPoint(X, Y);
  if (s != None && FBoard[s] != ' ') {
    FDragFrom = s;
    BeginDrag(false);
  }
}

void TChessBrd::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!IsSizingCursor(Cursor())) FSavedCursor = Cursor();
  if (FResizable) {
    const bool inCorner = Width() - 10 <= X && X <= Width() && Height() - 10 <= Y && Y <= Height();
    if (inCorner) {
      SetCursor(crSizeNWSE);
      if (Shift & ssLeft) FResizing = true;
    } else if (!FResizing) {
      SetCursor(FSavedCursor);
    }
  }
  if (FResizable && FResizing) {
    // Only the width follows the mouse; the next paint squares the board
    // from the mean of width and height.
    const int v = std::clamp(std::max(X, Y), FResizeMinSize, FResizeMaxSize);
    if (v != Width()) SetWidth(v);
  }
}

void TChessBrd::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  FResizing = false;
}

void TChessBrd::Click() {
  TGraphicControl::Click();
}
