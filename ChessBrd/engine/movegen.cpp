// Pseudo-legal move generation into the shared move stack, each move with
// the ordering score the search picks by.
#include "ChessBrd/engine/chessengine.h"

using namespace engine;

void TChessEngine::AddMove(int from, int to, int flags) {
  if ((flags & kPawnMove) && (FSideToMove == kWhite ? to <= 7 : to >= 56)) {
    AddPromotions(from, to, flags);
    return;
  }
  // A full stack drops the move rather than write past the end; the search
  // stops deepening well before that can happen.
  if (FPlyEnd[FPly] >= kMoveStackSize) return;
  TMoveEntry& entry = FMoveStack[FPlyEnd[FPly]++];
  entry.Move = MakeMoveValue(from, to, 0, flags);
  // Piece codes, not material values, order captures: the most valuable
  // victim first, then the cheapest attacker. En passant (empty target,
  // code 6) comes above every other capture.
  entry.Score = (flags & kCapture) ? 1000000 + 10 * FSquarePiece[to] - FSquarePiece[from]
                                   : FHistoryScore[from][to];
}

void TChessEngine::AddPromotions(int from, int to, int flags) {
  for (int promotion = kKnight; promotion <= kQueen; ++promotion) {
    if (FPlyEnd[FPly] >= kMoveStackSize) return;
    TMoveEntry& entry = FMoveStack[FPlyEnd[FPly]++];
    entry.Move = MakeMoveValue(from, to, promotion, flags + kPromotion);
    entry.Score = 1000000 + 10 * promotion;
  }
}

void TChessEngine::GenerateMoves() {
  FPlyEnd[FPly] = FPlyStart[FPly];
  const int side = FSideToMove, opponent = FOpponent;
  for (int i = 0; i < 64; ++i) {
    if (FSquareColor[i] != side) continue;
    const int piece = FSquarePiece[i];
    if (piece == kPawn) {
      // A pawn on its last rank (only from a set-up position) cannot move:
      // every square it would look at lies off the board.
      if (side == kWhite) {
        if (i <= 7) continue;
        if (FileOf(i) != 0 && FSquareColor[i - 9] == kBlack) AddMove(i, i - 9, 17);
        if (FileOf(i) != 7 && FSquareColor[i - 7] == kBlack) AddMove(i, i - 7, 17);
        if (FSquarePiece[i - 8] == kEmpty) {
          AddMove(i, i - 8, 16);
          if (i >= 48 && FSquarePiece[i - 16] == kEmpty) AddMove(i, i - 16, 24);
        }
      } else {
        if (i >= 56) continue;
        if (FileOf(i) != 0 && FSquareColor[i + 7] == kWhite) AddMove(i, i + 7, 17);
        if (FileOf(i) != 7 && FSquareColor[i + 9] == kWhite) AddMove(i, i + 9, 17);
        if (FSquarePiece[i + 8] == kEmpty) {
          AddMove(i, i + 8, 16);
          if (i <= 15 && FSquarePiece[i + 16] == kEmpty) AddMove(i, i + 16, 24);
        }
      }
      continue;
    }
    for (int d = 0; d < FDirectionCount[piece]; ++d) {
      const int step = FDirections[piece][d];
      int current = i;
      for (;;) {
        const int next = FBoard120[FBoard120Index[current] + step];
        if (next < 0) break;
        if (FSquareColor[next] == opponent) {
          AddMove(i, next, kCapture);
          break;
        }
        if (FSquareColor[next] == side) break;
        AddMove(i, next, 0);
        if (!FSlides[piece]) break;
        current = next;
      }
    }
  }

  // The board keeps a right when its rook is taken on the corner, and a
  // set-up position may claim any right: castle only with the king and the
  // rook on their home squares, or the rook's move would invent a piece.
  auto home = [&](int sq, int piece) {
    return FSquareColor[sq] == side && FSquarePiece[sq] == piece;
  };
  if (side == kWhite) {
    if ((FCastleRights & kWhiteShort) && home(60, kKing) && home(63, kRook)) AddMove(60, 62, 2);
    if ((FCastleRights & kWhiteLong) && home(60, kKing) && home(56, kRook)) AddMove(60, 58, 2);
  } else {
    if ((FCastleRights & kBlackShort) && home(4, kKing) && home(7, kRook)) AddMove(4, 6, 2);
    if ((FCastleRights & kBlackLong) && home(4, kKing) && home(0, kRook)) AddMove(4, 2, 2);
  }

  if (FEpSquare != -1) {
    const int e = FEpSquare;
    if (side == kWhite) {
      if (FileOf(e) != 0 && home(e + 7, kPawn)) AddMove(e + 7, e, 21);
      if (FileOf(e) != 7 && home(e + 9, kPawn)) AddMove(e + 9, e, 21);
    } else {
      if (FileOf(e) != 0 && home(e - 9, kPawn)) AddMove(e - 9, e, 21);
      if (FileOf(e) != 7 && home(e - 7, kPawn)) AddMove(e - 7, e, 21);
    }
  }
  if (FPly + 1 < kMaxPly) FPlyStart[FPly + 1] = FPlyEnd[FPly];
}

void TChessEngine::GenerateCaptures() {
  FPlyEnd[FPly] = FPlyStart[FPly];
  const int side = FSideToMove, opponent = FOpponent;
  for (int i = 0; i < 64; ++i) {
    if (FSquareColor[i] != side) continue;
    const int piece = FSquarePiece[i];
    if (piece == kPawn) {
      if (side == kWhite) {
        if (i <= 7) continue;
        if (FileOf(i) != 0 && FSquareColor[i - 9] == kBlack) AddMove(i, i - 9, 17);
        if (FileOf(i) != 7 && FSquareColor[i - 7] == kBlack) AddMove(i, i - 7, 17);
        if (i <= 15 && FSquarePiece[i - 8] == kEmpty) AddMove(i, i - 8, 16);
      } else {
        if (i >= 56) continue;
        if (FileOf(i) != 0 && FSquareColor[i + 7] == kWhite) AddMove(i, i + 7, 17);
        if (FileOf(i) != 7 && FSquareColor[i + 9] == kWhite) AddMove(i, i + 9, 17);
        if (i >= 48 && FSquarePiece[i + 8] == kEmpty) AddMove(i, i + 8, 16);
      }
      continue;
    }
    for (int d = 0; d < FDirectionCount[piece]; ++d) {
      const int step = FDirections[piece][d];
      int current = i;
      for (;;) {
        const int next = FBoard120[FBoard120Index[current] + step];
        if (next < 0) break;
        if (FSquareColor[next] == opponent) {
          AddMove(i, next, kCapture);
          break;
        }
        if (FSquareColor[next] == side || !FSlides[piece]) break;
        current = next;
      }
    }
  }

  if (FEpSquare != -1) {
    const int e = FEpSquare;
    auto pawn = [&](int sq) { return FSquareColor[sq] == side && FSquarePiece[sq] == kPawn; };
    if (side == kWhite) {
      if (FileOf(e) != 0 && pawn(e + 7)) AddMove(e + 7, e, 21);
      if (FileOf(e) != 7 && pawn(e + 9)) AddMove(e + 9, e, 21);
    } else {
      if (FileOf(e) != 0 && pawn(e - 9)) AddMove(e - 9, e, 21);
      if (FileOf(e) != 7 && pawn(e - 7)) AddMove(e - 7, e, 21);
    }
  }
  if (FPly + 1 < kMaxPly) FPlyStart[FPly + 1] = FPlyEnd[FPly];
}
