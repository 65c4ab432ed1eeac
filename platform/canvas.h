// The drawing surface of a control: a retained picture that drawing calls
// change at once, in the control's logical pixels. The picture is held at the
// control's device pixel ratio, so text and lines stay sharp on a scaled
// display while all coordinates stay logical. Every call asks the control to
// show the rectangle it touched.
//
// The clip region is the only state that SaveState/RestoreState keep; the
// pen, brush and font stay as the last caller left them.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"

class QPainter;
class QWidget;

enum TBrushStyle : std::uint8_t { bsSolid, bsClear };

// Only the one copy mode that the board uses: source pixels copied unchanged.
enum TCopyMode : std::uint8_t { cmSrcCopy };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TCanvas {
 public:
  explicit TCanvas(QWidget* owner);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  ~TCanvas();

  // ---- Drawing state -------------------------------------------------------
  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TFont& Font() { return FFont; }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

  // Saves the clip region; RestoreState brings back the last one saved.
  void SaveState();
  void RestoreState();
  // Rectangles are left, top, right, bottom with right and bottom excluded.
  void IntersectClipRect(int left, int top, int right, int bottom);
  void ExcludeClipRect(int left, int top, int right, int bottom);
  // The smallest rectangle around the region that can be drawn on.
  QRect ClipBox() const;

  // ---- Drawing -------------------------------------------------------------
  void FillRect(const QRect& rect);
  // A translucent colour laid over what is there; a fully transparent one
  // draws nothing.
  void BlendRect(const QRect& rect, TColor colour);
  void Draw(int x, int y, const TBitmap& bitmap);
  // A picture with transparency, blended over what is there.
  void DrawTransparent(int x, int y, const QImage& image);
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), without the end point.
  void LineTo(int x, int y);
  // Text with its top-left corner at (x, y), the background left as it is.
  void TextOut(int x, int y, const std::string& text);
  int TextHeight(const std::string& text) const;
  int TextWidth(const std::string& text) const;

  // ---- The retained picture ------------------------------------------------
  // Device pixels; its device pixel ratio is that of the owner.
  const QImage& Picture() const { return FPicture; }
  // True once the whole picture has been drawn at its current size; a new
  // size or ratio starts a blank, incomplete picture.
  bool Complete() const { return FComplete && PictureFits(); }
  void MarkComplete() { FComplete = true; }
  // Ends drawing so that the picture can be read.
  void Flush();

 private:
  bool PictureFits() const;
  void FitPicture();
  QPainter& Painter();
  void ApplyClip();
  void Touch(const QRect& rect);
  QFont QtFont() const;
  QRect OwnerRect() const;

  QWidget* FOwner;
  QImage FPicture;
  bool FComplete = false;
  QPainter* FPainter = nullptr;

  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TCopyMode FCopyMode = cmSrcCopy;
  QPoint FPenPos;
  // No value: nothing is clipped.
  std::optional<QRegion> FClip;
  std::vector<std::optional<QRegion>> FSaved;
};
