// Portable Game Notation: games in and out as text. Reading takes the
// import format people exchange (tags in any order, comments, NAGs,
// variations, move numbers, results, any line ends); writing gives the
// export format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChessBrd/notation/game.h"

namespace notation {

struct PgnTag {
  std::string name;
  std::string value;
  bool operator==(const PgnTag&) const = default;
};

// Where a game lies in a text, and the tags a chooser shows. The text is
// UTF-8 (TextToUtf8).
struct PgnGameInfo {
  int number = 0;          // 1 for the first game of the text
  std::size_t offset = 0;  // of the game's first tag or move
  int line = 1;            // the line it starts on
  std::string white, black, result, date, event;
};

// Finds every game of the text from its tags alone; its moves are skipped,
// not checked.
std::vector<PgnGameInfo> IndexPgn(std::string_view text);

// What stops a game from being read, said in Italian.
struct PgnError {
  std::string game;  // "Partita 2 (Rossi – Bianchi)"
  int line = 0;
  std::string what;    // "mossa «12... Nf9»", "tag FEN"
  std::string reason;  // "è ambigua: ..."
  // The whole sentence for the person.
  std::string Message() const;
};

struct PgnGame {
  std::vector<PgnTag> tags;
  GameRecord record;
  // The value of a tag, or empty.
  std::string Tag(std::string_view name) const;
};

struct PgnReading {
  PgnGame game;
  std::optional<PgnError> error;
  bool ok() const { return !error.has_value(); }
};

// Reads the game `where` points at and checks every move by the board's
// rules, replaying it from its start (the FEN tag's position, when it has
// one).
PgnReading ReadPgnGame(std::string_view text, const PgnGameInfo& where);
// Every game of the text, each read as ReadPgnGame does.
std::vector<PgnReading> ReadPgn(std::string_view text);

// The seven-tag roster but the result, which the game itself gives.
struct PgnRoster {
  std::string event = "?";
  std::string site = "?";
  std::string date = "????.??.??";
  std::string round = "?";
  std::string white = "?";
  std::string black = "?";
};

struct PgnWriting {
  std::string text;
  std::string error;  // Italian; empty when the game was written
  bool ok() const { return error.empty(); }
};

// The game in export format: the roster with its result (from how the game
// stands at its end, or "*"), SetUp and FEN when it starts from another
// position than the initial one, the moves in SAN with move numbers on lines
// of at most 80 characters, and the result again.
PgnWriting WritePgn(const PgnRoster& roster, const GameRecord& game);

}  // namespace notation
