// A literal model of the engine's search, on top of the literal position
// model: the steps of the fixed-window alpha-beta, the capture search, the
// best-line table, the history table and the selection of the next move
// written as plainly as they read, with every list generated whole. The
// engine takes many shortcuts through the same tree; the tests hold it to
// this one, node for node.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tests/engine/referenceengine.h"
#include "tools/talvic-engine/boardsetup.h"

class TReferenceSearch {
 public:
  struct TDepth {
    int Depth = 0;
    std::int32_t Score = 0;
    std::uint64_t Nodes = 0;  // since the search began
    std::vector<std::uint32_t> Line;
    bool operator==(const TDepth&) const = default;
  };

  TReferenceSearch();
  ~TReferenceSearch();

  // Every depth from 1 to depth; the best-line table carries over from
  // one call to the next, as the engine's does. A search that would count
  // more nodes than the budget gives nothing and leaves the table as it was.
  std::optional<std::vector<TDepth>> Search(const TBoardSetup& setup, int depth,
                                            std::uint64_t budget);

  // A capture search of the position after these moves, each played after
  // its ply's whole list was written (the lists fill the move stack as a
  // search's would), with an empty history and no line to follow. Its
  // result is from the view of the side to move there.
  struct TNode {
    std::int32_t Score = 0;
    std::uint64_t Nodes = 0;
    std::vector<std::uint32_t> Line;
  };
  std::optional<TNode> CaptureSearchAfter(const TBoardSetup& setup,
                                          const std::vector<std::uint32_t>& moves,
                                          std::uint64_t budget);
  // The same for an alpha-beta node of that depth.
  std::optional<TNode> AlphaBetaAfter(const TBoardSetup& setup,
                                      const std::vector<std::uint32_t>& moves, int depth,
                                      std::uint64_t budget);

 private:
  using TEntry = TReferenceEngine::TEntry;
  std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::int32_t depth);
  std::int32_t CaptureSearch(std::int32_t alpha, std::int32_t beta);
  // Walks the moves as CaptureSearchAfter says; false when one is refused.
  bool Walk(const TBoardSetup& setup, const std::vector<std::uint32_t>& moves);
  std::vector<TEntry> List(bool capturesOnly);
  void PromoteBestLineMove(std::vector<TEntry>& list);
  static void PickBest(std::vector<TEntry>& list, std::size_t i);
  bool Play(std::uint32_t move);
  bool AtLimit() const;
  void Record(std::uint32_t move);

  std::unique_ptr<TReferenceEngine> FPosition;
  std::uint32_t FBestLine[64][64] = {};
  int FBestLineLength[64] = {};
  bool FFollowBestLine = false;
  std::int32_t FHistory[64][64] = {};
  // Where each ply's list would start on a move stack shared by all plies.
  int FStart[65] = {};
  std::uint64_t FNodes = 0;
  std::uint64_t FBudget = 0;
  bool Spent() const { return FNodes > FBudget; }
};
