// Construction and the engine's constant tables.
#include <algorithm>
#include <cstring>

#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/evaltables.h"

using namespace engine;

TChessEngine::TChessEngine() {
  InitTables();
  std::memset(FPieceSquare, 0, sizeof FPieceSquare);
  std::fill(std::begin(FSquarePiece), std::end(FSquarePiece), kEmpty);
  std::fill(std::begin(FMoveStack), std::end(FMoveStack), TMoveEntry{});
  std::memset(FPlyStart, 0, sizeof FPlyStart);
  std::memset(FPlyEnd, 0, sizeof FPlyEnd);
  std::memset(FHistoryScore, 0, sizeof FHistoryScore);
  std::memset(FHistoryTargets, 0, sizeof FHistoryTargets);
  std::fill(std::begin(FUndoStack), std::end(FUndoStack), TUndoRecord{});
  std::memset(FBestLine, 0, sizeof FBestLine);
  std::memset(FBestLineLength, 0, sizeof FBestLineLength);
}

void TChessEngine::SetBoardRefs(const TEngineBoardRefs& refs) {
  FRefs = refs;
}

void TChessEngine::InitTables() {
  for (int i = 0; i < 64; ++i) FMirror[i] = i ^ 56;
  std::copy(kPawnSquareTable.begin(), kPawnSquareTable.end(), PawnSquareTable);
  std::copy(kKingsideShelterTable.begin(), kKingsideShelterTable.end(), KingsideShelterTable);
  std::copy(kQueensideShelterTable.begin(), kQueensideShelterTable.end(), QueensideShelterTable);
  std::copy(kMinorSquareTable.begin(), kMinorSquareTable.end(), MinorSquareTable);
  std::copy(kKingMiddleTable.begin(), kKingMiddleTable.end(), KingMiddleTable);
  std::copy(kKingEndTable.begin(), kKingEndTable.end(), KingEndTable);

  // Two rows above and below the board and one column on each side hold -1,
  // so that a knight's jump or a slide off the board lands on a marker.
  for (int cell = 0; cell < 120; ++cell) {
    const int r = cell / 10, c = cell % 10;
    FBoard120[cell] = (r >= 2 && r <= 9 && c >= 1 && c <= 8) ? 8 * (r - 2) + (c - 1) : -1;
  }
  for (int i = 0; i < 64; ++i) FBoard120Index[i] = 21 + 10 * RowOf(i) + FileOf(i);

  static constexpr std::uint8_t kSlides[6] = {0, 0, 1, 1, 1, 0};
  static constexpr std::int32_t kDirectionCount[6] = {0, 8, 4, 4, 8, 8};
  static constexpr std::int32_t kDirections[6][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},         {-21, -19, -12, -8, 8, 12, 19, 21},
      {-11, -9, 9, 11, 0, 0, 0, 0},     {-10, -1, 1, 10, 0, 0, 0, 0},
      {-11, -10, -9, -1, 1, 9, 10, 11}, {-11, -10, -9, -1, 1, 9, 10, 11},
  };
  std::copy(std::begin(kSlides), std::end(kSlides), FSlides);
  std::copy(std::begin(kDirectionCount), std::end(kDirectionCount), FDirectionCount);
  std::memcpy(FDirections, kDirections, sizeof FDirections);

  // A move from or to a king's or rook's home square clears the rights that
  // depend on it.
  std::fill(std::begin(FCastleKeep), std::end(FCastleKeep), 15);
  FCastleKeep[0] = 7;    // a8
  FCastleKeep[4] = 3;    // e8
  FCastleKeep[7] = 11;   // h8
  FCastleKeep[56] = 13;  // a1
  FCastleKeep[60] = 12;  // e1
  FCastleKeep[63] = 14;  // h1
}
