// The built-in engine behind the engine thread's interface. It reads the
// board itself, through the references it was given, at the start of every
// search, and watches the stop flag at every node.
#pragma once

#include <atomic>

#include "ChessBrd/engine/chessengine.h"
#include "ChessBrd/engine/searchengine.h"

class TBuiltInSearch final : public TSearchEngine {
 public:
  TBuiltInSearch(TChessEngine& engine, const std::atomic<bool>& stop)
      : FEngine(engine), FStop(stop) {}

  // The board's own fields are the position; nothing to be told.
  void SetPosition(const TGamePosition&) override {}
  // Searches to the board's SearchDepth. Move is the first move of the
  // root's best line; with NoMove it is whatever that slot last held.
  TSearchOutcome Search(const TMoveLimits& limits) override;
  // The search sees the raised stop flag at its next node by itself.
  void Stop() override {}
  void Quit() override {}

 private:
  TChessEngine& FEngine;
  const std::atomic<bool>& FStop;
};
