// The position as a whole: its text form, the start of a game, and the
// writers of the side to move and the en passant square.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/rules/position.h"

namespace {

using rules::kInitialBoard;

constexpr std::string_view kPieceCharacters = " PNBRQKpnbrqk";

// The keywords are compared without regard to case, in ASCII only.
bool EqualsIgnoringCase(const std::string& text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::string TChessBrd::Position() const {
  const std::string_view cells(FBoard + 1, 64);
  return std::string(cells.substr(0, cells.find('\0')));
}

// Character i of the text belongs to square i whatever it is; one outside
// the thirteen leaves its square empty instead of shifting the rest.
void TChessBrd::SetPosition(const std::string& value) {
  StopThinking();
  FBoard[0] = '_';
  std::memset(FBoard + 1, ' ', 64);
  FBoard[65] = '\0';
  const std::size_t n = std::min<std::size_t>(value.size(), 64);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = value[i];
    if (c == '\0') break;
    if (kPieceCharacters.find(c) != std::string_view::npos) FBoard[i + 1] = c;
  }
  if (EqualsIgnoringCase(value, "init") || EqualsIgnoringCase(value, "newgame")) {
    std::memcpy(FBoard, kInitialBoard, sizeof FBoard);
  }
  Paint();
}

// The history entries stay: only the counters return to the start.
void TChessBrd::ResetGame() {
  StopThinking();
  std::memcpy(FBoard, kInitialBoard, sizeof FBoard);
  FWhiteToMove = true;
  FCurrentMove = 1;
  FEndMove = 1;
  FEndWhiteToMove = true;
  FMoveOneWhiteRecorded = false;
  FFirstMoveNumber = 1;
  FStartHalfMoveClock = 0;
  FEnPassant = None;
  FCastlingAllowed = CastleSet::All();
}

void TChessBrd::NewGame() {
  ResetGame();
  Paint();
}

// Only a square a double step can pass over is taken; anything else,
// None included, leaves the board and the engine alone.
void TChessBrd::SetEnPassant(Square value) {
  const bool rank6 = value >= A6 && value <= H6;
  const bool rank3 = value >= A3 && value <= H3;
  if (!rank6 && !rank3) return;
  StopThinking();
  FEnPassant = value;
}

void TChessBrd::SetWhiteToMove(bool value) {
  StopThinking();
  FWhiteToMove = value;
}
