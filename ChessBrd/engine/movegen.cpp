// Pseudo-legal move generation into the shared move stack, each move with
// the ordering score the search picks by. The order of the list is part of
// the search: pieces from a8 to h1, each piece's directions in table order
// and each direction walked outward, then castling, then en passant.
#include "ChessBrd/engine/bitboards.h"
#include "ChessBrd/engine/chessengine.h"

using namespace engine;

namespace {

constexpr std::int32_t kCaptureBase = TChessEngine::kCaptureScore;

}  // namespace

void TChessEngine::AddMove(int from, int to, int flags) {
  if ((flags & kPawnMove) && (FSideToMove == kWhite ? to <= 7 : to >= 56)) {
    AddPromotions(from, to, flags);
    return;
  }
  // A full stack drops the move rather than write past the end; the search
  // stops deepening well before that can happen.
  if (FPlyEnd[FPly] >= kMoveStackCapacity) return;
  TMoveEntry& entry = FMoveStack[FPlyEnd[FPly]++];
  entry.Move = MakeMoveValue(from, to, 0, flags);
  // Piece codes, not material values, order captures: the most valuable
  // victim first, then the cheapest attacker. En passant (empty target,
  // code 6) comes above every other capture.
  entry.Score = (flags & kCapture) ? kCaptureBase + 10 * FSquarePiece[to] - FSquarePiece[from]
                                   : FHistoryScore[from][to];
}

void TChessEngine::AddPromotions(int from, int to, int flags) {
  for (int promotion = kKnight; promotion <= kQueen; ++promotion) {
    if (FPlyEnd[FPly] >= kMoveStackCapacity) return;
    TMoveEntry& entry = FMoveStack[FPlyEnd[FPly]++];
    entry.Move = MakeMoveValue(from, to, promotion, flags + kPromotion);
    entry.Score = kCaptureBase + 10 * promotion;
  }
}

// One copy per side: the side to move changes at every ply, and a test of
// it in the pawn and capture code is a jump the processor often mispredicts.
void TChessEngine::GenerateMoves() {
  if (FSideToMove == kWhite)
    Generate<false, kWhite>();
  else
    Generate<false, kBlack>();
}

void TChessEngine::GenerateCaptures() {
  if (FSideToMove == kWhite)
    Generate<true, kWhite>();
  else
    Generate<true, kBlack>();
}

