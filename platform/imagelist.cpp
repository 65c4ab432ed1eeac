#include "platform/imagelist.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/graphics.h"

namespace {

// Shows one picture; clicks pass through it to whatever lies beneath, and
// its transparent pixels show the window under it.
class DragImage : public QWidget {
 public:
  DragImage(QWidget* window, QImage image) : QWidget(window), FImage(std::move(image)) {
    setObjectName(QStringLiteral("TImageList drag image"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing but the picture: no background of its own, whatever style
    // sheet the window passes down.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    setFocusPolicy(Qt::NoFocus);
    resize(FImage.size() / FImage.devicePixelRatio());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), FImage);
  }

 private:
  QImage FImage;
};

}  // namespace

TImageList::TImageList(int width, int height) : FWidth(width), FHeight(height) {}

TImageList::~TImageList() {
  delete FDragWidget.data();
}

// The drag image may be asked to go while Qt is painting it (a glide repaints
// it synchronously, and whatever runs inside that paint may end the drag), so
// it is hidden at once and deleted only when the event loop comes back.
void TImageList::ReleaseDragWidget() {
  if (!FDragWidget) return;
  FDragWidget->hide();
  FDragWidget->deleteLater();
  FDragWidget = nullptr;
}

void TImageList::SetSize(int width, int height) {
  FWidth = width;
  FHeight = height;
  Clear();
}

void TImageList::Clear() {
  FImages.clear();
}

namespace {

// The picture, opaque, in an image of the given size (cut or padded with
// transparency), made transparent where the mask is white. Both are taken
// pixel for pixel, whatever device pixel ratio they were loaded with.
QImage Masked(const TBitmap& picture, const TBitmap& mask, QSize size) {
  QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // Opaque first: whatever alpha the picture has, only the mask decides.
    QImage opaque = picture.Image().convertToFormat(QImage::Format_RGB32);
    opaque.setDevicePixelRatio(1.0);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), opaque);
  }
  const QImage m = mask.Image().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height() && y < m.height(); ++y) {
    const QRgb* maskLine = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width() && x < m.width(); ++x) {
      if ((maskLine[x] & 0xFFFFFFu) == 0xFFFFFFu) line[x] = 0;
    }
  }
  return image;
}

}  // namespace

void TImageList::SetDevicePixelRatio(qreal ratio) {
  FRatio = ratio > 0 ? ratio : 1.0;
}

QSize TImageList::DeviceSize() const {
  return QSize(std::max(qRound(FWidth * FRatio), 0), std::max(qRound(FHeight * FRatio), 0));
}

int TImageList::Add(const TBitmap& picture, const TBitmap& mask) {
  return Store(Masked(picture, mask, DeviceSize()));
}

int TImageList::AddScaled(const TBitmap& picture, const TBitmap& mask) {
  QImage image = Masked(picture, mask, picture.Image().size());
  const QSize size = DeviceSize();
  if (image.size() != size) {
    // Premultiplied, so that the transparent pixels' colours do not bleed
    // into the edges.
    image = size.isEmpty() ? QImage()
                           : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return Store(std::move(image));
}

int TImageList::Store(QImage image) {
  if (!image.isNull()) image.setDevicePixelRatio(FRatio);
  FImages.push_back(std::move(image));
  return Count() - 1;
}

const QImage& TImageList::Image(int index) const {
  static const QImage none;
  return index >= 0 && index < Count() ? FImages[static_cast<std::size_t>(index)] : none;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  const QImage& image = Image(index);
  if (!image.isNull()) canvas.DrawTransparent(x, y, image);
}

bool TImageList::SetDragImage(int index, int hotSpotX, int hotSpotY) {
  ReleaseDragWidget();
  FDragIndex = index;
  FHotSpot = QPoint(hotSpotX, hotSpotY);
  FDragging = true;
  return index >= 0 && index < Count();
}

void TImageList::DragLock(QWidget* window, int x, int y) {
  if (!FDragging || !window) return;
  if (!FDragWidget || FDragWidget->parentWidget() != window) {
    ReleaseDragWidget();
    FDragWidget = new DragImage(window, Image(FDragIndex));
  }
  PlaceDragWidget(x, y);
  FDragWidget->show();
  FDragWidget->raise();
}

void TImageList::DragMove(int x, int y) {
  if (!FDragWidget) return;
  PlaceDragWidget(x, y);
  if (FDragWidget->isVisible()) {
    KeepOnTop();
    FDragWidget->repaint();
  }
}

// The picture glides over the window's other controls; one that came to the
// front since the drag began must not hide it.
void TImageList::KeepOnTop() {
  const QObjectList& siblings = FDragWidget->parentWidget()->children();
  for (auto it = siblings.crbegin(); it != siblings.crend(); ++it) {
    if (!(*it)->isWidgetType()) continue;
    if (*it != FDragWidget) FDragWidget->raise();
    return;
  }
}

void TImageList::DragShowNolock(bool show) {
  if (!FDragWidget) return;
  if (show) {
    // Shown on its next move, or by the event loop.
    if (!FDragWidget->isVisible()) FDragWidget->show();
    KeepOnTop();
  } else {
    FDragWidget->hide();
  }
}

void TImageList::EndDrag() {
  ReleaseDragWidget();
  FDragging = false;
  FDragIndex = -1;
}

void TImageList::DragUnlock() {
  if (FDragWidget) FDragWidget->hide();
}

void TImageList::PlaceDragWidget(int x, int y) {
  FDragWidget->move(x - FHotSpot.x(), y - FHotSpot.y());
}
