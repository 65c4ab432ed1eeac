// The limits a caller may hand a search (nodes, mate, root moves), its
// hooks, and the window's edges: a limited search walks exactly the tree of
// the plain one up to where it ends.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/enginefixture.h"
#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

constexpr std::string_view kMiddlegame =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
constexpr std::string_view kScholar =
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1";
// Eight queens a side: a capture search of a few plies runs for minutes.
constexpr std::string_view kQueens = "rnbqkbnr/qqqqq3/5qqq/6N1/8/Q7/1QQQQQQQ/RNBQKB1R w KQkq - 0 4";

struct TDepthSeen {
  std::int32_t Depth, Score;
  std::uint64_t Nodes;
  std::vector<std::uint32_t> Line;
  TBound Bound;
  std::uint32_t Move;
  bool operator==(const TDepthSeen&) const = default;
};

// Runs one search of a fresh engine with the limits, recording its depths.
std::vector<TDepthSeen> Searched(TEngineUnderTest& e, std::string_view fen,
                                 const TSearchLimits& limits) {
  std::vector<TDepthSeen> seen;
  e->SetDepthHook([&](const TDepthReport& r) {
    seen.push_back({r.Depth, r.Score, r.Nodes, {r.Line, r.Line + r.LineLength}, r.Bound, r.Move});
  });
  e.Inputs().Assign(*ParseFen(fen).Setup);
  e.Inputs().StopRequested = false;
  e->ComputeMove(limits);
  e->SetDepthHook(nullptr);
  return seen;
}

TSearchLimits Depth(int depth) {
  TSearchLimits limits;
  limits.Depth = depth;
  return limits;
}

TEST(LimitedSearch, LimitsValueWithTheBoardsDepthSearchesAsTheBoardDoes) {
  TEngineUnderTest board, limited;
  std::vector<std::uint64_t> boardNodes;
  board->SetDepthHook([&](const TDepthReport& r) { boardNodes.push_back(r.Nodes); });
  board.Inputs().Assign(*ParseFen(kMiddlegame).Setup);
  board.Inputs().SearchDepth = 4;
  board->ComputeMove();
  const std::vector<TDepthSeen> seen = Searched(limited, kMiddlegame, Depth(4));
  ASSERT_EQ(seen.size(), boardNodes.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].Nodes, boardNodes[i]);
  EXPECT_EQ(limited->BestMove(), board->BestMove());
  EXPECT_EQ(seen.back().Move, board->BestMove());
}

TEST(LimitedSearch, NodeLimitEndsAtTheLimitAfterTheSameDepths) {
  TEngineUnderTest plain;
  const std::vector<TDepthSeen> full = Searched(plain, kMiddlegame, Depth(5));
  ASSERT_EQ(full.size(), 5u);
  // A limit inside depth 4: depths 1 to 3 as before, then the end.
  TSearchLimits limits = Depth(5);
  limits.Nodes = (full[2].Nodes + full[3].Nodes) / 2;
  TEngineUnderTest limited;
  const std::vector<TDepthSeen> seen = Searched(limited, kMiddlegame, limits);
  EXPECT_EQ(seen, std::vector<TDepthSeen>(full.begin(), full.begin() + 3));
  EXPECT_EQ(limited->Nodes(), limits.Nodes);
}

TEST(LimitedSearch, FirstDepthAlwaysFinishes) {
  TSearchLimits limits = Depth(5);
  limits.Nodes = 1;
  TEngineUnderTest e;
  const std::vector<TDepthSeen> seen = Searched(e, kStartFen, limits);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Nodes, 41u);
  EXPECT_EQ(MoveToText(seen[0].Move), "d2d4");
}

TEST(LimitedSearch, MateLimitEndsAtTheFirstDepthThatProvesIt) {
  TSearchLimits limits = Depth(8);
  limits.Mate = 5;
  TEngineUnderTest e;
  std::vector<TDepthSeen> seen = Searched(e, kScholar, limits);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Score, 9999);
  // Mate in two, proved at depth 3.
  limits.Mate = 3;
  seen = Searched(e, "6k1/8/5K2/8/8/8/8/R7 w - - 0 1", limits);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back().Score, 10000 - 3);
  EXPECT_EQ(MoveToText(seen.back().Move), "a1h1");
  // No depth beyond the one that a mate in two needs.
  limits.Mate = 2;
  seen = Searched(e, kMiddlegame, limits);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(LimitedSearch, RootMovesLimitTheRootOnly) {
  TEngineUnderTest e;
  TSearchLimits limits = Depth(3);
  e.Load(kStartFen);
  e->GenerateMoves();
  limits.RootMoves[limits.RootMoveCount++] = e.Find("a2a3");
  limits.RootMoves[limits.RootMoveCount++] = e.Find("h2h3");
  std::vector<std::uint32_t> started;
  e->SetRootMoveHook([&](const TRootMoveReport& r) {
    started.push_back(r.Move);
    EXPECT_EQ(r.Number, int(started.size()) - (r.Depth - 1) * 2);
  });
  const std::vector<TDepthSeen> seen = Searched(e, kStartFen, limits);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(started.size(), 6u);
  for (const std::uint32_t move : started)
    EXPECT_TRUE(move == limits.RootMoves[0] || move == limits.RootMoves[1]) << MoveToText(move);
  const std::string best = MoveToText(seen.back().Move);
  EXPECT_TRUE(best == "a2a3" || best == "h2h3") << best;
  EXPECT_EQ(MoveToText(seen.back().Line.front()), best);
}

