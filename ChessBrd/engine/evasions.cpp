// What a capture-search node in check needs instead of its list: its legal
// moves with the scores the whole list would give them, their order, and
// the length of that list. The legal moves are few, and PickBest tries them
// by score: a legal move that scores more than every other legal move left
// comes next, whatever the refused entries between them do to the list. So
// the whole list, which is mostly moves that leave the king in check, is
// written only when two legal moves left score the same (see
// CaptureSearchInCheck), and counted only near the end of the move stack.
#include <algorithm>

#include "ChessBrd/engine/bitboards.h"
#include "ChessBrd/engine/chessengine.h"

using namespace engine;

namespace {

// A bit count for sets of any size; the baseline instruction set has no
// count instruction, and the library's is a call.
constexpr int Count(TBitboard set) {
  set = set - ((set >> 1) & 0x5555555555555555ull);
  set = (set & 0x3333333333333333ull) + ((set >> 2) & 0x3333333333333333ull);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return int((set * 0x0101010101010101ull) >> 56);
}

}  // namespace

int TChessEngine::CountMoves() const {
  int entries = 0;
  ListCensus(nullptr, 0, nullptr, &entries);
  return entries;
}

// The moves PlayMove takes here, in check, each with its list score: those
// of the other pieces into moves, the king's steps into kingMoves (not yet
// judged: SafeAfter tells which it takes). A pinned piece has none: it
// cannot leave its line, and on it can neither take the checker nor step
// between. Returns false when the side to move has more than one king
// (only from a set-up position), where a king's move is judged by the
// first king alone.
bool TChessEngine::Evasions(TMoveEntry* moves, int& movesCount, TMoveEntry* kingMoves,
                            int& kingMovesCount) const {
  const int side = FSideToMove, opponent = FOpponent;
  const TBitboard* mine = FPieceBits[side];
  if (CountFew(mine[kKing]) != 1) return false;
  const TBitboard own = FColorBits[side], enemy = FColorBits[opponent];
  const TBitboard occupied = own | enemy;
  const TNodeInfo& info = Pins();
  const int king = info.King;
  // Counted here, not through the references, which the compiler must
  // otherwise write back after every entry.
  int count = 0, kingCount = 0;
  const auto done = [&] {
    movesCount = count;
    kingMovesCount = kingCount;
    return true;
  };
  auto add = [&](int from, int to, int promotion, int flags, std::int32_t score) {
    moves[count++] = TMoveEntry{MakeMoveValue(from, to, promotion, flags), score};
  };
  auto captureScore = [&](int from, int to) {
    return kCaptureScore + 10 * FSquarePiece[to] - FSquarePiece[from];
  };

  for (TBitboard set = kAttacks.King[king] & ~own; set; set &= set - 1) {
    const int to = Lowest(set);
    const bool capture = enemy & Bit(to);
    kingMoves[kingCount++] = TMoveEntry{MakeMoveValue(king, to, 0, capture ? kCapture : 0),
                                        capture ? captureScore(king, to) : FHistoryScore[king][to]};
  }
  // Against a double check only the king moves.
  if (info.Checkers & (info.Checkers - 1)) return done();

  const TBitboard free = own & ~info.Pinned & ~mine[kKing];
  const TBitboard diagonal = (mine[kBishop] | mine[kQueen]) & free;
  const TBitboard straight = (mine[kRook] | mine[kQueen]) & free;
  const TBitboard pawns = mine[kPawn] & free;
  const int forward = side == kWhite ? -8 : 8;
  auto pawnTo = [&](int from, int to, int flags) {
    if (to <= 7 || to >= 56) {
      for (int promotion = kKnight; promotion <= kQueen; ++promotion)
        add(from, to, promotion, flags + kPromotion, kCaptureScore + 10 * promotion);
    } else {
      add(from, to, 0, flags,
          (flags & kCapture) ? captureScore(from, to) : FHistoryScore[from][to]);
    }
  };
  for (TBitboard answers = info.Evasions; answers; answers &= answers - 1) {
    const int to = Lowest(answers);
    const TBitboard toBit = Bit(to);
    const bool capture = enemy & toBit;
    // The pieces that reach the square: knights, and sliders along a clear
    // ray.
    TBitboard reach = kAttacks.Knight[to] & mine[kKnight] & free;
    if (kAttacks.Diagonals[to] & diagonal) reach |= BishopAttacks(to, occupied) & diagonal;
    if (kAttacks.Lines[to] & straight) reach |= RookAttacks(to, occupied) & straight;
    for (; reach; reach &= reach - 1) {
      const int from = Lowest(reach);
      add(from, to, 0, capture ? kCapture : 0,
          capture ? captureScore(from, to) : FHistoryScore[from][to]);
    }
    // Pawns take the checker, or step onto an empty square between.
    if (capture) {
      for (TBitboard set = kAttacks.PawnAttackers[side][to] & pawns; set; set &= set - 1)
        pawnTo(Lowest(set), to, kCapture | kPawnMove);
    } else {
      const int behind = to - forward;
      if (behind < 0 || behind >= 64) continue;
      if (pawns & Bit(behind)) {
        pawnTo(behind, to, kPawnMove);
      } else if (!(occupied & Bit(behind))) {
        // A double step from either home rank.
        const int home = behind - forward;
        const bool doubleRank = side == kWhite ? (to >= 32 && to <= 47) : (to >= 16 && to <= 31);
        if (doubleRank && (pawns & Bit(home)))
          add(home, to, 0, kPawnMove | kDoubleStep, FHistoryScore[home][to]);
      }
    }
  }
  // En passant, judged as PlayMove judges it.
  for (TBitboard takers = EnPassantTakers(); takers; takers &= takers - 1) {
    const int from = Lowest(takers);
    const std::uint32_t move = MakeMoveValue(from, FState.EpSquare, 0, kCapture | kEnPassant | kPawnMove);
    if (SafeAfter(move)) moves[count++] = TMoveEntry{move, captureScore(from, FState.EpSquare)};
  }
  return done();
}

