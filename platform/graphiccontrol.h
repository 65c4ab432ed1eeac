// The control that the board stands on: a Qt widget with the toolkit-style
// surface the board expects (size and place properties, an overridable paint
// and message procedure, mouse handlers, a drag-and-drop protocol, design and
// loading states).
//
// Drawing goes to a retained picture (Canvas) at once; Qt's paint events only
// show it. When Qt asks for a paint and the picture is missing or of another
// size, the full Paint runs first, so Paint runs once per change rather than
// once per Qt repaint.
//
// Drag and drop: BeginDrag on a mouse press starts a drag that becomes active
// once the mouse has moved the threshold from the press point on either axis.
// While active, every move asks the control under the mouse (DragOver) whether
// it accepts; the release asks once more (dsDragLeave) and then drops
// (DragDrop on the target) or cancels (DragCanceled on the source); OnEndDrag
// follows either way. Only the release of the button that began the drag ends
// it, and only the left button drops; a drag begun with another button is
// cancelled at its release. Mouse moves and presses and releases during a
// drag reach only the drag, not MouseDown/MouseMove/MouseUp.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tobject.h"

class QEvent;
class TCanvas;

using TCursor = std::int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// Modifier keys and mouse buttons held during a mouse event.
enum TShiftStateFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32
};
using TShiftState = std::uint8_t;

enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;

class TGraphicControl : public QWidget, public TObject {
 public:
  explicit TGraphicControl(QWidget* owner = nullptr);
  TGraphicControl(const TGraphicControl&) = delete;
  TGraphicControl& operator=(const TGraphicControl&) = delete;
  ~TGraphicControl() override;

  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }

  // The retained picture of the control, drawn on at once.
  TCanvas& Canvas() { return *FCanvas; }

  // The window that drag images live in: the parent widget, or the control
  // itself when it has none. PositionInWindow is the control's top-left
  // corner there (Left and Top under a parent, else the origin).
  QWidget* ParentWindow();
  QPoint PositionInWindow() const;

  // A drag of this control is pending (pressed, under the threshold) or
  // active.
  bool Dragging() const { return FDragPhase != DragPhase::None; }
  // Ends a drag under way as not accepted, as a release over no target
  // would: what the Esc key means during a drag.
  void CancelDrag() { EndDrag(false); }

  // A board being designed has no engine; a board being loaded does not
  // paint. The running program never sets either.
  bool Designing() const { return FDesigning; }
  void SetDesigning(bool value) { FDesigning = value; }
  bool Loading() const { return FLoading; }
  void SetLoading(bool value) { FLoading = value; }

  // Published toolkit events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDrag;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TStartDragEvent OnStartDrag;

  // The control's full paint. Qt's paint requests reach it whenever the
  // retained picture of the control is out of date.
  virtual void Paint() {}

 protected:
  // Message procedure: every event that reaches the control passes here.
  virtual bool WndProc(QEvent* event);

  // Overridable handlers; each default fires the matching event.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Click();
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DragCanceled() {}

  // Starts a drag of this control at the last mouse press; Immediate makes
  // it active at once, else it waits for the mouse to move Threshold pixels
  // (a negative threshold means the toolkit's 5).
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends the drag as the release does: drop if a target accepts, else
  // cancel. Does nothing when no drag is under way.
  void EndDrag(bool Drop);
  // The full Paint has drawn the whole picture at its current size.
  void PictureComplete();

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class DragPhase : std::uint8_t { None, Pending, Active };

  // The drop target under a point of this control, and that point in the
  // target's own coordinates; nullptr when no control is there.
  TGraphicControl* DragTargetAt(const QPoint& p, QPoint& local);
  void DragTo(const QPoint& p);
  void ShowDragCursor(bool accepted);
  void FinishDrag();

  std::unique_ptr<TCanvas> FCanvas;
  DragPhase FDragPhase = DragPhase::None;
  QPoint FPressPos;
  Qt::MouseButton FPressButton = Qt::LeftButton;
  // The button whose press began the drag: its release ends the drag.
  Qt::MouseButton FDragButton = Qt::LeftButton;
  QPoint FDragStartPos;
  QPoint FReleasePos;
  bool FHaveReleasePos = false;
  int FDragThreshold = 5;
  QPointer<TGraphicControl> FDragTarget;
  bool FDragCursorShown = false;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  bool FDesigning = false;
  bool FLoading = false;
};
