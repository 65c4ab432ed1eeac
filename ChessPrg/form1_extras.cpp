// What the window offers beyond its controls as first drawn, besides the
// commands for games (form1_commands.cpp). None of it changes how the
// window starts: the piece sets it hands the board stay the same bitmaps,
// the shortcuts and the menu's sections act only when used, and the display
// options start off.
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
  ListMenuSections.push_back([this](QMenu& menu) { FOptions->AppendTo(menu); });
  ListMenuSections.push_back([this](QMenu& menu) { FKeys->AppendTo(menu); });
}
