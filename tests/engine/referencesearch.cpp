/*
 * Runs a plain fail-hard alpha-beta search with a capture search at its leaves, on a fresh
 * TReferenceEngine for each request. Search deepens from 1 upwards; the two After calls first walk
 * a line of moves and then search from the node reached. Both searches share the node count and
 * budget, the history scores and a triangular best-line table, in which row ply starts at column
 * ply. The best line outlives a request and steers the ordering of the next Search.
 */
#include "tests/engine/referencesearch.h"

#include <cstring>

#include "ChessBrd/engine/chessengine.h"

using namespace engine;

namespace {

// A mate scores ply - 10000, so it stays within the full window and a later mate is less bad for
// the side mated.
constexpr std::int32_t kInfinity = 10000;
constexpr std::int32_t kMate = 10000;

}  // namespace

TReferenceSearch::TReferenceSearch() = default;
TReferenceSearch::~TReferenceSearch() = default;

std::optional<std::vector<TReferenceSearch::TDepth>> TReferenceSearch::Search(
    const TBoardSetup& setup, int depth, std::uint64_t budget) {
  FPosition = std::make_unique<TReferenceEngine>(setup);
  FPosition->BuildPieceSquare();
  std::memset(FHistory, 0, sizeof FHistory);
  FNodes = 0;
  FBudget = budget;
  FStart[0] = 0;
  std::uint32_t bestLine[64][64];
  int bestLineLength[64];
  // A search that runs out of budget must leave the best line as it was, since the next one orders
  // its moves by it.
  std::memcpy(bestLine, FBestLine, sizeof bestLine);
  std::memcpy(bestLineLength, FBestLineLength, sizeof bestLineLength);
  std::vector<TDepth> depths;
  for (int d = 1; d <= depth; ++d) {
    // Set anew for each depth, so the line found one ply shallower is tried first. History and
    // node count run on across depths.
    FFollowBestLine = true;
    const std::int32_t score = AlphaBeta(-kInfinity, kInfinity, d);
    if (Spent()) {
      std::memcpy(FBestLine, bestLine, sizeof bestLine);
      std::memcpy(FBestLineLength, bestLineLength, sizeof bestLineLength);
      return std::nullopt;
    }
    depths.push_back(
        TDepth{d, score, FNodes,
               std::vector<std::uint32_t>(FBestLine[0], FBestLine[0] + FBestLineLength[0])});
  }
  return depths;
}

bool TReferenceSearch::Walk(const TBoardSetup& setup, const std::vector<std::uint32_t>& moves) {
  FPosition = std::make_unique<TReferenceEngine>(setup);
  FPosition->BuildPieceSquare();
  std::memset(FHistory, 0, sizeof FHistory);
  FFollowBestLine = false;
  FStart[0] = 0;
  for (const std::uint32_t move : moves) {
    // The list itself is not wanted; List also sets the stack start of the next ply, which AtLimit
    // reads.
    List(false);
    if (!Play(move)) return false;
  }
  return true;
}

std::optional<TReferenceSearch::TNode> TReferenceSearch::CaptureSearchAfter(
    const TBoardSetup& setup, const std::vector<std::uint32_t>& moves, std::uint64_t budget) {
  if (!Walk(setup, moves)) return std::nullopt;
  FNodes = 0;
  FBudget = budget;
  const std::int32_t score = CaptureSearch(-kInfinity, kInfinity);
  if (Spent()) return std::nullopt;
  const int ply = FPosition->Ply;
  return TNode{score, FNodes,
               std::vector<std::uint32_t>(FBestLine[ply] + ply, FBestLine[ply] + FBestLineLength[ply])};
}

std::optional<TReferenceSearch::TNode> TReferenceSearch::AlphaBetaAfter(
    const TBoardSetup& setup, const std::vector<std::uint32_t>& moves, int depth,
    std::uint64_t budget) {
  if (!Walk(setup, moves)) return std::nullopt;
  FNodes = 0;
  FBudget = budget;
  const std::int32_t score = AlphaBeta(-kInfinity, kInfinity, depth);
  if (Spent()) return std::nullopt;
  const int ply = FPosition->Ply;
  return TNode{score, FNodes,
               std::vector<std::uint32_t>(FBestLine[ply] + ply, FBestLine[ply] + FBestLineLength[ply])};
}

// The engine's guard against its fixed arrays: the last ply row, and a
// move stack with fewer free entries than a list may need, make a leaf.
bool TReferenceSearch::AtLimit() const {
  return FPosition->Ply >= TChessEngine::kMaxPly - 1 ||
         FStart[FPosition->Ply] > TChessEngine::kMoveStackSize - TChessEngine::kMoveReserve;
}

bool TReferenceSearch::Play(std::uint32_t move) {
  return FPosition->Ply < TChessEngine::kMaxPly - 1 && FPosition->PlayMove(move);
}

