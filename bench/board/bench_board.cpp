// The cost of one move through the pipeline, game-end tests included, and of
// the search for any legal move where there is none (its worst case: every
// pair of squares from each of the mover's pieces is tried).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/notation/pgn.h"
#include "tests/notation/randomgames.h"

class TChessBrdTestAccess {
 public:
  static bool AnyLegalMove(const TChessBrd& b) { return b.AnyLegalMove(); }
};

namespace {

Square Sq(std::string_view name) {
  return TChessBrd::SquareOf(name[0] - 'a' + 1, name[1] - '0');
}

void Play(TChessBrd& b, std::initializer_list<std::string_view> moves) {
  for (std::string_view m : moves) {
    if (!b.MakeMove(Sq(m.substr(0, 2)), Sq(m.substr(2, 2)))) std::abort();
  }
}

// Twelve moves of a closed Ruy Lopez: a full board and a history to search.
void Middlegame(TChessBrd& b) {
  Play(b, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6",
           "e1g1", "f8e7", "f1e1", "b7b5", "a4b3", "d7d6", "c2c3", "e8g8",
           "h2h3", "c6b8", "d2d4", "b8d7", "b1d2", "c8b7", "b3c2", "f8e8"});
}

void BM_MakeMoveMiddlegame(benchmark::State& state) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  Middlegame(b);
  for (auto _ : state) {
    // d2-f1: a quiet move, so every game-end test runs and none ends it.
    benchmark::DoNotOptimize(b.MakeMove(D2, F1));
    b.MoveBack();
  }
}
BENCHMARK(BM_MakeMoveMiddlegame)->Unit(benchmark::kMicrosecond);

// Plays moves, picked at random but the same on every run, to
// placements the game has not had, until the game has the given number of
// half-moves: a long history that never repeats.
void Wander(TChessBrd& b, int halfMoves) {
  std::mt19937 random(7);
  std::set<std::string> seen{b.Position()};
  for (int played = 0; played < halfMoves; ++played) {
    std::vector<std::pair<Square, Square>> moves;
    for (int from = A8; from <= H1; ++from) {
      for (int to = A8; to <= H1; ++to) {
        if (b.IsLegalMove(Square(from), Square(to))) moves.emplace_back(Square(from), Square(to));
      }
    }
    // Captures last, so that enough pieces stay to wander on.
    std::shuffle(moves.begin(), moves.end(), random);
    std::stable_partition(moves.begin(), moves.end(),
                          [&](auto move) { return b.Position()[move.second - 1] == ' '; });
    bool moved = false;
    for (auto [from, to] : moves) {
      b.MakeMove(from, to);
      if (seen.insert(b.Position()).second && TChessBrdTestAccess::AnyLegalMove(b)) {
        moved = true;
        break;
      }
      b.MoveBack();
    }
    if (!moved) std::abort();
  }
}

// White, with all sixteen pieces, is mated (the fool's mate). Argument: the
// half-moves of history before it; with a long one, the position is set on
// the board at the end of a long game, so that the repetition test has that
// many entries to compare.
void BM_AnyLegalMoveMated(benchmark::State& state) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  if (state.range(0) == 0) {
    Play(b, {"f2f3", "e7e5", "g2g4", "d8h4"});
  } else {
    Wander(b, int(state.range(0)));
    b.SetPosition("rnb kbnrpppp ppp            p         Pq     P  PPPPP  PRNBQKBNR");
    b.SetWhiteToMove(true);
  }
  if (TChessBrdTestAccess::AnyLegalMove(b)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(TChessBrdTestAccess::AnyLegalMove(b));
}
BENCHMARK(BM_AnyLegalMoveMated)->Arg(0)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// A 40-move game as a PGN text, read, checked and replayed through the
// board's MakeMove, as opening a file does.
void BM_ReadAndReplayFortyMoveGame(benchmark::State& state) {
  std::mt19937 random(40);
  notation::GameRecord game;
  while (game.moves.size() < 80) game = testgames::RandomGame(random, 80);
  const std::string text = notation::WritePgn({}, game).text;
  TChessBrd b;
  b.SetAnimateMoves(false);
  for (auto _ : state) {
    const std::vector<notation::PgnReading> read = notation::ReadPgn(text);
    if (read.size() != 1 || !read[0].ok() || b.LoadGame(read[0].game.record)) std::abort();
  }
}
BENCHMARK(BM_ReadAndReplayFortyMoveGame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
