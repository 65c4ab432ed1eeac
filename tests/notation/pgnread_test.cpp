// Reading PGN as people write it, the ECO file of pgn-extract, the index the
// chooser shows, and every kind of bad input with its message.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
#include "ChessBrd/notation/text.h"

namespace {

// The moves of a record in SAN, replayed from its start.
std::vector<std::string> SanOf(const notation::GameRecord& record) {
  notation::GameReplay replay(notation::ReadFen(record.startFen).fen);
  std::vector<std::string> moves;
  for (const rules::Move& m : record.moves) {
    moves.push_back(notation::WriteSan(replay.Current(), m));
    EXPECT_EQ(replay.Play(m), "");
  }
  return moves;
}

TEST(PgnRead, TakesTheImportFormatPeopleExchange) {
  // A byte-order mark, CRLF line ends, tags out of order, comments of both
  // kinds over lines, NAGs, nested variations, move numbers in every form,
  // annotations, an escape line, and a result.
  const std::string text =
      "\xEF\xBB\xBF"
      "[Black \"Bianchi, \\\"Il Nero\\\"\"]\r\n"
      "[White \"Rossi\"]\r\n"
      "[Event \"Torneo\"]\r\n"
      "\r\n"
      "% a line for programs only\r\n"
      "1. e4 {il pedone di re,\r\n"
      "in due righe} e5 $1 2.Nf3 ; fino alla fine della riga 1. d4\r\n"
      "Nc6 (2... d6 3. d4 (3. Bc4 Be7) exd4) 3. Bb5!? 3...a6 4.Ba4 Nf6 5. O-O\r\n"
      "5... Be7 1-0\r\n";
  const std::vector<notation::PgnReading> games = notation::ReadPgn(notation::TextToUtf8(text));
  ASSERT_EQ(games.size(), 1u);
  ASSERT_TRUE(games[0].ok()) << games[0].error->Message();
  EXPECT_EQ(SanOf(games[0].game.record),
            (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O",
                                      "Be7"}));
  EXPECT_EQ(games[0].game.Tag("White"), "Rossi");
  EXPECT_EQ(games[0].game.Tag("Black"), "Bianchi, \"Il Nero\"");
  EXPECT_EQ(games[0].game.Tag("Event"), "Torneo");
  EXPECT_EQ(games[0].game.record.startFen, notation::kInitialFen);
}

TEST(PgnRead, StartsASetUpGameFromItsFenWithBlackToMove) {
  const std::string text =
      "[Event \"Studio\"]\n[SetUp \"1\"]\n"
      "[FEN \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\"]\n\n"
      "3. Bc4 Nf6 4. Ng5 d5 *\n";
  const std::vector<notation::PgnReading> games = notation::ReadPgn(text);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_TRUE(games[0].ok()) << games[0].error->Message();
  EXPECT_EQ(SanOf(games[0].game.record), (std::vector<std::string>{"Bc4", "Nf6", "Ng5", "d5"}));
  EXPECT_EQ(games[0].game.record.startFen,
            "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  const std::vector<notation::PgnReading> black = notation::ReadPgn(
      "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n1... c5 2. Nf3\n");
  ASSERT_TRUE(black.at(0).ok()) << black[0].error->Message();
  EXPECT_EQ(SanOf(black[0].game.record), (std::vector<std::string>{"c5", "Nf3"}));
}

TEST(PgnRead, ReadsLatin1AndUtf8Alike) {
  EXPECT_EQ(notation::TextToUtf8("[White \"F\xe9lix\"]"), "[White \"F\xc3\xa9lix\"]");
  EXPECT_EQ(notation::TextToUtf8("[White \"F\xc3\xa9lix\"]"), "[White \"F\xc3\xa9lix\"]");
  EXPECT_EQ(notation::TextToUtf8("\xEF\xBB\xBF"
                                 "1. e4"),
            "1. e4");
  // Broken UTF-8 (a lead byte without its follower, an overlong form) is
  // Latin-1.
  EXPECT_EQ(notation::TextToUtf8("\xc3"), "\xc3\x83");
  EXPECT_EQ(notation::TextToUtf8("\xc0\xaf"), "\xc3\x80\xc2\xaf");
}

