// Reading PGN: a scanner that finds games, their tags and their moves, and
// the check of every move against the rules.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <utility>

#include "ChessBrd/notation/pgn.h"
#include "ChessBrd/notation/san.h"

namespace notation {
namespace {

struct MoveToken {
  std::string_view text;
  int line;
};

struct ScannedGame {
  std::size_t offset = 0;
  int line = 1;
  std::vector<PgnTag> tags;
  std::vector<int> tagLines;
  std::vector<MoveToken> moves;
  std::vector<PgnNote> notes;
  // The result that closes the moves, if one does.
  std::string termination;
  // The first fault of the text itself (a broken tag, an open comment).
  int errorLine = 0;
  std::string error;
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters that end a move or a move number.
bool EndsToken(char c) {
  return IsSpace(c) || c == '{' || c == '}' || c == '(' || c == ')' || c == '[' || c == ']' ||
         c == ';' || c == '$' || c == '"';
}

bool IsResult(std::string_view t) {
  return !ExportResult(t).empty();
}

// The NAG that a move's suffix, or a suffix on its own, stands for; 0 for
// none.
int SuffixNag(std::string_view suffix) {
  constexpr std::string_view kSuffixes[] = {"!", "?", "!!", "??", "!?", "?!"};
  for (std::size_t i = 0; i < std::size(kSuffixes); ++i) {
    if (suffix == kSuffixes[i]) return int(i) + 1;
  }
  return 0;
}

bool IsSuffixChar(char c) {
  return c == '!' || c == '?';
}

// Words with single spaces between them: line breaks in a file are the
// writer's, not the annotator's.
std::string SingleSpaced(std::string_view raw) {
  std::string text;
  bool gap = false;
  for (const char c : raw) {
    if (IsSpace(c)) {
      gap = !text.empty();
      continue;
    }
    if (gap) text += ' ';
    gap = false;
    text += c;
  }
  return text;
}

std::string Quoted(std::string_view text) {
  return "\u00ab" + std::string(text) + "\u00bb";
}

class Scanner {
 public:
  Scanner(std::string_view text, std::size_t offset, int line)
      : FText(text), FPos(offset), FLine(line) {}

