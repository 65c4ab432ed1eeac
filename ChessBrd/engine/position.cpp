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
    if (piece != kEmpty) {
      const int colour = letter >= 'B' && letter <= 'R' ? kWhite : kBlack;
      FColorBits[colour] |= Bit(i);
      FPieceBits[colour][piece] |= Bit(i);
    }
  }
  FSideToMove = FRefs.WhiteToMove->load() ? kWhite : kBlack;
  FOpponent = 1 - FSideToMove;
  FState.CastleRights = FRefs.CastlingAllowed->load().Bits & 15;

  // An en passant square is kept only when it can be real: empty, on the
  // rank behind the pawn of the side not to move that has just made the
  // double step. Any other square would let the capture remove or restore a
  // pawn that was never there.
  const int ep = int(FRefs.EnPassant->load()) - 1;
  bool real = false;
  if (FSideToMove == kWhite)
    real = ep >= 16 && ep <= 23 && FSquarePiece[ep] == kEmpty && SquareColor(ep + 8) == kBlack &&
           FSquarePiece[ep + 8] == kPawn;
  else
    real = ep >= 40 && ep <= 47 && FSquarePiece[ep] == kEmpty && SquareColor(ep - 8) == kWhite &&
           FSquarePiece[ep - 8] == kPawn;
  FState.EpSquare = real ? ep : -1;

  FState.HalfMoveCount = 0;
  FPly = 0;
  FPlyStart[0] = 0;
  FSlack[0] = 0;
  FUncountedBelow[0] = false;
  FUncounted[0] = false;
  FNodeInfo[0].Known = 0;
  RefreshPieceSquareSum();
}

void TChessEngine::RefreshPieceSquareSum() {
  FPieceSquareSum[kWhite] = FPieceSquareSum[kBlack] = 0;
  for (int i = 0; i < 64; ++i)
    if (const int colour = SquareColor(i); colour != kEmpty)
      FPieceSquareSum[colour] += FPieceSquare[colour][FSquarePiece[i]][i];
}

// The rook of a castling; a rook's entries are the same on every square,
// but the sum is kept exact all the same.
void TChessEngine::MoveRook(int from, int to) {
  const int colour = SquareColor(from);
  FSquarePiece[to] = kRook;
  FSquarePiece[from] = kEmpty;
  FColorBits[colour] ^= Bit(from) | Bit(to);
  FPieceBits[colour][kRook] ^= Bit(from) | Bit(to);
  FPieceSquareSum[colour] += FPieceSquare[colour][kRook][to] - FPieceSquare[colour][kRook][from];
}

// A king move, an en passant capture or a move of a pinned piece, judged on
// the squares the move would leave, so that a refused move costs no make and
// take back.
bool TChessEngine::SafeAfter(std::uint32_t move) const {
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int side = FSideToMove;
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  TBitboard removed = FSquarePiece[to] != kEmpty ? toBit : 0;
  if (flags & kEnPassant) removed = Bit(side == kWhite ? to + 8 : to - 8);
  const TBitboard occupied =
      ((FColorBits[kWhite] | FColorBits[kBlack]) & ~fromBit & ~removed) | toBit;
  TBitboard kings = FPieceBits[side][kKing];
  if (FSquarePiece[from] == kKing) kings ^= fromBit | toBit;
  return !kings || !AttackedAfter(Lowest(kings), FOpponent, occupied, removed);
}

// A castling is rare: judged on the squares the king crosses, made, and only
// then tested for the king's safety, since its rook has moved too.
[[gnu::cold]] bool TChessEngine::PlayCastling(std::uint32_t move) {
  const int to = MoveTo(move);
  const int side = FSideToMove, opponent = FOpponent;
  const TBitboard occupied = FColorBits[kWhite] | FColorBits[kBlack];
  // The king may not be in check, and the squares it crosses and lands on
  // must be empty and safe; on the long side the b-file square must be
  // empty but may be attacked.
  int rookFrom, rookTo, cross, land;
  TBitboard between;
  switch (to) {
    case 62:
      rookFrom = 63, rookTo = 61, cross = 61, land = 62, between = Bit(61) | Bit(62);
      break;
    case 58:
      rookFrom = 56, rookTo = 59, cross = 59, land = 58, between = Bit(57) | Bit(58) | Bit(59);
      break;
    case 6:
      rookFrom = 7, rookTo = 5, cross = 5, land = 6, between = Bit(5) | Bit(6);
      break;
    case 2:
      rookFrom = 0, rookTo = 3, cross = 3, land = 2, between = Bit(1) | Bit(2) | Bit(3);
      break;
    default:
      return false;
  }
  if ((occupied & between) || KingAttacked(side) || SquareAttacked(cross, opponent) ||
      SquareAttacked(land, opponent))
    return false;
  const std::int32_t sumWhite = FPieceSquareSum[kWhite], sumBlack = FPieceSquareSum[kBlack];
  MoveRook(rookFrom, rookTo);
  Place(move, sumWhite, sumBlack);
  if (KingAttacked(side)) {
    UnplayMove();
    return false;
  }
  return true;
}