TEST(LimitedSearch, RootMoveHookNumbersEveryLegalMoveOfEachDepth) {
  TEngineUnderTest e;
  std::vector<TRootMoveReport> started;
  e->SetRootMoveHook([&](const TRootMoveReport& r) { started.push_back(r); });
  Searched(e, kStartFen, Depth(2));
  ASSERT_EQ(started.size(), 40u);
  for (std::size_t i = 0; i < started.size(); ++i) {
    EXPECT_EQ(started[i].Depth, int(i / 20) + 1);
    EXPECT_EQ(started[i].Number, int(i % 20) + 1);
  }
  // The previous depth's move comes first.
  EXPECT_EQ(MoveToText(started[20].Move), "d2d4");
}

// More material than the root window holds (nine queens and the other
// pieces against a bare king): the root fails high on its first move,
// records no line, and says so.
TEST(LimitedSearch, RootFailingHighReportsALowerBoundAndItsMove) {
  TEngineUnderTest e;
  const std::vector<TDepthSeen> seen =
      Searched(e, "8/7k/8/8/8/8/QQRRBBNN/QQQQKQQQ w - - 0 1", Depth(2));
  ASSERT_EQ(seen.size(), 2u);
  for (const TDepthSeen& depth : seen) {
    EXPECT_EQ(depth.Bound, TBound::Lower);
    EXPECT_EQ(depth.Score, 10000);
    EXPECT_TRUE(depth.Line.empty());
    EXPECT_EQ(MoveToText(depth.Move), "a2a3");
  }
  // The board's move is the best line's slot, which no depth touched.
  EXPECT_EQ(e->BestMove(), 0u);
}

TEST(LimitedSearch, RootFailingLowReportsAnUpperBoundAndTheFirstMove) {
  TEngineUnderTest e;
  const std::vector<TDepthSeen> seen =
      Searched(e, "qqqqkqqq/qqrrbbnn/8/8/8/8/7K/8 w - - 0 1", Depth(1));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Bound, TBound::Upper);
  EXPECT_EQ(seen[0].Score, -10000);
  EXPECT_TRUE(seen[0].Line.empty());
  EXPECT_EQ(MoveToText(seen[0].Move), "h2g3");
}

// The capture search looks at the stop flag too, so that a stop ends even a
// first depth that would run for minutes; the position is then as before.
TEST(LimitedSearch, StopEndsALongCaptureSearch) {
  TEngineUnderTest e;
  e.Load(kQueens);
  const TPositionSnapshot root = e.Snapshot();
  int polls = 0;
  e->SetPollHook([&](std::uint64_t nodes) {
    EXPECT_EQ(nodes % TChessEngine::kPollInterval, 0u);
    if (++polls == 3) e.Inputs().StopRequested = true;
  });
  int depths = 0;
  e->SetDepthHook([&](const TDepthReport&) { ++depths; });
  e.Inputs().SearchDepth = 1;
  e->ComputeMove();
  EXPECT_EQ(polls, 3);
  EXPECT_EQ(depths, 0);
  EXPECT_EQ(e->Nodes(), 3 * TChessEngine::kPollInterval);
  EXPECT_EQ(e.Snapshot(), root);
}

// What a cut-off depth leaves: the root moves it searched to their end.
TEST(LimitedSearch, RootProgressKeepsTheMovesACutOffDepthFinished) {
  TEngineUnderTest plain;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> finished;  // move, nodes when done
  std::uint32_t current = 0;
  plain->SetRootMoveHook([&](const TRootMoveReport& r) {
    if (r.Depth == 3) {
      if (current) finished.emplace_back(current, plain->Nodes());
      current = r.Move;
    }
  });
  Searched(plain, kMiddlegame, Depth(3));
  ASSERT_GE(finished.size(), 3u);

  // Stop inside the third root move of depth 3.
  TEngineUnderTest e;
  const std::uint64_t stopAt = finished[1].second + 1;
  e->SetPollHook([&](std::uint64_t nodes) {
    if (nodes >= stopAt) e.Inputs().StopRequested = true;
  });
  Searched(e, kMiddlegame, Depth(3));
  const TRootProgress& progress = e->RootProgress();
  EXPECT_EQ(progress.Depth, 3);
  EXPECT_GE(progress.Searched, 2);
  EXPECT_LT(progress.Searched, int(finished.size()) + 1);
  bool searched = false;
  for (int i = 0; i < progress.Searched && i < int(finished.size()); ++i)
    searched |= finished[i].first == progress.BestMove;
  EXPECT_TRUE(searched) << MoveToText(progress.BestMove);
}

}  // namespace
