// What the window offers beyond its controls as first drawn. None of it
// changes how the window starts: the piece sets it hands the board stay the
// same bitmaps, the shortcuts and the menu act only when used, and the
// display options start off.
#include <QListWidget>
#include <QMenu>

#include "ChessPrg/accessiblenames.h"
#include "ChessPrg/boardkeys.h"
#include "ChessPrg/displayoptions.h"
#include "ChessPrg/form1.h"
#include "ChessPrg/image.h"

namespace {

// The window's piece sets drawn at two and three times their size, which
// the board uses on screens with that many device pixels per pixel.
void GiveLargerRenderings(TChessBrd& board, const TImage& set, const QString& name) {
  for (const char* scale : {"@2x", "@3x"}) {
    TBitmap larger;
    if (larger.LoadFromFile((":/window/" + name + scale + ".bmp").toStdString()))
      board.AddLargerPieceSet(&set.Picture(), &larger);
  }
}

}  // namespace

void TForm1::CreateExtras() {
  GiveLargerRenderings(*ChessBrd1, *ImageFr40, "Set40");
  GiveLargerRenderings(*ChessBrd1, *ImageCm36, "SetCm36");
  FKeys = new BoardKeys(*this);
  FOptions = new DisplayOptions(*ChessBrd1, this);
  NameControlsForAssistiveTechnology(*this);
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    CreateListBox1Menu()->exec(ListBox1->viewport()->mapToGlobal(at));
  });
}

std::unique_ptr<QMenu> TForm1::CreateListBox1Menu() {
  auto menu = std::make_unique<QMenu>(this);
  FOptions->AppendTo(*menu);
  FKeys->AppendTo(*menu);
  return menu;
}
