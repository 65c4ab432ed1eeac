// The board's full paint at its default side and at 1000 pixels, plain and
// with every decoration (coordinates on all sides, grid lines, tiled
// squares and border), and with the highlight pass tinting a last move and
// a king in check. Runs on Qt's offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <utility>

#include "ChessBrd/game/chessbrd.h"
#include "platform/canvas.h"

namespace {

QImage Tile(int w, int h, int seed) {
  QImage tile(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) tile.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5) & 255, 90));
  }
  return tile;
}

void FullPaint(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool decorated = state.range(1) != 0;
  const bool highlighted = state.range(2) != 0;
  TChessBrd board;
  board.resize(side, side);
  if (highlighted) {
    board.SetHighlightLastMove(true);
    board.SetHighlightCheck(true);
    // 1. e4 e5 2. Bc4 Nc6 3. Bxf7+: three squares tinted.
    for (auto [from, to] : {std::pair{E2, E4}, {E7, E5}, {F1, C4}, {B8, C6}, {C4, F7}})
      board.MakeMove(from, to);
  }
  const TBitmap light(Tile(64, 64, 0));
  const TBitmap dark(Tile(64, 64, 40));
  const TBitmap border(Tile(48, 48, 80));
  if (decorated) {
    board.SetDisplayCoords({West, North, East, South});
    board.SetBoardLines(true);
    board.SetSquareLight(&light);
    board.SetSquareDark(&dark);
    board.SetBorderBitmap(&border);
  }
  board.Paint();
  for (auto _ : state) {
    board.Paint();
    board.Canvas().Flush();
  }
  state.counters["side"] = board.Width();
}

BENCHMARK(FullPaint)
    ->ArgNames({"side", "decorated", "highlighted"})
    ->Args({368, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({368, 1, 0})
    ->Args({1000, 1, 0})
    ->Args({368, 0, 1})
    ->Args({368, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
