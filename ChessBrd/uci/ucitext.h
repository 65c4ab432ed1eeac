// The text of the UCI dialogue: the position command written from the
// board's game, and the engine's lines read back (bestmove, id, option).
// Standard library only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/engine/searchengine.h"

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> UciWords(std::string_view line);

// "e2e4", "e7e8q"; "0000" for a move without squares.
std::string UciMoveText(const TGameMove& move);

// "position startpos moves ..." or "position fen ... moves ...".
std::string UciPositionCommand(const TGamePosition& game);

struct TBestMove {
  enum class TKind {
    Move,      // Move holds it
    None,      // "(none)" or "0000": the engine has no move
    Malformed  // no move the dialogue allows
  };
  TKind Kind = TKind::Malformed;
  TGameMove Move;
};
// Reads a line that begins with the word "bestmove".
TBestMove ParseBestMove(std::string_view line);

// The engine's move checked against the board's rules: isLegal(from, to)
// must accept it, and it names a promotion piece exactly when a pawn
// reaches the last rank. placement is the position it was asked about.
bool IsAcceptableMove(const TGameMove& move, const std::array<char, 64>& placement,
                      const std::function<bool(Square from, Square to)>& isLegal);

// One "option name ... type ..." line. Min and Max are those of a spin.
struct TUciOption {
  std::string Name;
  std::string Type;
  std::string Default;
  int Min = 0;
  int Max = 0;
};
std::optional<TUciOption> ParseOptionLine(std::string_view line);

// The text after "id name" or "id author", or nothing for other lines.
std::optional<std::string> ParseIdLine(std::string_view line, std::string_view field);

// Text from an engine made fit for a message: printable characters only
// (UTF-8 kept, control bytes dropped), at most maxBytes, "…" where cut.
std::string ShownText(std::string_view text, std::size_t maxBytes = 60);
