// The fields an engine reads its game from, owned by the front end exactly as
// the board owns its own, so that searches here take the engine's one load
// path.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"

struct TEngineInputs {
  char Board[66] = {};
  std::atomic<bool> WhiteToMove{true};
  std::atomic<Square> EnPassant{None};
  std::atomic<CastleSet> CastlingAllowed{CastleSet::All()};
  std::atomic<std::int32_t> SearchDepth{8};
  std::atomic<bool> StopRequested{false};

  // Only while no search of an engine pointed here is loading its position.
  void Assign(const TBoardSetup& setup) {
    std::memcpy(Board, setup.Cells.data(), sizeof Board);
    WhiteToMove = setup.WhiteToMove;
    EnPassant = setup.EnPassant;
    CastlingAllowed = setup.CastlingAllowed;
  }

  TEngineBoardRefs Refs() const {
    return TEngineBoardRefs{Board,        &WhiteToMove,  &EnPassant, &CastlingAllowed,
                            &SearchDepth, &StopRequested};
  }
};