TEST(PgnRead, IndexFindsEveryGameAndItsTagsAndPointsAtIt) {
  const std::string text =
      "{ a file's own comment before any game }\n"
      "[Event \"Primo\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n[Date \"2024.01.02\"]\n"
      "\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n\n"
      "[Event \"Secondo\"]\n[White \"C\"]\n\n1. d4 d5\n"  // no result
      "[Event \"Terzo\"]\n\n1. c4 *\n"
      "1. Nf3 Nf6 1/2-1/2\n";  // no tags at all
  const std::vector<notation::PgnGameInfo> index = notation::IndexPgn(text);
  ASSERT_EQ(index.size(), 4u);
  EXPECT_EQ(index[0].event, "Primo");
  EXPECT_EQ(index[0].white, "A");
  EXPECT_EQ(index[0].black, "B");
  EXPECT_EQ(index[0].result, "1-0");
  EXPECT_EQ(index[0].date, "2024.01.02");
  EXPECT_EQ(index[0].line, 2);
  EXPECT_EQ(index[1].event, "Secondo");
  EXPECT_EQ(index[1].line, 10);
  EXPECT_EQ(index[2].line, 14);
  EXPECT_EQ(index[3].line, 17);
  const std::vector<notation::PgnReading> all = notation::ReadPgn(text);
  ASSERT_EQ(all.size(), index.size());
  const std::size_t moves[] = {7, 2, 1, 2};
  for (std::size_t i = 0; i < index.size(); ++i) {
    EXPECT_EQ(index[i].number, int(i) + 1);
    const notation::PgnReading one = notation::ReadPgnGame(text, index[i]);
    ASSERT_TRUE(one.ok()) << one.error->Message();
    EXPECT_EQ(one.game.record, all[i].game.record);
    EXPECT_EQ(one.game.record.moves.size(), moves[i]) << i;
  }
}

// The comments and NAGs stand after the half-move they follow (notes[0]
// before the first); those of a variation go with it.
TEST(PgnRead, KeepsEachCommentAndNagAfterItsMove) {
  const std::string text =
      "[Event \"E\"]\n{prima della partita}\n"
      "1. e4 {buona,\n  in due   righe} e5 $1 2. Qh5 ; fino alla fine\n"
      "Nc6 (2... Nf6 {meglio} 3. Qxe5+ $2) 3. Bc4 Nf6?? 4. Qxf7# !! {matto} 1-0\n";
  const std::vector<notation::PgnReading> games = notation::ReadPgn(text);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_TRUE(games[0].ok()) << games[0].error->Message();
  const std::vector<notation::PgnNote>& notes = games[0].game.notes;
  ASSERT_EQ(notes.size(), 8u);
  const std::vector<notation::PgnNote> expected = {
      {{}, {"prima della partita"}, {}},
      {{}, {"buona, in due righe"}, {}},
      {{1}, {}, {}},
      {{}, {"fino alla fine"}, {}},
      {{}, {}, {{"2... Nf6 {meglio} 3. Qxe5+ $2"}}},
      {},
      {{4}, {}, {}},
      {{3}, {"matto"}, {}},
  };
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(SanOf(games[0].game.record).at(5), "Nf6");
}

