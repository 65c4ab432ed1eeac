// A longer seeded round trip under the sanitizers: random games, many from
// set-up positions, through FEN, SAN and PGN and back. TQ_SOAK_GAMES sets
// the number of games, TQ_SEED the seed (printed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
#include "tests/notation/randomgames.h"

namespace {

int SoakGames() {
  const char* text = std::getenv("TQ_SOAK_GAMES");
  return text != nullptr ? std::atoi(text) : 300;
}

TEST(NotationSoak, RandomGamesSurviveEveryRoundTrip) {
  const unsigned seed = testgames::TestSeed();
  const int count = SoakGames();
  std::printf("notation soak: %d games, seed %u (TQ_SEED=%u reproduces)\n", count, seed, seed);
  std::mt19937 random(seed);
  std::string start(notation::kInitialFen);
  for (int i = 0; i < count; ++i) {
    const notation::GameRecord game = testgames::RandomGame(random, 400, start);
    notation::GameReplay replay(notation::ReadFen(game.startFen).fen);
    for (const rules::Move& move : game.moves) {
      // Every position's FEN reads back as the same position.
      const notation::FenReading fen = notation::ReadFen(replay.Fen());
      ASSERT_TRUE(fen.ok()) << fen.error << " seed " << seed;
      ASSERT_EQ(fen.fen.position, replay.Current()) << replay.Fen() << " seed " << seed;
      const notation::SanReading san =
          notation::ReadSan(replay.Current(), notation::WriteSan(replay.Current(), move));
      ASSERT_TRUE(san.ok() && san.move == move) << replay.Fen() << " seed " << seed;
      ASSERT_EQ(replay.Play(move), "");
    }
    const notation::PgnWriting written = notation::WritePgn({}, game);
    ASSERT_TRUE(written.ok()) << written.error << " seed " << seed;
    const std::vector<notation::PgnReading> read = notation::ReadPgn(written.text);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_TRUE(read[0].ok()) << read[0].error->Message() << " seed " << seed;
    ASSERT_EQ(read[0].game.record, game) << written.text << " seed " << seed;
    // The next game starts where this one stood halfway, when it can.
    notation::GameReplay half(notation::ReadFen(game.startFen).fen);
    for (std::size_t k = 0; k < game.moves.size() / 2; ++k) half.Play(game.moves[k]);
    start = half.Result() == "*" && i % 2 == 0 ? half.Fen() : std::string(notation::kInitialFen);
  }
}

}  // namespace
