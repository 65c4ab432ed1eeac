// The talvic-engine program driven through its standard input and output,
// as a UCI GUI drives it.
#include "tests/engine/ucifixture.h"

namespace {

using namespace ucitest;

// Sent with Send rather than Ask because the uci reply has its own end mark, uciok. Comparing the
// whole list pins the wording, the order and the absence of extra lines, so a new option or a
// changed default must be entered here too.
TEST_F(Uci, IdentifiesItselfAndItsOptions) {
  FEngine.Send("uci");
  const std::vector<std::string> lines = FEngine.ReadUntil("uciok", kPatience);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "id name Talvic Quadrilo", "id author the Talvic Quadrilo developers",
                       "option name Depth type spin default 8 min 1 max 8",
                       "option name Ponder type check default false",
                       "option name Move Overhead type spin default 50 min 0 max 5000", "uciok"}));
  // Ask returns whatever came before readyok, so an empty command shows that nothing trailed after
  // uciok.
  EXPECT_EQ(Ask(""), kNothing);
  // A valid setoption is silent. The list covers a name of two words, the same name in lower case,
  // and the lowest overhead, 0.
  for (const std::string_view set :
       {"setoption name Ponder value true", "setoption name Ponder value false",
        "setoption name Move Overhead value 200", "setoption name move overhead value 0",
        "setoption name Depth value 3"})
    EXPECT_EQ(Ask(set), kNothing) << set;
  for (const std::string_view bad :
       {"setoption name Ponder value maybe", "setoption name Move Overhead value soon"}) {
    const std::vector<std::string> lines = Ask(bad);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_TRUE(lines[0].starts_with("info string ")) << bad;
  }
}

// A depth 1 search from the initial position is small enough to pin exactly: score 28, 41 nodes,
// d2d4. A change to the evaluation or to node counting shows up here first.
TEST_F(Uci, GoDepthReportsEachDepthAndOneBestMove) {
  Ask("position startpos");
  const std::vector<std::string> lines = Go("go depth 1");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Field(lines[0], "depth"), "1");
  EXPECT_EQ(Field(lines[0], "score"), "cp");
  // The last argument of Field skips words after the key: in "score cp 28", skip 0 gives "cp" and
  // skip 1 gives "28".
  EXPECT_EQ(Field(lines[0], "score", 1), "28");
  EXPECT_EQ(Field(lines[0], "nodes"), "41");
  EXPECT_FALSE(Field(lines[0], "nps").empty());
  EXPECT_FALSE(Field(lines[0], "time").empty());
  EXPECT_EQ(Field(lines[0], "pv"), "d2d4");
  EXPECT_EQ(lines[1], "bestmove d2d4");
  // Nothing more follows the bestmove.
  EXPECT_EQ(Ask(""), kNothing);

  // No position is sent again, so this also relies on the position outliving the first go.
  const std::vector<std::string> deeper = Go("go depth 3");
  EXPECT_EQ(Count(deeper, "info depth"), 3);
  EXPECT_EQ(Field(LastInfo(deeper), "pv"), BestMove(deeper));
}

