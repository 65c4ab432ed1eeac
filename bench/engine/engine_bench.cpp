// Micro-benchmarks of the engine's inner loop, to see where a change in
// `talvic-engine bench` comes from: generation, make and take back, the
// evaluation, perft and a whole search.
#include <benchmark/benchmark.h>

#include <memory>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"

namespace {

constexpr std::string_view kKiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
constexpr std::string_view kMiddlegame =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

struct TLoaded {
  TEngineInputs Inputs;
  std::unique_ptr<TChessEngine> Engine = std::make_unique<TChessEngine>();
  explicit TLoaded(std::string_view fen, int depth = 1) {
    Inputs.Assign(*ParseFen(fen).Setup);
    Inputs.SearchDepth = depth;
    Engine->SetBoardRefs(Inputs.Refs());
    Engine->LoadPosition();
    Engine->BuildPieceSquare();
  }
};

void GenerateMoves(benchmark::State& state) {
  TLoaded p(kKiwipete);
  for (auto _ : state) {
    p.Engine->GenerateMoves();
    benchmark::DoNotOptimize(p.Engine->PlyEnd(0));
  }
}
BENCHMARK(GenerateMoves);

void GenerateCaptures(benchmark::State& state) {
  TLoaded p(kKiwipete);
  for (auto _ : state) {
    p.Engine->GenerateCaptures();
    benchmark::DoNotOptimize(p.Engine->PlyEnd(0));
  }
}
BENCHMARK(GenerateCaptures);

// Every generated move of the position made (or refused) and taken back.
void PlayAndUnplay(benchmark::State& state) {
  TLoaded p(kKiwipete);
  p.Engine->GenerateMoves();
  const int end = p.Engine->PlyEnd(0);
  for (auto _ : state) {
    for (int i = 0; i < end; ++i)
      if (p.Engine->PlayMove(p.Engine->MoveEntry(i).Move)) p.Engine->UnplayMove();
  }
  state.SetItemsProcessed(state.iterations() * end);
}
BENCHMARK(PlayAndUnplay);

void Evaluate(benchmark::State& state) {
  TLoaded p(kMiddlegame);
  for (auto _ : state) benchmark::DoNotOptimize(p.Engine->Evaluate());
}
BENCHMARK(Evaluate);

void Perft(benchmark::State& state) {
  TLoaded p(kKiwipete);
  std::uint64_t leaves = 0;
  for (auto _ : state) leaves += p.Engine->Perft(int(state.range(0)));
  state.SetItemsProcessed(std::int64_t(leaves));
}
BENCHMARK(Perft)->Arg(3)->Unit(benchmark::kMillisecond);

// A whole search from a fresh engine; items are nodes.
void Search(benchmark::State& state) {
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    TLoaded p(kMiddlegame, int(state.range(0)));
    p.Engine->ComputeMove();
    nodes += p.Engine->Nodes();
  }
  state.SetItemsProcessed(std::int64_t(nodes));
}
BENCHMARK(Search)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
