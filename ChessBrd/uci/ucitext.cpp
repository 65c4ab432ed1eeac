#include "ChessBrd/uci/ucitext.h"

#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view kInitialPlacement =
    "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

// Squares count from A8 = 1 in FBoard's order.
char FileOf(Square s) {
  return char('a' + (s - 1) % 8);
}
char RankOf(Square s) {
  return char('8' - (s - 1) / 8);
}
std::optional<Square> SquareNamed(char file, char rank) {
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return std::nullopt;
  return Square((('8' - rank) * 8) + (file - 'a') + 1);
}
char Cell(const std::array<char, 64>& placement, Square s) {
  return placement[std::size_t(s - 1)];
}

bool IsInitial(const TBoardState& s) {
  return std::string_view(s.Placement.data(), 64) == kInitialPlacement && s.WhiteToMove &&
         s.Castling == CastleSet::All() && s.EnPassant == None && s.MoveNumber == 1;
}

std::string CastlingField(const TBoardState& s) {
  struct Right {
    CanStillCastle Which;
    char Letter;
    Square King;
    char KingPiece;
    Square Rook;
    char RookPiece;
  };
  static constexpr Right kRights[] = {
      {WhiteKingSide, 'K', E1, 'K', H1, 'R'},
      {WhiteQueenSide, 'Q', E1, 'K', A1, 'R'},
      {BlackKingSide, 'k', E8, 'k', H8, 'r'},
      {BlackQueenSide, 'q', E8, 'k', A8, 'r'},
  };
  std::string field;
  for (const Right& r : kRights) {
    if (s.Castling.Contains(r.Which) && Cell(s.Placement, r.King) == r.KingPiece &&
        Cell(s.Placement, r.Rook) == r.RookPiece)
      field += r.Letter;
  }
  return field.empty() ? "-" : field;
}

// A square a pawn of the side not to move has just passed over.
std::string EnPassantField(const TBoardState& s) {
  const Square ep = s.EnPassant;
  if (ep == None) return "-";
  const bool rank6 = ep >= A6 && ep <= H6;
  const bool rank3 = ep >= A3 && ep <= H3;
  if (s.WhiteToMove && rank6 && Cell(s.Placement, Square(ep + 8)) == 'p' &&
      Cell(s.Placement, ep) == ' ' && Cell(s.Placement, Square(ep - 8)) == ' ')
    return {FileOf(ep), RankOf(ep)};
  if (!s.WhiteToMove && rank3 && Cell(s.Placement, Square(ep - 8)) == 'P' &&
      Cell(s.Placement, ep) == ' ' && Cell(s.Placement, Square(ep + 8)) == ' ')
    return {FileOf(ep), RankOf(ep)};
  return "-";
}

bool IsPromotionLetter(char c) {
  return c == 'q' || c == 'r' || c == 'b' || c == 'n';
}

}  // namespace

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
  std::string text{FileOf(move.From), RankOf(move.From), FileOf(move.To), RankOf(move.To)};
  if (move.Promotion != 0) text += move.Promotion;
  return text;
}

std::string UciFen(const TBoardState& state) {
  std::string fen;
  for (int rank = 0; rank < 8; ++rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = state.Placement[std::size_t(rank * 8 + file)];
      if (std::strchr("PNBRQKpnbrqk", c) == nullptr || c == '\0') {
        ++empty;
        continue;
      }
      if (empty > 0) fen += char('0' + empty);
      empty = 0;
      fen += c;
    }
    if (empty > 0) fen += char('0' + empty);
    if (rank < 7) fen += '/';
  }
  fen += state.WhiteToMove ? " w " : " b ";
  fen += CastlingField(state);
  fen += ' ';
  fen += EnPassantField(state);
  fen += " 0 ";
  fen += std::to_string(state.MoveNumber < 1 ? 1 : state.MoveNumber);
  return fen;
}

std::string UciPositionCommand(const TGamePosition& game) {
  std::string command =
      IsInitial(game.Start) ? "position startpos" : "position fen " + UciFen(game.Start);
  if (!game.Moves.empty()) {
    command += " moves";
    for (const TGameMove& move : game.Moves) command += ' ' + UciMoveText(move);
  }
  return command;
}

TBestMove ParseBestMove(std::string_view line) {
  const std::vector<std::string_view> words = UciWords(line);
  TBestMove result;
  if (words.size() < 2 || words[0] != "bestmove") return result;
  const std::string_view text = words[1];
  if (text == "(none)" || text == "0000") {
    result.Kind = TBestMove::TKind::None;
    return result;
  }
  if (text.size() != 4 && text.size() != 5) return result;
  const std::optional<Square> from = SquareNamed(text[0], text[1]);
  const std::optional<Square> to = SquareNamed(text[2], text[3]);
  if (!from || !to || *from == *to) return result;
  if (text.size() == 5 && !IsPromotionLetter(text[4])) return result;
  result.Kind = TBestMove::TKind::Move;
  result.Move = {*from, *to, text.size() == 5 ? text[4] : char(0)};
  return result;
}

bool IsAcceptableMove(const TGameMove& move, const std::array<char, 64>& placement,
                      const std::function<bool(Square, Square)>& isLegal) {
  if (move.From < A8 || move.From > H1 || move.To < A8 || move.To > H1) return false;
  const char piece = Cell(placement, move.From);
  const bool promotes =
      (piece == 'P' && RankOf(move.To) == '8') || (piece == 'p' && RankOf(move.To) == '1');
  if (promotes != (move.Promotion != 0)) return false;
  if (move.Promotion != 0 && !IsPromotionLetter(move.Promotion)) return false;
  return isLegal(move.From, move.To);
}

std::optional<TUciOption> ParseOptionLine(std::string_view line) {
  const std::vector<std::string_view> words = UciWords(line);
  if (words.size() < 3 || words[0] != "option" || words[1] != "name") return std::nullopt;
  // A name may hold spaces; it runs up to the word "type".
  TUciOption option;
  std::size_t i = 2;
  for (; i < words.size() && words[i] != "type"; ++i) {
    if (!option.Name.empty()) option.Name += ' ';
    option.Name += words[i];
  }
  if (option.Name.empty() || i + 1 >= words.size()) return std::nullopt;
  option.Type = words[i + 1];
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
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // Cut only between characters: a UTF-8 continuation byte stays with
    // its lead.
    if (shown.size() >= maxBytes && (c & 0xC0) != 0x80) {
      shown += "\xE2\x80\xA6";
      return shown;
    }
    shown += char(c);
  }
  return shown;
}
