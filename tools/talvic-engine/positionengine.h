// An engine bound to inputs of its own, for work on a position outside any
// search: playing the moves of a `position` command, listing legal moves,
// perft.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"

class TPositionEngine {
 public:
  TPositionEngine();

  // Loads the setup through the engine's own load path, at ply 0.
  void Load(const TBoardSetup& setup);
  // The engine's current position in the board's form.
  TBoardSetup Current() const;

  // Legal moves of the current position, in generation order.
  std::vector<std::uint32_t> LegalMoves();
  // The legal move that the text names in the current position.
  std::optional<std::uint32_t> FindMove(std::string_view text);

  // Perft of the current position, reporting each legal root move's count.
  std::uint64_t Divide(int depth,
                       const std::function<void(std::uint32_t move, std::uint64_t count)>& report);

  TChessEngine& Engine() { return *FEngine; }

 private:
  TEngineInputs FInputs;
  std::unique_ptr<TChessEngine> FEngine;
};

// Plays the move text on setup; "0000", the null move, passes the turn.
// Returns an error message, empty on success; on error the setup is
// unchanged.
std::string PlayMoveText(TPositionEngine& engine, TBoardSetup& setup, std::string_view text);
