/*
 * Turns Qt's widget events into the control's virtual handlers and callbacks, and runs a drag as a
 * small state machine of None, Pending and Active. Events pass from event through WndProc to
 * QWidget::event, which calls the mouse and paint handlers here. A press records its point and
 * button before MouseDown runs, so a BeginDrag called from there starts from them. The source
 * control keeps receiving the mouse while the button is held, so it finds the targets and calls
 * their DragOver and DragDrop itself.
 */
#include "platform/graphiccontrol.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>

#include "platform/canvas.h"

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

Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
      return Qt::ForbiddenCursor;
    default:
      return Qt::ArrowCursor;
  }
}

constexpr int kDefaultDragThreshold = 5;

}  // namespace

TGraphicControl::TGraphicControl(QWidget* owner)
    : QWidget(owner), FCanvas(std::make_unique<TCanvas>(this)) {
  setMouseTracking(true);
}

TGraphicControl::~TGraphicControl() {
  // The override cursor belongs to the whole application, so a control destroyed during its drag
  // must remove it here or it would stay.
  if (FDragCursorShown) QGuiApplication::restoreOverrideCursor();
}

QWidget* TGraphicControl::ParentWindow() {
  return parentWidget() ? parentWidget() : this;
}

QPoint TGraphicControl::PositionInWindow() const {
  return parentWidget() ? pos() : QPoint(0, 0);
}

void TGraphicControl::SetLeft(int value) {
  move(value, y());
}
void TGraphicControl::SetTop(int value) {
  move(x(), value);
}
void TGraphicControl::SetWidth(int value) {
  resize(value, height());
}
void TGraphicControl::SetHeight(int value) {
  resize(width(), value);
}

void TGraphicControl::SetCursor(TCursor value) {
  FCursor = value;
  if (value == crDefault) {
    unsetCursor();
  } else {
    setCursor(ShapeOf(value));
  }
}

bool TGraphicControl::WndProc(QEvent* event) {
  return QWidget::event(event);
}

bool TGraphicControl::event(QEvent* event) {
  return WndProc(event);
}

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
    // Set beforehand, so a handler that leaves Accept alone accepts and has to write it only to
    // refuse.
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TGraphicControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TGraphicControl::PictureComplete() {
  FCanvas->MarkComplete();
}

void TGraphicControl::paintEvent(QPaintEvent*) {
  // Until PictureComplete is called, the picture counts as incomplete and every paint event
  // repeats the full drawing.
  if (!FCanvas->Complete()) Paint();
  FCanvas->Flush();
  const QImage& picture = FCanvas->Picture();
  if (picture.isNull()) return;
  // The whole picture, pixel for pixel, through the painter's clip to the
  // region asked for: at a fractional device pixel ratio a rectangle of the
  // region in logical pixels covers its edge pixels only in part, and the
  // part left uncovered would show as a faint line.
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), picture);
}

void TGraphicControl::BeginDrag(bool Immediate, int Threshold) {
  if (Dragging()) return;
  FDragThreshold = Threshold < 0 ? kDefaultDragThreshold : Threshold;
  FDragStartPos = FPressPos;
  FDragButton = FPressButton;
  FDragPhase = DragPhase::Pending;
  FDragTarget = nullptr;
  if (OnStartDrag) OnStartDrag(this);
  // OnStartDrag may already have cancelled the drag, which sets the phase back to None; activating
  // it regardless would revive a drag whose end has been reported.
  if (Immediate && FDragPhase == DragPhase::Pending) {
    FDragPhase = DragPhase::Active;
    DragTo(FDragStartPos);
  }
}

// A drag still pending has no target, so it ends through DragCanceled and then OnEndDrag with a
// null target and 0, 0. A release under the threshold therefore gives neither MouseUp nor Click.
void TGraphicControl::EndDrag(bool Drop) {
  if (!Dragging()) return;
  // The release's own point; a drag ended from code uses the cursor's.
  const QPoint p = FHaveReleasePos ? FReleasePos : mapFromGlobal(QCursor::pos());
  const bool active = FDragPhase == DragPhase::Active;
  QPoint local;
  TGraphicControl* target = active && Drop ? DragTargetAt(p, local) : nullptr;
  // The last target can differ from the one found now, and a cancelled drag has none now; the last
  // one still gets its leave call, its answer ignored.
  if (active && FDragTarget && FDragTarget != target) {
    bool ignored = false;
    const QPoint old = FDragTarget->mapFrom(window(), mapTo(window(), p));
    FDragTarget->DragOver(this, old.x(), old.y(), dsDragLeave, ignored);
  }
  bool accepted = false;
  if (target) target->DragOver(this, local.x(), local.y(), dsDragLeave, accepted);
  // The state is reset before the drop and end handlers run, so they see Dragging() false and may
  // begin a new drag.
  FinishDrag();

  // The drop may destroy the target; the guarded pointer then turns null, and OnEndDrag receives
  // null instead of a dangling address.
  QPointer<TGraphicControl> dropTarget = target;
  if (accepted && dropTarget) {
    dropTarget->DragDrop(this, local.x(), local.y());
  } else {
    accepted = false;
    DragCanceled();
  }
  if (OnEndDrag) {
    OnEndDrag(this, accepted ? dropTarget.data() : nullptr, accepted ? local.x() : 0,
              accepted ? local.y() : 0);
  }
}

