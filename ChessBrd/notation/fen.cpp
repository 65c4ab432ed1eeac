// Forsyth-Edwards Notation.
#include "ChessBrd/notation/fen.h"

#include <charconv>
#include <vector>

#include "ChessBrd/rules/kingsafety.h"

namespace notation {
namespace {

// Turns a FEN line into a checked position and back. ReadFen splits the text at white space, fills
// the board, takes the other fields in order, and only then judges the position as a whole, since
// king counts, castling rights, en passant and check need the finished board. The first fault ends
// the reading with an Italian reason. Reading, filtering and writing castling rights share one
// table, so they agree on letters and home squares.
constexpr std::string_view kPieceLetters = "PNBRQKpnbrqk";

struct RightAtHome {
  char letter;
  CanStillCastle right;
  Square king;
  char kingLetter;
  Square rook;
  char rookLetter;
};

// The order matters: WriteFen walks this table, so full rights come out as KQkq.
constexpr RightAtHome kRights[] = {
    {'K', WhiteKingSide, E1, 'K', H1, 'R'},
    {'Q', WhiteQueenSide, E1, 'K', A1, 'R'},
    {'k', BlackKingSide, E8, 'k', H8, 'r'},
    {'q', BlackQueenSide, E8, 'k', A8, 'r'},
};

// The views point into `text`, which must outlive them. A run of white space is one separator, and
// blanks at either end give no empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !space(text[i])) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

std::string Quoted(std::string_view text) {
  return "\u00ab" + std::string(text) + "\u00bb";
}

// The placement field into the board's cells; an error text or empty.
std::string ReadPlacement(std::string_view field, char* board) {
  // `file` is the next column to fill, so 9 means a full rank. In "4P3" it goes 1, 5, 6, 9, and
  // the pawn lands on column 5. A text that stops early is caught by the test after the loop.
  int rank = 8;
  int file = 1;
  for (const char c : field) {
    if (c == '/') {
      if (file != 9) return "la traversa " + std::to_string(rank) + " non ha otto case";
      if (--rank < 1) return "ha più di otto traverse";
      file = 1;
      continue;
    }
    if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 9) return "la traversa " + std::to_string(rank) + " ha più di otto case";
      continue;
    }
    if (kPieceLetters.find(c) == std::string_view::npos)
      return "il carattere " + Quoted(std::string(1, c)) + " non è un pezzo";
    if (file > 8) return "la traversa " + std::to_string(rank) + " ha più di otto case";
    board[rules::SquareOf(file, rank)] = c;
    ++file;
  }
  if (rank != 1 || file != 9) return "servono otto traverse di otto case";
  return {};
}

// The end test refuses trailing characters, as in "3x". from_chars accepts a minus sign, which
// `min` then rules out, and reports a number too big for int as an error.
bool ReadCounter(std::string_view field, int min, int& value) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size() && value >= min && value <= 999999;
}

// An en passant square is only ever behind a pawn that has just made a
// double step: the square itself and the pawn's start empty, the pawn in
// front of it.
bool EnPassantPlausible(const rules::Position& p, Square ep) {
  const int row = rules::RowOf(ep);
  if (p.whiteToMove ? row != 6 : row != 3) return false;
  // Squares are numbered from A8 down to H1, eight to a row. After e2-e4 Black is to move and the
  // square is e3: step is -8, so e3 + step is e4, where the white pawn must stand, and e3 - step
  // is e2, which must be empty. The row test above keeps both neighbours on the board.
  const int step = p.whiteToMove ? +8 : -8;  // towards the pawn
  const char pawn = p.whiteToMove ? 'p' : 'P';
  return p.board[ep] == ' ' && p.board[ep + step] == pawn && p.board[ep - step] == ' ';
}

}  // namespace

std::string SquareName(Square s) {
  return {char('a' + rules::ColOf(s) - 1), char('0' + rules::RowOf(s))};
}

Square SquareFromName(std::string_view name) {
  if (name.size() != 2) return None;
  return rules::SquareOf(name[0] - 'a' + 1, name[1] - '0');
}

CastleSet UsableRights(const char* board, CastleSet rights) {
  CastleSet usable;
  for (const RightAtHome& r : kRights) {
    if (rights.Contains(r.right) && board[r.king] == r.kingLetter && board[r.rook] == r.rookLetter)
      usable.Include(r.right);
  }
  return usable;
}