// The legal moves are picked by score, so the next is the one legal move
// above all the others left; equal scores are ordered by place in the list,
// which only the list tells. A legal move that scores less than another
// comes later whatever the refused entries between them do to the list.
bool TChessEngine::StartEvasions(TEvasionOrder& order) {
  // The other pieces' moves go where the list would start: the list is
  // longer than them, and is written only after they are read.
  order.Moves = FMoveStack + FPlyStart[FPly];
  if (FPlyStart[FPly] > kMoveStackSize - kMoveReserve ||
      !Evasions(order.Moves, order.Count, order.KingMoves, order.KingCount))
    return false;
  TMoveEntry* kings = order.KingMoves;
  for (int k = 1; k < order.KingCount; ++k)
    for (int j = k; j > 0 && kings[j].Score > kings[j - 1].Score; --j) std::swap(kings[j], kings[j - 1]);
  return true;
}

std::uint32_t TChessEngine::NextEvasion(TEvasionOrder& order) const {
  // The best of the other pieces' moves left, which are all legal.
  std::int32_t otherBest = -1;
  int otherTies = 0, other = -1;
  for (int k = 0; k < order.Count; ++k) {
    const std::int32_t score = order.Moves[k].Score;
    if (score > otherBest) {
      otherBest = score;
      other = k;
      otherTies = 1;
    } else if (score == otherBest && score >= 0) {
      ++otherTies;
    }
  }
  // The king's steps left, judged only where they could come next: the
  // best legal one, and another as good.
  TMoveEntry* kings = order.KingMoves;
  int kingBest = -1, kingTies = 0;
  for (int k = 0; k < order.KingCount; ++k) {
    if (kings[k].Score < 0) continue;
    if (kings[k].Score < otherBest) break;
    if (kingBest >= 0 && kings[k].Score < kings[kingBest].Score) break;
    if (!order.Judged[k]) {
      order.Judged[k] = true;
      if (!SafeAfter(kings[k].Move)) {
        kings[k].Score = -1;
        continue;
      }
    }
    if (kingBest < 0)
      kingBest = k;
    else
      ++kingTies;
  }
  if (kingBest >= 0) {
    if (kingTies || kings[kingBest].Score == otherBest) return ~std::uint32_t(0);
    kings[kingBest].Score = -1;
    return kings[kingBest].Move;
  }
  if (otherTies > 1) return ~std::uint32_t(0);
  if (otherTies == 0) return 0;
  order.Moves[other].Score = -1;
  return order.Moves[other].Move;
}

