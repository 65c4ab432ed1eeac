// Making and taking back a move, and the attack tests that judge it: the
// inner loop of the search and of perft, defined here so that every caller
// can inline it. Included by chessengine.h.
#pragma once

#include "ChessBrd/engine/bitboards.h"

inline bool TChessEngine::PlayMove(std::uint32_t move) {
  using namespace engine;
  // The position after the move needs a ply row of its own; on the last row
  // the move is refused rather than recorded.
  if (FPly >= kMaxPly - 1) return false;
  const int flags = MoveFlags(move);
  if (flags & kCastling) return PlayCastling(move);

  const int from = MoveFrom(move), to = MoveTo(move);
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  const TNodeInfo& info = Pins();
  if (info.King >= 0) {
    if (FSquarePiece[from] == kKing || (flags & kEnPassant) || (info.Pinned & fromBit)) {
      // Judged on the squares the move would leave, so that a refused move
      // costs no make and take back.
      const int side = FSideToMove;
      TBitboard removed = FSquarePiece[to] != kEmpty ? toBit : 0;
      if (flags & kEnPassant) removed = Bit(side == kWhite ? to + 8 : to - 8);
      const TBitboard occupied =
          ((FColorBits[kWhite] | FColorBits[kBlack]) & ~fromBit & ~removed) | toBit;
      TBitboard kings = FPieceBits[side][kKing];
      if (FSquarePiece[from] == kKing) kings ^= fromBit | toBit;
      if (kings && AttackedAfter(Lowest(kings), FOpponent, occupied, removed)) return false;
    } else if (!(info.Evasions & toBit)) {
      // Any other piece that is not pinned leaves the king exactly as
      // attacked as it was, unless it takes the one checker or steps
      // between it and the king.
      return false;
    }
  }
  Place(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
  return true;
}

// Records the move and makes it, without judging it.
inline void TChessEngine::Place(std::uint32_t move, std::int32_t sumWhite, std::int32_t sumBlack) {
  using namespace engine;
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int side = FSideToMove, opponent = FOpponent;
  const int piece = FSquarePiece[from], captured = FSquarePiece[to];
  TUndoRecord& undo = FUndoStack[FPly++];
  FNodeInfo[FPly].Known = 0;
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
  FSquareColor[to] = side;
  FSquarePiece[to] = placed;
  FSquareColor[from] = kEmpty;
  FSquarePiece[from] = kEmpty;
  if (flags & kEnPassant) {
    const int victim = side == kWhite ? to + 8 : to - 8;
    FPieceBits[opponent][kPawn] ^= Bit(victim);
    FColorBits[opponent] ^= Bit(victim);
    FPieceSquareSum[opponent] -= FPieceSquare[opponent][kPawn][victim];
    FSquareColor[victim] = kEmpty;
    FSquarePiece[victim] = kEmpty;
  }
  FSideToMove = opponent;
  FOpponent = side;
}

inline void TChessEngine::UnplayMove() {
  using namespace engine;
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
  if (flags & (kCastling | kEnPassant)) UnplaySpecial(move);
}

// The first king of the colour from index 0 upward, as a scan would find it
// on a board with several.
inline bool TChessEngine::KingAttacked(int colour) const {
  if (colour == FSideToMove) return Checks().Checkers != 0;
  const engine::TBitboard kings = FPieceBits[colour][engine::kKing];
  return kings && SquareAttacked(engine::Lowest(kings), 1 - colour);
}

inline const TChessEngine::TNodeInfo& TChessEngine::Checks() const {
  using namespace engine;
  TNodeInfo& info = FNodeInfo[FPly];
  if (info.Known & kChecksKnown) return info;
  const TBitboard kings = FPieceBits[FSideToMove][kKing];
  info.King = kings ? std::int8_t(Lowest(kings)) : std::int8_t(-1);
  info.Checkers = kings ? Attackers(info.King, FOpponent) : 0;
  info.Evasions = ~TBitboard(0);
  if (info.Checkers) {
    info.Evasions = 0;
    if (!(info.Checkers & (info.Checkers - 1))) {
      // One checker: take it, or, if it slides, step between.
      const int checker = Lowest(info.Checkers);
      info.Evasions = info.Checkers;
      for (int d = 0; d < 8; ++d)
        if (kAttacks.Ray[d][info.King] & info.Checkers)
          info.Evasions |= kAttacks.Ray[d][info.King] ^ kAttacks.Ray[d][checker] ^ info.Checkers;
    }
  }
  info.Known = kChecksKnown;
  return info;
}

inline const TChessEngine::TNodeInfo& TChessEngine::Pins() const {
  using namespace engine;
  const TNodeInfo& checks = Checks();
  TNodeInfo& info = FNodeInfo[FPly];
  if (info.Known & kPinsKnown) return info;
  info.Pinned = 0;
  if (checks.King >= 0) {
    const int king = checks.King;
    const TBitboard own = FColorBits[FSideToMove];
    const TBitboard occupied = own | FColorBits[FOpponent];
    const TBitboard* enemy = FPieceBits[FOpponent];
    const TBitboard sliders[2] = {enemy[kBishop] | enemy[kQueen], enemy[kRook] | enemy[kQueen]};
    const TBitboard reach[2] = {kAttacks.Diagonals[king], kAttacks.Lines[king]};
    for (int kind = 0; kind < 2; ++kind) {
      if (!(reach[kind] & sliders[kind])) continue;
      for (const int d : kind == 0 ? kDiagonalDirections : kLineDirections) {
        const TBitboard first = kAttacks.Ray[d][king] & occupied;
        if (!first) continue;
        const int shield = Nearest(d, first);
        if (!(own & Bit(shield))) continue;
        const TBitboard beyond = kAttacks.Ray[d][shield] & occupied;
        if (beyond && (sliders[kind] & Bit(Nearest(d, beyond)))) info.Pinned |= Bit(shield);
      }
    }
  }
  info.Known |= kPinsKnown;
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

inline std::uint64_t TChessEngine::Attackers(int index, int byColour) const {
  using namespace engine;
  const TBitboard* pieces = FPieceBits[byColour];
  const TBitboard occupied = FColorBits[kWhite] | FColorBits[kBlack];
  TBitboard found = (kAttacks.PawnAttackers[byColour][index] & pieces[kPawn]) |
                    (kAttacks.Knight[index] & pieces[kKnight]) |
                    (kAttacks.King[index] & pieces[kKing]);
  const TBitboard diagonal = pieces[kBishop] | pieces[kQueen];
  if (kAttacks.Diagonals[index] & diagonal) {
    for (const int d : kDiagonalDirections) {
      const TBitboard blockers = kAttacks.Ray[d][index] & occupied;
      if (blockers) found |= diagonal & Bit(Nearest(d, blockers));
    }
  }
  const TBitboard straight = pieces[kRook] | pieces[kQueen];
  if (kAttacks.Lines[index] & straight) {
    for (const int d : kLineDirections) {
      const TBitboard blockers = kAttacks.Ray[d][index] & occupied;
      if (blockers) found |= straight & Bit(Nearest(d, blockers));
    }
  }
  return found;
}
