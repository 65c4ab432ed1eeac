#include "platform/imagelist.h"

#include "platform/graphics.h"

TImageList::TImageList(int width, int height) : FWidth(width), FHeight(height) {}

TImageList::~TImageList() = default;

void TImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  Clear();
}

void TImageList::Clear() { FImages.clear(); }

int TImageList::Add(const TBitmap& picture, const TBitmap& mask) {
  QImage image = picture.Image().convertToFormat(QImage::Format_ARGB32);
  const QImage m = mask.Image().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height() && y < m.height(); ++y) {
    for (int x = 0; x < image.width() && x < m.width(); ++x) {
      if ((m.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) image.setPixel(x, y, 0);
    }
  }
  FImages.push_back(std::move(image));
  return Count() - 1;
}

const QImage& TImageList::Image(int index) const {
  static const QImage none;
  return index >= 0 && index < Count() ? FImages[static_cast<std::size_t>(index)] : none;
}

bool TImageList::SetDragImage(int index, int, int) {
  FDragging = index >= 0 && index < Count();
  return FDragging;
}

void TImageList::DragLock(QWidget*, int, int) {}
void TImageList::DragMove(int, int) {}
void TImageList::DragShowNolock(bool) {}
void TImageList::EndDrag() { FDragging = false; }
void TImageList::DragUnlock() {}
