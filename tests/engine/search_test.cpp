// The search: the figures it must reproduce, its tie rules, mate scores, the
// stop request, and the limits of its ply arrays and move stack.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/enginefixture.h"
#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

struct TSearchCase {
  std::string_view Fen;
  int Depth;
  std::string_view Move;
  std::int32_t Score;
};

class SearchFigure : public testing::TestWithParam<TSearchCase> {};

TEST_P(SearchFigure, FreshEngineFindsMoveAndScore) {
  TEngineUnderTest e;
  const TSearchResult result = e.Search(GetParam().Fen, GetParam().Depth);
  EXPECT_EQ(result.Move, GetParam().Move);
  EXPECT_EQ(result.Score, GetParam().Score);
  EXPECT_EQ(result.Depths, GetParam().Depth);
}

constexpr std::string_view kScholar =
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1";
INSTANTIATE_TEST_SUITE_P(Table, SearchFigure,
                         testing::Values(
                             // d2-d4 and e2-e4 both gain 28; d2-d4 is generated first.
                             TSearchCase{kStartFen, 1, "d2d4", 28},
                             // Mates in one, found through the capture search's check handling.
                             TSearchCase{kScholar, 1, "h5f7", 9999},
                             TSearchCase{"7k/8/5K2/8/8/8/8/6Q1 w - - 0 1", 1, "g1g7", 9999},
                             // Deeper, the shorter mate is still preferred.
                             TSearchCase{kScholar, 3, "h5f7", 9999},
                             // Mated at ply 2 whatever it plays.
                             TSearchCase{"k7/8/1K6/8/8/8/8/7R b - - 0 1", 2, "a8b8", 2 - 10000}));

TEST(Search, CountsOneNodePerAlphaBetaAndPerCaptureSearchCall) {
  TEngineUnderTest e;
  e.Search(kStartFen, 1);
  // The root, and for each of the 20 replies a depth-0 AlphaBeta that
  // hands over to the capture search.
  EXPECT_EQ(e->Nodes(), 1u + 20u * 2u);
}

TEST(Search, ReportsEveryFinishedDepthWithItsLine) {
  TEngineUnderTest e;
  std::vector<TDepthReport> reports;
  std::vector<std::uint32_t> lastLine;
  e->SetDepthHook([&](const TDepthReport& report) {
    reports.push_back(report);
    lastLine.assign(report.Line, report.Line + report.LineLength);
  });
  const TFenResult fen =
      ParseFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  e.Inputs().Assign(*fen.Setup);
  e.Inputs().SearchDepth = 4;
  e->ComputeMove();
  ASSERT_EQ(reports.size(), 4u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].Depth, int(i) + 1);
    EXPECT_GE(reports[i].LineLength, 1);
    if (i > 0) {
      EXPECT_GT(reports[i].Nodes, reports[i - 1].Nodes);
    }
  }
  EXPECT_EQ(reports.back().Nodes, e->Nodes());
  EXPECT_EQ(lastLine.front(), e->BestMove());

  // The line is playable from the root.
  e.Load("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
  for (const std::uint32_t move : lastLine) {
    const std::vector<std::uint32_t> legal = e.LegalMoves();
    ASSERT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << MoveToText(move);
    e->PlayMove(move);
  }
}