// The second half of taking back a castling (the rook returns) or an en
// passant capture (the taken pawn returns); the record has already restored
// the sums, which MoveRook would otherwise touch.
void TChessEngine::UnplaySpecial(std::uint32_t move) {
  const int to = MoveTo(move);
  const std::int32_t sumWhite = FPieceSquareSum[kWhite], sumBlack = FPieceSquareSum[kBlack];
  if (MoveFlags(move) & kCastling) {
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
    const int side = FSideToMove, opponent = FOpponent;
    const int victim = side == kWhite ? to + 8 : to - 8;
    FSquarePiece[victim] = kPawn;
    FPieceBits[opponent][kPawn] ^= Bit(victim);
    FColorBits[opponent] ^= Bit(victim);
  }
  FPieceSquareSum[kWhite] = sumWhite;
  FPieceSquareSum[kBlack] = sumBlack;
}

void TChessEngine::FindChecks(TNodeInfo& info) const {
  const TBitboard kings = FPieceBits[FSideToMove][kKing];
  SetChecks(info, kings ? Attackers(Lowest(kings), FOpponent) : 0);
}

void TChessEngine::SetChecks(TNodeInfo& info, TBitboard checkers) const {
  SetNoChecks(info, FPieceBits[FSideToMove][kKing]);
  info.Checkers = checkers;
  if (info.Checkers) {
    info.Evasions = 0;
    if (!(info.Checkers & (info.Checkers - 1))) {
      // One checker: take it, or, if it slides, step between.
      // The squares between are none for a checker off the king's lines
      // (the empty ninth direction) or next to it.
      const int checker = Lowest(info.Checkers);
      const int d = kAttacks.Direction[info.King][checker];
      info.Evasions = info.Checkers | (kAttacks.Ray[d][info.King] ^ kAttacks.Ray[d][checker] ^ info.Checkers);
    }
  }
}

void TChessEngine::FindPins(TNodeInfo& info) const {
  if (!(info.Known & kChecksKnown)) FindChecks(info);
  info.Pinned = 0;
  if (info.King >= 0) {
    const int king = info.King;
    const TBitboard own = FColorBits[FSideToMove];
    const TBitboard occupied = own | FColorBits[FOpponent];
    const TBitboard* enemy = FPieceBits[FOpponent];
    const TBitboard diagonal = enemy[kBishop] | enemy[kQueen];
    const TBitboard straight = enemy[kRook] | enemy[kQueen];
    // A slider seen through one own piece nearest the king pins it.
    const auto pinned = [&](TBitboard reach, TBitboard through, TBitboard sliders) {
      for (TBitboard pinners = through & ~reach & sliders; pinners; pinners &= pinners - 1) {
        const int pinner = Lowest(pinners);
        const int d = kAttacks.Direction[king][pinner];
        info.Pinned |= kAttacks.Ray[d][king] & ~kAttacks.Ray[d][pinner] & own;
      }
    };
    if (kAttacks.Diagonals[king] & diagonal) {
      const TBitboard reach = BishopAttacks(king, occupied);
      pinned(reach, BishopAttacks(king, occupied & ~(reach & own)), diagonal);
    }
    if (kAttacks.Lines[king] & straight) {
      const TBitboard reach = RookAttacks(king, occupied);
      pinned(reach, RookAttacks(king, occupied & ~(reach & own)), straight);
    }
  }
  info.Known |= kPinsKnown;
}
