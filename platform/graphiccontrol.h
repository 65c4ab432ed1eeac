// The control that the board stands on: a Qt widget with the toolkit-style
// surface the board expects (size and place properties, an overridable paint
// and message procedure, mouse handlers, a drag-and-drop protocol, design and
// loading states).
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/tobject.h"

class QEvent;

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

  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  bool FDesigning = false;
  bool FLoading = false;
};
