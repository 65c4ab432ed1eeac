// Construction, destruction and the plain property setters of the board.
#include "ChessBrd/game/chessbrd.h"

#include <algorithm>

#include "platform/imagelist.h"
#include "platform/timer.h"

// Builds a board in a playable default state, tears it down again, and keeps the resize limits and
// search depth in range. Construction allocates the graphics objects before anything loads or
// styles them, and starts the engine thread only after the game is reset.
TChessBrd::TChessBrd(QWidget* owner) : TGraphicControl(owner) {
  FPieceImages = std::make_unique<TImageList>(40, 40);
  FBuiltInPieceSet = std::make_unique<TBitmap>();
  FLineStyle = std::make_unique<TPen>();
  FCoordFont = std::make_unique<TFont>();
  FCustomPieceSet = std::make_unique<TBitmap>();
  FSquareLight = std::make_unique<TBitmap>();
  FSquareDark = std::make_unique<TBitmap>();
  FBorderBitmap = std::make_unique<TBitmap>();
  // No tick handler until the first paint gives it the engine poll.
  FPollTimer = std::make_unique<TTimer>();

  FResizeMinSize = 100;
  FResizeMaxSize = 1000;
  FAnimateMoves = true;
  FAnimationDelay = 0;
  FEndMove = 1;
  FEndWhiteToMove = true;
  FPromotionPiece = 'q';

  LoadBuiltInPieceSet();
  BuildPieceImages();

  FCoordFont->Color = clWhite;
  FCoordFont->Name = "Arial";
  FCoordFont->Size = 7;
  FCoordFont->Pitch = fpDefault;

  FSizeOfSquare = 40;
  FSizeOfBorder = 24;
  FBorderColor = clBlack;
  FSquareColorDark = clGray;
  FSquareColorLight = clSilver;
  FBoardLeft = FSizeOfBorder;
  FBoardTop = FSizeOfBorder;

  FComputerPlaysWhite = false;
  FComputerPlaysBlack = false;
  FSearchDepth = 1;
  FThinkingPriority = tpNormal;

  // Eight squares plus a border on both sides: 8 * 40 + 2 * 24 = 368 pixels each way.
  resize(8 * FSizeOfSquare + 2 * FSizeOfBorder, 8 * FSizeOfSquare + 2 * FSizeOfBorder);

  ResetGame();

  // The thread reads board fields without a lock, so they must be set by now; while designing,
  // FThread stays nullptr.
  if (!Designing()) CreateEngineThread();
  InstallAccessibility();
}

TChessBrd::~TChessBrd() {
  // Goes first, because the thread holds references to this object's fields.
  DestroyEngineThread();
  FPollTimer.reset();
  FPieceImages.reset();
  FLineStyle.reset();
  FCoordFont.reset();
  FSquareLight.reset();
  FSquareDark.reset();
  FBorderBitmap.reset();
  FCustomPieceSet.reset();
  FBuiltInPieceSet.reset();
}

void TChessBrd::SetResizeMinSize(int value) {
  // Capped at the current maximum: with 1000 there, 1200 becomes 1000, so raise the maximum first.
  FResizeMinSize = std::min(value, FResizeMaxSize);
}

void TChessBrd::SetResizeMaxSize(int value) {
  FResizeMaxSize = std::max(value, FResizeMinSize);
}

void TChessBrd::SetSearchDepth(int value) {
  // Out-of-range depths are pulled to the nearest bound: 0 gives 1, 12 gives 8.
  FSearchDepth = std::clamp(value, 1, 8);
}