  // The next game, its moves kept when asked; false when the text has none
  // left.
  bool Next(ScannedGame& game, bool keepMoves) {
    game = ScannedGame{};
    bool started = false;
    bool movetext = false;
    // The variations open around the scanner's place, and what the
    // outermost holds so far.
    int depth = 0;
    std::string variation;
    const auto start = [&] {
      if (started) return;
      started = true;
      game.offset = FPos;
      game.line = FLine;
    };
    const auto fault = [&](int line, std::string why) {
      if (!game.error.empty()) return;
      game.errorLine = line;
      game.error = std::move(why);
    };
    // What is said in the game's own line (not in a variation, nor before
    // the game begins) belongs after the moves read so far.
    const auto note = [&]() -> PgnNote* {
      if (!keepMoves || !started || depth > 0) return nullptr;
      if (game.notes.size() <= game.moves.size()) game.notes.resize(game.moves.size() + 1);
      return &game.notes[game.moves.size()];
    };
    const auto comment = [&](std::string_view raw) {
      std::string text = SingleSpaced(raw);
      if (depth > 0 && keepMoves && !text.empty()) {
        // In braces whatever it came in: a comment to the end of a line
        // would take the rest of the variation with it once the writer
        // puts that on the same line. A "}" in it would close the braces.
        std::replace(text.begin(), text.end(), '}', ')');
        variation.append(" {").append(text) += '}';
        return;
      }
      if (PgnNote* n = note(); n != nullptr && !text.empty())
        n->comments.push_back(std::move(text));
    };
    // A variation stands in for the last move read; before the first it
    // stands in for none.
    const auto closeVariation = [&] {
      std::string text = SingleSpaced(std::exchange(variation, {}));
      if (game.moves.empty() || text.empty()) return;
      if (PgnNote* n = note(); n != nullptr)
        n->variations.push_back({std::move(text), n->comments.size()});
    };
    const auto nag = [&](int value) {
      if (PgnNote* n = note(); n != nullptr && value > 0) n->nags.push_back(value);
    };
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (IsSpace(c)) {
        if (c == '\n') ++FLine;
        if (depth > 0 && keepMoves) variation += ' ';
        ++FPos;
        continue;
      }
      if (c == '%' && (FPos == 0 || FText[FPos - 1] == '\n')) {
        SkipLine();
        continue;
      }
      if (c == '{') {
        const int opened = FLine;
        const std::size_t close = FText.find('}', FPos);
        const std::size_t end = close == std::string_view::npos ? FText.size() : close + 1;
        if (close != std::string_view::npos) comment(FText.substr(FPos + 1, close - FPos - 1));
        CountLines(FPos, end);
        FPos = end;
        if (close == std::string_view::npos)
          fault(opened, "il commento aperto con «{» non è mai chiuso");
        continue;
      }
      if (c == ';') {
        const std::size_t from = FPos + 1;
        SkipLine();
        comment(FText.substr(from, FPos - from));
        continue;
      }
      if (depth > 0) {
        // A variation left open ends with its game where the next game's
        // tags begin, not at the end of the text with every game after it.
        // It is not kept, as one open to the end is not.
        if (c == '[' && TagLineAt(FPos)) break;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        ++FPos;
        if (depth == 0) {
          closeVariation();
        } else if (keepMoves) {
          variation += c;
        }
        continue;
      }
      if (c == '[') {
        if (movetext) break;
        start();
        ReadTag(game, fault);
        continue;
      }
      if (c == '(') {
        start();
        movetext = true;
        depth = 1;
        ++FPos;
        continue;
      }
      if (c == '$') {
        ++FPos;
        int value = 0;
        const std::size_t digits = FPos;
        while (FPos < FText.size() && std::isdigit(std::uint8_t(FText[FPos]))) {
          if (FPos - digits < 3) value = value * 10 + (FText[FPos] - '0');
          ++FPos;
        }
        // NAGs run from 0 to 255; $0 says nothing.
        if (FPos - digits <= 3 && value <= 255) nag(value);
        continue;
      }
      if (IsSuffixChar(c)) {
        const std::size_t begin = FPos;
        while (FPos < FText.size() && IsSuffixChar(FText[FPos])) ++FPos;
        nag(SuffixNag(FText.substr(begin, FPos - begin)));
        continue;
      }
      if (c == ')' || c == '.' || c == ']' || c == '}' || c == '"' || c == '<' || c == '>') {
        ++FPos;
        continue;
      }
      // A move, a move number or a result.
      start();
      movetext = true;
      const std::size_t begin = FPos;
      while (FPos < FText.size() && !EndsToken(FText[FPos])) ++FPos;
      std::string_view token = FText.substr(begin, FPos - begin);
      if (IsResult(token)) {
        game.termination = ExportResult(token);
        break;
      }
      if (token.substr(0, 3) != "0-0" && !token.empty() && std::isdigit(std::uint8_t(token[0]))) {
        // "12.", "12...", "12.e4": the number goes, a move after it stays.
        std::size_t i = 0;
        while (i < token.size() && std::isdigit(std::uint8_t(token[i]))) ++i;
        while (i < token.size() && token[i] == '.') ++i;
        token.remove_prefix(i);
      }
      if (token.empty() || token == "e.p." || token == "ep") continue;
      if (!keepMoves) continue;
      game.moves.push_back({token, FLine});
      std::size_t suffix = token.size();
      while (suffix > 0 && IsSuffixChar(token[suffix - 1])) --suffix;
      if (suffix < token.size()) nag(SuffixNag(token.substr(suffix)));
    }
    return started;
  }

