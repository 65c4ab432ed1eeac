// A game's replay on the plain position.
#include "ChessBrd/notation/game.h"

#include <cstring>

#include "ChessBrd/rules/gameend.h"
#include "ChessBrd/rules/kingsafety.h"
#include "ChessBrd/rules/legality.h"
#include "ChessBrd/rules/makemove.h"

namespace notation {
namespace {

// Replays a game move by move and judges how it stands. Each accepted move changes the one current
// position, and the 64 cells of the new placement join a history; counting equal entries there
// decides both when further moves are refused and when the game is drawn by repetition. ResultOf
// drives a whole replay, from the start FEN to the verdict.
std::array<char, 64> PlacementOf(const rules::Position& p) {
  std::array<char, 64> placement;
  std::memcpy(placement.data(), p.board + 1, 64);
  return placement;
}

}  // namespace

GameReplay::GameReplay(const FenPosition& start)
    : FCurrent(start.position), FMoveNumber(start.moveNumber), FHalfMoveClock(start.halfMoveClock) {
  FPlacements.push_back(PlacementOf(FCurrent));
}

int GameReplay::Repetitions() const {
  const std::size_t last = FPlacements.size() - 1;
  int count = 0;
  for (std::size_t i = FSinceIrreversible; i < last; ++i)
    count += FPlacements[i] == FPlacements[last];
  return count;
}

std::string GameReplay::Play(const rules::Move& move) {
  if (!rules::IsLegal(FCurrent, move.from, move.to))
    return "non è una mossa permessa in questa posizione";
  return PlayLegal(move);
}

std::string GameReplay::PlayLegal(const rules::Move& move) {
  // Two earlier occurrences make the current placement the third, so it is the next move that is
  // refused.
  if (Repetitions() >= 2)
    return "la posizione si è ripetuta per la terza volta: la scacchiera non accetta altre mosse";
  // Must be read before ApplyMove changes the board. An en passant capture lands on an empty
  // square but counts as a pawn move.
  const bool pawnOrCapture = FCurrent.board[move.from] == 'P' || FCurrent.board[move.from] == 'p' ||
                             FCurrent.board[move.to] != ' ';
  if (!FCurrent.whiteToMove) ++FMoveNumber;
  FHalfMoveClock = pawnOrCapture ? 0 : FHalfMoveClock + 1;
  rules::ApplyMove(FCurrent, move);
  // Taken before push_back, so it is the index the new placement is about to get.
  if (pawnOrCapture) FSinceIrreversible = FPlacements.size();
  FPlacements.push_back(PlacementOf(FCurrent));
  return {};
}

std::string GameReplay::Result() const {
  // Tested first, so a mate wins even when its placement has stood three times.
  if (!rules::AnyLegalMove(FCurrent)) {
    if (!rules::SideToMoveInCheck(FCurrent)) return "1/2-1/2";
    return FCurrent.whiteToMove ? "0-1" : "1-0";
  }
  if (rules::NoMatingMaterial(FCurrent.board) || Repetitions() >= 2) return "1/2-1/2";
  return "*";
}

std::string ExportResult(std::string_view text) {
  if (text == "\xC2\xBD-\xC2\xBD") return "1/2-1/2";
  if (text == "1-0" || text == "0-1" || text == "1/2-1/2" || text == "*") return std::string(text);
  return {};
}

std::string ResultOf(const GameRecord& game) {
  const FenReading start = ReadFen(game.startFen);
  if (!start.ok()) return "*";
  GameReplay replay(start.fen);
  for (const rules::Move& move : game.moves) {
    if (!replay.Play(move).empty()) return "*";
  }
  return replay.Result();
}

}  // namespace notation
