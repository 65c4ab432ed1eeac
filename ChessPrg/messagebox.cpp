#include "ChessPrg/messagebox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Window managers draw captions in a face of their own, usually bold and a
// little larger than the window's text, and put buttons beside it; the room
// for those buttons and the margins is a guess on the safe side.
constexpr int kTitleBarButtonsAndMargins = 120;

}  // namespace

int CaptionWidth(const QString& caption) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(font.pixelSize(), 14));
  } else {
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
  }
  return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarButtonsAndMargins;
}

std::unique_ptr<QMessageBox> MakeInformationBox(QWidget* parent, const QString& caption,
                                                const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Information, caption, text,
                                           QMessageBox::Ok, parent);
  // A message box sizes itself to its text and ignores a minimum width set
  // on it; a spacer across its grid widens it.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    grid->addItem(new QSpacerItem(CaptionWidth(caption), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}