FenReading ReadFen(std::string_view text) {
  FenReading result;
  // The position is stored in `result` only at the very end, so a refused text never hands out a
  // half-read one; the counters may already be set.
  const auto fail = [&](std::string_view field, std::string_view value, const std::string& why) {
    result.error = "FEN non valida: campo " + Quoted(field);
    if (!value.empty()) result.error += " (" + Quoted(value) + ")";
    result.error += ": " + why;
    return result;
  };
  const std::vector<std::string_view> fields = SplitFields(text);
  if (fields.empty()) {
    result.error = "FEN non valida: il testo è vuoto";
    return result;
  }
  if (fields.size() < 4 || fields.size() > 6) {
    result.error = "FEN non valida: servono da quattro a sei campi separati da spazi, non " +
                   std::to_string(fields.size());
    return result;
  }

  rules::Position p = rules::Position::Empty();
  if (std::string why = ReadPlacement(fields[0], p.board); !why.empty())
    return fail("disposizione dei pezzi", fields[0], why);

  if (fields[1] == "w") {
    p.whiteToMove = true;
  } else if (fields[1] == "b") {
    p.whiteToMove = false;
  } else {
    return fail("tratto", fields[1], "dev'essere «w» o «b»");
  }

  CastleSet rights;
  if (fields[2] != "-") {
    for (const char c : fields[2]) {
      const RightAtHome* found = nullptr;
      for (const RightAtHome& r : kRights) {
        if (r.letter == c) found = &r;
      }
      // A repeated letter is refused too: "KK" fails at its second K.
      if (found == nullptr || rights.Contains(found->right))
        return fail("arrocco", fields[2], "dev'essere «-» o lettere diverse fra K, Q, k, q");
      rights.Include(found->right);
    }
  }

  Square ep = None;
  if (fields[3] != "-") {
    ep = SquareFromName(fields[3]);
    if (ep == None) return fail("en passant", fields[3], "dev'essere «-» o una casa come «e3»");
  }

  // A counter that is left out keeps its default from FenPosition.
  if (fields.size() >= 5 && !ReadCounter(fields[4], 0, result.fen.halfMoveClock))
    return fail("semimosse", fields[4], "dev'essere un numero da 0 in su");
  if (fields.size() == 6 && !ReadCounter(fields[5], 1, result.fen.moveNumber))
    return fail("numero di mossa", fields[5], "dev'essere un numero da 1 in su");

  int whiteKings = 0;
  int blackKings = 0;
  for (int s = A8; s <= H1; ++s) {
    const char c = p.board[s];
    whiteKings += c == 'K';
    blackKings += c == 'k';
    if ((c == 'P' || c == 'p') && (rules::RowOf(Square(s)) == 1 || rules::RowOf(Square(s)) == 8))
      return fail("disposizione dei pezzi", fields[0],
                  "un pedone in " + SquareName(Square(s)) + ", sulla prima o sull'ottava traversa");
  }
  if (whiteKings != 1 || blackKings != 1)
    return fail("disposizione dei pezzi", fields[0], "serve esattamente un re bianco e un re nero");

  // Rights lost here are no error: with no rook on h1, "KQkq" is taken as Qkq. An implausible en
  // passant square, by contrast, refuses the whole text.
  p.castling = UsableRights(p.board, rights);
  if (ep != None && !EnPassantPlausible(p, ep))
    return fail("en passant", fields[3],
                "la casa non è dietro un pedone che ha appena fatto un passo doppio");
  p.enPassant = ep;

  // Comes after the king count, so the king asked about is on the board. A8 to A8 moves nothing:
  // the position is judged as it stands.
  const bool otherInCheck =
      p.whiteToMove ? rules::BlackInCheckAfter(p, A8, A8) : rules::WhiteInCheckAfter(p, A8, A8);
  if (otherInCheck)
    return fail("tratto", fields[1], "il re della parte che non ha il tratto è sotto scacco");

  result.fen.position = p;
  return result;
}

std::string WriteFen(const rules::Position& p, int halfMoveClock, int moveNumber) {
  std::string text;
  for (int row = 8; row >= 1; --row) {
    int empty = 0;
    for (int col = 1; col <= 8; ++col) {
      const char c = p.board[rules::SquareOf(col, row)];
      if (c == ' ') {
        ++empty;
        continue;
      }
      // A run of empty squares is written just before the piece that ends it, or at the end of the
      // rank. It is at most 8, so one digit is enough.
      if (empty > 0) text += char('0' + empty);
      empty = 0;
      text += c;
    }
    if (empty > 0) text += char('0' + empty);
    if (row > 1) text += '/';
  }
  text += p.whiteToMove ? " w " : " b ";
  // Filtered here as well, because the position passed in may hold rights whose king or rook has
  // left home.
  const CastleSet rights = UsableRights(p.board, p.castling);
  std::string castling;
  for (const RightAtHome& r : kRights) {
    if (rights.Contains(r.right)) castling += r.letter;
  }
  text += castling.empty() ? "-" : castling;
  text += ' ';
  text += p.enPassant == None ? "-" : SquareName(p.enPassant);
  text += ' ' + std::to_string(halfMoveClock) + ' ' + std::to_string(moveNumber);
  return text;
}

}  // namespace notation
