// The engine against the literal model, move by move, on ordinary games and
// on contrived boards (several kings or none, pawns on their last rank,
// castling rights and en passant squares that do not fit the pieces).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "tests/engine/enginefixture.h"
#include "tests/engine/referenceengine.h"
#include "tests/engine/referencesearch.h"
#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

std::string Describe(const TBoardSetup& setup) {
  std::ostringstream out;
  for (int rank = 0; rank < 8; ++rank) {
    for (int file = 0; file < 8; ++file) {
      const char c = setup.Cells[1 + rank * 8 + file];
      out << (c == ' ' ? '.' : c);
    }
    out << '/';
  }
  out << (setup.WhiteToMove ? " w " : " b ") << int(setup.CastlingAllowed.Bits) << ' '
      << int(setup.EnPassant);
  return out.str();
}

std::vector<TReferenceEngine::TEntry> EngineList(TEngineUnderTest& e) {
  std::vector<TReferenceEngine::TEntry> list;
  const int ply = e->Ply();
  for (int i = e->PlyStart(ply); i < e->PlyEnd(ply); ++i)
    list.push_back({e->MoveEntry(i).Move, e->MoveEntry(i).Score});
  return list;
}

void ExpectSamePosition(TEngineUnderTest& e, const TReferenceEngine& r) {
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(e->SquareColor(i), r.Colour[i]) << "square " << i;
    ASSERT_EQ(e->SquarePiece(i), r.Piece[i]) << "square " << i;
  }
  ASSERT_EQ(e->SideToMove(), r.Side);
  ASSERT_EQ(e->CastleRights(), r.CastleRights);
  ASSERT_EQ(e->EpSquare(), r.EpSquare);
  ASSERT_EQ(e->HalfMoveCount(), r.HalfMoveCount);
  ASSERT_EQ(e->Ply(), r.Ply);
}

// The model's list as an engine with a filled history table orders it:
// quiet moves and castlings score their history entry.
std::vector<TReferenceEngine::TEntry> WithHistory(std::vector<TReferenceEngine::TEntry> list,
                                                  TEngineUnderTest& e) {
  for (auto& entry : list) {
    const std::uint32_t flags = entry.Move >> 24;
    if ((flags & 1) == 0 && (flags & 32) == 0)
      entry.Score = e->HistoryScore(int(entry.Move & 0xFF), int((entry.Move >> 8) & 0xFF));
  }
  return list;
}

// Everything the search asks of the position, asked of both.
void ExpectSameAnswers(TEngineUnderTest& e, TReferenceEngine& r) {
  ExpectSamePosition(e, r);
  for (int c = kWhite; c <= kBlack; ++c) {
    ASSERT_EQ(e->KingAttacked(c), r.KingAttacked(c)) << "colour " << c;
    for (int i = 0; i < 64; ++i)
      ASSERT_EQ(e->SquareAttacked(i, c), r.SquareAttacked(i, c)) << "square " << i << " by " << c;
  }
  ASSERT_EQ(e->Evaluate(), r.Evaluate());
  e->GenerateCaptures();
  ASSERT_EQ(EngineList(e), r.Generate(true));
  e->GenerateMoves();
  const std::vector<TReferenceEngine::TEntry> list = EngineList(e);
  ASSERT_EQ(list, WithHistory(r.Generate(false), e));
  // The search reserves this many entries for a list it has not written.
  ASSERT_EQ(e->CountMoves(), int(list.size()));
  for (const auto& entry : list) {
    const bool legal = r.PlayMove(entry.Move);
    ASSERT_EQ(e->PlayMove(entry.Move), legal) << MoveToText(entry.Move);
    if (!legal) continue;
    ExpectSamePosition(e, r);
    ASSERT_EQ(e->Evaluate(), r.Evaluate()) << MoveToText(entry.Move);
    e->UnplayMove();
    r.UnplayMove();
    ExpectSamePosition(e, r);
  }
}

// Plays random legal moves on both, comparing everything at every ply.
void Playout(const TBoardSetup& setup, std::mt19937& random, int plies) {
  SCOPED_TRACE(Describe(setup));
  TEngineUnderTest e;
  e.Load(setup);
  TReferenceEngine r(setup);
  r.BuildPieceSquare();
  for (int c = 0; c < 2; ++c)
    for (int p = 0; p < 6; ++p)
      for (int i = 0; i < 64; ++i) ASSERT_EQ(e->PieceSquare(c, p, i), r.PieceSquare[c][p][i]);
  for (int ply = 0; ply < plies; ++ply) {
    ExpectSameAnswers(e, r);
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<std::uint32_t> legal = e.LegalMoves();
    if (legal.empty()) return;
    const std::uint32_t move = legal[random() % legal.size()];
    ASSERT_TRUE(e->PlayMove(move));
    ASSERT_TRUE(r.PlayMove(move));
  }
}

