/*
 * Runs a fixed list of positions through the engine and adds up the nodes searched. Each string
 * goes through ParseFen into a set of inputs that a new engine is pointed at; the depth hook
 * gathers the score while ComputeMove runs, and the node count and move are read afterwards.
 */
#include "tools/talvic-engine/bench.h"

#include <array>
#include <chrono>
#include <memory>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"

namespace {

// Opening, middlegames, endgames, promotions, checks and mates, both sides
// to move.
constexpr std::array<std::string_view, 13> kPositions = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pp2pppp/2np1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 2 6",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r2q1rk1/pp2bppp/2n1bn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 b - - 0 9",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/1P6/8/8/8/2k5/6p1/4K3 b - - 0 1",
};

}  // namespace

std::span<const std::string_view> BenchPositions() {
  return kPositions;
}

TBenchResult RunBench(int depth) {
  TBenchResult result;
  // The clock spans the whole loop, so parsing and building the engines count towards Milliseconds
  // as well.
  const auto start = std::chrono::steady_clock::now();
  for (const std::string_view fen : kPositions) {
    TEngineInputs inputs;
    // Setup is dereferenced without a test, so a string added to the list must be one that
    // ParseFen accepts.
    inputs.Assign(*ParseFen(fen).Setup);
    inputs.SearchDepth = depth;
    auto engine = std::make_unique<TChessEngine>();
    engine->SetBoardRefs(inputs.Refs());
    TBenchLine line;
    // Each report overwrites the score, so the last one stays; with no report it remains 0.
    engine->SetDepthHook([&](const TDepthReport& report) { line.Score = report.Score; });
    engine->ComputeMove();
    line.Nodes = engine->Nodes();
    line.BestMove = engine->BestMove();
    result.Nodes += line.Nodes;
    result.Lines.push_back(line);
  }
  result.Milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}
