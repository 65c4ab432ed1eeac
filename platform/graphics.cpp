/*
 * Decodes into a local image and moves it in only on success; resources load through Qt's ":/"
 * paths.
 */
#include "platform/graphics.h"

#include <QFile>

bool TBitmap::LoadFromFile(const std::string& path) {
  QImage image;
  if (!image.load(QString::fromStdString(path)) || image.isNull()) return false;
  FImage = std::move(image);
  return true;
}

bool TBitmap::LoadFromResourceName(const std::string& name) {
  return LoadFromFile(":/resources/" + name + ".bmp");
}
