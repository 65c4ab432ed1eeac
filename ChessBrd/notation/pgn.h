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

// Another line in place of the half-move it follows: what its parentheses
// hold (moves, comments, NAGs, the variations inside it), as written, with
// its white space made single spaces and each comment to the end of a line
// put in braces, which the line breaks of a writer cannot end early. Its
// moves are not checked.
struct PgnVariation {
  std::string text;  // "12. Nc3 Nf6 (12... d5) {poi e4}"
  // How many of its note's comments stand before it.
  std::size_t commentsBefore = 0;
  bool operator==(const PgnVariation&) const = default;
};

// What a game's text says after a move, or before the first one: its NAGs
// ("$4", or the "??" that stands for it), its comments, each comment's
// white space made single spaces, and the variations in place of the move,
// in the order they came (none before the first move, which they could not
// stand in for).
struct PgnNote {
  std::vector<int> nags;
  std::vector<std::string> comments;
  std::vector<PgnVariation> variations;
  bool Empty() const { return nags.empty() && comments.empty() && variations.empty(); }
  bool operator==(const PgnNote&) const = default;
};

struct PgnGame {
  std::vector<PgnTag> tags;
  GameRecord record;
  // How the game ended: as the board sees its last position when that
  // decides it (a mate, a draw), else as its text says (the Result tag,
  // else the result that closes its moves), else "*". A game resigned, or
  // drawn by agreement, ends here in a position that the board sees going
  // on.
  std::string result = "*";
  // notes[k] follows the first k half-moves (notes[0] comes before the
  // first); the vector ends at the last half-move with something to say.
  // A variation rides in the note of the half-move it stands in for.
  std::vector<PgnNote> notes;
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
  // As a game's tags, in the roster's order.
  std::vector<PgnTag> Tags() const;
};

struct PgnWriting {
  std::string text;
  std::string error;  // Italian; empty when the game was written
  bool ok() const { return error.empty(); }
};

// The game in export format: the seven-tag roster in its order (a roster
// tag the game lacks, or leaves empty, as PgnRoster has it) with the
// result, SetUp and FEN when it starts from another position than the
// initial one, then the game's other tags in their own order; the moves in
// SAN with move numbers, each followed by its NAGs, then its comments and
// variations in their order, on lines of at most 80 characters, and the
// result again. The result is how the game stands at its end when the board
// decides it (a mate, a draw), the game's own result otherwise.
PgnWriting WritePgn(const PgnGame& game);
// A game with the roster's tags and no result, notes or tags of its own.
PgnWriting WritePgn(const PgnRoster& roster, const GameRecord& game);

}  // namespace notation
