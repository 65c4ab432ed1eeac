// Iterative deepening over a fixed-window, fail-hard alpha-beta search with
// a check extension and a capture search at the horizon. Moves are ordered
// by the previous best line, then captures and promotions, then history.
#include <cstring>

#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/movepicker.h"

using namespace engine;

namespace {

constexpr std::int32_t kInfinity = 10000;
constexpr std::int32_t kMate = 10000;
constexpr std::int32_t kBestLineBonus = 10000000;

}  // namespace

// Checks and the capture search are not bounded by the nominal depth. A node
// on the last ply row, or one that finds fewer free move-stack entries than
// any position can fill, is scored statically instead of searched, so that
// no ply array or the move stack is ever overrun.
bool TChessEngine::AtSearchLimit() const {
  return FPly >= kMaxPly - 1 || FPlyStart[FPly] > kMoveStackSize - kMoveReserve;
}

void TChessEngine::ComputeMove() {
  if (!FRefs.Board || !FRefs.WhiteToMove || !FRefs.EnPassant || !FRefs.CastlingAllowed ||
      !FRefs.SearchDepth || !FRefs.StopRequested)
    return;
  LoadPosition();
  BuildPieceSquare();
  std::memset(FHistoryScore, 0, sizeof FHistoryScore);
  FFollowBestLine = true;
  const std::int32_t depthLimit = FRefs.SearchDepth->load();
  FNodes = 0;
  for (std::int32_t depth = 1; depth <= depthLimit; ++depth) {
    if (StopRequested()) break;
    FFollowBestLine = true;
    FAborted = false;
    const std::int32_t score = AlphaBeta(-kInfinity, kInfinity, depth);
    if (!FAborted && FDepthHook)
      FDepthHook(TDepthReport{depth, score, FNodes, FBestLine[0], FBestLineLength[0]});
  }
}

std::int32_t TChessEngine::AlphaBeta(std::int32_t alpha, std::int32_t beta, std::int32_t depth) {
  ++FNodes;
  if (StopRequested()) {
    FAborted = true;
    return 0;
  }
  if (depth == 0) return CaptureSearch(alpha, beta);
  FBestLineLength[FPly] = FPly;
  if (AtSearchLimit()) return Evaluate();

  const bool inCheck = KingAttacked(FSideToMove);
  if (inCheck) ++depth;
  GenerateMoves();
  if (FFollowBestLine) PromoteBestLineMove();

  bool found = false;
  const int start = FPlyStart[FPly], end = FPlyEnd[FPly];
  TMovePicker picker(FMoveStack + start, end - start);
  for (int i = start; i < end; ++i) {
    if (StopRequested()) {
      FAborted = true;
      break;
    }
    picker.Pick(i - start);  // PickBest(i)
    const std::uint32_t move = FMoveStack[i].Move;
    if (!PlayMove(move)) continue;
    found = true;
    const std::int32_t x = -AlphaBeta(-beta, -alpha, depth - 1);
    UnplayMove();
    if (x > alpha) {
      FHistoryScore[MoveFrom(move)][MoveTo(move)] += depth;
      if (x >= beta) return beta;
      alpha = x;
      RecordBestLine(move);
    }
  }
  if (!found) return inCheck ? FPly - kMate : 0;
  if (FHalfMoveCount > 100) return 0;
  return alpha;
}

std::int32_t TChessEngine::CaptureSearch(std::int32_t alpha, std::int32_t beta) {
  ++FNodes;
  FBestLineLength[FPly] = FPly;
  if (AtSearchLimit()) return Evaluate();

  // In check every move is tried and there is no standing pat.
  const bool inCheck = KingAttacked(FSideToMove);
  if (inCheck) {
    GenerateMoves();
  } else {
    const std::int32_t x = Evaluate();
    if (x >= beta) return beta;
    if (x > alpha) alpha = x;
    GenerateCaptures();
  }
  if (FFollowBestLine) PromoteBestLineMove();

  bool found = false;
  const int start = FPlyStart[FPly], end = FPlyEnd[FPly];
  TMovePicker picker(FMoveStack + start, inCheck ? end - start : 0);
  for (int i = start; i < end; ++i) {
    // The short lists of captures are picked from as they stand.
    if (inCheck)
      picker.Pick(i - start);
    else
      PickBest(i);
    const std::uint32_t move = FMoveStack[i].Move;
    if (!PlayMove(move)) continue;
    found = true;
    const std::int32_t x = -CaptureSearch(-beta, -alpha);
    UnplayMove();
    if (x > alpha) {
      if (x >= beta) return beta;
      alpha = x;
      RecordBestLine(move);
    }
  }
  if (!found && inCheck) return FPly - kMate;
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
