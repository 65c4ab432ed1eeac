// Writing PGN in export format, and the round trip of random games through
// the writer and the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
#include "ChessBrd/notation/text.h"
#include "tests/notation/randomgames.h"

namespace {

// A game from moves written as "e2e4".
notation::GameRecord Game(std::initializer_list<std::string_view> moves,
                          std::string start = std::string(notation::kInitialFen)) {
  notation::GameRecord game;
  game.startFen = start;
  for (std::string_view m : moves)
    game.moves.push_back({notation::SquareFromName(m.substr(0, 2)),
                          notation::SquareFromName(m.substr(2, 2)), m.size() > 4 ? m[4] : char(0)});
  return game;
}

notation::PgnRoster Roster() {
  notation::PgnRoster roster;
  roster.event = "Partita a \"Talvic\"";
  roster.date = "2024.06.11";
  roster.white = "Umano";
  roster.black = "Olvek";
  return roster;
}

TEST(PgnWrite, WritesTheExportFormat) {
  const notation::PgnWriting written =
      notation::WritePgn(Roster(), Game({"f2f3", "e7e5", "g2g4", "d8h4"}));
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_EQ(written.text,
            "[Event \"Partita a \\\"Talvic\\\"\"]\n"
            "[Site \"?\"]\n"
            "[Date \"2024.06.11\"]\n"
            "[Round \"?\"]\n"
            "[White \"Umano\"]\n"
            "[Black \"Olvek\"]\n"
            "[Result \"0-1\"]\n"
            "\n"
            "1. f3 e5 2. g4 Qh4# 0-1\n");
}

TEST(PgnWrite, ASetUpGameCarriesItsPositionAndItsOwnMoveNumbers) {
  const std::string start = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 12";
  const notation::PgnWriting written =
      notation::WritePgn(Roster(), Game({"c7c5", "g1f3", "d7d6"}, start));
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_NE(written.text.find("[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"" + start +
                              "\"]\n\n"
                              "12... c5 13. Nf3 d6 *\n"),
            std::string::npos)
      << written.text;
}

TEST(PgnWrite, TheResultSaysHowTheGameEnded) {
  const struct {
    const char* name;
    notation::GameRecord game;
    const char* result;
  } cases[] = {
      {"Unfinished", Game({"e2e4"}), "*"},
      {"WhiteMates", Game({"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"}), "1-0"},
      {"Stalemate", Game({"f7g6"}, "7k/5Q2/8/6K1/8/8/8/8 w - - 0 1"), "1/2-1/2"},
      {"NoMatingMaterial", Game({"e1d2"}, "4k3/8/8/8/8/8/3n4/4K3 w - - 0 1"), "1/2-1/2"},
      {"Threefold", Game({"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}),
       "1/2-1/2"},
  };
  for (const auto& c : cases) {
    const notation::PgnWriting written = notation::WritePgn(Roster(), c.game);
    ASSERT_TRUE(written.ok()) << c.name << ": " << written.error;
    EXPECT_NE(written.text.find(std::string("[Result \"") + c.result + "\"]"), std::string::npos)
        << c.name;
    EXPECT_EQ(written.text.substr(written.text.size() - std::strlen(c.result) - 1),
              std::string(c.result) + "\n")
        << c.name;
  }
}

TEST(PgnWrite, RefusesAGameItCannotReplay) {
  EXPECT_FALSE(notation::WritePgn(Roster(), Game({"e2e5"})).ok());
  EXPECT_FALSE(notation::WritePgn(Roster(), Game({}, "8/8/8/8/8/8/8/8 w - - 0 1")).ok());
}

// A game read from a text goes out with all its tags (the roster first, in
// its order, then the others as they came), its own result where the board
// sees the game going on, and its NAGs and comments after their moves.
TEST(PgnWrite, AReadGameGoesOutWithItsTagsResultAndNotes) {
  const std::vector<notation::PgnReading> read = notation::ReadPgn(
      "[ECO \"C20\"]\n[White \"Rossi, Mario\"]\n[Result \"1-0\"]\n[Event \"Torneo\"]\n"
      "[Annotator \"Verdi\"]\n[Site \"\"]\n\n"
      "{Una miniatura} 1. e4 {buona} e5 2. Qh5 Nc6 3. Bc4 Nf6?? $18 1-0\n");
  ASSERT_EQ(read.size(), 1u);
  ASSERT_TRUE(read[0].ok()) << read[0].error->Message();
  const notation::PgnWriting written = notation::WritePgn(read[0].game);
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_EQ(written.text,
            "[Event \"Torneo\"]\n"
            "[Site \"?\"]\n"
            "[Date \"????.??.??\"]\n"
            "[Round \"?\"]\n"
            "[White \"Rossi, Mario\"]\n"
            "[Black \"?\"]\n"
            "[Result \"1-0\"]\n"
            "[ECO \"C20\"]\n"
            "[Annotator \"Verdi\"]\n"
            "\n"
            "{Una miniatura} 1. e4 {buona} 1... e5 2. Qh5 Nc6 3. Bc4 Nf6 $4 $18 1-0\n");

  // Played on to a mate, the board's result is written whatever the text said.
  notation::PgnGame mated = read[0].game;
  mated.result = "0-1";
  mated.record.moves.push_back({notation::SquareFromName("h5"), notation::SquareFromName("f7"), 0});
  const notation::PgnWriting mate = notation::WritePgn(mated);
  ASSERT_TRUE(mate.ok()) << mate.error;
  EXPECT_NE(mate.text.find("[Result \"1-0\"]"), std::string::npos) << mate.text;
  EXPECT_TRUE(mate.text.ends_with("Nf6 $4 $18 4. Qxf7# 1-0\n")) << mate.text;
}

// Long comments are broken between their words like the moves; a "}" from
// a comment to the end of a line cannot close the written one early.
TEST(PgnWrite, CommentsKeepTheLinesShortAndClosed) {
  notation::PgnGame game;
  game.record = Game({"d2d4", "d7d5"});
  const std::string words = "una frase lunga che non sta in una riga sola ";
  game.notes = {{}, {{}, {words + words + words}, {}}, {{}, {"a} b"}, {}}};
  const notation::PgnWriting written = notation::WritePgn(game);
  ASSERT_TRUE(written.ok()) << written.error;
  std::istringstream lines(written.text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  const std::vector<notation::PgnReading> back = notation::ReadPgn(written.text);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_TRUE(back[0].ok()) << back[0].error->Message();
  EXPECT_EQ(back[0].game.record, game.record);
  ASSERT_EQ(back[0].game.notes.size(), 3u);
  EXPECT_EQ(back[0].game.notes[1].comments,
            std::vector<std::string>{(words + words + words).substr(0, 3 * words.size() - 1)});
  EXPECT_EQ(back[0].game.notes[2].comments, std::vector<std::string>{"a) b"});
}

// Read, written and read again: the same tags, result, moves and notes, on
// lines of at most 80 characters, and the second writing is the first. The
// texts have tags out of order and of every kind, comments of both kinds,
// NAGs as numbers and as suffixes, variations of White's and Black's moves
// (nested, with comments inside, long), and every result over positions
// that go on. After a variation the game's line gives its move number again.
TEST(PgnWrite, ReadGamesComeBackWithTheirTagsResultsAndNotes) {
  const struct {
    const char* name;
    const char* text;
    std::size_t notes;  // half-moves with something said after them
    // Written somewhere in the moves, with line ends as spaces.
    const char* movetext = "";
  } cases[] = {
      {"Resigned",
       "[Event \"Torneo di prova\"]\n[Site \"Roma\"]\n[Date \"2024.05.01\"]\n[Round \"3\"]\n"
       "[White \"Rossi, Mario\"]\n[Black \"Bianchi, Luca\"]\n[Result \"1-0\"]\n"
       "[ECO \"C20\"]\n[WhiteElo \"2250\"]\n\n"
       "1. e4 {buona} e5 2. Qh5 Nc6 3. Bc4 Nf6?? 1-0\n",
       2},
      {"UnusualOrder",
       "[TimeControl \"40/7200:3600\"]\n[Black \"B\"]\n[Annotator \"Verdi\"]\n"
       "[Round \"-\"]\n[White \"A\"]\n[BlackElo \"2100\"]\n[Event \"E\"]\n\n"
       "1. d4 d5 2. c4 $1 {il gambetto} dxc4 3. e3 $2 $14 ; fino alla riga\n0-1\n",
       2},
      {"AgreedDraw",
       "[Result \"1/2-1/2\"]\n[Event \"Lampo\"]\n\n"
       "1. e4 e5 2. Nf3 Nf6 {patta, \"d'accordo\"} 1/2-1/2\n",
       1},
      {"GoesOn",
       "[Event \"Studio\"]\n[Date \"2023.??.??\"]\n{intro} 1. e4 (1. d4 {no} d5) e5 "
       "{dopo il nero} 2. Nf3 !? *\n",
       4, "{intro} 1. e4 (1. d4 {no} d5) 1... e5 {dopo il nero} 2. Nf3 $5 *"},
      {"SetUpBlackToMove",
       "[FEN \"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\"]\n"
       "[SetUp \"1\"]\n[Source \"Libro\"]\n\n1... c5!? 2. Nf3 {sviluppo} 0-1\n",
       2},
      {"NoTags", "1. c4 {inglese} e5 1-0\n", 1},
      {"FirstMove", "1. e4 (1. d4 d5 2. c4) e5 2. Nf3 *\n", 1,
       "1. e4 (1. d4 d5 2. c4) 1... e5 2. Nf3 *"},
      {"BlackMove", "[Result \"0-1\"]\n\n1. e4 e5 (1... c5 2. Nf3\nd6) (1... e6) 2. Nf3 Nc6 0-1\n",
       1, "1. e4 e5 (1... c5 2. Nf3 d6) (1... e6) 2. Nf3 Nc6 0-1"},
      {"Nested",
       "[SetUp \"1\"]\n"
       "[FEN \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 2 12\"]\n\n"
       "12. Nf3 (12. Nc3 Nf6 (12... Bc5 13. Qg4) 13. f4) 12... Nf6 (12... d6 13. d4 (13. Bc4)) "
       "13. Nc3 *\n",
       2,
       "12. Nf3 (12. Nc3 Nf6 (12... Bc5 13. Qg4) 13. f4) 12... Nf6 (12... d6 13. d4 (13. Bc4)) "
       "13. Nc3 *"},
      {"CommentsInside",
       "1. d4 d5 2. c4 (2. Nf3 {il pi\xC3\xB9 flessibile,\n che tiene aperte la slava, "
       "la semislava, il gambetto di donna accettato e rifiutato} Nf6 ; fino alla riga\n"
       " 3. Bf4) {dopo la variante (sic)} (2. Bf4 $1 {il sistema di Londra}) e6 $14 *\n",
       2,
       "2. c4 (2. Nf3 {il pi\xC3\xB9 flessibile, che tiene aperte la slava, la semislava, "
       "il gambetto di donna accettato e rifiutato} Nf6 {fino alla riga} 3. Bf4) "
       "{dopo la variante (sic)} (2. Bf4 $1 {il sistema di Londra}) 2... e6 $14 *"},
  };
  const auto noted = [](const notation::PgnGame& game) {
    std::size_t count = 0;
    for (const notation::PgnNote& note : game.notes) count += !note.Empty();
    return count;
  };
  for (const auto& c : cases) {
    const std::vector<notation::PgnReading> first = notation::ReadPgn(c.text);
    ASSERT_EQ(first.size(), 1u) << c.name;
    ASSERT_TRUE(first[0].ok()) << c.name << ": " << first[0].error->Message();
    const notation::PgnGame& in = first[0].game;
    EXPECT_EQ(noted(in), c.notes) << c.name;
    const notation::PgnWriting written = notation::WritePgn(in);
    ASSERT_TRUE(written.ok()) << c.name << ": " << written.error;
    std::istringstream lines(written.text);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << c.name;
    std::string oneLine = written.text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    EXPECT_NE(oneLine.find(c.movetext), std::string::npos) << c.name << "\n" << written.text;
    const std::vector<notation::PgnReading> second = notation::ReadPgn(written.text);
    ASSERT_EQ(second.size(), 1u) << c.name;
    ASSERT_TRUE(second[0].ok()) << c.name << ": " << second[0].error->Message();
    const notation::PgnGame& out = second[0].game;
    EXPECT_EQ(out.record, in.record) << c.name;
    EXPECT_EQ(out.result, in.result) << c.name;
    EXPECT_EQ(out.notes, in.notes) << c.name << "\n" << written.text;
    for (const notation::PgnTag& tag : in.tags)
      EXPECT_EQ(out.Tag(tag.name), tag.value) << c.name << " " << tag.name;
    EXPECT_EQ(out.Tag("Result"), in.result) << c.name;
    // The roster first, then the others in the order they came.
    std::vector<std::string> names,
        expected = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};
    for (const notation::PgnTag& tag : out.tags) names.push_back(tag.name);
    if (!in.Tag("FEN").empty()) expected.insert(expected.end(), {"SetUp", "FEN"});
    for (const notation::PgnTag& tag : in.tags) {
      if (std::find(expected.begin(), expected.end(), tag.name) == expected.end())
        expected.push_back(tag.name);
    }
    EXPECT_EQ(names, expected) << c.name;
    EXPECT_EQ(notation::WritePgn(out).text, written.text) << c.name;
  }
}

// The same for every game of pgn-extract's ECO file, whose tags beyond the
// roster (ECO, Opening, Variation) name the openings.
TEST(PgnWrite, EveryGameOfPgnExtractsEcoFileComesBackWithItsTags) {
  std::ifstream in("/usr/share/pgn-extract/eco.pgn", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ASSERT_FALSE(bytes.str().empty()) << "pgn-extract's eco.pgn is missing: run scripts/deps.sh";
  const std::vector<notation::PgnReading> games =
      notation::ReadPgn(notation::TextToUtf8(bytes.str()));
  ASSERT_GT(games.size(), 2000u);
  for (const notation::PgnReading& game : games) {
    ASSERT_TRUE(game.ok()) << game.error->Message();
    const notation::PgnWriting written = notation::WritePgn(game.game);
    ASSERT_TRUE(written.ok()) << written.error;
    const std::vector<notation::PgnReading> back = notation::ReadPgn(written.text);
    ASSERT_EQ(back.size(), 1u) << written.text;
    ASSERT_TRUE(back[0].ok()) << back[0].error->Message();
    EXPECT_EQ(back[0].game.record, game.game.record) << written.text;
    EXPECT_EQ(back[0].game.notes, game.game.notes) << written.text;
    EXPECT_EQ(back[0].game.result, game.game.result) << written.text;
    ASSERT_FALSE(game.game.Tag("Opening").empty());
    for (const notation::PgnTag& tag : game.game.tags)
      EXPECT_EQ(back[0].game.Tag(tag.name), tag.value) << written.text;
  }
}

// Random games through the writer and back through the reader: the same
// start, the same moves (and so the same positions), lines of at most 80
// characters, tags as they were written.
TEST(PgnWrite, RandomGamesComeBackMoveForMove) {
  const unsigned seed = testgames::TestSeed();
  std::mt19937 random(seed);
  std::string file;
  std::vector<notation::GameRecord> games;
  for (int i = 0; i < 60; ++i) {
    notation::GameRecord game = testgames::RandomGame(random, 300);
    if (i % 3 == 1) {
      // A game set up from a position of another, often with Black to move.
      notation::GameReplay replay(notation::ReadFen(game.startFen).fen);
      for (std::size_t k = 0; k < game.moves.size() / 2; ++k) replay.Play(game.moves[k]);
      game = testgames::RandomGame(random, 300, replay.Fen());
    }
    notation::PgnRoster roster = Roster();
    roster.round = std::to_string(i + 1);
    const notation::PgnWriting written = notation::WritePgn(roster, game);
    ASSERT_TRUE(written.ok()) << written.error << " seed " << seed;
    file += written.text + "\n";
    games.push_back(game);
  }
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  const std::vector<notation::PgnReading> read = notation::ReadPgn(file);
  ASSERT_EQ(read.size(), games.size());
  for (std::size_t i = 0; i < games.size(); ++i) {
    ASSERT_TRUE(read[i].ok()) << read[i].error->Message() << " seed " << seed;
    EXPECT_EQ(read[i].game.record, games[i]) << "game " << i + 1 << " seed " << seed;
    EXPECT_EQ(read[i].game.Tag("Round"), std::to_string(i + 1));
    EXPECT_EQ(read[i].game.Tag("Event"), "Partita a \"Talvic\"");
  }
}

}  // namespace
