// A picture control that only stores a bitmap. The window keeps its piece
// sets in two of them, never shown, and hands their bitmaps to the board.
#pragma once

#include <QWidget>
#include <string>

#include "platform/graphics.h"

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent) : QWidget(parent) {}

  TBitmap& Picture() { return FPicture; }
  const TBitmap& Picture() const { return FPicture; }
  bool LoadFromFile(const std::string& path) { return FPicture.LoadFromFile(path); }

 private:
  TBitmap FPicture;
};
