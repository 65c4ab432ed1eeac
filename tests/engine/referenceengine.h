// A literal, unhurried model of the engine's position, move generation,
// attack tests and evaluation: plain arrays, square-by-square scans and walks
// over the 10 x 12 frame. The engine keeps square sets and shortcuts beside
// its arrays; the tests hold it to this model move by move.
#pragma once

#include <cstdint>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tools/talvic-engine/boardsetup.h"

class TReferenceEngine {
 public:
  struct TEntry {
    std::uint32_t Move;
    std::int32_t Score;
    bool operator==(const TEntry&) const = default;
  };

  explicit TReferenceEngine(const TBoardSetup& setup);

  std::vector<TEntry> Generate(bool capturesOnly) const;  // with an empty history
  bool PlayMove(std::uint32_t move);
  void UnplayMove();
  bool KingAttacked(int colour) const;
  bool SquareAttacked(int index, int byColour) const;
  void BuildPieceSquare();
  std::int32_t Evaluate() const;

  int Colour[64];
  int Piece[64];
  int Side = 0;
  int CastleRights = 0;
  int EpSquare = -1;
  int HalfMoveCount = 0;
  int Ply = 0;
  std::int32_t PieceSquare[2][6][64] = {};

 private:
  struct TUndo {
    std::uint32_t Move;
    int Captured, CastleRights, EpSquare, HalfMoveCount;
  };
  int Next(int index, int step) const;
  void Add(std::vector<TEntry>& list, int from, int to, int flags) const;
  std::vector<TUndo> FUndo;
};