TBoardSetup ContrivedSetup(std::mt19937& random) {
  TBoardSetup setup = TBoardSetup::Empty();
  auto place = [&](char letter) {
    for (;;) {
      const int square = 1 + int(random() % 64);
      if (setup.Cells[square] == ' ') {
        setup.Cells[square] = letter;
        return;
      }
    }
  };
  for (const bool white : {true, false}) {
    const int roll = int(random() % 20);
    const int kings = roll == 0 ? 0 : roll == 1 ? 2 : 1;
    for (int k = 0; k < kings; ++k) place(white ? 'K' : 'k');
    const int others = int(random() % 13);
    for (int k = 0; k < others; ++k) place((white ? "PPPNBRQ" : "pppnbrq")[random() % 7]);
  }
  // Now and then the home squares, so that castling rights meet pieces.
  if (random() % 2) setup.Cells[61] = 'K', setup.Cells[64] = 'R', setup.Cells[57] = 'R';
  if (random() % 2) setup.Cells[5] = 'k', setup.Cells[8] = 'r', setup.Cells[1] = 'r';
  setup.WhiteToMove = random() % 2;
  setup.CastlingAllowed = CastleSet(std::uint8_t(random() % 16));
  if (random() % 2) {
    // One draw per statement, so that every compiler makes the same boards.
    const int rank = random() % 2 ? 17 : 41;
    setup.EnPassant = Square(rank + int(random() % 8));
  }
  return setup;
}

