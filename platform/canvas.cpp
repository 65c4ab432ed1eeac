#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// Rectangles of the toolkit are given by their edges, right and bottom
// excluded.
QRect FromEdges(int left, int top, int right, int bottom) {
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

Qt::PenStyle QtPenStyle(TPenStyle style) {
  switch (style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

QPainter::CompositionMode QtPenMode(TPenMode mode) {
  switch (mode) {
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

}  // namespace

TCanvas::TCanvas(QWidget* owner) : FOwner(owner) {}

TCanvas::~TCanvas() {
  Flush();
}

void TCanvas::SaveState() {
  FSaved.push_back(FClip);
}

void TCanvas::RestoreState() {
  if (FSaved.empty()) return;
  FClip = std::move(FSaved.back());
  FSaved.pop_back();
  ApplyClip();
}

void TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
  const QRegion r(FromEdges(left, top, right, bottom));
  FClip = FClip ? FClip->intersected(r) : r;
  ApplyClip();
}

void TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  const QRect r = FromEdges(left, top, right, bottom);
  FClip = (FClip ? *FClip : QRegion(OwnerRect())).subtracted(r);
  ApplyClip();
}

QRect TCanvas::ClipBox() const {
  return FClip ? FClip->boundingRect() : OwnerRect();
}

void TCanvas::FillRect(const QRect& rect) {
  if (FBrush.Style == bsClear || rect.isEmpty()) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect, FBrush.Color);
  Touch(rect);
}

void TCanvas::BlendRect(const QRect& rect, TColor colour) {
  if (colour.alpha() == 0 || rect.isEmpty()) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillRect(rect, colour);
  Touch(rect);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;
  // Copying pixels unchanged: any alpha the bitmap carries is not ours to
  // blend with, so the picture stays opaque.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  const QImage& image = bitmap.Image();
  if (image.hasAlphaChannel()) {
    p.drawImage(QPoint(x, y), image.convertToFormat(QImage::Format_RGB32));
  } else {
    p.drawImage(QPoint(x, y), image);
  }
  Touch(QRect(QPoint(x, y), image.size() / image.devicePixelRatio()));
}

void TCanvas::DrawTransparent(int x, int y, const QImage& image) {
  if (image.isNull()) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.drawImage(QPoint(x, y), image);
  Touch(QRect(QPoint(x, y), image.size() / image.devicePixelRatio()));
}

void TCanvas::MoveTo(int x, int y) {
  FPenPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
  const QPoint from = FPenPos;
  const QPoint to(x, y);
  FPenPos = to;
  if (from == to || FPen.Style == psClear) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;

  const int width = std::max(1, FPen.Width);
  const int before = (width - 1) / 2;  // pixels of a wide pen above or left of the line
  const bool straight = from.x() == to.x() || from.y() == to.y();
  QRect touched = QRect(from, to).normalized().adjusted(-width, -width, width, width);
  if (straight && FPen.Style == psSolid && FPen.Mode == pmCopy) {
    // Straight solid lines are filled as rectangles: exact at any device
    // pixel ratio.
    QRect r;
    if (from.y() == to.y()) {
      const int l = std::min(from.x(), to.x() + 1);
      const int rr = std::max(from.x() + 1, to.x());
      r = QRect(l, from.y() - before, rr - l, width);
    } else {
      const int t = std::min(from.y(), to.y() + 1);
      const int b = std::max(from.y() + 1, to.y());
      r = QRect(from.x() - before, t, width, b - t);
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, FPen.Color);
  } else {
    QPen pen(FPen.Color, width, QtPenStyle(FPen.Style), Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setCompositionMode(QtPenMode(FPen.Mode));
    if (straight) {
      // Along pixel edges, so that the pixels from the start up to the end
      // point, and no further, are covered at any device pixel ratio; the
      // pattern starts at the start point.
      const double centre = (width % 2) ? 0.5 : 0.0;
      if (from.y() == to.y()) {
        const double y = from.y() + centre;
        const double a = from.x() + (to.x() > from.x() ? 0 : 1);
        const double b = to.x() + (to.x() > from.x() ? 0 : 1);
        p.drawLine(QPointF(a, y), QPointF(b, y));
      } else {
        const double x = from.x() + centre;
        const double a = from.y() + (to.y() > from.y() ? 0 : 1);
        const double b = to.y() + (to.y() > from.y() ? 0 : 1);
        p.drawLine(QPointF(x, a), QPointF(x, b));
      }
    } else {
      // Between pixel centres; the flat cap leaves the end pixel out.
      p.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
    }
    p.setPen(Qt::NoPen);
  }
  Touch(touched);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  QPainter& p = Painter();
  if (!p.isActive()) return;
  const QFont font = QtFont();
  const QFontMetrics metrics(font, &FPicture);
  const QString s = QString::fromStdString(text);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setFont(font);
  p.setPen(FFont.Color);
  p.drawText(QPoint(x, y + metrics.ascent()), s);
  p.setPen(Qt::NoPen);
  Touch(QRect(x, y, metrics.horizontalAdvance(s) + metrics.height(), metrics.height())
            .adjusted(-2, -2, 2, 2));
}

int TCanvas::TextHeight(const std::string& text) const {
  const QFontMetrics metrics(QtFont(), &FPicture);
  return text.empty() ? 0 : metrics.height();
}

int TCanvas::TextWidth(const std::string& text) const {
  const QFontMetrics metrics(QtFont(), &FPicture);
  return metrics.horizontalAdvance(QString::fromStdString(text));
}

void TCanvas::Flush() {
  if (!FPainter) return;
  FPainter->end();
  delete FPainter;
  FPainter = nullptr;
}

bool TCanvas::PictureFits() const {
  const qreal dpr = FOwner->devicePixelRatioF();
  const QSize want(qRound(FOwner->width() * dpr), qRound(FOwner->height() * dpr));
  return FPicture.size() == want && FPicture.devicePixelRatio() == dpr &&
         (!want.isEmpty() || FPicture.isNull());
}

void TCanvas::FitPicture() {
  Flush();
  FComplete = false;
  const qreal dpr = FOwner->devicePixelRatioF();
  const QSize size(qRound(FOwner->width() * dpr), qRound(FOwner->height() * dpr));
  if (size.isEmpty()) {
    FPicture = QImage();
    return;
  }
  FPicture = QImage(size, QImage::Format_ARGB32_Premultiplied);
  FPicture.fill(Qt::transparent);
  FPicture.setDevicePixelRatio(dpr);
  // Fonts are sized in points through the picture's resolution: give it the
  // owner's, so that text comes out as the control's own text would.
  FPicture.setDotsPerMeterX(qRound(FOwner->logicalDpiX() / 0.0254));
  FPicture.setDotsPerMeterY(qRound(FOwner->logicalDpiY() / 0.0254));
}

QPainter& TCanvas::Painter() {
  if (!PictureFits()) FitPicture();
  if (!FPainter) {
    FPainter = new QPainter();
    if (!FPicture.isNull() && FPainter->begin(&FPicture)) {
      FPainter->setPen(Qt::NoPen);
      ApplyClip();
    }
  }
  return *FPainter;
}

void TCanvas::ApplyClip() {
  if (!FPainter || !FPainter->isActive()) return;
  if (FClip) {
    FPainter->setClipRegion(*FClip);
  } else {
    FPainter->setClipping(false);
  }
}

void TCanvas::Touch(const QRect& rect) {
  QRect r = rect & OwnerRect();
  if (FClip) r &= FClip->boundingRect();
  if (!r.isEmpty()) FOwner->update(r);
}

QFont TCanvas::QtFont() const {
  QFont font(QString::fromStdString(FFont.Name));
  // A negative size is a height in pixels, as with the toolkit's fonts.
  if (FFont.Size > 0) {
    font.setPointSize(FFont.Size);
  } else if (FFont.Size < 0) {
    font.setPixelSize(-FFont.Size);
  }
  font.setBold(FFont.Bold);
  // The name alone picks the face (fontconfig maps "Arial" to its
  // metric-compatible stand-in); only a fixed pitch asks for more.
  if (FFont.Pitch == fpFixed) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  return font;
}

QRect TCanvas::OwnerRect() const {
  return QRect(QPoint(0, 0), FOwner->size());
}
