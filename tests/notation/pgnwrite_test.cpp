// Writing PGN in export format, and the round trip of random games through
// the writer and the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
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
