// The board's game as text: Fen of the position shown, SetFen and its
// refusals, set-up games and their move numbers, Game and LoadGame, and
// random games played through the board, written as PGN, read back and
// loaded again.
#include <fstream>
#include <random>
#include <sstream>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/text.h"
#include "ChessBrd/rules/makemove.h"
#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

// Everything of the board that SetFen may change.
struct Snapshot {
  explicit Snapshot(const TChessBrd& b)
      : cells(Access::Cells(b)),
        white(b.WhiteToMove()),
        castling(b.CastlingAllowed()),
        enPassant(b.EnPassant()),
        current(b.CurrentMove()),
        end(Access::EndMove(b)),
        endWhite(Access::EndWhiteToMove(b)),
        halted(Access::Halted(b)),
        first(b.FirstMoveNumber()),
        fen(b.Fen()) {
    b.GetMoveList(list);
  }
  bool operator==(const Snapshot&) const = default;
  std::string cells;
  bool white;
  CastleSet castling;
  Square enPassant;
  int current, end;
  bool endWhite, halted;
  int first;
  std::string fen;
  TStringList list;
};

using GameText = BoardTest;

TEST_F(GameText, FenGivesThePositionShownWithItsCounters) {
  EXPECT_EQ(board.Fen(), notation::kInitialFen);
  Play(board, {"e2e4"});
  EXPECT_EQ(board.Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  Play(board, {"c7c5", "g1f3"});
  EXPECT_EQ(board.Fen(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
  Play(board, {"b8c6", "f1e2", "g8f6", "e1g1"});
  EXPECT_EQ(board.Fen(), "r1bqkb1r/pp1ppppp/2n2n2/2p5/4P3/5N2/PPPPBPPP/RNBQ1RK1 b kq - 5 4");
  // Going back shows an earlier position with the counters it had.
  ASSERT_TRUE(board.GotoMove(2, true));
  EXPECT_EQ(board.Fen(), "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2");
}

TEST_F(GameText, SetFenStartsANewGameThatCountsFromTheFen) {
  Play(board, {"e2e4", "e7e5"});
  EventLog log(board);
  const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 12";
  ASSERT_EQ(board.SetFen(fen), std::nullopt);
  EXPECT_EQ(log.Take(), std::vector<std::string>{"Paint"});
  EXPECT_EQ(board.Fen(), fen);
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_EQ(board.FirstMoveNumber(), 12);
  // White's half-move 12, which this game never had, keeps its line, so
  // that line i is still half-move i + 1; it stands for the start.
  TStringList list;
  board.GetMoveList(list);
  EXPECT_EQ(list, TStringList{"12. ..."});
  // The start can be shown again before any move is made.
  EXPECT_TRUE(board.GotoMove(1, false));
  EXPECT_EQ(board.Fen(), fen);
  EXPECT_FALSE(board.GotoMove(1, true));

  Play(board, {"g8f6", "f1c4", "f8c5"});
  list.clear();
  board.GetMoveList(list);
  EXPECT_EQ(list, (TStringList{"12. ...", std::string(14, ' ') + "G8-F6", "13. F1-C4",
                               std::string(14, ' ') + "F8-C5"}));
  EXPECT_EQ(board.Fen(), "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 6 14");
  ASSERT_TRUE(board.GotoMove(2, true));
  EXPECT_EQ(board.Fen(), "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 4 13");
  ASSERT_TRUE(board.GotoMove(1, false));
  EXPECT_EQ(board.Fen(), fen);

  const notation::GameRecord game = board.Game();
  EXPECT_EQ(game.startFen, fen);
  ASSERT_EQ(game.moves.size(), 3u);
  EXPECT_EQ(game.moves[0], (rules::Move{G8, F6, 0}));

  board.NewGame();
  EXPECT_EQ(board.FirstMoveNumber(), 1);
  EXPECT_EQ(board.Fen(), notation::kInitialFen);
}

TEST_F(GameText, SetFenRefusesWithAReasonAndChangesNothing) {
  Play(board, {"e2e4", "e7e5", "g1f3"});
  board.GotoMove(2, true);
  Access::SetHalted(board, false);
  const Snapshot before(board);
  EventLog log(board);
  for (const char* bad : {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0",
                          "8/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K2r b - - 0 1"}) {
    const std::optional<std::string> reason = board.SetFen(bad);
    ASSERT_TRUE(reason.has_value()) << bad;
    EXPECT_EQ(reason->rfind("FEN non valida", 0), 0u) << *reason;
    EXPECT_EQ(Snapshot(board), before) << bad;
  }
  EXPECT_TRUE(log.Take().empty());
}

// Positions of random games played through the board: Fen, then SetFen on
// another board, gives the same position and the same Fen.
TEST_F(GameText, FenThenSetFenGivesTheSamePosition) {
  std::mt19937 random(20240611);
  TChessBrd other;
  for (int game = 0; game < 6; ++game) {
    board.NewGame();
    for (int ply = 0; ply < 120; ++ply) {
      const auto moves = LegalMoves(board);
      if (moves.empty()) break;
      const auto [from, to] = moves[random() % moves.size()];
      ASSERT_TRUE(board.MakeMove(from, to));
      const std::string fen = board.Fen();
      ASSERT_EQ(other.SetFen(fen), std::nullopt) << fen;
      EXPECT_EQ(other.Position(), board.Position());
      EXPECT_EQ(other.WhiteToMove(), board.WhiteToMove());
      EXPECT_EQ(other.EnPassant(), board.EnPassant());
      EXPECT_EQ(other.Fen(), fen);
    }
  }
}

// Plays a random game through MakeMove, promotions to any piece, and gives
// its moves.
notation::GameRecord PlayRandomGame(TChessBrd& b, std::mt19937& random, int maxHalfMoves) {
  notation::GameRecord game;
  game.startFen = b.Fen();
  for (int ply = 0; ply < maxHalfMoves; ++ply) {
    const auto moves = LegalMoves(b);
    if (moves.empty()) break;
    const auto [from, to] = moves[random() % moves.size()];
    rules::Move move{from, to, 0};
    if (rules::IsPromotion(b.Position()[from - 1], to)) move.promotion = "qrbn"[random() % 4];
    EXPECT_TRUE(b.MakeMove(from, to, move.promotion));
    game.moves.push_back(move);
  }
  return game;
}

// Random games through the board, out as PGN, back in and loaded on another
// board: the same moves, the same position after every half-move, and the
// same events as when they were played.
TEST_F(GameText, RandomGamesComeBackThroughPgnMoveForMove) {
  const unsigned seed = 20240612;
  std::mt19937 random(seed);
  TChessBrd loaded;
  loaded.SetAnimateMoves(false);
  for (int g = 0; g < 8; ++g) {
    board.NewGame();
    if (g % 2 == 1) {
      // A set-up start, Black to move.
      ASSERT_EQ(board.SetFen("r3k2r/1pp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R b KQkq - 0 20"), std::nullopt);
    }
    EventLog played(board);
    board.OnPaint(&board);  // as LoadGame's first repaint does
    const notation::GameRecord game = PlayRandomGame(board, random, 200);
    const std::vector<std::string> playedEvents = played.Take();
    board.OnPaint = nullptr;
    ASSERT_EQ(board.Game(), game) << "seed " << seed << " game " << g;

    const notation::PgnWriting pgn = notation::WritePgn({}, game);
    ASSERT_TRUE(pgn.ok()) << pgn.error;
    const std::vector<notation::PgnReading> read = notation::ReadPgn(pgn.text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].ok()) << read[0].error->Message();
    EXPECT_EQ(read[0].game.record, game);

    EventLog replayed(loaded);
    ASSERT_EQ(loaded.LoadGame(read[0].game.record), std::nullopt);
    EXPECT_EQ(replayed.Take(), playedEvents) << "seed " << seed << " game " << g;
    TStringList a, b;
    board.GetMoveList(a);
    loaded.GetMoveList(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(loaded.Fen(), board.Fen());
    for (int half = 2; half <= 2 * Access::EndMove(board) + 1; ++half) {
      const bool gone = board.GotoMove(half / 2, half % 2 == 0);
      ASSERT_EQ(loaded.GotoMove(half / 2, half % 2 == 0), gone) << half;
      if (gone) {
        EXPECT_EQ(loaded.Fen(), board.Fen()) << half;
      }
    }
  }
}

TEST_F(GameText, LoadGameRefusesAGameTheBoardWouldNotTakeAndChangesNothing) {
  Play(board, {"d2d4", "d7d5"});
  const Snapshot before(board);
  notation::GameRecord illegal;
  illegal.moves = {{E2, E4, 0}, {E7, E5, 0}, {E1, E3, 0}};
  notation::GameRecord repeated;
  for (int i = 0; i < 2; ++i)
    for (auto m : {rules::Move{G1, F3, 0}, {G8, F6, 0}, {F3, G1, 0}, {F6, G8, 0}})
      repeated.moves.push_back(m);
  repeated.moves.push_back({E2, E4, 0});
  notation::GameRecord badStart;
  badStart.startFen = "8/8/8/8/8/8/8/8 w - - 0 1";
  for (const auto& [game, reason] :
       {std::pair{illegal, "mossa 3: non è una mossa permessa"},
        std::pair{repeated, "mossa 9: la posizione si è ripetuta per la terza volta"},
        std::pair{badStart, "FEN non valida"}}) {
    const std::optional<std::string> said = board.LoadGame(game);
    ASSERT_TRUE(said.has_value());
    EXPECT_EQ(said->rfind(reason, 0), 0u) << *said;
    EXPECT_EQ(Snapshot(board), before);
  }
}

// A pawn that becomes a knight in a loaded game leaves the board's own
// choice for later promotions as it was.
TEST_F(GameText, ALoadedUnderpromotionDoesNotChangeTheNextPromotion) {
  notation::GameRecord game;
  game.startFen = "8/P6k/8/8/8/8/p6K/8 w - - 0 1";
  game.moves = {{A7, A8, 'n'}};
  ASSERT_EQ(board.LoadGame(game), std::nullopt);
  EXPECT_EQ(board.Position()[A8 - 1], 'N');
  EXPECT_EQ(Access::PromotionPiece(board), 'q');
  ASSERT_TRUE(board.MakeMove(A2, A1));
  EXPECT_EQ(board.Position()[A1 - 1], 'q');
  EXPECT_EQ(board.Game().moves, (std::vector<rules::Move>{{A7, A8, 'n'}, {A2, A1, 'q'}}));
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(GameText, EveryGameOfPgnExtractsEcoFileLoadsOnTheBoard) {
  const std::string text = notation::TextToUtf8(ReadFile("/usr/share/pgn-extract/eco.pgn"));
  ASSERT_FALSE(text.empty()) << "pgn-extract's eco.pgn is missing: run scripts/deps.sh";
  std::size_t loaded = 0;
  for (const notation::PgnReading& g : notation::ReadPgn(text)) {
    ASSERT_TRUE(g.ok()) << g.error->Message();
    ASSERT_EQ(board.LoadGame(g.game.record), std::nullopt);
    ASSERT_EQ(board.Game(), g.game.record);
    ++loaded;
  }
  EXPECT_GT(loaded, 2000u);
}

}  // namespace
