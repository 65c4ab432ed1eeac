// Writing PGN in export format.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"
#include "ChessBrd/rules/legality.h"

namespace notation {
namespace {

// Export lines stay below 80 characters.
constexpr std::size_t kLineLimit = 79;

// Quotes and backslashes in the value get a backslash in front, so a"b goes out as a\"b; the name
// is copied unchanged.
std::string TagLine(std::string_view name, std::string_view value) {
  std::string line = "[";
  line.append(name).append(" \"");
  for (const char c : value) {
    if (c == '"' || c == '\\') line += '\\';
    // A line end inside a value would break the tag.
    line += c == '\n' || c == '\r' ? ' ' : c;
  }
  return line + "\"]\n";
}

// Joins tokens with single spaces and breaks only between them. FLine is the line being filled and
// FText holds the finished ones. A token is never split, so one longer than the limit gets a line
// of its own.
class LineFiller {
 public:
  void Add(const std::string& token) {
    // The 1 is the joining space: after 75 characters a token of 3 still fits (79), one of 4
    // starts a new line.
    if (!FLine.empty() && FLine.size() + 1 + token.size() > kLineLimit) {
      FText += FLine + '\n';
      FLine.clear();
    }
    if (!FLine.empty()) FLine += ' ';
    FLine += token;
  }
  std::string Finish() { return FText + FLine + '\n'; }

 private:
  std::string FText;
  std::string FLine;
};

// The writer gives the roster, the result and the start position itself.
bool IsWrittenByTheGame(std::string_view name) {
  // Such tags in the game's own list are dropped, since their values come from the replayed game
  // and a second copy could contradict them.
  if (name == "Result" || name == "SetUp" || name == "FEN") return true;
  for (const PgnTag& roster : PgnRoster().Tags()) {
    if (roster.name == name) return true;
  }
  return false;
}

// A text between two marks goes out word by word, so that the lines stay
// short.
void AddEnclosed(LineFiller& filler, const std::string& text, char open, char close) {
  std::vector<std::string> words;
  std::string word;
  // The added space flushes the last word, which would otherwise stay in `word`.
  for (const char c : text + ' ') {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(std::exchange(word, {}));
    } else {
      word += c;
    }
  }
  if (words.empty()) {
    filler.Add({open, close});
    return;
  }
  // The marks are glued to the outer words, so no line break can part them from the text; a single
  // word gets both.
  words.front().insert(0, 1, open);
  words.back() += close;
  for (const std::string& w : words) filler.Add(w);
}

// A "}" in a comment (from a comment to the end of a line) would close it
// early.
void AddComment(LineFiller& filler, std::string comment) {
  std::replace(comment.begin(), comment.end(), '}', ')');
  AddEnclosed(filler, comment, '{', '}');
}

}  // namespace

std::vector<PgnTag> PgnRoster::Tags() const {
  return {{"Event", event}, {"Site", site},   {"Date", date},
          {"Round", round}, {"White", white}, {"Black", black}};
}

// The movetext is built first, because the Result tag needs the position reached at the end of the
// replay. The text is filled only after every move has passed, so a failed writing carries an
// error and no partial game.
PgnWriting WritePgn(const PgnGame& game) {
  PgnWriting writing;
  const FenReading start = ReadFen(game.record.startFen);
  if (!start.ok()) {
    writing.error = "la posizione di partenza non va: " + start.error;
    return writing;
  }
  // Notes are indexed by half-moves played: 0 is before the first move, i + 1 follows move i. The
  // list may be shorter than the game.
  const auto noteAt = [&](std::size_t halfMoves) -> const PgnNote* {
    return halfMoves < game.notes.size() ? &game.notes[halfMoves] : nullptr;
  };
  LineFiller movetext;
  // A Black move after a comment or a variation says its number again.
  bool numberBlack = true;
  const auto addNote = [&](const PgnNote* note) {
    if (note == nullptr) return;
    for (const int nag : note->nags) movetext.Add(std::string("$").append(std::to_string(nag)));
    // This cursor is shared by the calls below, so each variation goes out once, in list order.
    // With two comments and variations marked 0 and 1, the order is variation, comment, variation,
    // comment.
    std::size_t variation = 0;
    const auto addVariations = [&](std::size_t commentsBefore) {
      for (; variation < note->variations.size() &&
             note->variations[variation].commentsBefore <= commentsBefore;
           ++variation)
        AddEnclosed(movetext, note->variations[variation].text, '(', ')');
    };
    for (std::size_t k = 0; k < note->comments.size(); ++k) {
      addVariations(k);
      AddComment(movetext, note->comments[k]);
    }
    // Flushes the variations that belong after the last comment.
    addVariations(SIZE_MAX);
    if (!note->comments.empty() || !note->variations.empty()) numberBlack = true;
  };
  GameReplay replay(start.fen);
  addNote(noteAt(0));
  for (std::size_t i = 0; i < game.record.moves.size(); ++i) {
    const rules::Move& move = game.record.moves[i];
    if (!rules::IsLegal(replay.Current(), move.from, move.to)) {
      writing.error = "la mossa " + std::to_string(i + 1) + " non è permessa";
      return writing;
    }
    if (replay.Current().whiteToMove) {
      movetext.Add(std::to_string(replay.MoveNumber()) + ".");
    } else if (numberBlack) {
      movetext.Add(std::to_string(replay.MoveNumber()) + "...");
    }
    // Cleared before the note that follows the move, which may set it again for the next one.
    numberBlack = false;
    // SAN describes the move from the position before it, so this must precede Play.
    movetext.Add(WriteSan(replay.Current(), move));
    if (std::string why = replay.Play(move); !why.empty()) {
      writing.error = "la mossa " + std::to_string(i + 1) + ": " + why;
      return writing;
    }
    addNote(noteAt(i + 1));
  }
  std::string result = replay.Result();
  // A result reached on the board wins; the game's stated one counts only while the replay says
  // "*".
  if (std::string own = ExportResult(game.result); result == "*" && !own.empty())
    result = std::move(own);
  movetext.Add(result);

  std::string& text = writing.text;
  for (const PgnTag& roster : PgnRoster().Tags()) {
    const std::string value = game.Tag(roster.name);
    text += TagLine(roster.name, value.empty() ? roster.value : value);
  }
  text += TagLine("Result", result);
  // Rewriting the parsed position gives one spelling to compare with the initial one.
  const std::string startFen =
      WriteFen(start.fen.position, start.fen.halfMoveClock, start.fen.moveNumber);
  if (startFen != kInitialFen) {
    text += TagLine("SetUp", "1");
    text += TagLine("FEN", startFen);
  }
  for (const PgnTag& tag : game.tags) {
    if (!IsWrittenByTheGame(tag.name)) text += TagLine(tag.name, tag.value);
  }
  text += '\n';
  text += movetext.Finish();
  return writing;
}

PgnWriting WritePgn(const PgnRoster& roster, const GameRecord& game) {
  PgnGame written;
  written.tags = roster.Tags();
  written.record = game;
  return WritePgn(written);
}

}  // namespace notation
