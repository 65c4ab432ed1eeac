// The engine's own position: loading it from the board, making and taking
// back moves, and the attack tests that judge legality.
#include "ChessBrd/engine/bitboards.h"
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
  FColorBits[kWhite] = FColorBits[kBlack] = 0;
  for (auto& colour : FPieceBits)
    for (TBitboard& set : colour) set = 0;
  for (int i = 0; i < 64; ++i) {
    const char letter = FRefs.Board[i + 1];
    const int piece = PieceOfLetter(letter);
    FSquarePiece[i] = piece;
    // Only the twelve piece letters give a colour, so that no square is
    // coloured without a piece.
    FSquareColor[i] = piece == kEmpty ? kEmpty : (letter >= 'B' && letter <= 'R') ? kWhite : kBlack;
    if (piece != kEmpty) {
      FColorBits[FSquareColor[i]] |= Bit(i);
      FPieceBits[FSquareColor[i]][piece] |= Bit(i);
    }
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
  RefreshPieceSquareSum();
}

void TChessEngine::RefreshPieceSquareSum() {
  FPieceSquareSum[kWhite] = FPieceSquareSum[kBlack] = 0;
  for (int i = 0; i < 64; ++i)
    if (FSquareColor[i] != kEmpty)
      FPieceSquareSum[FSquareColor[i]] += FPieceSquare[FSquareColor[i]][FSquarePiece[i]][i];
}

// The rook of a castling; a rook's entries are the same on every square,
// but the sum is kept exact all the same.
void TChessEngine::MoveRook(int from, int to) {
  const int colour = FSquareColor[from];
  FSquareColor[to] = colour;
  FSquarePiece[to] = kRook;
  FSquareColor[from] = kEmpty;
  FSquarePiece[from] = kEmpty;
  FColorBits[colour] ^= Bit(from) | Bit(to);
  FPieceBits[colour][kRook] ^= Bit(from) | Bit(to);
  FPieceSquareSum[colour] += FPieceSquare[colour][kRook][to] - FPieceSquare[colour][kRook][from];
}

bool TChessEngine::PlayMove(std::uint32_t move) {
  // The position after the move needs a ply row of its own; on the last row
  // the move is refused rather than recorded.
  if (FPly >= kMaxPly - 1) return false;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int side = FSideToMove, opponent = FOpponent;
  const std::int32_t sumWhite = FPieceSquareSum[kWhite], sumBlack = FPieceSquareSum[kBlack];

  if (flags & kCastling) {
    // The king may not be in check, and the squares it crosses and lands on
    // must be empty and safe; on the long side the b-file square must be
    // empty but may be attacked.
    const TBitboard occupied = FColorBits[kWhite] | FColorBits[kBlack];
    int rookFrom, rookTo;
    TBitboard between;
    int cross, land;
    switch (to) {
      case 62:
        rookFrom = 63, rookTo = 61, between = Bit(61) | Bit(62), cross = 61, land = 62;
        break;
      case 58:
        rookFrom = 56, rookTo = 59, between = Bit(57) | Bit(58) | Bit(59), cross = 59, land = 58;
        break;
      case 6:
        rookFrom = 7, rookTo = 5, between = Bit(5) | Bit(6), cross = 5, land = 6;
        break;
      case 2:
        rookFrom = 0, rookTo = 3, between = Bit(1) | Bit(2) | Bit(3), cross = 3, land = 2;
        break;
      default:
        return false;
    }
    if ((occupied & between) || KingAttacked(side) || SquareAttacked(cross, opponent) ||
        SquareAttacked(land, opponent))
      return false;
    MoveRook(rookFrom, rookTo);
  }

  const int piece = FSquarePiece[from];
  const int captured = FSquarePiece[to];
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  const int victim = (flags & kEnPassant) ? (side == kWhite ? to + 8 : to - 8) : to;
  if (!(flags & kCastling)) {
    // Whether the mover's king is attacked after the move can be judged on
    // the squares the move would leave: a refused move then costs no make
    // and take back.
    const TBitboard removed = (flags & kEnPassant) ? Bit(victim) : (captured != kEmpty ? toBit : 0);
    const TBitboard occupied =
        ((FColorBits[kWhite] | FColorBits[kBlack]) & ~fromBit & ~removed) | toBit;
    TBitboard kings = FPieceBits[side][kKing];
    if (piece == kKing) kings ^= fromBit | toBit;
    if (kings && AttackedAfter(Lowest(kings), opponent, occupied, removed)) return false;
  }
  TUndoRecord& undo = FUndoStack[FPly++];
  undo.Move = move;
  undo.Captured = captured;
  undo.CastleRights = FCastleRights;
  undo.EpSquare = FEpSquare;
  undo.HalfMoveCount = FHalfMoveCount;
  undo.PieceSquareSum[kWhite] = sumWhite;
  undo.PieceSquareSum[kBlack] = sumBlack;

  FCastleRights &= FCastleKeep[from] & FCastleKeep[to];
  FEpSquare = (flags & kDoubleStep) ? (side == kWhite ? to + 8 : to - 8) : -1;
  FHalfMoveCount = (flags & (kCapture | kPawnMove)) ? 0 : FHalfMoveCount + 1;

  if (captured != kEmpty) {
    FPieceBits[opponent][captured] ^= toBit;
    FColorBits[opponent] ^= toBit;
    FPieceSquareSum[opponent] -= FPieceSquare[opponent][captured][to];
  }
  const int placed = (flags & kPromotion) ? MovePromotion(move) : piece;
  FPieceBits[side][piece] ^= fromBit;
  FPieceBits[side][placed] ^= toBit;
  FColorBits[side] ^= fromBit | toBit;
  FPieceSquareSum[side] += FPieceSquare[side][placed][to] - FPieceSquare[side][piece][from];
  FSquareColor[to] = side;
  FSquarePiece[to] = placed;
  FSquareColor[from] = kEmpty;
  FSquarePiece[from] = kEmpty;
  if (flags & kEnPassant) {
    FPieceBits[opponent][kPawn] ^= Bit(victim);
    FColorBits[opponent] ^= Bit(victim);
    FPieceSquareSum[opponent] -= FPieceSquare[opponent][kPawn][victim];
    FSquareColor[victim] = kEmpty;
    FSquarePiece[victim] = kEmpty;
  }

  FSideToMove = opponent;
  FOpponent = side;
  // A castling is judged only now: its rook has moved too.
  if ((flags & kCastling) && KingAttacked(side)) {
    UnplayMove();
    return false;
  }
  return true;
}