 private:
  void SkipLine() {
    const std::size_t end = FText.find('\n', FPos);
    FPos = end == std::string_view::npos ? FText.size() : end;
  }

  void CountLines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) FLine += FText[i] == '\n';
  }

  template <typename Fault>
  void ReadTag(ScannedGame& game, const Fault& fault) {
    const int line = FLine;
    std::optional<PgnTag> tag = TagAt(FPos);
    if (!tag) {
      fault(line, "il tag non ha la forma [Nome \"valore\"]");
      // Go on after the tag's line, from where it broke.
      while (FPos < FText.size() && FText[FPos] != '\n' && FText[FPos] != ']') ++FPos;
      if (FPos < FText.size() && FText[FPos] == ']') ++FPos;
      return;
    }
    game.tags.push_back(std::move(*tag));
    game.tagLines.push_back(line);
  }

  // [Name "value"], with \" and \\ inside the value, read from the "["
  // at `pos`, which is left after the tag, or where it broke.
  std::optional<PgnTag> TagAt(std::size_t& pos) const {
    ++pos;
    const auto skipBlanks = [&] {
      while (pos < FText.size() && (FText[pos] == ' ' || FText[pos] == '\t')) ++pos;
    };
    skipBlanks();
    const std::size_t nameStart = pos;
    while (pos < FText.size() && (std::isalnum(std::uint8_t(FText[pos])) || FText[pos] == '_'))
      ++pos;
    PgnTag tag;
    tag.name = std::string(FText.substr(nameStart, pos - nameStart));
    skipBlanks();
    if (tag.name.empty() || pos >= FText.size() || FText[pos] != '"') return std::nullopt;
    ++pos;
    for (;;) {
      if (pos >= FText.size() || FText[pos] == '\n') return std::nullopt;
      const char c = FText[pos++];
      if (c == '"') break;
      if (c == '\\' && pos < FText.size() && (FText[pos] == '"' || FText[pos] == '\\')) {
        tag.value += FText[pos++];
      } else {
        tag.value += c;
      }
    }
    skipBlanks();
    if (pos >= FText.size() || FText[pos] != ']') return std::nullopt;
    ++pos;
    return tag;
  }

  // A tag pair first on its line, after blanks at most: the next game's
  // tags, which no movetext can hold.
  bool TagLineAt(std::size_t at) const {
    std::size_t before = at;
    while (before > 0 && (FText[before - 1] == ' ' || FText[before - 1] == '\t')) --before;
    if (before > 0 && FText[before - 1] != '\n' && FText[before - 1] != '\r') return false;
    return TagAt(at).has_value();
  }

  std::string_view FText;
  std::size_t FPos;
  int FLine;
};

const std::string* FindTag(const std::vector<PgnTag>& tags, std::string_view name) {
  for (const PgnTag& t : tags) {
    if (t.name == name) return &t.value;
  }
  return nullptr;
}

std::string GameName(int number, const std::vector<PgnTag>& tags) {
  std::string name = "Partita " + std::to_string(number);
  const std::string* white = FindTag(tags, "White");
  const std::string* black = FindTag(tags, "Black");
  if (white != nullptr || black != nullptr) {
    name += " (" + (white ? *white : std::string("?")) + " \u2013 " +
            (black ? *black : std::string("?")) + ")";
  }
  return name;
}