// A variation rides after the half-move it stands in for, in the order
// they came and placed among the comments there, with what it holds as
// written but for its white space, and a comment to the end of a line put
// in braces. One before the first move stands in for none and goes, as
// does one never closed; a ")" that closes nothing is passed over.
TEST(PgnRead, KeepsEachVariationAfterTheMoveItStandsIn) {
  const std::string text =
      "[Event \"E\"]\n(1. c4) 1. e4 (1. d4 {la donna,\n  poi} d5 (1... Nf6 ; fino } alla riga\n"
      "2. c4)) (1. c4)\ne5 {aperta} (1...   c5 $1) {siciliana} (1... e6) 2. Nf3 ) Nc6 *\n";
  const std::vector<notation::PgnReading> games = notation::ReadPgn(text);
  ASSERT_EQ(games.size(), 1u);
  ASSERT_TRUE(games[0].ok()) << games[0].error->Message();
  EXPECT_EQ(SanOf(games[0].game.record), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
  const std::vector<notation::PgnNote> expected = {
      {},
      {{}, {}, {{"1. d4 {la donna, poi} d5 (1... Nf6 {fino ) alla riga} 2. c4)"}, {"1. c4"}}},
      {{}, {"aperta", "siciliana"}, {{"1... c5 $1", 1}, {"1... e6", 2}}},
  };
  EXPECT_EQ(games[0].game.notes, expected);

  const std::vector<notation::PgnReading> open = notation::ReadPgn("1. e4 e5 (1... c5 2. Nf3\n");
  ASSERT_EQ(open.size(), 1u);
  ASSERT_TRUE(open[0].ok()) << open[0].error->Message();
  EXPECT_EQ(SanOf(open[0].game.record), (std::vector<std::string>{"e4", "e5"}));
  EXPECT_TRUE(open[0].game.notes.empty());
}

// A variation never closed ends with its game where the next game's tags
// begin, and is not kept: the game keeps the moves before it and the
// result of its tag, and every game after it is there, for the reader and
// for the index. One open to the end of the text ends there, as before.
TEST(PgnRead, AVariationNeverClosedEndsAtTheNextGamesTags) {
  struct Game {
    int line;
    std::vector<std::string> moves;
    const char* result;
    std::size_t variations;
  };
  const struct {
    const char* text;
    std::vector<Game> games;
  } cases[] = {
      {"[Event \"A\"]\n[White \"X\"]\n[Black \"Y\"]\n[Result \"1-0\"]\n\n1. d4 (1. e4 e5 1-0\n\n"
       "[Event \"B\"]\n[White \"Z\"]\n[Black \"W\"]\n[Result \"0-1\"]\n\n1. e4 e5 0-1\n",
       {{1, {"d4"}, "1-0", 0}, {8, {"e4", "e5"}, "0-1", 0}}},
      // Two deep, with CRLF line ends and the tags after blanks; the last
      // game open to the end.
      {"[Result \"0-1\"]\r\n1. e4 e5 (1... c5 (1... e6\r\n  [Event \"B\"]\r\n"
       "[Result \"1/2-1/2\"]\r\n1. d4 d5 2. c4 (2. Nf3\r\n",
       {{1, {"e4", "e5"}, "0-1", 0}, {3, {"d4", "d5", "c4"}, "1/2-1/2", 0}}},
      // In a comment a line of tags is the comment's.
      {"1. e4 (1. d4 {vedi\n[Event \"B\"]} d5) e5 *\n", {{1, {"e4", "e5"}, "*", 1}}},
  };
  for (const auto& c : cases) {
    const std::vector<notation::PgnReading> all = notation::ReadPgn(c.text);
    const std::vector<notation::PgnGameInfo> index = notation::IndexPgn(c.text);
    ASSERT_EQ(all.size(), c.games.size()) << c.text;
    ASSERT_EQ(index.size(), c.games.size()) << c.text;
    for (std::size_t i = 0; i < all.size(); ++i) {
      ASSERT_TRUE(all[i].ok()) << all[i].error->Message();
      EXPECT_EQ(SanOf(all[i].game.record), c.games[i].moves) << c.text << i;
      EXPECT_EQ(all[i].game.result, c.games[i].result) << c.text << i;
      std::size_t variations = 0;
      for (const notation::PgnNote& n : all[i].game.notes) variations += n.variations.size();
      EXPECT_EQ(variations, c.games[i].variations) << c.text << i;
      EXPECT_EQ(index[i].line, c.games[i].line) << c.text << i;
      const notation::PgnReading one = notation::ReadPgnGame(c.text, index[i]);
      ASSERT_TRUE(one.ok()) << one.error->Message();
      EXPECT_EQ(one.game.record, all[i].game.record) << c.text << i;
    }
  }
}

// The result is the Result tag's, or else the one that closes the moves: a
// game that ended by resignation or agreement says so only there. A mate
// or a draw on the board says it whatever the text says.
TEST(PgnRead, TheResultComesFromTheTagOrTheEndOfTheMoves) {
  const struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"[Result \"1-0\"]\n\n1. e4 e5 1-0\n", "1-0"},
      {"[Result \"0-1\"]\n\n1. e4 e5 *\n", "0-1"},
      {"1. d4 d5 1/2-1/2\n", "1/2-1/2"},
      {"1. d4 d5 \xC2\xBD-\xC2\xBD\n", "1/2-1/2"},
      {"[Result \"?\"]\n\n1. c4 0-1\n", "0-1"},
      {"[Result \"1-0\"]\n\n1. c4\n", "1-0"},
      {"1. c4 c5\n", "*"},
      {"1. c4 c5 *\n", "*"},
      // What the board sees at the end stands over the text.
      {"[Result \"1-0\"]\n\n1. f3 e5 2. g4 Qh4# 1-0\n", "0-1"},
      {"1. f3 e5 2. g4 Qh4# *\n", "0-1"},
  };
  for (const auto& c : cases) {
    const std::vector<notation::PgnReading> games = notation::ReadPgn(c.text);
    ASSERT_EQ(games.size(), 1u) << c.text;
    ASSERT_TRUE(games[0].ok()) << games[0].error->Message();
    EXPECT_EQ(games[0].game.result, c.result) << c.text;
  }
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The ECO classification that pgn-extract ships: a real file of some two
// thousand games with comments, set by people.
TEST(PgnRead, EveryGameOfPgnExtractsEcoFileLoads) {
  const std::string bytes = ReadFile("/usr/share/pgn-extract/eco.pgn");
  ASSERT_FALSE(bytes.empty()) << "pgn-extract's eco.pgn is missing: run scripts/deps.sh";
  const std::string text = notation::TextToUtf8(bytes);
  std::size_t tagged = 0;
  for (std::size_t at = text.find("[ECO "); at != std::string::npos;
       at = text.find("[ECO ", at + 1))
    ++tagged;
  const std::vector<notation::PgnReading> games = notation::ReadPgn(text);
  EXPECT_EQ(games.size(), tagged);
  EXPECT_GT(games.size(), 2000u);
  std::size_t moves = 0;
  for (const notation::PgnReading& g : games) {
    ASSERT_TRUE(g.ok()) << g.error->Message();
    EXPECT_FALSE(g.game.Tag("ECO").empty());
    moves += g.game.record.moves.size();
  }
  EXPECT_GT(moves, 10000u);
  EXPECT_EQ(notation::IndexPgn(text).size(), games.size());
}