// Each king's step not judged yet, judged once for EvasionsLeft and
// ListEvasions both.
void TChessEngine::JudgeKingSteps(TEvasionOrder& order) const {
  for (int k = 0; k < order.KingCount; ++k) {
    TMoveEntry& step = order.KingMoves[k];
    if (step.Score < 0 || order.Judged[k]) continue;
    order.Judged[k] = true;
    if (!SafeAfter(step.Move)) step.Score = -1;
  }
}

int TChessEngine::EvasionsLeft(TEvasionOrder& order) const {
  JudgeKingSteps(order);
  int left = 0;
  for (int k = 0; k < order.Count; ++k) left += order.Moves[k].Score >= 0;
  for (int k = 0; k < order.KingCount; ++k) left += order.KingMoves[k].Score >= 0;
  return left;
}

// PickBest takes the entries scoring more than s before any scoring s, one
// at each place from the list's start on, and an entry it passes over moves
// only when it stands at that place: to where the picked one was. So the
// entries scoring s that stand beyond the first H places, H being the
// number of entries scoring more, come in their order in the list; one
// within those places may be moved past the others, and only the picking
// tells where.
bool TChessEngine::ListEvasions(TEvasionOrder& order, TMoveEntry* rest, int& count) {
  count = 0;
  for (int k = 0; k < order.Count; ++k)
    if (order.Moves[k].Score >= 0) rest[count++] = order.Moves[k];
  JudgeKingSteps(order);
  for (int k = 0; k < order.KingCount; ++k)
    if (order.KingMoves[k].Score >= 0) rest[count++] = order.KingMoves[k];
  for (int k = 1; k < count; ++k)
    for (int j = k; j > 0 && rest[j].Score > rest[j - 1].Score; --j) std::swap(rest[j], rest[j - 1]);
  // Mostly the only tie is of quiet moves without history, the last ones:
  // their places are counted without the list, which then stays unwritten
  // (and uncounted, as after the moves given before the tie).
  int tieStart = count;
  for (int k = 1; k < count; ++k)
    if (rest[k].Score == rest[k - 1].Score) {
      tieStart = k - 1;
      break;
    }
  if (tieStart < count && rest[tieStart].Score == 0) {
    if (OrderZeroTie(rest + tieStart, count - tieStart)) {
      EndList(FPlyStart[FPly] + kMoveReserve, true);
      return true;
    }
    GenerateMoves();
    return false;
  }
  // The other pieces' moves stood where the list now goes.
  GenerateMoves();
  const TMoveEntry* list = FMoveStack + FPlyStart[FPly];
  const int length = FPlyEnd[FPly] - FPlyStart[FPly];
  for (int first = 0; first < count;) {
    const std::int32_t score = rest[first].Score;
    int last = first + 1;
    while (last < count && rest[last].Score == score) ++last;
    if (last - first > 1) {
      int above = 0;
      for (int i = 0; i < length; ++i) above += list[i].Score > score;
      int place[kMaxListedEvasions];
      for (int k = first; k < last; ++k) {
        int i = 0;
        while (list[i].Move != rest[k].Move) ++i;
        if (i < above) return false;
        place[k] = i;
      }
      for (int k = first + 1; k < last; ++k)
        for (int j = k; j > first && place[j] < place[j - 1]; --j) {
          std::swap(rest[j], rest[j - 1]);
          std::swap(place[j], place[j - 1]);
        }
    }
    first = last;
  }
  return true;
}

bool TChessEngine::OrderZeroTie(TMoveEntry* tied, int count) const {
  std::uint32_t moves[kMaxListedEvasions] = {};
  int place[kMaxListedEvasions];
  for (int k = 0; k < count; ++k) moves[k] = tied[k].Move;
  const int above = ListCensus(moves, count, place);
  for (int k = 0; k < count; ++k)
    if (place[k] < above) return false;
  for (int k = 1; k < count; ++k)
    for (int j = k; j > 0 && place[j] < place[j - 1]; --j) {
      std::swap(tied[j], tied[j - 1]);
      std::swap(place[j], place[j - 1]);
    }
  return true;
}