// The Depth option keeps the board's range; go depth reaches the engine's
// ply limit.
TEST_F(Uci, DepthIsClampedToTheEnginesRange) {
  // With one pawn and two kings the tree stays small, so depth 10 finishes well within kPatience.
  Ask("position fen 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(Field(LastInfo(Go("go depth 0")), "depth"), "1");
  // This number does not fit in 64 bits. It has to saturate at the low end and then clamp to 1,
  // not wrap round to some large depth.
  EXPECT_EQ(Field(LastInfo(Go("go depth -99999999999999999999")), "depth"), "1");
  EXPECT_EQ(Field(LastInfo(Go("go depth 10")), "depth"), "10");
  Ask("setoption name Depth value 2");
  // A bare go takes its depth from the Depth option, while the go depth 10 above was not held to
  // that option's default of 8.
  EXPECT_EQ(Field(LastInfo(Go("go")), "depth"), "2");
  // 12 is above the option's maximum of 8, and the next search shows it stored as 8 rather than
  // ignored, which would have left 2.
  Ask("setoption name Depth value 12");
  EXPECT_EQ(Field(LastInfo(Go("go")), "depth"), "8");
  // Past the ply limit, which no search reaches here: a node limit ends it.
  const std::vector<std::string> lines = Go("go depth 99999999999999999999 nodes 400000");
  EXPECT_GT(std::stoi(Field(LastInfo(lines), "depth")), 8);
  EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv"));
}

TEST_F(Uci, MateScoresCountMovesToMate) {
  Ask("position fen r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
  std::vector<std::string> lines = Go("go depth 1");
  EXPECT_EQ(Field(LastInfo(lines), "score"), "mate");
  EXPECT_EQ(Field(LastInfo(lines), "score", 1), "1");
  EXPECT_EQ(BestMove(lines), "h5f7");

  // Black's only move is a8b8, and h1h8 then mates. That is two plies but one move, and negative
  // because the side to move is the one mated: "mate -1".
  Ask("position fen k7/8/1K6/8/8/8/8/7R b - - 0 1");
  lines = Go("go depth 2");
  EXPECT_EQ(Field(LastInfo(lines), "score", 1), "-1");
  EXPECT_EQ(BestMove(lines), "a8b8");
}

TEST_F(Uci, AnswersIsReadyDuringASearchAndStopWithTheLastFinishedDepth) {
  Ask("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  FEngine.Send("go infinite");
  std::vector<std::string> lines = FEngine.ReadUntil("info depth 3", kPatience);
  ASSERT_FALSE(lines.empty());
  FEngine.Send("isready");
  std::vector<std::string> more = FEngine.ReadUntil("readyok", kPatience);
  ASSERT_FALSE(more.empty());
  EXPECT_EQ(more.back(), "readyok");
  EXPECT_EQ(Count(more, "bestmove"), 0);
  // The reads are joined because the deepest finished depth may have arrived in either of them.
  // Checking bestmove against the last read alone would fail whenever no depth finished after
  // readyok.
  lines.insert(lines.end(), more.begin(), more.end());
  FEngine.Send("stop");
  more = FEngine.ReadUntil("bestmove", kPatience);
  lines.insert(lines.end(), more.begin(), more.end());
  ASSERT_EQ(Count(lines, "bestmove"), 1);
  EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv"));
  EXPECT_EQ(Ask(""), kNothing);
}

// Analysis goes on past the Depth option's 8 and answers only when told to
// stop.
TEST_F(Uci, InfiniteSearchDeepensPastEightAndWaitsForStop) {
  Ask("position fen 8/8/8/4k3/8/8/4P3/4K3 w - - 0 1");
  FEngine.Send("go infinite");
  std::vector<std::string> lines = FEngine.ReadUntil("info depth 10", kPatience);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Count(lines, "bestmove"), 0);
  // Info lines that arrive while Ask waits for readyok come back in its result, so they are kept
  // for the LastInfo check below.
  const std::vector<std::string> asked = Ask("");
  EXPECT_EQ(Count(asked, "bestmove"), 0);
  lines.insert(lines.end(), asked.begin(), asked.end());
  FEngine.Send("stop");
  const std::vector<std::string> rest = UntilBestMove();
  lines.insert(lines.end(), rest.begin(), rest.end());
  EXPECT_EQ(Count(lines, "bestmove"), 1);
  EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv"));
}

// Even a search that has run to its depth limit waits for the stop.
TEST_F(Uci, InfiniteSearchWaitsForStopEvenWhenItHasFinished) {
  Ask("position fen 7k/5Q2/5K2/8/8/8/8/8 w - - 0 1");
  // The mate limit ends the search at depth 1, where f7g7 mates, yet infinite still holds the
  // bestmove back.
  FEngine.Send("go infinite mate 1");
  std::vector<std::string> lines = FEngine.ReadUntil("info depth 1", kPatience);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(Count(Ask(""), "bestmove"), 0);
  FEngine.Send("stop");
  lines = UntilBestMove();
  // Just the bestmove is left to read: the search had already ended, and Ask took whatever
  // followed the depth line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(BestMove(lines), "f7g7");
}

TEST_F(Uci, ClockAndMoveTimeSearchesAnswerWithAFinishedDepth) {
  Ask("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  // White is to move, so btime 1 is the other side's clock. A wtime of -20 is a clock already run
  // out, and it too must give a finished depth's move.
  for (const std::string_view go :
       {"go movetime 200", "go wtime 3000 btime 3000 winc 0 binc 0",
        "go wtime 1000 btime 1 movestogo 5", "go wtime -20 btime 5000 winc 100 binc 100"}) {
    const std::vector<std::string> lines = Go(go);
    ASSERT_FALSE(lines.empty()) << go;
    EXPECT_EQ(Count(lines, "bestmove"), 1) << go;
    EXPECT_EQ(BestMove(lines), Field(LastInfo(lines), "pv")) << go;
    // A depth below 8 shows that the time budget ended the search and not the Depth option, which
    // is at its default of 8 here.
    EXPECT_LT(std::stoi(Field(LastInfo(lines), "depth")), 8) << go;
  }
}

TEST_F(Uci, BadInputGetsOneInfoStringAndChangesNothing) {
  Ask("position startpos");
  // The FENs break one field each: seven ranks, a rank of nine squares, the side to move, a
  // castling letter, and an en passant square on rank 5. The rest lack an argument, name an
  // unknown option, or give a value that is no number or out of range.
  for (const std::string_view bad :
       {"frobnicate", "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e5 0 1", "position",
        "position fen", "setoption name Hash value 16", "setoption name Depth value x", "perft 0",
        "perft", "bench 9"}) {
    const std::vector<std::string> lines = Ask(bad);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_TRUE(lines[0].starts_with("info string ")) << bad;
  }
  // The position is still the initial one.
  EXPECT_EQ(BestMove(Go("go depth 1")), "d2d4");

  // A go with a bad parameter says so and still ends with one bestmove.
  Ask("setoption name Depth value 1");
  // The unreadable depth is reported and the search falls back on the Depth option, set to 1 just
  // above so that the answer is the known d2d4.
  const std::vector<std::string> lines = Go("go depth x");
  EXPECT_EQ(Count(lines, "info string"), 1);
  EXPECT_EQ(BestMove(lines), "d2d4");
}

// g1f3 would be legal for White after e7e5, so it tests that nothing after the refused e1e3 is
// played.
TEST_F(Uci, PositionWithAnIllegalMoveKeepsTheMovesBeforeIt) {
  const std::vector<std::string> lines = Ask("position startpos moves e2e4 e7e5 e1e3 g1f3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "info string illegal move: e1e3");
  // Perft 2 serves as a fingerprint of the position: had g1f3 been played, Black would be to move
  // and the list would differ. Divide drops the timing line, which varies between runs.
  const std::vector<std::string> kept = Divide(Ask("perft 2"));
  Ask("position startpos moves e2e4 e7e5");
  EXPECT_EQ(Divide(Ask("perft 2")), kept);

  // A promotion needs its piece letter.
  EXPECT_EQ(Ask("position fen 8/4P3/8/8/8/8/8/k6K w - - 0 1 moves e7e8"),
            (std::vector<std::string>{"info string illegal move: e7e8"}));
  EXPECT_EQ(Ask("position fen 8/4P3/8/8/8/8/8/k6K w - - 0 1 moves e7e8n"), kNothing);
}

TEST_F(Uci, MovesFollowCastlingEnPassantAndPromotion) {
  // En passant, castling long, an under-promotion capturing on h8 and a
  // promotion capturing the castled rook with check.
  Ask("position fen r3k2r/6P1/8/8/3pP3/8/8/R3K2R b KQkq e3 0 1 moves d4e3 e1c1 e3e2 g7h8n e2d1q");
  // White must answer the check of the queen on d1.
  std::vector<std::string> divide = Divide(Ask("perft 1"));
  // Sorting frees the check from the order of move generation. The blank line comes first, then
  // "Nodes" since capitals sort before small letters, then the moves.
  std::sort(divide.begin(), divide.end());
  EXPECT_EQ(divide,
            (std::vector<std::string>{"", "Nodes searched: 3", "c1b2: 1", "c1d1: 1", "h1d1: 1"}));
  const std::string best = BestMove(Go("go depth 2"));
  EXPECT_TRUE(best == "c1b2" || best == "c1d1" || best == "h1d1") << best;
}

// The first position is checkmate and the second stalemate; both answer with the null move 0000.
TEST_F(Uci, NoLegalMoveAnswersNullMove) {
  Ask("position fen r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4");
  EXPECT_EQ(Go("go depth 3").back(), "bestmove 0000");
  Ask("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  // Go sends no stop, so with no legal move even an infinite search has to answer by itself.
  EXPECT_EQ(Go("go infinite").back(), "bestmove 0000");
}

// The node count is the fingerprint here: anything left over from the first search that steers the
// second would change it.
TEST_F(Uci, NewGameSearchesLikeAFreshEngine) {
  const std::string_view position =
      "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";
  Ask(position);
  const std::string fresh = Field(LastInfo(Go("go depth 3")), "nodes");
  Ask("ucinewgame");
  Ask(position);
  EXPECT_EQ(Field(LastInfo(Go("go depth 3")), "nodes"), fresh);
}

TEST_F(Uci, PerftPrintsEachRootMoveThenTheTotal) {
  const std::vector<std::string> lines = Ask("perft 3");
  ASSERT_GE(lines.size(), 22u);
  EXPECT_EQ(lines[0], "a2a3: 380");
  EXPECT_EQ(lines[19], "g1h3: 400");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "Nodes searched: 8902");
}

TEST_F(Uci, BenchPrintsItsTotals) {
  // Times and speeds differ from run to run, so just the labels are checked, including the padding
  // before each colon.
  const std::vector<std::string> lines = Ask("bench 1");
  EXPECT_EQ(Count(lines, "Total time (ms) : "), 1);
  EXPECT_EQ(Count(lines, "Nodes searched  : "), 1);
  EXPECT_EQ(Count(lines, "Nodes/second    : "), 1);
}

TEST_F(Uci, QuitDuringASearchStillAnswersAndExits) {
  Ask("position startpos");
  FEngine.Send("go infinite");
  // Waiting for depth 2 makes sure quit reaches a search that is really running.
  FEngine.ReadUntil("info depth 2", kPatience);
  FEngine.Send("quit");
  const std::vector<std::string> lines = FEngine.ReadUntil("bestmove", kPatience);
  EXPECT_EQ(Count(lines, "bestmove"), 1);
  // TearDown closes the input and waits again, so both calls have to work on a process that has
  // already exited.
  EXPECT_EQ(FEngine.Wait(kPatience), 0);
}

TEST_F(Uci, EndOfInputEndsTheSession) {
  Ask("position startpos");
  FEngine.Send("go infinite");
  FEngine.ReadUntil("info depth 2", kPatience);
  // Input that ends without quit, as when a GUI dies, must still stop the search, print its
  // bestmove and exit with status 0.
  FEngine.CloseInput();
  const std::vector<std::string> lines = FEngine.ReadUntil("bestmove", kPatience);
  EXPECT_EQ(Count(lines, "bestmove"), 1);
  EXPECT_EQ(FEngine.Wait(kPatience), 0);
}

}  // namespace