PgnReading ReadScanned(ScannedGame& scanned, int number) {
  PgnReading reading;
  const auto fail = [&](int line, std::string what, std::string reason) {
    reading.game.tags = scanned.tags;
    reading.error =
        PgnError{GameName(number, scanned.tags), line, std::move(what), std::move(reason)};
    return reading;
  };
  if (!scanned.error.empty()) return fail(scanned.errorLine, "testo", scanned.error);

  FenPosition start;
  {
    int fenLine = 0;
    const std::string* fen = nullptr;
    const std::string* setUp = nullptr;
    for (std::size_t i = 0; i < scanned.tags.size(); ++i) {
      if (scanned.tags[i].name == "FEN") {
        fen = &scanned.tags[i].value;
        fenLine = scanned.tagLines[i];
      }
      if (scanned.tags[i].name == "SetUp") setUp = &scanned.tags[i].value;
    }
    if (fen != nullptr) {
      FenReading read = ReadFen(*fen);
      if (!read.ok()) return fail(fenLine, "tag FEN", read.error);
      start = read.fen;
    } else if (setUp != nullptr && *setUp == "1") {
      return fail(scanned.line, "tag SetUp",
                  "dice che la partita parte da una posizione data, "
                  "ma manca il tag FEN che la descrive");
    }
  }
  GameReplay replay(start);
  GameRecord& record = reading.game.record;
  record.startFen = replay.Fen();
  record.moves.reserve(scanned.moves.size());
  for (const MoveToken& token : scanned.moves) {
    const auto what = [&] {
      return "mossa " +
             Quoted(std::to_string(replay.MoveNumber()) +
                    (replay.Current().whiteToMove ? ". " : "... ") + std::string(token.text));
    };
    const SanReading san = ReadSan(replay.Current(), token.text);
    if (!san.ok()) return fail(token.line, what(), san.error);
    if (std::string why = replay.PlayLegal(san.move); !why.empty())
      return fail(token.line, what(), why);
    record.moves.push_back(san.move);
  }
  reading.game.notes = std::move(scanned.notes);
  const std::string* resultTag = FindTag(scanned.tags, "Result");
  const std::string tagged = resultTag ? ExportResult(*resultTag) : std::string();
  // The board's verdict on the last position stands over any text.
  if (std::string decided = replay.Result(); decided != "*") {
    reading.game.result = std::move(decided);
  } else if (!tagged.empty()) {
    reading.game.result = tagged;
  } else if (!scanned.termination.empty()) {
    reading.game.result = scanned.termination;
  }
  reading.game.tags = std::move(scanned.tags);
  return reading;
}

}  // namespace

std::string PgnError::Message() const {
  return game + ", riga " + std::to_string(line) + ", " + what + ": " + reason + ".";
}

std::string PgnGame::Tag(std::string_view name) const {
  const std::string* value = FindTag(tags, name);
  return value ? *value : std::string();
}

std::vector<PgnGameInfo> IndexPgn(std::string_view text) {
  std::vector<PgnGameInfo> games;
  Scanner scanner(text, 0, 1);
  ScannedGame scanned;
  while (scanner.Next(scanned, false)) {
    PgnGameInfo info;
    info.number = int(games.size()) + 1;
    info.offset = scanned.offset;
    info.line = scanned.line;
    for (const PgnTag& t : scanned.tags) {
      if (t.name == "White") info.white = t.value;
      if (t.name == "Black") info.black = t.value;
      if (t.name == "Result") info.result = t.value;
      if (t.name == "Date") info.date = t.value;
      if (t.name == "Event") info.event = t.value;
    }
    games.push_back(std::move(info));
  }
  return games;
}

PgnReading ReadPgnGame(std::string_view text, const PgnGameInfo& where) {
  Scanner scanner(text, where.offset, where.line);
  ScannedGame scanned;
  if (!scanner.Next(scanned, true)) {
    PgnReading reading;
    reading.error = PgnError{"Partita " + std::to_string(where.number), where.line, "testo",
                             "la partita non c'è più"};
    return reading;
  }
  return ReadScanned(scanned, where.number);
}

std::vector<PgnReading> ReadPgn(std::string_view text) {
  std::vector<PgnReading> games;
  Scanner scanner(text, 0, 1);
  ScannedGame scanned;
  while (scanner.Next(scanned, true)) games.push_back(ReadScanned(scanned, int(games.size()) + 1));
  return games;
}

}  // namespace notation