// The ply's whole list, scored as the engine scores it: quiet moves and
// castlings by their history entry, and the best line's move marked.
std::vector<TReferenceSearch::TEntry> TReferenceSearch::List(bool capturesOnly) {
  std::vector<TEntry> list = FPosition->Generate(capturesOnly);
  for (TEntry& entry : list) {
    const int flags = MoveFlags(entry.Move);
    if (!(flags & kCapture) && !(flags & kPromotion))
      entry.Score = FHistory[MoveFrom(entry.Move)][MoveTo(entry.Move)];
  }
  FStart[FPosition->Ply + 1] = FStart[FPosition->Ply] + int(list.size());
  if (FFollowBestLine) PromoteBestLineMove(list);
  return list;
}

void TReferenceSearch::PromoteBestLineMove(std::vector<TEntry>& list) {
  // Cleared first, so following ends at the first ply whose list lacks the line's move.
  FFollowBestLine = false;
  const std::uint32_t b = FBestLine[0][FPosition->Ply];
  for (TEntry& entry : list) {
    if (MoveFrom(entry.Move) == MoveFrom(b) && MoveTo(entry.Move) == MoveTo(b)) {
      FFollowBestLine = true;
      entry.Score += TChessEngine::kBestLineBonus;
      return;
    }
  }
}

void TReferenceSearch::PickBest(std::vector<TEntry>& list, std::size_t i) {
  // Starting at -1 lets zero scores be picked, and the strict comparison keeps the first of
  // equals. The exchange reorders the rest: 0, 5a, 5b becomes 5a, 0, 5b.
  std::int32_t best = -1;
  std::size_t b = i;
  for (std::size_t j = i; j < list.size(); ++j) {
    if (list[j].Score > best) {
      best = list[j].Score;
      b = j;
    }
  }
  std::swap(list[i], list[b]);
}

// Called after the move is taken back, so Ply is the parent's. Lengths are end columns, not
// counts: at ply 3 a child row ending at 5 gives moves in columns 3 and 4.
void TReferenceSearch::Record(std::uint32_t move) {
  const int ply = FPosition->Ply;
  FBestLine[ply][ply] = move;
  for (int j = ply + 1; j < FBestLineLength[ply + 1]; ++j)
    FBestLine[ply][j] = FBestLine[ply + 1][j];
  FBestLineLength[ply] = FBestLineLength[ply + 1];
}

std::int32_t TReferenceSearch::AlphaBeta(std::int32_t alpha, std::int32_t beta,
                                         std::int32_t depth) {
  // Past the budget every node returns at once; the search is thrown away.
  if (++FNodes > FBudget) return 0;
  // The capture search counts this node again, so a leaf adds two to FNodes.
  if (depth == 0) return CaptureSearch(alpha, beta);
  const int ply = FPosition->Ply;
  FBestLineLength[ply] = ply;
  if (AtLimit()) return FPosition->Evaluate();
  const bool inCheck = FPosition->KingAttacked(FPosition->Side);
  // Comes after the depth 0 test, so a check extends only nodes with depth left; the larger depth
  // also goes into the history.
  if (inCheck) ++depth;
  std::vector<TEntry> list = List(false);
  bool found = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    PickBest(list, i);
    const std::uint32_t move = list[i].Move;
    if (!Play(move)) continue;
    found = true;
    const std::int32_t x = -AlphaBeta(-beta, -alpha, depth - 1);
    FPosition->UnplayMove();
    if (x > alpha) {
      FHistory[MoveFrom(move)][MoveTo(move)] += depth;
      if (x >= beta) return beta;
      alpha = x;
      Record(move);
    }
  }
  // Mate is decided before the move counter is looked at, so a mate stands even past 100.
  if (!found) return inCheck ? ply - kMate : 0;
  if (FPosition->HalfMoveCount > 100) return 0;
  return alpha;
}

std::int32_t TReferenceSearch::CaptureSearch(std::int32_t alpha, std::int32_t beta) {
  if (++FNodes > FBudget) return 0;
  const int ply = FPosition->Ply;
  FBestLineLength[ply] = ply;
  if (AtLimit()) return FPosition->Evaluate();
  const bool inCheck = FPosition->KingAttacked(FPosition->Side);
  // Out of check the side may decline to capture, so the evaluation is a floor. In check it has no
  // such choice, and List is asked for the full list.
  if (!inCheck) {
    const std::int32_t x = FPosition->Evaluate();
    if (x >= beta) return beta;
    if (x > alpha) alpha = x;
  }
  std::vector<TEntry> list = List(!inCheck);
  bool found = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    PickBest(list, i);
    const std::uint32_t move = list[i].Move;
    if (!Play(move)) continue;
    found = true;
    const std::int32_t x = -CaptureSearch(-beta, -alpha);
    FPosition->UnplayMove();
    if (x > alpha) {
      if (x >= beta) return beta;
      alpha = x;
      Record(move);
    }
  }
  // Outside check, finding nothing only means that no capture or promotion could be played, so
  // alpha stands.
  if (!found && inCheck) return ply - kMate;
  return alpha;
}