TEST(PgnRead, BadInputNamesTheGameTheLineAndTheMoveOrField) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"Questo non è un file di partite.",
       "Partita 1, riga 1, mossa «1. Questo»: non è una mossa."},
      {"[White \"Rossi\"]\n[Black \"Bianchi\"]\n\n1. e4 e5\n2. Nf3 Nf9 *\n",
       "Partita 1 (Rossi \u2013 Bianchi), riga 5, mossa «2... Nf9»: non è una mossa."},
      {"1. e4 e5 *\n\n[White \"X\"]\n\n1. e4 e5 2. Ke3 *\n",
       "Partita 2 (X \u2013 ?), riga 5, mossa «2. Ke3»: non è una mossa permessa in questa "
       "posizione."},
      {"[FEN \"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1\"]\n\n1. Nd2 *\n",
       "Partita 1, riga 3, mossa «1. Nd2»: è ambigua: più pezzi possono fare questa mossa."},
      {"[Event \"E\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 0\"]\n\n*\n",
       "Partita 1, riga 2, tag FEN: FEN non valida: campo «numero di mossa» («0»): dev'essere un "
       "numero da 1 in su."},
      {"[Event \"E\"]\n[SetUp \"1\"]\n\n1. e4 *\n",
       "Partita 1, riga 1, tag SetUp: dice che la partita parte da una posizione data, ma manca "
       "il tag FEN che la descrive."},
      {"[Event \"E\"]\n\n1. e4 { commento senza fine\n e5 *\n",
       "Partita 1, riga 3, testo: il commento aperto con «{» non è mai chiuso."},
      {"[Event \"E\n\n1. e4 *\n", "Partita 1, riga 1, testo: il tag non ha la forma"},
      // The board refuses every move once a placement has stood three times.
      {"1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. e4 *\n",
       "Partita 1, riga 1, mossa «5. e4»: la posizione si è ripetuta per la terza volta: la "
       "scacchiera non accetta altre mosse."},
  };
  for (const auto& c : cases) {
    const std::vector<notation::PgnReading> games = notation::ReadPgn(c.text);
    const notation::PgnReading* bad = nullptr;
    for (const auto& g : games) {
      if (!g.ok() && bad == nullptr) bad = &g;
    }
    ASSERT_NE(bad, nullptr) << c.text;
    EXPECT_EQ(bad->error->Message().rfind(c.message, 0), 0u)
        << "said: " << bad->error->Message() << "\nexpected: " << c.message;
  }
  EXPECT_TRUE(notation::ReadPgn("").empty());
  EXPECT_TRUE(notation::ReadPgn("  \n{solo un commento}\n; e una riga\n").empty());
}

}  // namespace
