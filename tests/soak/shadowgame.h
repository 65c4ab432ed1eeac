// The game as a soak has seen it played, move by move, replayed on a board
// of its own through MakeMove alone: what the board under test must show
// after any number of half-moves, what its move list must say, and how the
// game ended. The replay board never navigates and runs no engine, so it
// knows nothing of the interleavings the soak provokes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChessBrd/game/chessbrd.h"

namespace soak {

struct BoardState {
  std::string Placement;
  bool WhiteToMove = true;
  CastleSet Castling;
  Square EnPassant = None;
  int MoveNumber = 1;

  static BoardState Of(const TChessBrd& board);
  bool operator==(const BoardState&) const = default;
  std::string Describe() const;
};

std::string SquareName(Square s);

class ShadowGame {
 public:
  enum class End { None, Mate, Draw };

  ShadowGame();
  ~ShadowGame();
  ShadowGame(const ShadowGame&) = delete;
  ShadowGame& operator=(const ShadowGame&) = delete;

  // A new game from the initial position.
  void Reset();
  // A game from a FEN start (empty: the initial position) with its moves,
  // replayed through MakeMove; false when the start or a move is refused.
  // A game that begins with Black's move counts White's half-move before
  // it, as the board does: the first half-move made is then half-move 2.
  bool Load(const std::string& startFen, const std::vector<std::pair<Square, Square>>& moves,
            const std::vector<char>& promotions = {});
  // The moves made, without the place-holder of a game begun by Black.
  std::vector<std::pair<Square, Square>> MovesMade() const;
  // The piece each of them promoted to when it was not the board's own
  // choice ('\0'), as an engine or a loaded game names it.
  std::vector<char> PromotionsMade() const;
  const std::string& StartFen() const { return FStartFen; }
  // The first half-move the game can show: 0, or 1 for a game begun by Black.
  std::size_t First() const { return FFirst; }
  // The move made in the position after `at` half-moves (at <= Size()); the
  // moves that followed that position are dropped. False, with nothing
  // changed, when the rules refuse the move there. A promotion takes the
  // piece named ('\0': the board's own choice, a queen).
  bool Play(std::size_t at, Square from, Square to, char promotion = '\0');

  std::size_t Size() const { return FMoves.size(); }
  const std::vector<std::pair<Square, Square>>& Moves() const { return FMoves; }
  // The position after that many half-moves, 0 .. Size().
  const BoardState& After(std::size_t halfMoves) const { return FStates.at(halfMoves); }
  // How the last move played ended the game, if it did.
  End LastEnd() const { return FLastEnd; }
  // The move list as the board writes it: "n. E2-E4" for White, 14 spaces
  // and "E7-E5" for Black, "n. ..." for White's move before a game begun by
  // Black, numbered from the start's move number.
  std::vector<std::string> ListLines() const;

  // The replay board, standing at the end of the game.
  const TChessBrd& Board() const { return *FBoard; }

 private:
  void ReplayTo(std::size_t halfMoves);

  std::unique_ptr<TChessBrd> FBoard;
  std::string FStartFen;
  std::size_t FFirst = 0;
  std::size_t FBoardAt = 0;  // half-moves of this game the replay board has made
  std::vector<std::pair<Square, Square>> FMoves;
  std::vector<char> FPromotions;  // beside FMoves
  std::vector<BoardState> FStates;
  End FLastEnd = End::None;
  End FEventEnd = End::None;
};

}  // namespace soak
