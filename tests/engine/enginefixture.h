// An engine wired to inputs of its own, loaded from FEN, with small views of
// its state for the tests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/engineinputs.h"

inline constexpr std::string_view kStartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct TSearchResult {
  std::string Move;  // long algebraic
  std::int32_t Score = 0;
  int Depths = 0;  // depths that finished
};

// Everything that make and take back must restore.
struct TPositionSnapshot {
  std::array<int, 64> Colours{};
  std::array<int, 64> Pieces{};
  int SideToMove = 0;
  int CastleRights = 0;
  int EpSquare = 0;
  int HalfMoveCount = 0;
  int Ply = 0;
  std::int32_t Evaluation = 0;
  bool operator==(const TPositionSnapshot&) const = default;
};

class TEngineUnderTest {
 public:
  TEngineUnderTest();

  TChessEngine& operator*() { return *FEngine; }
  TChessEngine* operator->() { return FEngine.get(); }
  TEngineInputs& Inputs() { return FInputs; }

  // Writes the FEN (which must be valid) into the inputs and loads it.
  void Load(std::string_view fen);
  void Load(const TBoardSetup& setup);
  // Writes the FEN into the inputs and runs a whole search to the depth.
  TSearchResult Search(std::string_view fen, int depth);

  TPositionSnapshot Snapshot() const;
  // The current ply's generated list as move texts, in list order.
  std::vector<std::string> ListText() const;
  // The entry of the current ply's list with this text; fails the test when
  // there is none.
  std::uint32_t Find(std::string_view text) const;
  // The legal moves of the current position.
  std::vector<std::uint32_t> LegalMoves();

 private:
  TEngineInputs FInputs;
  std::unique_ptr<TChessEngine> FEngine;
};
