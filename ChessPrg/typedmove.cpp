#include "ChessPrg/typedmove.h"

#include <cctype>

#include "ChessBrd/notation/fen.h"
#include "ChessBrd/notation/san.h"

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

struct Coordinates {
  Square from = None;
  Square to = None;
  char promotion = '\0';
};

enum class Reading { Move, Beginning, Nothing };

bool IsFile(char c) {
  return Lower(c) >= 'a' && Lower(c) <= 'h';
}

bool IsRank(char c) {
  return c >= '1' && c <= '8';
}

// SAN writes files in small letters only; a capital is a piece.
bool IsSanFile(char c) {
  return c >= 'a' && c <= 'h';
}

Square SquareAt(std::string_view text, std::size_t i) {
  return TChessBrd::SquareOf(Lower(text[i]) - 'a' + 1, text[i + 1] - '0');
}

// from, an optional "-", "x" or space, to, then an optional promotion
// piece, with or without "=". A text that stops anywhere before the target
// square is complete is the beginning of a move.
Reading ReadCoordinates(std::string_view text, Coordinates& move) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (const bool target : {false, true}) {
    if (i == n) return Reading::Beginning;
    if (!IsFile(text[i])) return Reading::Nothing;
    if (i + 1 == n) return Reading::Beginning;
    if (!IsRank(text[i + 1])) return Reading::Nothing;
    (target ? move.to : move.from) = SquareAt(text, i);
    i += 2;
    if (!target && i < n && (text[i] == '-' || Lower(text[i]) == 'x' || text[i] == ' ')) ++i;
  }
  if (i < n && text[i] == '=' && ++i == n) return Reading::Beginning;
  if (i < n) {
    const char piece = Lower(text[i]);
    if (piece != 'q' && piece != 'r' && piece != 'b' && piece != 'n') return Reading::Nothing;
    move.promotion = piece;
    ++i;
  }
  return i == n ? Reading::Move : Reading::Nothing;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The reasons SAN gives are written to follow a move's text; on their own
// they begin with a capital ("è" is two bytes in UTF-8).
std::string Capitalised(std::string text) {
  if (text.rfind("\xC3\xA8", 0) == 0) return "\xC3\x88" + text.substr(2);
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Whether text is SAN cut short: castling's first signs, a piece letter
// alone ("N", "Nx"), a target square whose rank is still missing ("Nf",
// "exd", "Nbd"), or a promotion's "=" without its piece ("e8="). Text that
// names a whole target square is a move, allowed or not, and is judged as
// one.
bool BeginsSan(std::string_view text) {
  for (const std::string_view castling : {"O-O-O", "0-0-0", "o-o-o"}) {
    if (text.size() < castling.size() && text != castling.substr(0, 3) &&
        castling.substr(0, text.size()) == text)
      return true;
  }
  bool piece = false;
  if (std::string_view("KQRBNP").find(text.front()) != std::string_view::npos) {
    piece = true;
    text.remove_prefix(1);
  }
  const bool promotionPending = !text.empty() && text.back() == '=';
  if (promotionPending) text.remove_suffix(1);
  std::string squares;
  for (const char c : text) {
    if (c == 'x' || c == 'X' || c == '-' || c == ':') continue;
    if (!IsSanFile(c) && !IsRank(c)) return false;
    squares += c;
  }
  const std::size_t n = squares.size();
  if (promotionPending) return n >= 2 && IsSanFile(squares[n - 2]) && IsRank(squares[n - 1]);
  if (n == 0) return piece;
  if (n == 1 && IsRank(squares[0])) return piece;
  if (n > 3 || !IsSanFile(squares[n - 1])) return false;
  // What stands before the target's file is the mover's file, rank or
  // square.
  const std::string_view hint = std::string_view(squares).substr(0, n - 1);
  return hint.size() < 2 || (IsSanFile(hint[0]) && IsRank(hint[1]));
}

bool IsPromotion(const TChessBrd& board, Square from, Square to) {
  const char piece = board.Position()[from - 1];
  return (piece == 'P' && TChessBrd::RowOf(to) == 8) || (piece == 'p' && TChessBrd::RowOf(to) == 1);
}

// The board's refusal of every move after a third repetition, which only a
// game loaded or pasted can leave on the board: a game played here ends
// there.
constexpr const char* kRepeated = "terza ripetizione: la partita è patta";

// The verdict on a move read from the text, with the reason when the board
// refuses every move.
void Judge(const TChessBrd& board, bool legal, TypedMove& result) {
  result.verdict = legal ? TypedMove::Verdict::Legal : TypedMove::Verdict::Illegal;
  if (!legal && board.ThreefoldReached()) result.reason = kRepeated;
}

}  // namespace

TypedMove ReadTypedMove(const TChessBrd& board, std::string_view text) {
  TypedMove result;
  text = Trimmed(text);
  if (text.empty()) return result;
  Coordinates move;
  const Reading coordinates = ReadCoordinates(text, move);
  if (coordinates != Reading::Move) {
    // Not coordinates (yet): perhaps SAN, which also reads "e4" or "Nf3"
    // that are the beginning of no coordinates.
    const notation::FenReading position = notation::ReadFen(board.Fen());
    if (position.ok()) {
      const notation::SanReading san = notation::ReadSan(position.fen.position, text);
      if (san.ok()) {
        result.from = san.move.from;
        result.to = san.move.to;
        result.promotion = san.move.promotion;
        // SAN reads the position alone; the board also refuses every move
        // once its position has come back a third time.
        Judge(board, board.IsLegalMove(san.move.from, san.move.to), result);
        return result;
      }
      result.reason = san.error;
    }
    const bool beginning = coordinates == Reading::Beginning || BeginsSan(text);
    result.verdict = beginning ? TypedMove::Verdict::Incomplete : TypedMove::Verdict::Unreadable;
    if (beginning) result.reason.clear();
    return result;
  }
  result.from = move.from;
  result.to = move.to;
  result.promotion = move.promotion;
  // A piece named for a move that promotes nothing is a slip, not a choice.
  const bool legal = board.IsLegalMove(move.from, move.to) &&
                     (move.promotion == '\0' || IsPromotion(board, move.from, move.to));
  Judge(board, legal, result);
  return result;
}

std::string DescribeVerdict(const TypedMove& move) {
  switch (move.verdict) {
    case TypedMove::Verdict::Empty:
      return "Scrivi la mossa, per esempio e2e4, Nf3 o e7e8q";
    case TypedMove::Verdict::Incomplete:
      return "Mossa incompleta";
    case TypedMove::Verdict::Unreadable:
      if (move.reason.empty() || move.reason == "non è una mossa")
        return "Non è una mossa: scrivi per esempio e2e4 o Nf3";
      return Capitalised(move.reason);
    case TypedMove::Verdict::Illegal:
      if (!move.reason.empty()) return Capitalised(move.reason);
      return "Mossa non permessa";
    case TypedMove::Verdict::Legal:
      return "Mossa permessa: premi Invio";
  }
  return {};
}
