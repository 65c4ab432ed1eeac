// The engine's own position: loading it from the board, making and taking
// back moves, and the attack tests that judge legality.
#include "ChessBrd/engine/chessengine.h"

using namespace engine;

namespace {

int PieceOfLetter(char letter) {
  switch (letter) {
    case 'P':
    case 'p':
      return kPawn;
    case 'N':
    case 'n':
      return kKnight;
    case 'B':
    case 'b':
      return kBishop;
    case 'R':
    case 'r':
      return kRook;
    case 'Q':
    case 'q':
      return kQueen;
    case 'K':
    case 'k':
      return kKing;
    default:
      return kEmpty;
  }
}

}  // namespace

void TChessEngine::LoadPosition() {
  for (int i = 0; i < 64; ++i) {
    const char letter = FRefs.Board[i + 1];
    const int piece = PieceOfLetter(letter);
    FSquarePiece[i] = piece;
    // Only the twelve piece letters give a colour, so that no square is
    // coloured without a piece.
    FSquareColor[i] = piece == kEmpty ? kEmpty : (letter >= 'B' && letter <= 'R') ? kWhite : kBlack;
  }
  FSideToMove = FRefs.WhiteToMove->load() ? kWhite : kBlack;
  FOpponent = 1 - FSideToMove;
  FCastleRights = FRefs.CastlingAllowed->load().Bits & 15;

  // An en passant square is kept only when it can be real: empty, on the
  // rank behind the pawn of the side not to move that has just made the
  // double step. Any other square would let the capture remove or restore a
  // pawn that was never there.
  const int ep = int(FRefs.EnPassant->load()) - 1;
  bool real = false;
  if (FSideToMove == kWhite)
    real = ep >= 16 && ep <= 23 && FSquarePiece[ep] == kEmpty && FSquareColor[ep + 8] == kBlack &&
           FSquarePiece[ep + 8] == kPawn;
  else
    real = ep >= 40 && ep <= 47 && FSquarePiece[ep] == kEmpty && FSquareColor[ep - 8] == kWhite &&
           FSquarePiece[ep - 8] == kPawn;
  FEpSquare = real ? ep : -1;

  FHalfMoveCount = 0;
  FPly = 0;
  FPlyStart[0] = 0;
}

bool TChessEngine::PlayMove(std::uint32_t move) {
  // The position after the move needs a ply row of its own; on the last row
  // the move is refused rather than recorded.
  if (FPly >= kMaxPly - 1) return false;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  if (flags & kCastling) {
    if (KingAttacked(FSideToMove)) return false;
    auto free = [&](int sq) { return FSquarePiece[sq] == kEmpty; };
    auto safe = [&](int sq) { return !SquareAttacked(sq, FOpponent); };
    int rookFrom = 0, rookTo = 0;
    switch (to) {
      case 62:
        if (!free(61) || !free(62) || !safe(61) || !safe(62)) return false;
        rookFrom = 63, rookTo = 61;
        break;
      case 58:
        if (!free(57) || !free(58) || !free(59) || !safe(58) || !safe(59)) return false;
        rookFrom = 56, rookTo = 59;
        break;
      case 6:
        if (!free(5) || !free(6) || !safe(5) || !safe(6)) return false;
        rookFrom = 7, rookTo = 5;
        break;
      case 2:
        if (!free(1) || !free(2) || !free(3) || !safe(2) || !safe(3)) return false;
        rookFrom = 0, rookTo = 3;
        break;
      default:
        return false;
    }
    FSquareColor[rookTo] = FSideToMove;
    FSquarePiece[rookTo] = kRook;
    FSquareColor[rookFrom] = kEmpty;
    FSquarePiece[rookFrom] = kEmpty;
  }

  TUndoRecord& undo = FUndoStack[FPly];
  undo.Move = move;
  undo.Captured = FSquarePiece[to];
  undo.CastleRights = FCastleRights;
  undo.EpSquare = FEpSquare;
  undo.HalfMoveCount = FHalfMoveCount;
  ++FPly;

  FCastleRights &= FCastleKeep[from] & FCastleKeep[to];
  if (flags & kDoubleStep)
    FEpSquare = FSideToMove == kWhite ? to + 8 : to - 8;
  else
    FEpSquare = -1;
  if (flags & (kCapture | kPawnMove))
    FHalfMoveCount = 0;
  else
    ++FHalfMoveCount;

  FSquareColor[to] = FSideToMove;
  FSquarePiece[to] = (flags & kPromotion) ? MovePromotion(move) : FSquarePiece[from];
  FSquareColor[from] = kEmpty;
  FSquarePiece[from] = kEmpty;
  if (flags & kEnPassant) {
    const int victim = FSideToMove == kWhite ? to + 8 : to - 8;
    FSquareColor[victim] = kEmpty;
    FSquarePiece[victim] = kEmpty;
  }

  std::swap(FSideToMove, FOpponent);
  if (KingAttacked(FOpponent)) {
    UnplayMove();
    return false;
  }
  return true;
}