TEST(Search, SamePositionDepthAndLeftoverLineGiveTheSameSearch) {
  TEngineUnderTest a, b;
  const TSearchResult first =
      a.Search("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4);
  const TSearchResult second =
      b.Search("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4);
  EXPECT_EQ(first.Move, second.Move);
  EXPECT_EQ(first.Score, second.Score);
  EXPECT_EQ(a->Nodes(), b->Nodes());
}

// The best line carries over: the previous search's move is tried first,
// and an equal score does not displace it.
TEST(Search, LeftoverLineWinsTiesInTheNextSearch) {
  TEngineUnderTest e;
  const TSearchResult deep = e.Search(kStartFen, 4);
  ASSERT_EQ(deep.Move, "e2e4");
  const TSearchResult shallow = e.Search(kStartFen, 1);
  EXPECT_EQ(shallow.Move, "e2e4");  // a fresh engine plays d2d4 with the same 28
  EXPECT_EQ(shallow.Score, 28);
}

TEST(Search, NoLegalMoveLeavesTheBestLineAsItWas) {
  TEngineUnderTest e;
  const TSearchResult stalemate = e.Search("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3);
  EXPECT_EQ(stalemate.Score, 0);
  EXPECT_EQ(e->BestMove(), 0u);  // a8 to a8: nothing was ever found

  e.Search(kStartFen, 1);
  const TSearchResult mated =
      e.Search("r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", 2);
  EXPECT_EQ(mated.Score, -10000);
  EXPECT_EQ(mated.Move, "d2d4");
}

TEST(Search, StopBeforeTheFirstDepthSearchesNothing) {
  TEngineUnderTest e;
  e.Search(kStartFen, 1);
  const TFenResult fen = ParseFen("7k/8/5K2/8/8/8/8/6Q1 w - - 0 1");
  e.Inputs().Assign(*fen.Setup);
  e.Inputs().StopRequested = true;
  e->ComputeMove();
  EXPECT_EQ(e->Nodes(), 0u);
  EXPECT_EQ(MoveToText(e->BestMove()), "d2d4");
}

TEST(Search, StopBetweenDepthsRunsNoFurtherDepth) {
  TEngineUnderTest e;
  int depths = 0;
  e->SetDepthHook([&](const TDepthReport& report) {
    depths = report.Depth;
    if (report.Depth == 2) e.Inputs().StopRequested = true;
  });
  e.Inputs().Assign(*ParseFen(kStartFen).Setup);
  e.Inputs().SearchDepth = 6;
  e->ComputeMove();
  EXPECT_EQ(depths, 2);
}

// A stop from another thread ends the search at its next check; the depth
// under way is not reported and every move it made is taken back.
TEST(Search, StopFromAnotherThreadEndsADeepSearch) {
  TEngineUnderTest e;
  constexpr std::string_view kiwipete =
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  e.Load(kiwipete);
  const TPositionSnapshot root = e.Snapshot();
  int depths = 0;
  e->SetDepthHook([&](const TDepthReport&) { ++depths; });
  e.Inputs().SearchDepth = 8;
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    e.Inputs().StopRequested = true;
  });
  e->ComputeMove();
  stopper.join();
  EXPECT_LT(depths, 8);
  EXPECT_EQ(e.Snapshot(), root);
}

// Walks the engine's own position down to a ply by playing quiet moves,
// generating at every ply as the search does.
void WalkDown(TEngineUnderTest& e, const std::function<bool()>& far_enough) {
  while (!far_enough()) {
    const std::vector<std::uint32_t> legal = e.LegalMoves();
    ASSERT_FALSE(legal.empty());
    std::uint32_t chosen = legal.front();
    for (const std::uint32_t move : legal)
      if (!(MoveFlags(move) & kCapture)) {
        chosen = move;
        break;
      }
    ASSERT_TRUE(e->PlayMove(chosen));
  }
}

TEST(SearchLimits, LastPlyRowIsScoredStatically) {
  TEngineUnderTest e;
  e.Load(kStartFen);
  WalkDown(e, [&] { return e->Ply() == TChessEngine::kMaxPly - 1; });
  const TPositionSnapshot here = e.Snapshot();
  EXPECT_EQ(e->AlphaBeta(-10000, 10000, 3), e->Evaluate());
  EXPECT_EQ(e->CaptureSearch(-10000, 10000), e->Evaluate());
  EXPECT_EQ(e->BestLineLength(e->Ply()), e->Ply());
  EXPECT_EQ(e.Snapshot(), here);
  // There is no row for a further ply: moves are refused there.
  e->GenerateMoves();
  ASSERT_GT(e->PlyEnd(e->Ply()), e->PlyStart(e->Ply()));
  EXPECT_FALSE(e->PlayMove(e->MoveEntry(e->PlyStart(e->Ply())).Move));
  EXPECT_EQ(e.Snapshot(), here);
}

TEST(SearchLimits, NearlyFullMoveStackIsScoredStatically) {
  TEngineUnderTest e;
  // Six queens a side: about ninety moves a ply.
  e.Load("qqqqqqk1/8/8/8/8/8/8/QQQQQQK1 w - - 0 1");
  const int limit = TChessEngine::kMoveStackSize - TChessEngine::kMoveReserve;
  WalkDown(e, [&] { return e->PlyStart(e->Ply()) > limit; });
  ASSERT_LT(e->Ply(), TChessEngine::kMaxPly - 1);
  const TPositionSnapshot here = e.Snapshot();
  EXPECT_EQ(e->AlphaBeta(-10000, 10000, 3), e->Evaluate());
  EXPECT_EQ(e->CaptureSearch(-10000, 10000), e->Evaluate());
  EXPECT_EQ(e.Snapshot(), here);
}

}  // namespace
