// Pseudo-legal move generation into the shared move stack, each move with
// the ordering score the search picks by. The order of the list is part of
// the search: pieces from a8 to h1, each piece's directions in table order
// and each direction walked outward, then castling, then en passant.
#include "ChessBrd/engine/bitboards.h"
#include "ChessBrd/engine/chessengine.h"

using namespace engine;

namespace {

constexpr std::int32_t kCaptureBase = 1000000;

}  // namespace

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
  entry.Score = (flags & kCapture) ? kCaptureBase + 10 * FSquarePiece[to] - FSquarePiece[from]
                                   : FHistoryScore[from][to];
}

void TChessEngine::AddPromotions(int from, int to, int flags) {
  for (int promotion = kKnight; promotion <= kQueen; ++promotion) {
    if (FPlyEnd[FPly] >= kMoveStackSize) return;
    TMoveEntry& entry = FMoveStack[FPlyEnd[FPly]++];
    entry.Move = MakeMoveValue(from, to, promotion, flags + kPromotion);
    entry.Score = kCaptureBase + 10 * promotion;
  }
}

void TChessEngine::GenerateMoves() {
  Generate<false>();
}

void TChessEngine::GenerateCaptures() {
  Generate<true>();
}

// One body for both lists, so that they cannot drift apart; it does what
// AddMove and AddPromotions do with the end of the list kept in a register.
template <bool kCapturesOnly>
void TChessEngine::Generate() {
  const int side = FSideToMove, opponent = FOpponent;
  const TBitboard own = FColorBits[side], enemy = FColorBits[opponent];
  const TBitboard occupied = own | enemy;
  int end = FPlyStart[FPly];

  auto push = [&](int from, int to, int promotion, int flags, std::int32_t score) {
    if (end < kMoveStackSize)
      FMoveStack[end++] = TMoveEntry{MakeMoveValue(from, to, promotion, flags), score};
  };
  auto capture = [&](int from, int to, int flags) {
    push(from, to, 0, flags, kCaptureBase + 10 * FSquarePiece[to] - FSquarePiece[from]);
  };
  auto quiet = [&](int from, int to, int flags) {
    push(from, to, 0, flags, FHistoryScore[from][to]);
  };
  auto promotions = [&](int from, int to, int flags) {
    for (int promotion = kKnight; promotion <= kQueen; ++promotion)
      push(from, to, promotion, flags + kPromotion, kCaptureBase + 10 * promotion);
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
  auto slide = [&](int from, int direction) {
    if constexpr (kCapturesOnly) {
      const TBitboard blockers = kAttacks.Ray[direction][from] & occupied;
      if (blockers) {
        const int to = Nearest(direction, blockers);
        if (enemy & Bit(to)) capture(from, to, kCapture);
      }
    } else {
      TBitboard set = RayAttacks(direction, from, occupied) & ~own;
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
    }
  };

  // For the captures only the pawns that can take or promote need a look.
  TBitboard movers = own;
  if constexpr (kCapturesOnly) {
    constexpr TBitboard fileA = 0x0101010101010101ull, fileH = fileA << 7;
    const TBitboard pawns = FPieceBits[side][kPawn];
    const TBitboard able =
        side == kWhite
            ? (((enemy << 9) & ~fileA) | ((enemy << 7) & ~fileH) | (~(occupied << 8) & 0xFF00ull))
            : (((enemy >> 7) & ~fileA) | ((enemy >> 9) & ~fileH) |
               (~(occupied >> 8) & (0xFFull << 48)));
    movers = (own & ~pawns) | (pawns & able);
  }
  for (TBitboard pieces = movers; pieces; pieces &= pieces - 1) {
    const int i = Lowest(pieces);
    switch (FSquarePiece[i]) {
      case kPawn: {
        // A pawn on its last rank (only from a set-up position) cannot move:
        // every square it would look at lies off the board.
        const int forward = side == kWhite ? -8 : 8;
        if (side == kWhite ? i <= 7 : i >= 56) break;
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
        if (occupied & Bit(step)) break;
        if (promoting) {
          promotions(i, step, 16);
        } else if constexpr (!kCapturesOnly) {
          quiet(i, step, 16);
          const bool home = side == kWhite ? i >= 48 : i <= 15;
          if (home && !(occupied & Bit(step + forward))) quiet(i, step + forward, 24);
        }
        break;
      }
      case kKnight:
        targets(i, kAttacks.Knight[i] & (kCapturesOnly ? enemy : ~own));
        break;
      case kKing:
        targets(i, kAttacks.King[i] & (kCapturesOnly ? enemy : ~own));
        break;
      case kBishop:
        for (const int d : kDiagonalDirections) slide(i, d);
        break;
      case kRook:
        for (const int d : kLineDirections) slide(i, d);
        break;
      case kQueen:
        for (int d = 0; d < 8; ++d) slide(i, d);
        break;
    }
  }

  if constexpr (!kCapturesOnly) {
    // The board keeps a right when its rook is taken on the corner, and a
    // set-up position may claim any right: castle only with the king and
    // the rook on their home squares, or the rook's move would invent a
    // piece.
    const TBitboard kings = FPieceBits[side][kKing], rooks = FPieceBits[side][kRook];
    if (side == kWhite) {
      if ((FCastleRights & kWhiteShort) && (kings & Bit(60)) && (rooks & Bit(63))) quiet(60, 62, 2);
      if ((FCastleRights & kWhiteLong) && (kings & Bit(60)) && (rooks & Bit(56))) quiet(60, 58, 2);
    } else {
      if ((FCastleRights & kBlackShort) && (kings & Bit(4)) && (rooks & Bit(7))) quiet(4, 6, 2);
      if ((FCastleRights & kBlackLong) && (kings & Bit(4)) && (rooks & Bit(0))) quiet(4, 2, 2);
    }
  }

  if (FEpSquare != -1) {
    const int e = FEpSquare;
    const TBitboard pawns = FPieceBits[side][kPawn];
    if (side == kWhite) {
      if (FileOf(e) != 0 && (pawns & Bit(e + 7))) capture(e + 7, e, 21);
      if (FileOf(e) != 7 && (pawns & Bit(e + 9))) capture(e + 9, e, 21);
    } else {
      if (FileOf(e) != 0 && (pawns & Bit(e - 9))) capture(e - 9, e, 21);
      if (FileOf(e) != 7 && (pawns & Bit(e - 7))) capture(e - 7, e, 21);
    }
  }

  FPlyEnd[FPly] = end;
  if (FPly + 1 < kMaxPly) FPlyStart[FPly + 1] = end;
}
