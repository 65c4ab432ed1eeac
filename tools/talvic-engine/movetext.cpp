/*
 * Converts between the engine's encoded moves and their text. Squares are indexes 0 to 63, row by
 * row from a8 to h1, so both directions flip the rank. Parsing checks the form only, not whether
 * the move is legal.
 */
#include "tools/talvic-engine/movetext.h"

#include "ChessBrd/engine/enginecodes.h"

using namespace engine;

std::string SquareName(int index) {
  return {char('a' + FileOf(index)), char('8' - RowOf(index))};
}

std::string MoveToText(std::uint32_t move) {
  std::string text = SquareName(MoveFrom(move)) + SquareName(MoveTo(move));
  // The piece code indexes the string, with the space holding the pawn's place at 0.
  if (MoveFlags(move) & kPromotion) text += " nbrq"[MovePromotion(move)];
  return text;
}

std::optional<TMoveText> ParseMoveText(std::string_view text) {
  if (text.size() != 4 && text.size() != 5) return std::nullopt;
  auto square = [&](std::size_t at) -> int {
    const char file = text[at], rank = text[at + 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return -1;
    // For "e4" this gives 4 * 8 + 4 = 36.
    return ('8' - rank) * 8 + (file - 'a');
  };
  TMoveText move;
  move.From = square(0);
  move.To = square(2);
  if (move.From < 0 || move.To < 0) return std::nullopt;
  if (text.size() == 5) {
    switch (text[4]) {
      case 'n':
      case 'N':
        move.Promotion = kKnight;
        break;
      case 'b':
      case 'B':
        move.Promotion = kBishop;
        break;
      case 'r':
      case 'R':
        move.Promotion = kRook;
        break;
      case 'q':
      case 'Q':
        move.Promotion = kQueen;
        break;
      default:
        return std::nullopt;
    }
  }
  return move;
}
