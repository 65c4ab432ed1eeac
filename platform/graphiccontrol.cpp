#include "platform/graphiccontrol.h"

#include <QMouseEvent>

namespace {

TShiftState ShiftOf(const QMouseEvent* e) {
  TShiftState s = 0;
  const Qt::KeyboardModifiers m = e->modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  const Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton ButtonOf(const QMouseEvent* e) {
  switch (e->button()) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

TGraphicControl::TGraphicControl(QWidget* owner) : QWidget(owner) { setMouseTracking(true); }

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::SetLeft(int value) { move(value, y()); }
void TGraphicControl::SetTop(int value) { move(x(), value); }
void TGraphicControl::SetWidth(int value) { resize(value, height()); }
void TGraphicControl::SetHeight(int value) { resize(width(), value); }

void TGraphicControl::SetCursor(TCursor value) {
  FCursor = value;
  switch (value) {
    case crSizeNWSE:
      setCursor(Qt::SizeFDiagCursor);
      break;
    case crSizeNS:
      setCursor(Qt::SizeVerCursor);
      break;
    case crSizeWE:
      setCursor(Qt::SizeHorCursor);
      break;
    default:
      unsetCursor();
      break;
  }
}

bool TGraphicControl::WndProc(QEvent* event) { return QWidget::event(event); }

bool TGraphicControl::event(QEvent* event) { return WndProc(event); }

void TGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TGraphicControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TGraphicControl::Click() {
  if (OnClick) OnClick(this);
}

void TGraphicControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TGraphicControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TGraphicControl::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseDown(ButtonOf(e), ShiftOf(e), p.x(), p.y());
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseMove(ShiftOf(e), p.x(), p.y());
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  MouseUp(ButtonOf(e), ShiftOf(e), p.x(), p.y());
  if (rect().contains(p)) Click();
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* e) {
  mousePressEvent(e);
  if (OnDblClick) OnDblClick(this);
}