void TChessEngine::UnplayMove() {
  std::swap(FSideToMove, FOpponent);
  --FPly;
  const TUndoRecord& undo = FUndoStack[FPly];
  FCastleRights = undo.CastleRights;
  FEpSquare = undo.EpSquare;
  FHalfMoveCount = undo.HalfMoveCount;

  const std::uint32_t move = undo.Move;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  FSquareColor[from] = FSideToMove;
  FSquarePiece[from] = (flags & kPromotion) ? kPawn : FSquarePiece[to];
  if (undo.Captured == kEmpty) {
    FSquareColor[to] = kEmpty;
    FSquarePiece[to] = kEmpty;
  } else {
    FSquareColor[to] = FOpponent;
    FSquarePiece[to] = undo.Captured;
  }

  if (flags & kCastling) {
    int rookFrom = 0, rookTo = 0;
    switch (to) {
      case 62:
        rookFrom = 61, rookTo = 63;
        break;
      case 58:
        rookFrom = 59, rookTo = 56;
        break;
      case 6:
        rookFrom = 5, rookTo = 7;
        break;
      case 2:
        rookFrom = 3, rookTo = 0;
        break;
    }
    FSquareColor[rookTo] = FSideToMove;
    FSquarePiece[rookTo] = kRook;
    FSquareColor[rookFrom] = kEmpty;
    FSquarePiece[rookFrom] = kEmpty;
  }
  if (flags & kEnPassant) {
    const int victim = FSideToMove == kWhite ? to + 8 : to - 8;
    FSquareColor[victim] = FOpponent;
    FSquarePiece[victim] = kPawn;
  }
}

bool TChessEngine::KingAttacked(int colour) const {
  for (int i = 0; i < 64; ++i)
    if (FSquareColor[i] == colour && FSquarePiece[i] == kKing) return SquareAttacked(i, 1 - colour);
  return false;
}

bool TChessEngine::SquareAttacked(int index, int byColour) const {
  for (int i = 0; i < 64; ++i) {
    if (FSquareColor[i] != byColour) continue;
    const int piece = FSquarePiece[i];
    if (piece == kPawn) {
      if (byColour == kWhite) {
        if (FileOf(i) != 0 && i - 9 == index) return true;
        if (FileOf(i) != 7 && i - 7 == index) return true;
      } else {
        if (FileOf(i) != 0 && i + 7 == index) return true;
        if (FileOf(i) != 7 && i + 9 == index) return true;
      }
      continue;
    }
    for (int d = 0; d < FDirectionCount[piece]; ++d) {
      const int step = FDirections[piece][d];
      int current = i;
      for (;;) {
        const int next = FBoard120[FBoard120Index[current] + step];
        if (next < 0) break;
        if (next == index) return true;
        if (FSquarePiece[next] != kEmpty || !FSlides[piece]) break;
        current = next;
      }
    }
  }
  return false;
}