// One body for both lists, so that they cannot drift apart. The common moves
// are appended as AddMove would, with the end of the list kept in a register.
template <bool kCapturesOnly, int kSide>
void TChessEngine::Generate() {
  constexpr int side = kSide, opponent = 1 - kSide;
  const TBitboard own = FColorBits[side], enemy = FColorBits[opponent];
  const TBitboard occupied = own | enemy;
  int end = FPlyStart[FPly];

  auto push = [&](int from, int to, int promotion, int flags, std::int32_t score) {
    if (end < kMoveStackCapacity)
      FMoveStack[end++] = TMoveEntry{MakeMoveValue(from, to, promotion, flags), score};
  };
  auto capture = [&](int from, int to, int flags) {
    push(from, to, 0, flags, kCaptureBase + 10 * FSquarePiece[to] - FSquarePiece[from]);
  };
  auto quiet = [&](int from, int to, int flags) {
    push(from, to, 0, flags, FHistoryScore[from][to]);
  };
  // The rare moves go through AddMove and AddPromotions themselves.
  auto rare = [&](auto add, int from, int to, int flags) {
    FPlyEnd[FPly] = end;
    (this->*add)(from, to, flags);
    end = FPlyEnd[FPly];
  };
  auto promotions = [&](int from, int to, int flags) {
    rare(&TChessEngine::AddPromotions, from, to, flags);
  };
  // A set of targets in ascending order, which for knights and kings is the
  // order of their steps.
  auto targets = [&](int from, TBitboard set) {
    for (; set; set &= set - 1) {
      const int to = Lowest(set);
      if (enemy & Bit(to))
        capture(from, to, kCapture);
      else
        quiet(from, to, 0);
    }
  };
  // The full list's moves in one direction, walked outward, of those the
  // slider reaches.
  auto slide = [&](int from, int direction, TBitboard reach) {
    TBitboard set = reach & kAttacks.Ray[direction][from];
    if (direction < 4) {
      for (; set; set ^= Bit(Highest(set))) {
        const int to = Highest(set);
        if (enemy & Bit(to))
          capture(from, to, kCapture);
        else
          quiet(from, to, 0);
      }
    } else {
      targets(from, set);
    }
  };

  // For the captures only the pieces that can take, and the pawns that can
  // promote, need a look. A knight or king reaches an enemy piece exactly
  // when that piece reaches it back; a slider's captures are worked out
  // here, whole, and kept for its turn.
  TBitboard movers = own;
  TBitboard sliderTargets[64];
  if constexpr (kCapturesOnly) {
    constexpr TBitboard fileA = 0x0101010101010101ull, fileH = fileA << 7;
    const TBitboard pawns = FPieceBits[side][kPawn];
    const TBitboard able =
        side == kWhite
            ? (((enemy << 9) & ~fileA) | ((enemy << 7) & ~fileH) | (~(occupied << 8) & 0xFF00ull))
            : (((enemy >> 7) & ~fileA) | ((enemy >> 9) & ~fileH) |
               (~(occupied >> 8) & (0xFFull << 48)));
    const TBitboard* mine = FPieceBits[side];
    movers = (pawns & able) | (mine[kKnight] & KnightReach(enemy)) |
             (mine[kKing] & KingReach(enemy));
    const auto keep = [&](int i, TBitboard found) {
      sliderTargets[i] = found;
      movers |= found ? Bit(i) : 0;
    };
    for (TBitboard set = mine[kBishop]; set; set &= set - 1) {
      const int i = Lowest(set);
      keep(i, BishopAttacks(i, occupied) & enemy);
    }
    for (TBitboard set = mine[kRook]; set; set &= set - 1) {
      const int i = Lowest(set);
      keep(i, RookAttacks(i, occupied) & enemy);
    }
    for (TBitboard set = mine[kQueen]; set; set &= set - 1) {
      const int i = Lowest(set);
      keep(i, (BishopAttacks(i, occupied) | RookAttacks(i, occupied)) & enemy);
    }
  }
  // A pawn's captures, then its step and double step.
  auto pawn = [&](int i) {
    // A pawn on its last rank (only from a set-up position) cannot move:
    // every square it would look at lies off the board.
    if (side == kWhite ? i <= 7 : i >= 56) return;
    const int forward = side == kWhite ? -8 : 8;
    const bool promoting = side == kWhite ? i <= 15 : i >= 48;
    const int left = side == kWhite ? i - 9 : i + 7, right = side == kWhite ? i - 7 : i + 9;
    if (FileOf(i) != 0 && (enemy & Bit(left))) {
      if (promoting)
        promotions(i, left, 17);
      else
        capture(i, left, 17);
    }
    if (FileOf(i) != 7 && (enemy & Bit(right))) {
      if (promoting)
        promotions(i, right, 17);
      else
        capture(i, right, 17);
    }
    const int step = i + forward;
    if (occupied & Bit(step)) return;
    if (promoting) {
      promotions(i, step, 16);
    } else if constexpr (!kCapturesOnly) {
      quiet(i, step, 16);
      const bool home = side == kWhite ? i >= 48 : i <= 15;
      if (home && !(occupied & Bit(step + forward))) quiet(i, step + forward, 24);
    }
  };

  // The piece on a square is told by the square sets rather than by a jump
  // on its code, which the processor mispredicts far more often.
  const TBitboard* mine = FPieceBits[side];
  const TBitboard diagonalSliders = mine[kBishop] | mine[kQueen];
  const TBitboard straightSliders = mine[kRook] | mine[kQueen];
  for (TBitboard pieces = movers; pieces; pieces &= pieces - 1) {
    const int i = Lowest(pieces);
    const TBitboard bit = Bit(i);
    if (mine[kPawn] & bit) {
      pawn(i);
    } else if (mine[kKnight] & bit) {
      targets(i, kAttacks.Knight[i] & (kCapturesOnly ? enemy : ~own));
    } else if (mine[kKing] & bit) {
      targets(i, kAttacks.King[i] & (kCapturesOnly ? enemy : ~own));
    } else {
      // Bishop, rook and queen take their directions in the queen's order:
      // the bishop's are -11, -9, 9, 11 and the rook's -10, -1, 1, 10.
      if constexpr (kCapturesOnly) {
        // At most one capture per direction, taken in direction order.
        const TBitboard found = sliderTargets[i];
        if (!(found & (found - 1))) {
          capture(i, Lowest(found), kCapture);
          continue;
        }
        unsigned directions = 0;
        for (TBitboard set = found; set; set &= set - 1)
          directions |= 1u << kAttacks.Direction[i][Lowest(set)];
        for (; directions; directions &= directions - 1)
          capture(i, Lowest(found & kAttacks.Ray[std::countr_zero(directions)][i]), kCapture);
      } else {
        const bool diagonal = diagonalSliders & bit, straight = straightSliders & bit;
        unsigned directions = (diagonal ? 0xA5u : 0u) | (straight ? 0x5Au : 0u);
        const TBitboard reach = SliderAttacks(i, occupied, diagonal, straight) & ~own;
        for (; directions; directions &= directions - 1)
          slide(i, std::countr_zero(directions), reach);
      }
    }
  }

  if constexpr (!kCapturesOnly)
    for (const TCastlingMove& castling : kCastlingMoves[side])
      if (CastlingListed(side, castling))
        rare(&TChessEngine::AddMove, castling.KingFrom, castling.KingTo, 2);

  for (TBitboard takers = EnPassantTakers(); takers; takers &= takers - 1)
    rare(&TChessEngine::AddMove, Lowest(takers), FState.EpSquare, 21);

  EndList(end, false);
}