TEST(Model, OrdinaryGamesAgreeMoveByMove) {
  std::mt19937 random(7);
  for (const std::string_view fen : std::initializer_list<std::string_view>{
           kStartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
           "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
           "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
           "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
           "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"}) {
    for (int game = 0; game < 4; ++game) {
      Playout(*ParseFen(fen).Setup, random, 40);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(Model, ContrivedBoardsAgreeMoveByMove) {
  std::mt19937 random(11);
  for (int board = 0; board < 300; ++board) {
    Playout(ContrivedSetup(random), random, 12);
    if (HasFatalFailure()) return;
  }
}

// The position an engine stands at, as a board would hand it over.
TBoardSetup SetupOf(TEngineUnderTest& e) {
  TBoardSetup setup = TBoardSetup::Empty();
  for (int i = 0; i < 64; ++i) {
    if (e->SquarePiece(i) == kEmpty) continue;
    const char letter = "pnbrqk"[e->SquarePiece(i)];
    setup.Cells[1 + i] = e->SquareColor(i) == kWhite ? char(letter - 'a' + 'A') : letter;
  }
  setup.WhiteToMove = e->SideToMove() == kWhite;
  setup.EnPassant = e->EpSquare() < 0 ? None : Square(e->EpSquare() + 1);
  setup.CastlingAllowed = CastleSet(std::uint8_t(e->CastleRights()));
  return setup;
}

// The program keeps one engine for a whole game and searches every
// position of it in turn; nothing a search leaves behind (best lines,
// memos of pawn structures scored with the last search's tables) may change
// what the next one sees.
TEST(Model, OneEngineSearchingAGameInTurnAgreesAtEveryPosition) {
  struct Game {
    std::string_view fen;
    std::vector<std::string_view> opening;  // then random moves
  };
  // In the second game the king steps to the king's wing: the same pawns,
  // with the passed h-pawn now sheltering it, are worth more than a moment
  // ago.
  const Game games[] = {
      {kStartFen, {}},
      {"r2qk2r/pppppp2/8/8/8/7P/PPPPPP2/R2QK2R w KQkq - 0 1", {"e1f1", "e8f8", "f1g1"}},
  };
  std::mt19937 random(17);
  TEngineUnderTest searcher;
  searcher.Inputs().SearchDepth = 2;
  for (const Game& g : games) {
    TEngineUnderTest game;
    game.Load(g.fen);
    for (std::size_t ply = 0; ply < 60; ++ply) {
      const TBoardSetup setup = SetupOf(game);
      SCOPED_TRACE(Describe(setup));
      searcher.Inputs().Assign(setup);
      searcher->ComputeMove();
      TReferenceEngine r(setup);
      r.BuildPieceSquare();
      ExpectSameAnswers(searcher, r);
      if (HasFatalFailure()) return;
      const std::vector<std::uint32_t> legal = game.LegalMoves();
      if (legal.empty()) break;
      const std::uint32_t move =
          ply < g.opening.size() ? game.Find(g.opening[ply]) : legal[random() % legal.size()];
      ASSERT_TRUE(game->PlayMove(move));
      game.Load(SetupOf(game));  // back to ply 0, as each search starts
    }
  }
}

// The search itself: the engine's shortcuts through its tree (moves judged
// before they are made, the first move in check searched before its list is
// written, picks from keys, the list length counted without the list) must
// walk the literal model's tree node for node, with the same scores and
// lines, also in each next search, which starts from the lines the last one
// left.
class SearchModel : public testing::Test {
 protected:
  SearchModel() {
    FSearcher->SetDepthHook([this](const TDepthReport& r) {
      FReports.push_back(
          {r.Depth, r.Score, r.Nodes, std::vector<std::uint32_t>(r.Line, r.Line + r.LineLength)});
    });
  }

  // One engine and one model for the whole test, so that each search
  // starts from the lines the one before left. A contrived board (queens on
  // every side of a king) can make a capture search of millions of nodes:
  // one that the model finds over the budget is left out, by both.
  void ExpectSameSearch(const TBoardSetup& setup, int depth) {
    SCOPED_TRACE(Describe(setup) + " depth " + std::to_string(depth));
    const auto expected = FModel.Search(setup, depth, kBudget);
    ++FSearches;
    if (!expected) return;
    ++FCompared;
    FReports.clear();
    FSearcher.Inputs().Assign(setup);
    FSearcher.Inputs().SearchDepth = depth;
    FSearcher->ComputeMove();
    ASSERT_EQ(FReports.size(), expected->size());
    for (std::size_t d = 0; d < expected->size(); ++d) {
      EXPECT_EQ(FReports[d].Nodes, (*expected)[d].Nodes) << "depth " << d + 1;
      EXPECT_EQ(FReports[d].Score, (*expected)[d].Score) << "depth " << d + 1;
      EXPECT_EQ(FReports[d].Line, (*expected)[d].Line) << "depth " << d + 1;
    }
  }

  // Most searches must have been compared for a test to mean anything.
  void TearDown() override {
    EXPECT_GE(FCompared * 10, FSearches * 8) << FCompared << " of " << FSearches << " compared";
  }

  // TQ_MODEL_SEED and TQ_MODEL_BOARDS give a longer run by hand; the test
  // command runs the fixed seed.
  static unsigned EnvNumber(const char* name, unsigned fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return *end == '\0' ? unsigned(value) : fallback;
  }

  static constexpr std::uint64_t kBudget = 100000;
  int FSearches = 0;
  int FCompared = 0;
  const unsigned FSeed = EnvNumber("TQ_MODEL_SEED", 23);
  std::mt19937 FRandom{FSeed};
  testing::ScopedTrace FSeedTrace{__FILE__, __LINE__, "seed " + std::to_string(FSeed)};

 private:
  TEngineUnderTest FSearcher;
  TReferenceSearch FModel;
  std::vector<TReferenceSearch::TDepth> FReports;
};

TEST_F(SearchModel, GamesFromPositionsRichInChecksAndCapturesWalkTheSameTree) {
  for (const std::string_view fen : std::initializer_list<std::string_view>{
           kStartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
           "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
           "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "8/P1k5/K7/8/8/8/6p1/8 w - - 0 1"}) {
    TEngineUnderTest game;
    game.Load(fen);
    for (int ply = 0; ply < 40; ++ply) {
      if (ply % 4 == 0) {
        ExpectSameSearch(SetupOf(game), 1 + int(FRandom() % 3));
        if (HasFailure()) return;
      }
      const std::vector<std::uint32_t> legal = game.LegalMoves();
      if (legal.empty()) break;
      ASSERT_TRUE(game->PlayMove(legal[FRandom() % legal.size()]));
      game.Load(SetupOf(game));
    }
  }
}

// Several kings or none, rights without rooks, pawns on a back rank.
TEST_F(SearchModel, ContrivedBoardsWalkTheSameTree) {
  const unsigned boards = EnvNumber("TQ_MODEL_BOARDS", 120);
  for (unsigned board = 0; board < boards; ++board) {
    const TBoardSetup setup = ContrivedSetup(FRandom);
    ExpectSameSearch(setup, 1 + int(FRandom() % 3));
    if (HasFailure()) return;
  }
}

// A node in check, and a full-width node on the last row above the horizon
// that tries its best capture first, place the lists below them as if their
// own were as long as any can be, and count it only when a node below comes
// near the end of the move stack. Here the lists above fill the stack so far
// that the nodes below are leaves by the room it would take uncounted, but
// not by the room the list takes: they must be searched, as the model
// searches them.
void ExpectTheListCountedNearTheEnd(bool fullWidth) {
  constexpr int limit = TChessEngine::kMoveStackSize - TChessEngine::kMoveReserve;
  const TFenResult root = ParseFen("2q1k1q1/8/1q4q1/8/8/1Q4Q1/8/2Q1K1Q1 w - - 0 1");
  ASSERT_TRUE(root.Setup);
  TEngineUnderTest e;
  e.Load(*root.Setup);
  // The node goes without its list for a first move: a legal evasion whose
  // order is plain, or a legal best capture.
  const auto startsWithoutItsList = [&](bool check) {
    if (!fullWidth) {
      TChessEngine::TEvasionOrder order;
      return check && e->StartEvasions(order) && e->NextEvasion(order) + 1 > 1;
    }
    if (check) return false;
    e->GenerateCaptures();
    const int start = e->PlyStart(e->Ply());
    if (e->PlyEnd(e->Ply()) == start) return false;
    e->PickBest(start);
    if (!e->PlayMove(e->MoveEntry(start).Move)) return false;
    e->UnplayMove();
    return true;
  };
  std::vector<std::uint32_t> walk;
  bool placed = false;
  while (!placed && e->Ply() < TChessEngine::kMaxPly - 4) {
    const std::vector<std::uint32_t> legal = e.LegalMoves();
    ASSERT_FALSE(legal.empty());
    std::uint32_t quiet = 0;
    for (const std::uint32_t move : legal) {
      if (MoveFlags(move) & kCapture) continue;
      ASSERT_TRUE(e->PlayMove(move));
      const bool check = e->KingAttacked(e->SideToMove());
      const int start = e->PlyStart(e->Ply()), length = e->CountMoves();
      if (start + TChessEngine::kMoveReserve > limit && start + length <= limit &&
          startsWithoutItsList(check)) {
        walk.push_back(move);
        placed = true;
        break;
      }
      e->UnplayMove();
      if (!check && quiet == 0) quiet = move;
    }
    if (placed) break;
    ASSERT_NE(quiet, 0u);
    ASSERT_TRUE(e->PlayMove(quiet));
    walk.push_back(quiet);
  }
  ASSERT_TRUE(placed) << "no such node found near the end of the stack";

  TReferenceSearch model;
  const auto expected = fullWidth ? model.AlphaBetaAfter(*root.Setup, walk, 1, 2000000)
                                  : model.CaptureSearchAfter(*root.Setup, walk, 2000000);
  ASSERT_TRUE(expected);
  const TPositionSnapshot here = e.Snapshot();
  const std::uint64_t before = e->Nodes();
  const std::int32_t score = fullWidth ? e->AlphaBeta(-10000, 10000, 1)
                                       : e->CaptureSearch(-10000, 10000);
  std::vector<std::uint32_t> line;
  for (int i = e->Ply(); i < e->BestLineLength(e->Ply()); ++i)
    line.push_back(e->BestLineMove(e->Ply(), i));
  EXPECT_EQ(e.Snapshot(), here);
  EXPECT_EQ(e->Nodes() - before, expected->Nodes);
  EXPECT_EQ(score, expected->Score);
  EXPECT_EQ(line, expected->Line);
  // The nodes below were searched, not scored where they stand.
  EXPECT_GT(expected->Nodes, 3u);
}

TEST(Model, ANodeInCheckNearTheEndOfTheMoveStackCountsItsList) {
  ExpectTheListCountedNearTheEnd(false);
}

TEST(Model, AFullWidthNodeNearTheEndOfTheMoveStackCountsItsList) {
  ExpectTheListCountedNearTheEnd(true);
}

// And the search takes any of them without harm.
TEST(Model, ContrivedBoardsTakeASearch) {
  std::mt19937 random(13);
  for (int board = 0; board < 60; ++board) {
    const TBoardSetup setup = ContrivedSetup(random);
    SCOPED_TRACE(Describe(setup));
    TEngineUnderTest e;
    e.Load(setup);
    const TPositionSnapshot root = e.Snapshot();
    e.Inputs().SearchDepth = 1;
    e->ComputeMove();
    EXPECT_EQ(e.Snapshot(), root);
  }
}

}  // namespace
