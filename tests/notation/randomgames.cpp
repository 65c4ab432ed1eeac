/*
 * Builds a game by playing random draws on a GameReplay and recording only those it accepts, so
 * the record replays from its own start FEN, and one seed repeats a run.
 */
#include "tests/notation/randomgames.h"

#include <cstdlib>
#include <vector>

#include "ChessBrd/rules/makemove.h"
#include "ChessBrd/rules/movegen.h"

namespace testgames {

notation::GameRecord RandomGame(std::mt19937& random, int maxHalfMoves,
                                const std::string& startFen) {
  const notation::FenReading start = notation::ReadFen(startFen);
  if (!start.ok()) std::abort();
  notation::GameRecord game;
  game.startFen = startFen;
  notation::GameReplay replay(start.fen);
  std::vector<rules::SquarePair> moves;
  while (int(game.moves.size()) < maxHalfMoves && replay.Result() == "*") {
    rules::LegalMoves(replay.Current(), moves);
    // The remainder needs a non-empty list: the loop relies on Result() leaving "*" once no move
    // is legal.
    const auto [from, to] = moves[random() % moves.size()];
    rules::Move move{from, to, 0};
    if (rules::IsPromotion(replay.Current().board[from], to)) move.promotion = "qrbn"[random() % 4];
    if (!replay.Play(move).empty()) break;  // a third repetition: over
    game.moves.push_back(move);
  }
  return game;
}

unsigned TestSeed() {
  const char* text = std::getenv("TQ_SEED");
  // Text that is not a number gives seed 0, not the fixed one.
  return text != nullptr ? unsigned(std::strtoul(text, nullptr, 10)) : 20240611u;
}

}  // namespace testgames
