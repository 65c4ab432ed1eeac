// A list of equally sized pictures, each with a mask (white mask pixels are
// transparent), and the one drag image that glides over a parent window.
#pragma once

#include <QImage>
#include <vector>

#include "platform/tobject.h"

class QWidget;
class TBitmap;

class TImageList : public TObject {
 public:
  TImageList(int width, int height);
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;
  ~TImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear();
  // Adds a picture with its mask; returns the new index.
  int Add(const TBitmap& picture, const TBitmap& mask);
  // The picture with its mask applied: transparent where the mask is white.
  const QImage& Image(int index) const;

  // Drag image: set, lock to a window at a point (shown there), move, show,
  // hide, end, unlock. Points are in the window's client coordinates.
  bool SetDragImage(int index, int hotSpotX, int hotSpotY);
  bool Dragging() const { return FDragging; }
  void DragLock(QWidget* window, int x, int y);
  void DragMove(int x, int y);
  void DragShowNolock(bool show);
  void EndDrag();
  void DragUnlock();

 private:
  int FWidth;
  int FHeight;
  std::vector<QImage> FImages;
  bool FDragging = false;
};
