// Iterative deepening over a fixed-window, fail-hard alpha-beta search with
// a check extension and a capture search at the horizon. Moves are ordered
// by the previous best line, then captures and promotions, then history.
#include <algorithm>
#include <cstring>

#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/movepicker.h"

using namespace engine;

namespace {

constexpr std::int32_t kInfinity = 10000;
constexpr std::int32_t kMate = 10000;

}  // namespace

// Checks and the capture search are not bounded by the nominal depth. A node
// on the last ply row, or one that finds fewer free move-stack entries than
// any position can fill, is scored statically instead of searched, so that
// no ply array or the move stack is ever overrun.
bool TChessEngine::AtSearchLimit() {
  constexpr int limit = kMoveStackSize - kMoveReserve;
  return FPly >= kMaxPly - 1 || (FPlyStart[FPly] > limit && CountedStart() > limit);
}

[[gnu::cold, gnu::noinline]] int TChessEngine::CountedStart() {
  if (FUncountedBelow[FPly]) CountLists();
  return FPlyStart[FPly] - FSlack[FPly];
}

// Goes back to each node below that left its list uncounted, counts the
// list there, and plays the moves again; the lists stay where they are, and
// the starts above learn how far out they lie.
[[gnu::cold]] void TChessEngine::CountLists() {
  const int top = FPly;
  std::int32_t counted[kMaxPly];
  while (FUncountedBelow[FPly]) {
    UnplayMove();
    if (FUncounted[FPly]) counted[FPly] = CountMoves();
  }
  std::int32_t slack = 0;
  while (FPly < top) {
    const int ply = FPly;
    if (FUncounted[ply]) slack += kMoveReserve - counted[ply];
    FUncounted[ply] = false;
    const std::uint32_t move = FUndoStack[ply].Move;
    if (MoveFlags(move) & kCastling)
      PlayCastling(move);
    else
      Place(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
    FSlack[FPly] += slack;
    FUncountedBelow[FPly] = false;
  }
}

void TChessEngine::ComputeMove() {
  if (!FRefs.Board || !FRefs.WhiteToMove || !FRefs.EnPassant || !FRefs.CastlingAllowed ||
      !FRefs.SearchDepth || !FRefs.StopRequested)
    return;
  TSearchLimits limits;
  limits.Depth = FRefs.SearchDepth->load();
  Search(limits);
}

void TChessEngine::ComputeMove(const TSearchLimits& limits) {
  if (!FRefs.Board || !FRefs.WhiteToMove || !FRefs.EnPassant || !FRefs.CastlingAllowed ||
      !FRefs.StopRequested)
    return;
  Search(limits);
}

void TChessEngine::Search(const TSearchLimits& limits) {
  LoadPosition();
  BuildPieceSquare();
  std::memset(FHistoryScore, 0, sizeof FHistoryScore);
  std::memset(FHistoryTargets, 0, sizeof FHistoryTargets);
  FHistoryTop = 0;
  FFollowBestLine = true;
  FNodes = 0;
  FDepthsDone = 0;
  FAborted = false;
  FLimits = &limits;
  FNodeLimit = limits.Nodes ? limits.Nodes : ~std::uint64_t(0);
  FNextPoll = kPollInterval;
  FRootProgress = TRootProgress{};

  std::int32_t depthLimit = std::min(limits.Depth, std::int32_t(kMaxDepth));
  // A mate in n moves is made on ply 2n - 1, and the capture search sees
  // it there: no deeper depth can find a shorter one.
  const std::int32_t mate = std::clamp(limits.Mate, 0, std::int32_t(kMaxDepth));
  if (mate > 0) depthLimit = std::min(depthLimit, 2 * mate - 1);
  for (std::int32_t depth = 1; depth <= depthLimit; ++depth) {
    if (StopRequested() || FAborted) break;
    if (FDepthsDone > 0 && FNodes >= FNodeLimit) break;
    FFollowBestLine = true;
    FRootProgress = TRootProgress{depth, 0, 0, 0};
    const std::int32_t score = AlphaBeta(-kInfinity, kInfinity, depth);
    if (FAborted) break;
    if (++FDepthsDone == 1) FNextPoll = std::min(FNextPoll, FNodeLimit);
    // A mate is at most kMate - 1 either way, so only a score that the
    // window cut off reaches its edge.
    const TBound bound = score >= kInfinity    ? TBound::Lower
                         : score <= -kInfinity ? TBound::Upper
                                               : TBound::Exact;
    if (FDepthHook)
      FDepthHook(TDepthReport{depth, score, FNodes, FBestLine[0], FBestLineLength[0], bound,
                              FRootProgress.BestMove});
    if (mate > 0 && bound == TBound::Exact && score >= kMate - (2 * mate - 1)) break;
  }
  FLimits = nullptr;
  FAborted = false;
  FNextPoll = ~std::uint64_t(0);
}

// The node limit, the stop flag and the caller's poll, every kPollInterval
// nodes; true once the search has been cut off.
[[gnu::cold, gnu::noinline]] bool TChessEngine::Poll() {
  if (FAborted) return true;
  if (FDepthsDone > 0 && FNodes >= FNodeLimit) {
    Abort();
    return true;
  }
  if (FPollHook) FPollHook(FNodes);
  if (StopRequested()) {
    Abort();
    return true;
  }
  FNextPoll = FNodes + kPollInterval;
  if (FDepthsDone > 0) FNextPoll = std::min(FNextPoll, FNodeLimit);
  return false;
}

bool TChessEngine::RootMoveAllowed(std::uint32_t move) const {
  for (int i = 0; i < FLimits->RootMoveCount; ++i)
    if (FLimits->RootMoves[i] == move) return true;
  return false;
}

void TChessEngine::StartRootMove(std::uint32_t move) {
  if (FRootMoveHook)
    FRootMoveHook(TRootMoveReport{FRootProgress.Depth, move, FRootProgress.Searched + 1});
}

// The root's own choice follows the same rule (a move replaces the best only
// when it scores strictly more), and holds also when the window cuts the
// root off: the move that failed high, or the first one when all failed low.
void TChessEngine::FinishRootMove(std::uint32_t move, std::int32_t score) {
  if (FAborted) return;
  TRootProgress& root = FRootProgress;
  if (++root.Searched == 1 || score > root.BestScore) {
    root.BestMove = move;
    root.BestScore = score;
  }
}

// A capture-search node as far as its standing pat, written into its
// parent's loop: most nodes end there, and so cost their parent no call.
// One copy per side to move: the capture search's loops then know whose
// square sets they look at (see PlayMove).
template <int kSide>
TQ_ENGINE_HOT std::int32_t TChessEngine::CaptureNodeOf(std::int32_t alpha, std::int32_t beta) {
  if (FNodes >= FNextPoll && Poll()) return 0;
  ++FNodes;
  FBestLineLength[FPly] = FPly;
  if (AtSearchLimit()) return Evaluate<kSide>();

  // In check every move is tried and there is no standing pat. The node's
  // record of its checks (Checks) is written only when it goes on to play
  // its captures: most nodes stand pat, and a node is reached only through
  // a move just made, which left the record unknown.
  const TBitboard kings = FPieceBits[kSide][kKing];
  const TBitboard checkers = kings ? Attackers(Lowest(kings), 1 - kSide) : 0;
  TNodeInfo& info = FNodeInfo[FPly];
  if (checkers) {
    SetChecks(info, checkers);
    return CaptureSearchInCheck<kSide>(alpha, beta);
  }
  const std::int32_t x = Evaluate<kSide>();
  if (x >= beta) return beta;
  SetNoChecks(info, kings);
  return CaptureSearchCaptures<kSide>(x > alpha ? x : alpha, beta);
}

TQ_ENGINE_HOT std::int32_t TChessEngine::CaptureNode(std::int32_t alpha, std::int32_t beta) {
  return FSideToMove == kWhite ? CaptureNodeOf<kWhite>(alpha, beta)
                               : CaptureNodeOf<kBlack>(alpha, beta);
}

std::int32_t TChessEngine::AlphaBeta(std::int32_t alpha, std::int32_t beta, std::int32_t depth) {
  return AlphaBetaNode(alpha, beta, depth);
}

// Written into FullWidth's loop, with the horizon node's head, so that a
// child that stands pat costs no call.
template <int kSide>
TQ_ENGINE_HOT std::int32_t TChessEngine::AlphaBetaNodeOf(std::int32_t alpha, std::int32_t beta,
                                                         std::int32_t depth) {
  if (FNodes >= FNextPoll && Poll()) return 0;
  ++FNodes;
  if (StopRequested()) {
    Abort();
    return 0;
  }
  if (depth == 0) return CaptureNodeOf<kSide>(alpha, beta);
  return FullWidthOf<kSide>(alpha, beta, depth);
}

std::int32_t TChessEngine::AlphaBetaNode(std::int32_t alpha, std::int32_t beta,
                                         std::int32_t depth) {
  return FSideToMove == kWhite ? AlphaBetaNodeOf<kWhite>(alpha, beta, depth)
                               : AlphaBetaNodeOf<kBlack>(alpha, beta, depth);
}

template <int kSide>
void TChessEngine::StartHorizonNode(THorizonNode& node) {
  const TBitboard kings = FPieceBits[1 - kSide][kKing];
  node.Active = true;
  node.EnemyKing = kings ? Lowest(kings) : -1;
  node.Eval = Evaluate<kSide>();
  node.Occupied = FColorBits[kWhite] | FColorBits[kBlack];
}

// The reply, a capture-search node, would stand pat when its evaluation is
// at least its beta, -alpha, and it is not in check.
template <int kSide>
TQ_ENGINE_HOT bool TChessEngine::HorizonReplyStandsPat(const THorizonNode& node,
                                                       std::uint32_t move, std::int32_t alpha) {
  std::int32_t after;
  if (!EvaluationAfter<kSide>(move, node.Eval, after) || after > alpha) return false;
  if (node.EnemyKing >= 0 && MoveChecks<kSide>(move, node.Occupied, node.EnemyKing)) return false;
  // The reply's two node heads (AlphaBeta's and the capture search's) would
  // neither poll nor meet the stop flag or the end of the plies or stack.
  if (FNodes + 1 >= FNextPoll || StopRequested()) return false;
  if (FPly + 1 >= kMaxPly - 1 || FPlyStart[FPly + 1] > kMoveStackSize - kMoveReserve) return false;
  FNodes += 2;
  FBestLineLength[FPly + 1] = FPly + 1;
  return true;
}

// The rest of an AlphaBeta node above the horizon. Kept apart, with the
// picker that only it needs, so that a horizon node's frame stays small.
template <int kSide>
[[gnu::noinline]] std::int32_t TChessEngine::FullWidthOf(std::int32_t alpha, std::int32_t beta,
                                                         std::int32_t depth) {
  FBestLineLength[FPly] = FPly;
  if (AtSearchLimit()) return Evaluate<kSide>();

  const bool inCheck = Checks<kSide>().Checkers != 0;
  if (inCheck) ++depth;
  bool found = false;
  // A move searched to its score: true when it fails high; otherwise alpha,
  // the history and the node's line take in a better score.
  const auto failsHigh = [&](std::uint32_t move, std::int32_t x) {
    if (x > alpha) {
      AddHistory(move, depth);
      if (x >= beta) return true;
      alpha = x;
      RecordBestLine(move);
    }
    return false;
  };
  // The last row above the horizon tries its best capture before it writes
  // its list: when no quiet move scores as much as a capture, that capture
  // is the list's first pick too. Below it there are only capture searches,
  // which leave the history as it is, so the list written after it is the
  // list as it would have been; most such nodes end with that capture.
  if (depth == 1 && !inCheck && !FFollowBestLine && FPly > 0 &&
      FHistoryTop < kLowestCaptureScore && !FAborted && !StopRequested()) {
    Generate<true, kSide>();
    const int start = FPlyStart[FPly];
    if (FPlyEnd[FPly] > start) {
      PickBest(start);
      const std::uint32_t move = FMoveStack[start].Move;
      // The moves below go after the whole list, as if it had been written
      // (see CountedStart).
      EndList(start + kMoveReserve, true);
      if (PlayMove<kSide, true>(move)) {
        found = true;
        const std::int32_t x = -AlphaBetaNodeOf<1 - kSide>(-beta, -alpha, 0);
        UnplayMove<kSide>();
        if (failsHigh(move, x)) return beta;
      }
    }
  }
  Generate<false, kSide>();
  if (FFollowBestLine) PromoteBestLineMove();

  // On the last row above the horizon, most replies stand pat at once: such
  // a reply is told, and counted, without the move being made (see
  // HorizonReplyStandsPat). Not at the root, whose moves are reported, and
  // where the side to move may attack the enemy king (below it, every
  // position comes of a legal move).
  THorizonNode horizon;
  if (depth == 1 && !inCheck && FPly > 0) StartHorizonNode<kSide>(horizon);

  const int start = FPlyStart[FPly], end = FPlyEnd[FPly];
  TMovePicker picker(FMoveStack + start, end - start);
  for (int i = start; i < end; ++i) {
    if (FAborted || StopRequested()) {
      Abort();
      break;
    }
    picker.Pick(i - start);  // PickBest(i)
    const std::uint32_t move = FMoveStack[i].Move;
    // The capture tried before the list was written.
    if (found && i == start) continue;
    if (FPly == 0 && FLimits && FLimits->RootMoveCount > 0 && !RootMoveAllowed(move)) continue;
    // PlayMove, with the reply that stands pat told before the move is made.
    if (FPly >= kMaxPly - 1) continue;
    if (MoveFlags(move) & kCastling) {
      if (!PlayCastling(move)) continue;
    } else {
      if (!Allows<false, kSide>(move)) continue;
      if (horizon.Active && HorizonReplyStandsPat<kSide>(horizon, move, alpha)) {
        found = true;
        continue;
      }
      Place<kSide>(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
    }
    found = true;
    if (FPly == 1) StartRootMove(move);
    const std::int32_t x = -AlphaBetaNodeOf<1 - kSide>(-beta, -alpha, depth - 1);
    UnplayMove<kSide>();
    if (FPly == 0) FinishRootMove(move, x);
    if (failsHigh(move, x)) return beta;
  }
  if (!found) return inCheck ? FPly - kMate : 0;
  if (FState.HalfMoveCount > 100) return 0;
  return alpha;
}

// Looks at the stop flag only every kPollInterval nodes (in Poll): a capture
// search can be long, but a node of it costs too little for a look each time.
std::int32_t TChessEngine::CaptureSearch(std::int32_t alpha, std::int32_t beta) {
  return CaptureNode(alpha, beta);
}

// The rest of a capture-search node that did not stand pat.
template <int kSide>
[[gnu::noinline]] std::int32_t TChessEngine::CaptureSearchCaptures(std::int32_t alpha,
                                                                   std::int32_t beta) {
  Generate<true, kSide>();
  if (FFollowBestLine) PromoteBestLineMove();

  // The short lists of captures are picked from as they stand.
  const int start = FPlyStart[FPly], end = FPlyEnd[FPly];
  for (int i = start; i < end; ++i) {
    PickBest(i);
    const std::uint32_t move = FMoveStack[i].Move;
    if (!PlayMove<kSide, true>(move)) continue;
    if (ReplyFailsHigh<kSide>(move, alpha, beta)) return beta;
  }
  return alpha;
}

// The capture-search reply to the move just made by kSide, which it takes
// back: true when the reply fails high, otherwise alpha and the node's line
// take in a better score.
template <int kSide>
TQ_ENGINE_HOT bool TChessEngine::ReplyFailsHigh(std::uint32_t move, std::int32_t& alpha,
                                                std::int32_t beta) {
  const std::int32_t x = -CaptureNodeOf<1 - kSide>(-beta, -alpha);
  UnplayMove<kSide>();
  if (x > alpha) {
    if (x >= beta) return true;
    alpha = x;
    RecordBestLine(move);
  }
  return false;
}

// The same for the moves of a node in check, kept in one place out of line:
// its three loops would otherwise each hold a copy of the reply's node.
template <int kSide>
[[gnu::noinline]] bool TChessEngine::EvasionFailsHigh(std::uint32_t move, std::int32_t& alpha,
                                                      std::int32_t beta) {
  return ReplyFailsHigh<kSide>(move, alpha, beta);
}

// The rest of a capture search node in check. Kept apart, with the picker
// that only it needs, so that the frame of every other node stays small.
template <int kSide>
[[gnu::noinline]] std::int32_t TChessEngine::CaptureSearchInCheck(std::int32_t alpha,
                                                                  std::int32_t beta) {
  // The legal moves are searched in their order as far as it is plain
  // (evasions.cpp) before the list, mostly moves that leave the king in
  // check, is written; the list, if it is still needed, skips them.
  int searched = 0, legal = kMoveStackSize;
  bool listed = false;
  if (!FFollowBestLine) {
    TEvasionOrder order;
    if (StartEvasions(order)) {
      const int start = FPlyStart[FPly];
      std::uint32_t move = NextEvasion(order);
      if (move == 0) return FPly - kMate;
      if (move != ~std::uint32_t(0)) {
        // The moves below this node go after the whole list, as if it had
        // been written; it is counted only if a node below comes near the
        // end of the stack (CountedStart).
        EndList(start + kMoveReserve, true);
      }
      for (; move != ~std::uint32_t(0); move = NextEvasion(order)) {
        if (move == 0) return alpha;
        Place<kSide>(move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
        ++searched;
        if (EvasionFailsHigh<kSide>(move, alpha, beta)) return beta;
      }
      // The list's entries after the last legal move are all refused.
      const int left = EvasionsLeft(order);
      legal = searched + left;
      if (left <= kMaxListedEvasions) {
        TMoveEntry rest[kMaxListedEvasions];
        int count = 0;
        listed = true;
        if (ListEvasions(order, rest, count)) {
          for (int k = 0; k < count; ++k) {
            Place<kSide>(rest[k].Move, FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]);
            if (EvasionFailsHigh<kSide>(rest[k].Move, alpha, beta)) return beta;
          }
          return alpha;
        }
      }
    }
  }
  if (!listed) {
    GenerateMoves();
    if (FFollowBestLine) PromoteBestLineMove();
  }

  // The legal moves searched already come first in the list's order.
  int skip = searched;
  bool found = searched > 0;
  const int start = FPlyStart[FPly], end = FPlyEnd[FPly];
  TMovePicker picker(FMoveStack + start, end - start);
  for (int i = start; i < end; ++i) {
    picker.Pick(i - start);
    const std::uint32_t move = FMoveStack[i].Move;
    if (!PlayMove<kSide>(move)) continue;
    if (skip > 0) {
      UnplayMove<kSide>();
      --skip;
      continue;
    }
    found = true;
    if (EvasionFailsHigh<kSide>(move, alpha, beta)) return beta;
    if (++searched == legal) break;
  }
  if (!found) return FPly - kMate;
  return alpha;
}

// The long lists of the search are picked from through TMovePicker, which
// gives the same order.
void TChessEngine::PickBest(int i) {
  PickBestIn(FMoveStack, i, FPlyEnd[FPly]);
}

// Row 0 is read at the current ply whatever its length says: beyond the
// line's end it holds a leftover of an earlier line, which still orders well.
void TChessEngine::PromoteBestLineMove() {
  FFollowBestLine = false;
  const std::uint32_t b = FBestLine[0][FPly];
  for (int i = FPlyStart[FPly]; i < FPlyEnd[FPly]; ++i) {
    const std::uint32_t m = FMoveStack[i].Move;
    if (MoveFrom(m) == MoveFrom(b) && MoveTo(m) == MoveTo(b)) {
      FFollowBestLine = true;
      FMoveStack[i].Score += kBestLineBonus;
      return;
    }
  }
}