void TChessEngine::UnplayMove() {
  const int side = FOpponent, opponent = FSideToMove;  // side made the move
  FSideToMove = side;
  FOpponent = opponent;
  const TUndoRecord& undo = FUndoStack[--FPly];
  FCastleRights = undo.CastleRights;
  FEpSquare = undo.EpSquare;
  FHalfMoveCount = undo.HalfMoveCount;
  FPieceSquareSum[kWhite] = undo.PieceSquareSum[kWhite];
  FPieceSquareSum[kBlack] = undo.PieceSquareSum[kBlack];

  const std::uint32_t move = undo.Move;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int placed = FSquarePiece[to];
  const int piece = (flags & kPromotion) ? kPawn : placed;
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  FPieceBits[side][placed] ^= toBit;
  FPieceBits[side][piece] ^= fromBit;
  FColorBits[side] ^= fromBit | toBit;
  FSquareColor[from] = side;
  FSquarePiece[from] = piece;
  const int captured = undo.Captured;
  if (captured == kEmpty) {
    FSquareColor[to] = kEmpty;
    FSquarePiece[to] = kEmpty;
  } else {
    FSquareColor[to] = opponent;
    FSquarePiece[to] = captured;
    FPieceBits[opponent][captured] ^= toBit;
    FColorBits[opponent] ^= toBit;
  }

  if (flags & (kCastling | kEnPassant)) {
    // MoveRook would touch the sum, which the record has restored already.
    const std::int32_t sumWhite = FPieceSquareSum[kWhite], sumBlack = FPieceSquareSum[kBlack];
    if (flags & kCastling) {
      switch (to) {
        case 62:
          MoveRook(61, 63);
          break;
        case 58:
          MoveRook(59, 56);
          break;
        case 6:
          MoveRook(5, 7);
          break;
        case 2:
          MoveRook(3, 0);
          break;
      }
    } else {
      const int victim = side == kWhite ? to + 8 : to - 8;
      FSquareColor[victim] = opponent;
      FSquarePiece[victim] = kPawn;
      FPieceBits[opponent][kPawn] ^= Bit(victim);
      FColorBits[opponent] ^= Bit(victim);
    }
    FPieceSquareSum[kWhite] = sumWhite;
    FPieceSquareSum[kBlack] = sumBlack;
  }
}

// The first king of the colour from index 0 upward, as a scan would find it
// on a board with several.
bool TChessEngine::KingAttacked(int colour) const {
  const TBitboard kings = FPieceBits[colour][kKing];
  return kings && SquareAttacked(Lowest(kings), 1 - colour);
}

// Looks outward from the square for each kind of attacker, which gives the
// same answer as walking every piece of the colour towards it.
bool TChessEngine::SquareAttacked(int index, int byColour) const {
  return AttackedAfter(index, byColour, FColorBits[kWhite] | FColorBits[kBlack], 0);
}

bool TChessEngine::AttackedAfter(int index, int byColour, TBitboard occupied,
                                 TBitboard removed) const {
  const TBitboard* pieces = FPieceBits[byColour];
  const TBitboard kept = ~removed;
  if (((kAttacks.PawnAttackers[byColour][index] & pieces[kPawn]) |
       (kAttacks.Knight[index] & pieces[kKnight]) | (kAttacks.King[index] & pieces[kKing])) &
      kept)
    return true;
  const TBitboard diagonal = (pieces[kBishop] | pieces[kQueen]) & kept;
  if (kAttacks.Diagonals[index] & diagonal) {
    for (const int d : kDiagonalDirections) {
      const TBitboard blockers = kAttacks.Ray[d][index] & occupied;
      if (blockers && (diagonal & Bit(Nearest(d, blockers)))) return true;
    }
  }
  const TBitboard straight = (pieces[kRook] | pieces[kQueen]) & kept;
  if (kAttacks.Lines[index] & straight) {
    for (const int d : kLineDirections) {
      const TBitboard blockers = kAttacks.Ray[d][index] & occupied;
      if (blockers && (straight & Bit(Nearest(d, blockers)))) return true;
    }
  }
  return false;
}