// Counted as Generate writes the list: pieces square by square, each
// piece's entries in its order, then castling and en passant.
int TChessEngine::ListCensus(const std::uint32_t* quiet, int count, int* place,
                             int* entriesOfList) const {
  const int side = FSideToMove;
  const TBitboard own = FColorBits[side], enemy = FColorBits[FOpponent];
  const TBitboard occupied = own | enemy;
  const TBitboard* mine = FPieceBits[side];
  TBitboard tiedFrom = 0;
  for (int k = 0; k < count; ++k) tiedFrom |= Bit(MoveFrom(quiet[k]));
  int before = 0, above = 0;
  for (TBitboard pieces = own; pieces; pieces &= pieces - 1) {
    const int i = Lowest(pieces);
    const TBitboard bit = Bit(i);
    const TBitboard scoring = enemy | FHistoryTargets[i];
    int entries = 0;
    if (mine[kPawn] & bit) {
      // A pawn on its last rank has none; a promotion is four entries, all
      // scoring; a quiet step or double step scores by its history.
      if (side == kWhite ? i <= 7 : i >= 56) continue;
      const int forward = side == kWhite ? -8 : 8;
      const bool promoting = side == kWhite ? i <= 15 : i >= 48;
      const int left = side == kWhite ? i - 9 : i + 7, right = side == kWhite ? i - 7 : i + 9;
      const int takes = (FileOf(i) != 0 && ((enemy >> left) & 1)) +
                        (FileOf(i) != 7 && ((enemy >> right) & 1));
      const int step = i + forward;
      const bool steps = !((occupied >> step) & 1);
      const bool home = side == kWhite ? i >= 48 : i <= 15;
      const bool twice = steps && home && !((occupied >> (step + forward)) & 1);
      if (promoting) {
        entries = 4 * (takes + steps);
        above += entries;
      } else {
        entries = takes + steps + twice;
        above += takes + (steps && ((scoring >> step) & 1)) +
                 (twice && ((scoring >> (step + forward)) & 1));
        if (tiedFrom & bit)
          for (int k = 0; k < count; ++k)
            if (MoveFrom(quiet[k]) == i) place[k] = before + takes + (MoveTo(quiet[k]) != step);
      }
    } else {
      const bool knight = mine[kKnight] & bit, king = mine[kKing] & bit;
      TBitboard targets;
      if (knight)
        targets = kAttacks.Knight[i];
      else if (king)
        targets = kAttacks.King[i];
      else
        targets = SliderAttacks(i, occupied, (mine[kBishop] | mine[kQueen]) & bit,
                              (mine[kRook] | mine[kQueen]) & bit);
      targets &= ~own;
      entries = Count(targets);
      above += Count(targets & scoring);
      if (tiedFrom & bit) {
        for (int k = 0; k < count; ++k) {
          if (MoveFrom(quiet[k]) != i) continue;
          const int to = MoveTo(quiet[k]);
          int within;
          if (knight || king) {
            // Ascending, which is the order of their steps.
            within = Count(targets & (Bit(to) - 1));
          } else {
            // Direction by direction, each walked outward.
            const int d = kAttacks.Direction[i][to];
            TBitboard earlier = 0;
            for (int e = 0; e < d; ++e) earlier |= kAttacks.Ray[e][i];
            within = Count(targets & earlier) + Count(kAttacks.Ray[d][i] & ~kAttacks.Ray[d][to]) - 1;
          }
          place[k] = before + within;
        }
      }
    }
    before += entries;
  }
  // Castling scores by its history, en passant as a capture; both come
  // after every piece.
  for (const TCastlingMove& castling : kCastlingMoves[side])
    if (CastlingListed(side, castling)) {
      ++before;
      above += FHistoryScore[castling.KingFrom][castling.KingTo] > 0;
    }
  const int takers = CountFew(EnPassantTakers());
  before += takers;
  above += takers;
  if (entriesOfList) *entriesOfList = before;
  return above;
}
