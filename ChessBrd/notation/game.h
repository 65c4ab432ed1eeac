// A game as moves from a start position, and its replay on the plain
// position with the board's own refusals: a move the rules do not allow,
// and any move once a placement has stood on the board three times.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/notation/fen.h"
#include "ChessBrd/rules/position.h"

namespace notation {

struct GameRecord {
  std::string startFen = std::string(kInitialFen);
  std::vector<rules::Move> moves;
  bool operator==(const GameRecord&) const = default;
};

class GameReplay;

// How the game stands at its end (GameReplay::Result), or "*" for a game
// that cannot be replayed.
std::string ResultOf(const GameRecord& game);

// A result as export format writes it ("1-0", "0-1", "1/2-1/2", "*"; the
// "½-½" some files use becomes "1/2-1/2"), or empty for text that is none.
std::string ExportResult(std::string_view text);

class GameReplay {
 public:
  explicit GameReplay(const FenPosition& start);

  const rules::Position& Current() const { return FCurrent; }
  // The number of the move the side to move is about to make.
  int MoveNumber() const { return FMoveNumber; }
  int HalfMoveClock() const { return FHalfMoveClock; }
  std::string Fen() const { return WriteFen(FCurrent, FHalfMoveClock, FMoveNumber); }

  // Plays a move, or refuses it with an Italian reason and changes nothing.
  std::string Play(const rules::Move& move);
  // Play for a move that IsLegal has already accepted in the current
  // position (ReadSan finds only such moves): only the repetition refusal is
  // left to test.
  std::string PlayLegal(const rules::Move& move);

  // How the game stands: "1-0" or "0-1" after a mate, "1/2-1/2" after
  // stalemate, a third occurrence of a placement or when neither side can
  // mate any more, "*" while it goes on.
  std::string Result() const;

 private:
  // Earlier occurrences of the current placement; the board counts only
  // placements, whoever is to move.
  int Repetitions() const;

  rules::Position FCurrent;
  int FMoveNumber;
  int FHalfMoveClock;
  // Every placement of the game so far, the current one last. A pawn move or
  // a capture changes the placement for good, so only the placements since
  // the last one (from FSinceIrreversible on) can come back.
  std::vector<std::array<char, 64>> FPlacements;
  std::size_t FSinceIrreversible = 0;
};

}  // namespace notation