// The point may lie outside this control, so it is looked up in window coordinates. The child
// found there may be a plain widget; the walk up its parents stops at the nearest TGraphicControl,
// which can be the source itself.
TGraphicControl* TGraphicControl::DragTargetAt(const QPoint& p, QPoint& local) {
  QWidget* win = window();
  const QPoint wp = mapTo(win, p);
  if (!win->rect().contains(wp)) return nullptr;
  QWidget* w = win->childAt(wp);
  if (!w) w = win;
  for (; w; w = w->parentWidget()) {
    if (auto* control = dynamic_cast<TGraphicControl*>(w)) {
      local = control->mapFrom(win, wp);
      return control;
    }
  }
  return nullptr;
}

void TGraphicControl::DragTo(const QPoint& p) {
  QPoint local;
  TGraphicControl* target = DragTargetAt(p, local);
  TDragState state = dsDragMove;
  if (target != FDragTarget) {
    if (FDragTarget) {
      bool ignored = false;
      const QPoint old = FDragTarget->mapFrom(window(), mapTo(window(), p));
      FDragTarget->DragOver(this, old.x(), old.y(), dsDragLeave, ignored);
    }
    FDragTarget = target;
    state = dsDragEnter;
  }
  bool accepted = false;
  if (target) target->DragOver(this, local.x(), local.y(), state, accepted);
  // A DragOver handler may have ended the drag; a cursor shown after that would have no FinishDrag
  // to remove it.
  if (Dragging()) ShowDragCursor(accepted);
}

void TGraphicControl::ShowDragCursor(bool accepted) {
  const QCursor cursor(ShapeOf(accepted ? FDragCursor : crNoDrop));
  // Override cursors stack, so one is pushed and later changed in place; the single restore in
  // FinishDrag then suffices.
  if (FDragCursorShown) {
    QGuiApplication::changeOverrideCursor(cursor);
  } else {
    QGuiApplication::setOverrideCursor(cursor);
    FDragCursorShown = true;
  }
}

void TGraphicControl::FinishDrag() {
  FDragPhase = DragPhase::None;
  FDragTarget = nullptr;
  if (FDragCursorShown) {
    QGuiApplication::restoreOverrideCursor();
    FDragCursorShown = false;
  }
}

void TGraphicControl::mousePressEvent(QMouseEvent* e) {
  if (Dragging()) return;
  const QPoint p = e->position().toPoint();
  FPressPos = p;
  FPressButton = e->button();
  MouseDown(ButtonOf(e), ShiftOf(e), p.x(), p.y());
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (FDragPhase == DragPhase::Pending) {
    // With a threshold of 5 and a press at (10, 10), a move to (14, 14) stays pending and one to
    // (15, 10) activates the drag.
    if (std::abs(p.x() - FDragStartPos.x()) >= FDragThreshold ||
        std::abs(p.y() - FDragStartPos.y()) >= FDragThreshold) {
      FDragPhase = DragPhase::Active;
      DragTo(p);
    }
    return;
  }
  if (FDragPhase == DragPhase::Active) {
    DragTo(p);
    return;
  }
  MouseMove(ShiftOf(e), p.x(), p.y());
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (Dragging()) {
    // Another button pressed and let go on the way changes nothing; only
    // the drag's own button ends it, and only the left one drops.
    if (e->button() != FDragButton) return;
    FReleasePos = p;
    FHaveReleasePos = true;
    EndDrag(FDragButton == Qt::LeftButton);
    FHaveReleasePos = false;
    return;
  }
  MouseUp(ButtonOf(e), ShiftOf(e), p.x(), p.y());
  // Follows MouseUp for whichever button was released, but not when the release falls outside the
  // control.
  if (rect().contains(p)) Click();
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt sends a double click in place of the second press, so it is handled as a press first and
  // MouseDown comes before OnDblClick.
  mousePressEvent(e);
  if (OnDblClick) OnDblClick(this);
}
