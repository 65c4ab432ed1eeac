// A file of 10,000 random legal games, generated once: reading it and
// checking every move of every game on the plain position, and indexing it
// for the chooser (tags only).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "ChessBrd/notation/pgn.h"
#include "tests/notation/randomgames.h"

namespace {

constexpr int kGames = 10000;

struct GameFile {
  std::string text;
  std::size_t moves = 0;
};

const GameFile& TenThousandGames() {
  static const GameFile file = [] {
    GameFile f;
    std::mt19937 random(12345);
    for (int i = 0; i < kGames; ++i) {
      // Random play ends games late; a cap keeps them near real lengths.
      const notation::GameRecord game = testgames::RandomGame(random, 40 + int(random() % 120));
      notation::PgnRoster roster;
      roster.event = "Prova";
      roster.round = std::to_string(i + 1);
      roster.white = "Bianco " + std::to_string(i);
      roster.black = "Nero " + std::to_string(i);
      const notation::PgnWriting written = notation::WritePgn(roster, game);
      if (!written.ok()) std::abort();
      f.text += written.text + "\n";
      f.moves += game.moves.size();
    }
    return f;
  }();
  return file;
}

void BM_ReadAndCheckEveryMove(benchmark::State& state) {
  const GameFile& file = TenThousandGames();
  for (auto _ : state) {
    const std::vector<notation::PgnReading> games = notation::ReadPgn(file.text);
    if (games.size() != kGames || !games.back().ok()) std::abort();
    benchmark::DoNotOptimize(games.data());
  }
  state.counters["games"] = kGames;
  state.counters["moves"] = double(file.moves);
  state.counters["MB"] = double(file.text.size()) / 1e6;
}
BENCHMARK(BM_ReadAndCheckEveryMove)->Unit(benchmark::kMillisecond);

void BM_IndexForTheChooser(benchmark::State& state) {
  const GameFile& file = TenThousandGames();
  for (auto _ : state) {
    const std::vector<notation::PgnGameInfo> index = notation::IndexPgn(file.text);
    if (index.size() != kGames) std::abort();
    benchmark::DoNotOptimize(index.data());
  }
}
BENCHMARK(BM_IndexForTheChooser)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
