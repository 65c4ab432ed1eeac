// Static evaluation: one prepared entry per piece plus pawn-structure and
// rook-file terms. Everything that depends on the game phase and on where
// the kings stand is folded into FPieceSquare once per search.
#include <cstring>

#include "ChessBrd/engine/bitboards.h"
#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/evaltables.h"

using namespace engine;

// Reads FSquarePiece for king places and material, so it must run again when a new root position
// needs new entries.
void TChessEngine::BuildPieceSquare() {
  std::memset(FPieceSquare, 0, sizeof FPieceSquare);
  for (int i = 0; i < 64; ++i) {
    for (int c = kWhite; c <= kBlack; ++c) {
      // By the mirror a black pawn on e7 reads the cell of e2: -20 + 100 = 80.
      const int t = c == kWhite ? i : FMirror[i];
      FPieceSquare[c][kPawn][i] = PawnSquareTable[t] + kPieceValue[kPawn];
      FPieceSquare[c][kKnight][i] = MinorSquareTable[t] + kPieceValue[kKnight];
      FPieceSquare[c][kBishop][i] = MinorSquareTable[t] + kPieceValue[kBishop];
      FPieceSquare[c][kRook][i] = kPieceValue[kRook];
      FPieceSquare[c][kQueen][i] = kPieceValue[kQueen];
    }
  }
  for (int c = kWhite; c <= kBlack; ++c) {
    const int o = 1 - c;
    std::int32_t material = 0;
    int king = 0;
    for (int i = 0; i < 64; ++i) {
      const int piece = FSquarePiece[i];
      const int colour = SquareColor(i);
      if (colour == o && piece >= kKnight && piece <= kQueen) material += kPieceValue[piece];
      if (colour == c && piece == kKing) king = i;
    }
    for (int i = 0; i < 64; ++i) {
      const int t = c == kWhite ? i : FMirror[i];
      // Only the opponent's pieces count, not its pawns: queen and rook make exactly 1400 and give
      // the end table, one more knight the middle one.
      if (material <= 1400) {
        FPieceSquare[c][kKing][i] = KingEndTable[t];
      } else {
        FPieceSquare[c][kKing][i] = KingMiddleTable[t];
        // Added on top of the entries set above. A king on the d or e file gets neither shelter.
        if (FileOf(king) >= 5) FPieceSquare[c][kPawn][i] += KingsideShelterTable[t];
        if (FileOf(king) <= 2) FPieceSquare[c][kPawn][i] += QueensideShelterTable[t];
      }
    }
  }
  // The running sum is made of these entries, so it is taken again only once they are final.
  RefreshPieceSquareSum();
  // Memo scores contain pawn entries, so a new generation makes old ones miss. At wrap-around the
  // table is cleared, or entries of an earlier round could match again.
  if (++FPawnGeneration == 0) {
    for (TPawnEntry& entry : FPawnTable) entry = TPawnEntry{};
    FPawnGeneration = 1;
  }
}

[[gnu::noinline]] void TChessEngine::FillPawnEntry(TPawnEntry& entry) const {
  FillPawnEntryOf(entry, FPieceBits[kWhite][kPawn], FPieceBits[kBlack][kPawn]);
}

// Takes the pawn sets as arguments so that EvaluateAfterPawnsOrRooks can score a move not yet
// made.
void TChessEngine::FillPawnEntryOf(TPawnEntry& entry, TBitboard white, TBitboard black) const {
  const TBitboard pawns[2] = {white, black};
  const unsigned files[2] = {FilesOf(pawns[kWhite]), FilesOf(pawns[kBlack])};
  for (int c = kWhite; c <= kBlack; ++c) {
    const int o = 1 - c;
    const TBitboard own = pawns[c];
    // Pawns with another of their colour further down the same file mark
    // the files that hold two or more.
    TBitboard below = own >> 8;
    // Doubling the shifts covers distances of 1 to 8 rows.
    below |= below >> 8;
    below |= below >> 16;
    below |= below >> 32;
    const unsigned doubled = FilesOf(own & below);
    const unsigned isolated = files[c] & ~((files[c] << 1) | (files[c] >> 1));
    const unsigned enemyNear = files[o] | (files[o] << 1) | (files[o] >> 1);
    std::int32_t score = 0;
    // The penalties add up: two isolated pawns on one file without enemy pawns cost 2 * (5 + 20 +
    // 10) = 70.
    score -= 5 * CountFew(own & SquaresOfFiles(doubled));
    score -= 20 * CountFew(own & SquaresOfFiles(isolated));
    score -= 10 * CountFew(own & SquaresOfFiles(isolated & ~files[o]));
    // Passed: twice the whole entry, material included.
    for (TBitboard passed = own & SquaresOfFiles(files[c] & ~enemyNear); passed;
         passed &= passed - 1)
      score += 2 * FPieceSquare[c][kPawn][Lowest(passed)];
    entry.Score[c] = score;
    entry.Open[c] = SquaresOfFiles(~files[c]);
    // Kept to compare in full, as different structures can share a slot.
    entry.Pawns[c] = own;
  }
  entry.Generation = FPawnGeneration;
}
