// A list of equally sized pictures, each with a mask (white mask pixels are
// transparent, all others opaque), and the one drag image that glides over a
// window.
//
// Width and height are logical pixels. On a screen with more device pixels
// per pixel the pictures are held at that ratio, so that they are drawn
// with the screen's own sharpness at their logical size.
//
// The drag image is a small child widget of the window that shows the
// picture; moving it lets Qt restore what lay under it. It is repainted at
// once on every move, so that it is seen even while the caller keeps the
// event loop waiting.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <vector>

#include "platform/tobject.h"

class QWidget;
class TBitmap;
class TCanvas;

class TImageList : public TObject {
 public:
  TImageList(int width, int height);
  TImageList(const TImageList&) = delete;
  TImageList& operator=(const TImageList&) = delete;
  ~TImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Changing the size clears the list.
  void SetSize(int width, int height);
  // Device pixels per logical pixel of the pictures added from now on; 1
  // unless set. DeviceSize is a picture's size in device pixels.
  qreal DevicePixelRatio() const { return FRatio; }
  void SetDevicePixelRatio(qreal ratio);
  QSize DeviceSize() const;
  int Count() const { return static_cast<int>(FImages.size()); }
  void Clear();
  // Adds a picture with its mask; returns the new index. Both are cut to
  // the list's size in device pixels.
  int Add(const TBitmap& picture, const TBitmap& mask);
  // Adds a picture of another size: the mask is applied at the picture's
  // own resolution and the result resampled smoothly to the list's size, so
  // that its edges blend with what lies beneath instead of turning into
  // steps.
  int AddScaled(const TBitmap& picture, const TBitmap& mask);
  // The picture with its mask applied: transparent where the mask is white.
  // An index out of range gives an empty picture.
  const QImage& Image(int index) const;
  // Draws picture index with its top-left corner at (x, y), transparently
  // through its mask; an index out of range draws nothing.
  void Draw(TCanvas& canvas, int x, int y, int index) const;

  // ---- Drag image --------------------------------------------------------
  // Points are in the window's client coordinates and place the hot spot.
  // Dragging holds from SetDragImage until EndDrag.
  bool SetDragImage(int index, int hotSpotX, int hotSpotY);
  bool Dragging() const { return FDragging; }
  // Shows the drag image in window with its hot spot at (x, y).
  void DragLock(QWidget* window, int x, int y);
  void DragMove(int x, int y);
  void DragShowNolock(bool show);
  void EndDrag();
  void DragUnlock();
  // The widget that shows the drag image, while there is one.
  QWidget* DragImageWidget() const { return FDragWidget; }

 private:
  void PlaceDragWidget(int x, int y);
  void ReleaseDragWidget();
  void KeepOnTop();
  int Store(QImage image);

  int FWidth;
  int FHeight;
  qreal FRatio = 1.0;
  std::vector<QImage> FImages;
  bool FDragging = false;
  int FDragIndex = -1;
  QPoint FHotSpot;
  QPointer<QWidget> FDragWidget;
};
