// Bitmaps, pens, fonts and colours as the board uses them. Each object is a
// value the board owns; Assign copies another one's contents in.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <string>

#include "platform/tobject.h"

using TColor = QColor;

inline const TColor clBlack{0, 0, 0};
inline const TColor clWhite{255, 255, 255};
inline const TColor clGray{128, 128, 128};
inline const TColor clSilver{192, 192, 192};
inline const TColor clBlue{0, 0, 255};

class TBitmap : public TObject {
 public:
  TBitmap() = default;
  explicit TBitmap(QImage image) : FImage(std::move(image)) {}

  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  bool Empty() const { return FImage.isNull() || Width() == 0 || Height() == 0; }

  // Copies the other bitmap's picture in; nullptr empties this one.
  void Assign(const TBitmap* other) { FImage = other ? other->FImage : QImage(); }
  // False, with the bitmap left as it was, when the file is missing or is not
  // a picture Qt can read.
  bool LoadFromFile(const std::string& path);
  // Loads a bitmap compiled into the program under a resource name.
  bool LoadFromResourceName(const std::string& name);

  const QImage& Image() const { return FImage; }
  void SetImage(QImage image) { FImage = std::move(image); }

 private:
  QImage FImage;
};

enum TPenStyle : std::uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode : std::uint8_t { pmCopy, pmNotXor, pmXor, pmNot };

class TPen : public TObject {
 public:
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;

  void Assign(const TPen* other) {
    if (other) {
      Color = other->Color;
      Width = other->Width;
      Style = other->Style;
      Mode = other->Mode;
    }
  }
};

enum TFontPitch : std::uint8_t { fpDefault, fpVariable, fpFixed };

class TFont : public TObject {
 public:
  std::string Name = "Arial";
  int Size = 7;  // points
  TColor Color = clBlack;
  TFontPitch Pitch = fpDefault;
  bool Bold = false;

  void Assign(const TFont* other) {
    if (other) {
      Name = other->Name;
      Size = other->Size;
      Color = other->Color;
      Pitch = other->Pitch;
      Bold = other->Bold;
    }
  }
};
