// Static evaluation: one prepared entry per piece plus pawn-structure and
// rook-file terms. Everything that depends on the game phase and on where
// the kings stand is folded into FPieceSquare once per search.
#include <cstring>

#include "ChessBrd/engine/chessengine.h"

using namespace engine;

void TChessEngine::BuildPieceSquare() {
  std::memset(FPieceSquare, 0, sizeof FPieceSquare);
  for (int i = 0; i < 64; ++i) {
    for (int c = kWhite; c <= kBlack; ++c) {
      const int t = c == kWhite ? i : FMirror[i];
      FPieceSquare[c][kPawn][i] = PawnSquareTable[t] + 100;
      FPieceSquare[c][kKnight][i] = MinorSquareTable[t] + 300;
      FPieceSquare[c][kBishop][i] = MinorSquareTable[t] + 300;
      FPieceSquare[c][kRook][i] = 500;
      FPieceSquare[c][kQueen][i] = 900;
    }
  }
  for (int c = kWhite; c <= kBlack; ++c) {
    const int o = 1 - c;
    std::int32_t material = 0;
    int king = 0;
    for (int i = 0; i < 64; ++i) {
      const int piece = FSquarePiece[i];
      if (FSquareColor[i] == o && piece >= kKnight && piece <= kQueen)
        material += FPieceValue[piece];
      if (FSquareColor[i] == c && piece == kKing) king = i;
    }
    for (int i = 0; i < 64; ++i) {
      const int t = c == kWhite ? i : FMirror[i];
      if (material <= 1400) {
        FPieceSquare[c][kKing][i] = KingEndTable[t];
      } else {
        FPieceSquare[c][kKing][i] = KingMiddleTable[t];
        if (FileOf(king) >= 5) FPieceSquare[c][kPawn][i] += KingsideShelterTable[t];
        if (FileOf(king) <= 2) FPieceSquare[c][kPawn][i] += QueensideShelterTable[t];
      }
    }
  }
}

std::int32_t TChessEngine::Evaluate() const {
  std::int32_t score[2] = {0, 0};
  // Files 1..8 are a..h; 0 and 9 stay empty so that neighbours need no test.
  int pawns[2][10] = {};
  for (int i = 0; i < 64; ++i) {
    const int c = FSquareColor[i];
    if (c == kEmpty) continue;
    score[c] += FPieceSquare[c][FSquarePiece[i]][i];
    if (FSquarePiece[i] == kPawn) ++pawns[c][FileOf(i) + 1];
  }
  for (int i = 0; i < 64; ++i) {
    const int c = FSquareColor[i];
    if (c == kEmpty) continue;
    const int o = 1 - c, f = FileOf(i) + 1;
    if (FSquarePiece[i] == kPawn) {
      if (pawns[c][f] > 1) score[c] -= 5;
      if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
        score[c] -= 20;
        if (pawns[o][f] == 0) score[c] -= 10;
      }
      // Passed: twice the whole entry, material included.
      if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0)
        score[c] += 2 * FPieceSquare[c][kPawn][i];
    } else if (FSquarePiece[i] == kRook) {
      if (pawns[c][f] == 0) {
        score[c] += 10;
        if (pawns[o][f] == 0) score[c] += 5;
      }
    }
  }
  return FSideToMove == kWhite ? score[0] - score[1] : score[1] - score[0];
}
