// The limits of go, pondering, stopping at any moment, positions that no
// game can reach, and input that must not come back as it was sent.
#include "tests/engine/ucifixture.h"

namespace {

using namespace ucitest;

constexpr std::string_view kKiwipete =
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Eight queens a side: the first depth alone runs for minutes.
constexpr std::string_view kQueens =
    "position fen rnbqkbnr/qqqqq3/5qqq/6N1/8/Q7/1QQQQQQQ/RNBQKB1R w KQkq - 0 4";

std::vector<std::string> Depths(const std::vector<std::string>& lines) {
  std::vector<std::string> depths;
  for (const std::string& line : lines)
    if (line.starts_with("info depth") && !Field(line, "pv").empty()) depths.push_back(line);
  return depths;
}

TEST_F(Uci, NodeLimitAnswersWithTheLastFinishedDepth) {
  Ask(kKiwipete);
  const std::vector<std::string> lines = Go("go nodes 100000");
  const std::vector<std::string> depths = Depths(lines);
  ASSERT_FALSE(depths.empty());
  for (const std::string& depth : depths) EXPECT_LE(std::stoull(Field(depth, "nodes")), 100000u);
  EXPECT_EQ(BestMove(lines), Field(depths.back(), "pv"));
  // The depths it finished are those of a search without the limit.
  Ask("ucinewgame");
  const std::vector<std::string> deeper = Depths(Go("go depth " + Field(depths.back(), "depth")));
  EXPECT_EQ(deeper.back(), depths.back().substr(0, depths.back().find(" nps")) +
                               deeper.back().substr(deeper.back().find(" nps")));
}

TEST_F(Uci, MateLimitStopsAtTheMate) {
  Ask("position fen r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
  std::vector<std::string> lines = Go("go mate 3");
  ASSERT_EQ(Depths(lines).size(), 1u);
  EXPECT_EQ(Field(LastInfo(lines), "score", 1), "1");
  EXPECT_EQ(BestMove(lines), "h5f7");
  Ask("position fen 6k1/8/5K2/8/8/8/8/R7 w - - 0 1");
  lines = Go("go mate 2");
  EXPECT_EQ(Field(LastInfo(lines), "score"), "mate");
  EXPECT_EQ(Field(LastInfo(lines), "score", 1), "2");
  EXPECT_EQ(Depths(lines).size(), 3u);
}

TEST_F(Uci, SearchMovesLimitTheRoot) {
  Ask("position startpos");
  std::vector<std::string> lines = Go("go depth 3 searchmoves a2a3 h2h3");
  EXPECT_EQ(Count(lines, "info string"), 0);
  for (const std::string& depth : Depths(lines)) {
    const std::string first = Field(depth, "pv");
    EXPECT_TRUE(first == "a2a3" || first == "h2h3") << depth;
  }
  const std::string best = BestMove(lines);
  EXPECT_TRUE(best == "a2a3" || best == "h2h3") << best;
  // A move that is not legal is named, and the others still count.
  lines = Go("go depth 2 searchmoves e2e5 g1f3");
  EXPECT_EQ(Count(lines, "info string"), 1);
  EXPECT_EQ(BestMove(lines), "g1f3");
}

TEST_F(Uci, PonderingAnswersAfterPonderHitOrStop) {
  Ask("setoption name Ponder value true");
  Ask("position startpos moves e2e4 e7e5");
  FEngine.Send("go ponder wtime 600 btime 600 winc 0 binc 0");
  std::vector<std::string> lines = FEngine.ReadUntil("info depth 4", kPatience);
  ASSERT_FALSE(lines.empty());
  // Pondering does not run the clock: no answer however long it thinks.
  EXPECT_EQ(Count(Ask(""), "bestmove"), 0);
  FEngine.Send("ponderhit");
  const std::vector<std::string> rest = UntilBestMove();
  lines.insert(lines.end(), rest.begin(), rest.end());
  const std::vector<std::string> words = Words(lines.back());
  ASSERT_EQ(words.size(), 4u) << lines.back();
  EXPECT_EQ(words[2], "ponder");
  EXPECT_EQ(Field(LastInfo(lines), "pv", 1), words[3]);

  FEngine.Send("go ponder wtime 600 btime 600");
  FEngine.Send("stop");
  lines = UntilBestMove();
  EXPECT_EQ(Count(lines, "bestmove"), 1);
  EXPECT_EQ(Ask(""), kNothing);
}

// However soon the stop comes, the answer is a searched depth's move.
TEST_F(Uci, StopRightAfterGoAnswersWithASearchedMove) {
  for (const std::string_view position :
       {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "position startpos"}) {
    Ask(position);
    FEngine.Send("go infinite");
    FEngine.Send("stop");
    const std::vector<std::string> lines = UntilBestMove(position);
    ASSERT_FALSE(Depths(lines).empty()) << position;
    EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv")) << position;
  }
}

// A first depth that would run for minutes: the GUI still hears from the
// engine every second, isready is answered, and stop ends it.
TEST_F(Uci, LongFirstDepthStaysResponsive) {
  Ask(kQueens);
  FEngine.Send("go depth 1");
  const std::vector<std::string> lines = FEngine.ReadUntil("info nodes", kPatience);
  ASSERT_FALSE(lines.empty());
  EXPECT_FALSE(Field(lines.back(), "nps").empty());
  EXPECT_FALSE(Field(lines.back(), "time").empty());
  EXPECT_EQ(Count(Ask(""), "bestmove"), 0);
  FEngine.Send("stop");
  const std::string best = BestMove(UntilBestMove());
  // The answer is one of the position's moves.
  Ask(kQueens);
  const std::vector<std::string> moves = Divide(Ask("perft 1"));
  EXPECT_NE(std::find(moves.begin(), moves.end(), best + ": 1"), moves.end()) << best;
}

// A long depth names the root move it is on.
TEST_F(Uci, LongDepthReportsItsCurrentMove) {
  Ask(kKiwipete);
  FEngine.Send("go infinite");
  std::optional<std::string> line;
  while ((line = FEngine.ReadLine(kPatience)) && line->find(" currmove ") == std::string::npos) {
  }
  ASSERT_TRUE(line);
  EXPECT_FALSE(Field(*line, "currmovenumber").empty());
  EXPECT_FALSE(Field(*line, "depth").empty());
  FEngine.Send("stop");
  EXPECT_EQ(Count(UntilBestMove(), "bestmove"), 1);
}

// More material than the root window holds: the depth fails high and says
// so, and the answer is the move that failed high, not a mate.
TEST_F(Uci, RootBeyondTheWindowShowsABoundAndAnswersItsMove) {
  Ask("position fen 8/7k/8/8/8/8/QQRRBBNN/QQQQKQQQ w - - 0 1");
  const std::vector<std::string> lines = Go("go depth 2");
  ASSERT_EQ(Depths(lines).size(), 2u);
  for (const std::string& depth : Depths(lines)) {
    EXPECT_EQ(Field(depth, "score"), "cp") << depth;
    EXPECT_EQ(Field(depth, "score", 2), "lowerbound") << depth;
  }
  EXPECT_EQ(BestMove(lines), "a2a3");
}

TEST_F(Uci, UnreachablePositionsAreRefusedAndThePreviousOneStays) {
  Ask("position startpos moves e2e4");
  const std::vector<std::string> before = Ask("d");
  for (const std::string_view bad : {
           "position fen 8/8/8/4k3/8/8/8/8 w - - 0 1",                // no white king
           "position fen 4k3/8/8/8/8/8/8/2K1K3 w - - 0 1",            // two kings
           "position fen 4k2P/8/8/8/8/8/8/4K3 w - - 0 1",             // pawn on rank 8
           "position fen 4k3/8/8/8/8/8/8/p3K3 b - - 0 1",             // pawn on rank 1
           "position fen 4k3/8/8/8/8/8/8/4K3 w K - 0 1",              // right, no rook
           "position fen 4k3/8/8/8/8/8/8/R4K1R w KQ - 0 1",           // right, no king
           "position fen 4k3/8/8/8/8/8/8/4K3 b - e3 0 1",             // ep, no pawn
           "position fen 4k3/8/8/8/8/8/8/4QK2 w - - 0 1",             // mover gives check
           "position fen 4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1",      // nine pawns
           "position fen 4k3/8/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1",  // promoted with all pawns
       }) {
    const std::vector<std::string> lines = Ask(bad);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_TRUE(lines[0].starts_with("info string ")) << bad;
    EXPECT_EQ(Ask("d"), before) << bad;
  }
  // A position that is merely odd stays acceptable.
  EXPECT_EQ(Ask("position fen 4k3/8/8/8/8/8/8/R3K2R w Q - 0 1"), kNothing);
  EXPECT_EQ(Ask("position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"), kNothing);
}

TEST_F(Uci, NullMovePassesTheTurn) {
  EXPECT_EQ(Ask("position startpos moves e2e4 0000 d2d4"), kNothing);
  const std::vector<std::string> shown = Ask("d");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Fen: rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq d3 0 1");
  // Not while in check: the moves before it stand.
  EXPECT_EQ(Ask("position fen 4k3/8/8/8/8/8/8/4KR2 b - - 0 1 moves 0000").size(), 0u);
  const std::vector<std::string> refused =
      Ask("position fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1 moves a1a8 0000");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_TRUE(refused[0].starts_with("info string illegal move: 0000"));
}

TEST_F(Uci, PositionDuringASearchStopsItFirst) {
  Ask(kKiwipete);
  FEngine.Send("go infinite");
  ASSERT_FALSE(FEngine.ReadUntil("info depth 2", kPatience).empty());
  FEngine.Send("position startpos");
  // The old search's answer comes at once, for its own position.
  std::vector<std::string> lines = UntilBestMove();
  EXPECT_NE(BestMove(lines), "d2d4");
  lines = Go("go depth 1");
  EXPECT_EQ(BestMove(lines), "d2d4");
  EXPECT_EQ(Ask(""), kNothing);
}

TEST_F(Uci, EchoedInputIsStrippedOfControlBytesAndBadUtf8) {
  const std::vector<std::string> lines = Ask("fr\x01ob\x1b[31m\xff\xc3\xa9\xc2\x85z \xe2\x82");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "info string unknown command: fr?ob?[31m?\xc3\xa9?z");
  const std::vector<std::string> longer = Ask("setoption name " + std::string(5000, 'x'));
  ASSERT_EQ(longer.size(), 1u);
  EXPECT_LT(longer[0].size(), 300u);
}

// Times and counts at the ends of the 64-bit range neither overflow (the
// sanitizer build would stop the program) nor turn into tiny limits.
TEST_F(Uci, HugeAndNegativeNumbersSaturate) {
  Ask("position startpos");
  // Time enough for depth 5 and more, until the stop; a limit of 1 for the
  // last, whose infinite then waits for it.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"go movetime 922337203685477", "info depth 5"},
      {"go wtime 9223372036854775807 winc 9223372036854775807", "info depth 5"},
      {"go btime 99999999999999999999999 wtime 99999999999999999999999 movestogo -3",
       "info depth 5"},
      {"go nodes 18446744073709551616", "info depth 5"},
      {"go infinite nodes -5 depth -9223372036854775808", "info depth 1"}};
  for (const auto& [go, reached] : cases) {
    FEngine.Send(go);
    const std::vector<std::string> lines = FEngine.ReadUntil(reached, kPatience);
    ASSERT_FALSE(lines.empty()) << go;
    EXPECT_EQ(Count(lines, "bestmove"), 0) << go;
    EXPECT_TRUE(lines.back().starts_with(reached)) << go;
    FEngine.Send("stop");
    EXPECT_EQ(Count(UntilBestMove(go), "bestmove"), 1) << go;
  }
  // A tiny or fallen clock still answers with a finished depth.
  for (const std::string_view go : {"go movetime 0", "go wtime 1 btime 1", "go wtime -5"}) {
    const std::vector<std::string> lines = Go(go);
    EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv")) << go;
  }
}

}  // namespace
