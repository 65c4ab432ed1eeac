/*
 * Translates between the board's game records and the text lines of the UCI dialogue, with no
 * input or output of its own. UciPositionCommand and UciMoveText write; the Parse functions split
 * a line with UciWords and refuse what does not fit, by nullopt or Malformed. ParseBestMove checks
 * only the form of a move, so IsAcceptableMove is needed to test it against the position.
 */
#include "ChessBrd/uci/ucitext.h"

#include <charconv>
#include <cstring>

#include "ChessBrd/notation/fen.h"

namespace {

char Cell(const std::array<char, 64>& placement, Square s) {
  return placement[std::size_t(s - 1)];
}

bool IsPromotionLetter(char c) {
  return c == 'q' || c == 'r' || c == 'b' || c == 'n';
}

}  // namespace

// The words are views into the buffer behind line and must not outlive it; ParseIdLine also uses
// this to find an offset. Runs of blanks give no empty words.
std::vector<std::string_view> UciWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string UciMoveText(const TGameMove& move) {
  if (move.From == None || move.To == None) return "0000";
  std::string text = notation::SquareName(move.From) + notation::SquareName(move.To);
  if (move.Promotion != 0) text += move.Promotion;
  return text;
}

std::string UciPositionCommand(const TGamePosition& game) {
  const bool initial = game.StartFen.empty() || game.StartFen == notation::kInitialFen;
  std::string command = initial ? "position startpos" : "position fen " + game.StartFen;
  if (!game.Moves.empty()) {
    command += " moves";
    for (const TGameMove& move : game.Moves) command += ' ' + UciMoveText(move);
  }
  return command;
}

TBestMove ParseBestMove(std::string_view line) {
  const std::vector<std::string_view> words = UciWords(line);
  TBestMove result;
  // result starts as Malformed, so each bare early return refuses the line. Words after the
  // second, such as "ponder e7e5", are not read.
  if (words.size() < 2 || words[0] != "bestmove") return result;
  const std::string_view text = words[1];
  if (text == "(none)" || text == "0000") {
    result.Kind = TBestMove::TKind::None;
    return result;
  }
  if (text.size() != 4 && text.size() != 5) return result;
  const Square from = notation::SquareFromName(text.substr(0, 2));
  const Square to = notation::SquareFromName(text.substr(2, 2));
  if (from == None || to == None || from == to) return result;
  if (text.size() == 5 && !IsPromotionLetter(text[4])) return result;
  result.Kind = TBestMove::TKind::Move;
  result.Move = {from, to, text.size() == 5 ? text[4] : char(0)};
  return result;
}

bool IsAcceptableMove(const TGameMove& move, const std::array<char, 64>& placement,
                      const std::function<bool(Square, Square)>& isLegal) {
  // Checked first, because Cell would otherwise index outside placement.
  if (move.From < A8 || move.From > H1 || move.To < A8 || move.To > H1) return false;
  const char piece = Cell(placement, move.From);
  const bool promotes =
      (piece == 'P' && rules::RowOf(move.To) == 8) || (piece == 'p' && rules::RowOf(move.To) == 1);
  // A pawn reaching its last rank without a letter fails here, and so does a knight move that
  // carries one.
  if (promotes != (move.Promotion != 0)) return false;
  if (move.Promotion != 0 && !IsPromotionLetter(move.Promotion)) return false;
  return isLegal(move.From, move.To);
}

std::optional<TUciOption> ParseOptionLine(std::string_view line) {
  const std::vector<std::string_view> words = UciWords(line);
  if (words.size() < 3 || words[0] != "option" || words[1] != "name") return std::nullopt;
  // A name may hold spaces; it runs up to the word "type".
  TUciOption option;
  // For "option name Skill Level type spin default 20", i stops at word 4, counted from 0; the
  // type is word 5 and the settings start at word 6.
  std::size_t i = 2;
  for (; i < words.size() && words[i] != "type"; ++i) {
    if (!option.Name.empty()) option.Name += ' ';
    option.Name += words[i];
  }
  if (option.Name.empty() || i + 1 >= words.size()) return std::nullopt;
  option.Type = words[i + 1];
  // from_chars leaves out untouched when it finds no number or one too large for int, so the bound
  // keeps its 0.
  const auto number = [](std::string_view w, int& out) {
    std::from_chars(w.data(), w.data() + w.size(), out);
  };
  for (i += 2; i + 1 < words.size(); ++i) {
    if (words[i] == "default") {
      option.Default = words[i + 1];
    } else if (words[i] == "min") {
      number(words[i + 1], option.Min);
    } else if (words[i] == "max") {
      number(words[i + 1], option.Max);
    }
  }
  return option;
}

std::optional<std::string> ParseIdLine(std::string_view line, std::string_view field) {
  const std::vector<std::string_view> words = UciWords(line);
  if (words.size() < 3 || words[0] != "id" || words[1] != field) return std::nullopt;
  // The value keeps its inner spacing: everything after the field's word.
  const std::size_t start = std::size_t(words[2].data() - line.data());
  std::string_view value = line.substr(start);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return std::string(value);
}

std::string ShownText(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a signed char would put UTF-8 bytes below 0x20 and drop them.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // Cut only between characters: a UTF-8 continuation byte stays with
    // its lead.
    if (shown.size() >= maxBytes && (c & 0xC0) != 0x80) {
      // The mark comes on top of maxBytes: 61 plain letters with a limit of 60 give 60 bytes and
      // these three.
      shown += "\xE2\x80\xA6";
      return shown;
    }
    shown += char(c);
  }
  return shown;
}
