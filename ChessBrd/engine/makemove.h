// Making and taking back a move, and the attack tests that judge it: the
// inner loop of the search and of perft, defined here so that every caller
// can inline it. Included by chessengine.h.
#pragma once

#include "ChessBrd/engine/bitboards.h"

// The compiler's size limits would keep these out of line in the search
// loops, where a call costs more than their work.
#define TQ_ENGINE_HOT [[gnu::always_inline]] inline

template <int kSide, bool kTakes>
TQ_ENGINE_HOT bool TChessEngine::PlayMove(std::uint32_t move) {
  using namespace engine;
  // The position after the move needs a ply row of its own; on the last row
  // the move is refused rather than recorded.
  if (FPly >= kMaxPly - 1) return false;
  if (MoveFlags(move) & kCastling) return PlayCastling(move);
  if (!Allows<false, kSide, kTakes>(move)) return false;
  Place<kSide, kTakes>(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
  return true;
}

// PlayMove for perft, whose nodes judge every move and so work out their
// pins once. A copy, not one template for both: as a template, PlayMove
// cost the search 1.8% more instructions in how the compiler laid it out.
TQ_ENGINE_HOT bool TChessEngine::PlayJudgedByPins(std::uint32_t move) {
  using namespace engine;
  if (FPly >= kMaxPly - 1) return false;
  if (MoveFlags(move) & kCastling) return PlayCastling(move);
  if (!Allows<true>(move)) return false;
  Place(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
  return true;
}

// Whether a move other than a castling leaves the mover's king safe, judged
// from the node's checks and pins without making it.
template <bool kByPins, int kSide, bool kTakes>
TQ_ENGINE_HOT bool TChessEngine::Allows(std::uint32_t move) const {
  using namespace engine;
  const int from = MoveFrom(move), to = MoveTo(move);
  const TNodeInfo& info = kByPins ? Pins() : kTakes ? FNodeInfo[FPly] : Checks<kSide>();
  if (info.King < 0) return true;
  if (FSquarePiece[from] == kKing || (MoveFlags(move) & kEnPassant)) return SafeAfter(move);
  // Any other piece that is not pinned leaves the king exactly as attacked
  // as it was, unless it takes the one checker or steps between it and the
  // king; a pinned one can do neither without staying on its line.
  if (!kTakes && !(info.Evasions & Bit(to))) return false;
  // A node that judges every move works its pins out once (Pins); one
  // that tries a few asks of each piece alone.
  const bool pinned =
      kByPins ? (info.Pinned & Bit(from)) != 0 : PinnedAlong<kSide>(info.King, from);
  return !pinned || SafeAfter(move);
}

// Whether the own piece on the square alone shields the king from an enemy
// slider, as FindPins would find; asked of one piece, it needs no look at
// the others, and most pieces share no line with their king.
template <int kSide>
TQ_ENGINE_HOT bool TChessEngine::PinnedAlong(int king, int square) const {
  using namespace engine;
  const int d = kAttacks.Direction[king][square];
  const TBitboard* enemy = FPieceBits[kSide < 0 ? FOpponent : 1 - kSide];
  const TBitboard sliders = (IsDiagonal(d) ? enemy[kBishop] : enemy[kRook]) | enemy[kQueen];
  const TBitboard beyond = kAttacks.Ray[d][square];
  if (!(beyond & sliders)) return false;
  const TBitboard occupied = FColorBits[engine::kWhite] | FColorBits[engine::kBlack];
  if ((kAttacks.Ray[d][king] ^ beyond ^ Bit(square)) & occupied) return false;
  return sliders & Bit(Nearest(d, beyond & occupied));
}

// Records the move and makes it, without judging it.
template <int kSide, bool kTakes>
TQ_ENGINE_HOT void TChessEngine::Place(std::uint32_t move, std::int32_t sumWhite,
                                       std::int32_t sumBlack) {
  using namespace engine;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int side = kSide < 0 ? FSideToMove : kSide;
  const int opponent = kSide < 0 ? FOpponent : 1 - kSide;
  const int piece = FSquarePiece[from], captured = FSquarePiece[to];
  TUndoRecord& undo = FUndoStack[FPly++];
  FNodeInfo[FPly].Known = 0;
  undo.Move = move;
  undo.Captured = captured;
  undo.State = FState;
  undo.PieceSquareSum[kWhite] = sumWhite;
  undo.PieceSquareSum[kBlack] = sumBlack;
  undo.Moved = piece;

  FState.CastleRights &= FCastleKeep[from] & FCastleKeep[to];
  FState.EpSquare = (!kTakes && (flags & kDoubleStep)) ? (side == kWhite ? to + 8 : to - 8) : -1;
  FState.HalfMoveCount = (kTakes || (flags & (kCapture | kPawnMove))) ? 0 : FState.HalfMoveCount + 1;

  const TBitboard fromBit = Bit(from), toBit = Bit(to);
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
  FSquarePiece[to] = placed;
  FSquarePiece[from] = kEmpty;
  if (flags & kEnPassant) {
    const int victim = side == kWhite ? to + 8 : to - 8;
    FPieceBits[opponent][kPawn] ^= Bit(victim);
    FColorBits[opponent] ^= Bit(victim);
    FPieceSquareSum[opponent] -= FPieceSquare[opponent][kPawn][victim];
    FSquarePiece[victim] = kEmpty;
  }
  FSideToMove = opponent;
  FOpponent = side;
}

// kSide is the side that made the move.
template <int kSide>
TQ_ENGINE_HOT void TChessEngine::UnplayMove() {
  using namespace engine;
  const int side = kSide < 0 ? FOpponent : kSide;  // side made the move
  const int opponent = kSide < 0 ? FSideToMove : 1 - kSide;
  FSideToMove = side;
  FOpponent = opponent;
  const TUndoRecord& undo = FUndoStack[--FPly];
  FState = undo.State;
  FPieceSquareSum[kWhite] = undo.PieceSquareSum[kWhite];
  FPieceSquareSum[kBlack] = undo.PieceSquareSum[kBlack];

  const std::uint32_t move = undo.Move;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int piece = undo.Moved;
  const int placed = (flags & kPromotion) ? MovePromotion(move) : piece;
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  FPieceBits[side][placed] ^= toBit;
  FPieceBits[side][piece] ^= fromBit;
  FColorBits[side] ^= fromBit | toBit;
  FSquarePiece[from] = piece;
  const int captured = undo.Captured;
  FSquarePiece[to] = captured;
  if (captured != kEmpty) {
    FPieceBits[opponent][captured] ^= toBit;
    FColorBits[opponent] ^= toBit;
  }
  if (flags & (kCastling | kEnPassant)) UnplaySpecial(move);
}

// The side is given: a caller writing its list would otherwise read the
// side to move again after every entry, which may alias it.
inline bool TChessEngine::CastlingListed(int side, const engine::TCastlingMove& castling) const {
  using namespace engine;
  const TBitboard* mine = FPieceBits[side];
  return (FState.CastleRights & castling.Right) && (mine[kKing] & Bit(castling.KingFrom)) &&
         (mine[kRook] & Bit(castling.Rook));
}

inline std::uint64_t TChessEngine::EnPassantTakers() const {
  using namespace engine;
  return FState.EpSquare == -1 ? 0
                         : kAttacks.PawnAttackers[FSideToMove][FState.EpSquare] & FPieceBits[FSideToMove][kPawn];
}

// The first king of the colour from index 0 upward, as a scan would find it
// on a board with several.
inline bool TChessEngine::KingAttacked(int colour) const {
  if (colour == FSideToMove) return Checks().Checkers != 0;
  const engine::TBitboard kings = FPieceBits[colour][engine::kKing];
  return kings && SquareAttacked(engine::Lowest(kings), 1 - colour);
}

TQ_ENGINE_HOT void TChessEngine::SetNoChecks(TNodeInfo& info, std::uint64_t kings) {
  info.King = kings ? engine::Lowest(kings) : -1;
  info.Checkers = 0;
  info.Evasions = ~engine::TBitboard(0);
  info.Known = kChecksKnown;
}

// The common answer, no check, is worked out here, without a call.
template <int kSide>
inline const TChessEngine::TNodeInfo& TChessEngine::Checks() const {
  TNodeInfo& info = FNodeInfo[FPly];
  if (!(info.Known & kChecksKnown)) {
    const int side = kSide < 0 ? FSideToMove : kSide;
    const engine::TBitboard kings = FPieceBits[side][engine::kKing];
    const engine::TBitboard checkers = kings ? Attackers(engine::Lowest(kings), 1 - side) : 0;
    if (!checkers)
      SetNoChecks(info, kings);
    else
      SetChecks(info, checkers);
  }
  return info;
}

inline const TChessEngine::TNodeInfo& TChessEngine::Pins() const {
  TNodeInfo& info = FNodeInfo[FPly];
  if (!(info.Known & kPinsKnown)) FindPins(info);
  return info;
}

// Looks outward from the square for each kind of attacker, which gives the
// same answer as walking every piece of the colour towards it.
inline bool TChessEngine::SquareAttacked(int index, int byColour) const {
  return AttackedAfter(index, byColour, FColorBits[engine::kWhite] | FColorBits[engine::kBlack], 0);
}

inline bool TChessEngine::AttackedAfter(int index, int byColour, std::uint64_t occupied,
                                        std::uint64_t removed) const {
  using namespace engine;
  const TBitboard* pieces = FPieceBits[byColour];
  const TBitboard kept = ~removed;
  if (((kAttacks.PawnAttackers[byColour][index] & pieces[kPawn]) |
       (kAttacks.Knight[index] & pieces[kKnight]) | (kAttacks.King[index] & pieces[kKing])) &
      kept)
    return true;
  const TBitboard diagonal = (pieces[kBishop] | pieces[kQueen]) & kept;
  if ((kAttacks.Diagonals[index] & diagonal) && (BishopAttacks(index, occupied) & diagonal))
    return true;
  const TBitboard straight = (pieces[kRook] | pieces[kQueen]) & kept;
  return (kAttacks.Lines[index] & straight) && (RookAttacks(index, occupied) & straight);
}

inline std::uint64_t TChessEngine::Attackers(int index, int byColour) const {
  using namespace engine;
  const TBitboard* pieces = FPieceBits[byColour];
  const TBitboard occupied = FColorBits[kWhite] | FColorBits[kBlack];
  TBitboard found = (kAttacks.PawnAttackers[byColour][index] & pieces[kPawn]) |
                    (kAttacks.Knight[index] & pieces[kKnight]) |
                    (kAttacks.King[index] & pieces[kKing]);
  const TBitboard diagonal = pieces[kBishop] | pieces[kQueen];
  if (kAttacks.Diagonals[index] & diagonal) found |= BishopAttacks(index, occupied) & diagonal;
  const TBitboard straight = pieces[kRook] | pieces[kQueen];
  if (kAttacks.Lines[index] & straight) found |= RookAttacks(index, occupied) & straight;
  return found;
}

// With kSide not attacking the king before the move, the move checks only
// by the piece moved, from its new square, or by a slider along the line
// that its old square leaves open.
template <int kSide>
TQ_ENGINE_HOT bool TChessEngine::MoveChecks(std::uint32_t move, std::uint64_t occupied,
                                            int king) const {
  using namespace engine;
  const int from = MoveFrom(move), to = MoveTo(move);
  const int piece = FSquarePiece[from];
  const TBitboard fromBit = Bit(from), kingBit = Bit(king);
  occupied = (occupied & ~fromBit) | Bit(to);
  TBitboard direct;
  if (piece == kPawn)
    direct = kAttacks.PawnAttackers[1 - kSide][to];  // the squares a pawn on to attacks
  else if (piece == kKnight)
    direct = kAttacks.Knight[to];
  else if (piece == kKing)
    direct = kAttacks.King[to];
  else if ((kAttacks.Diagonals[to] | kAttacks.Lines[to]) & kingBit)
    direct = SliderAttacks(to, occupied, piece != kRook, piece != kBishop);
  else
    direct = 0;
  if (direct & kingBit) return true;
  const int d = kAttacks.Direction[king][from];
  const TBitboard between = kAttacks.Ray[d][king] & ~kAttacks.Ray[d][from] & ~fromBit;
  const TBitboard beyond = kAttacks.Ray[d][from] & occupied;
  if (!beyond || (between & occupied)) return false;
  const TBitboard* mine = FPieceBits[kSide];
  const TBitboard sliders = (IsDiagonal(d) ? mine[kBishop] : mine[kRook]) | mine[kQueen];
  return sliders & ~fromBit & Bit(Nearest(d, beyond));
}
