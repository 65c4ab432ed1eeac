// Standard Algebraic Notation.
#include "ChessBrd/notation/san.h"

#include "ChessBrd/notation/fen.h"
#include "ChessBrd/rules/gameend.h"
#include "ChessBrd/rules/kingsafety.h"
#include "ChessBrd/rules/legality.h"
#include "ChessBrd/rules/makemove.h"

namespace notation {
namespace {

// Converts moves to and from SAN against a given position, keeping no state between calls. Writing
// picks the castling, pawn or piece form, then plays the move on a copy to learn whether it checks
// or mates. Reading reduces the text to a piece letter, a destination and origin hints, then
// searches the board for the one piece that can legally make that move. Both directions rely on
// the board's letters, capitals for White and lower case for Black, and leave legality to the
// rules functions.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsPawn(char c) {
  return c == 'P' || c == 'p';
}

bool IsFile(char c) {
  return c >= 'a' && c <= 'h';
}

bool IsRank(char c) {
  return c >= '1' && c <= '8';
}

bool IsPromotionLetter(char c) {
  return Lower(c) == 'q' || Lower(c) == 'r' || Lower(c) == 'b' || Lower(c) == 'n';
}

// The same kind of piece elsewhere that may go to the same square.
std::string Disambiguation(const rules::Position& p, const rules::Move& move) {
  const char piece = p.board[move.from];
  bool rival = false;
  bool sameFile = false;
  bool sameRank = false;
  for (int s = A8; s <= H1; ++s) {
    // Letters differ by colour, so this also skips the opponent's pieces.
    if (s == move.from || p.board[s] != piece) continue;
    // A piece that is pinned, and so may not go there, is no rival and adds nothing to the SAN.
    if (!rules::IsLegalOnBoard(p, Square(s), move.to)) continue;
    rival = true;
    sameFile |= rules::ColOf(Square(s)) == rules::ColOf(move.from);
    sameRank |= rules::RowOf(Square(s)) == rules::RowOf(move.from);
  }
  const std::string from = SquareName(move.from);
  if (!rival) return {};
  // The file is preferred: knights on b1 and f3 that both reach d2 give "Nbd2". Rooks on a1 and a5
  // share a file, so the first moving to a3 is "R1a3". Both are needed when the file and the rank
  // are each shared, even by different rivals.
  if (!sameFile) return from.substr(0, 1);
  if (!sameRank) return from.substr(1, 1);
  return from;
}

SanReading Failure(std::string why) {
  SanReading r;
  r.error = std::move(why);
  return r;
}

}  // namespace

std::string WriteSan(const rules::Position& before, const rules::Move& move) {
  const char piece = before.board[move.from];
  std::string san;
  // Tested before the piece branch, which would write castling as a plain king move such as "Kg1".
  if (const rules::CastlingRookMove* c = rules::CastlingFor(piece, move.from, move.to)) {
    san = rules::ColOf(c->to) == 7 ? "O-O" : "O-O-O";
  } else if (IsPawn(piece)) {
    // A pawn changes file only when it captures, so this also covers en passant, where the target
    // square is empty.
    if (rules::ColOf(move.from) != rules::ColOf(move.to)) {
      san += SquareName(move.from)[0];
      san += 'x';
    }
    san += SquareName(move.to);
    if (rules::IsPromotion(piece, move.to)) {
      san += '=';
      san += Upper(move.promotion ? move.promotion : 'q');
    }
  } else {
    san += Upper(piece);
    san += Disambiguation(before, move);
    if (before.board[move.to] != ' ') san += 'x';
    san += SquareName(move.to);
  }
  rules::Position after = before;
  rules::ApplyMove(after, move);
  // ApplyMove has passed the turn, so this asks about the opponent. Without check nothing is
  // added, not even for stalemate.
  if (rules::SideToMoveInCheck(after)) san += rules::AnyLegalMove(after) ? '+' : '#';
  return san;
}

SanReading ReadSan(const rules::Position& p, std::string_view text) {
  while (!text.empty() &&
         (text.back() == '+' || text.back() == '#' || text.back() == '!' || text.back() == '?'))
    text.remove_suffix(1);
  if (text.empty()) return Failure("non è una mossa");

  const Square kingFrom = p.whiteToMove ? E1 : E8;
  const auto castle = [&](int col) -> SanReading {
    const rules::Move move{kingFrom, rules::SquareOf(col, rules::RowOf(kingFrom)), 0};
    // The king's letter must be tested too: a rook on e1 could legally go to g1.
    if (p.board[kingFrom] != (p.whiteToMove ? 'K' : 'k') ||
        !rules::IsLegalOnBoard(p, move.from, move.to))
      return Failure("l'arrocco non è permesso in questa posizione");
    SanReading r;
    r.move = move;
    return r;
  };
  if (text == "O-O" || text == "0-0" || text == "o-o") return castle(7);
  if (text == "O-O-O" || text == "0-0-0" || text == "o-o-o") return castle(3);

  char piece = 0;  // a capital, or 0 for "whatever stands on the named square"
  // Only capitals name a piece, so "bxc3" stays a pawn move while "Bxc3" is a bishop's.
  if (std::string_view("KQRBNP").find(text[0]) != std::string_view::npos) {
    piece = text[0];
    text.remove_prefix(1);
  }
  // The squares and files left once capture and hyphen marks are dropped,
  // and the promotion, if the text ends with one.
  std::string squares;
  char promotion = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'x' || c == 'X' || c == '-' || c == ':') continue;
    if (c == '=' && i + 2 == text.size() && IsPromotionLetter(text[i + 1])) {
      promotion = Lower(text[i + 1]);
      break;
    }
    if (i + 1 == text.size() && i > 0 && IsRank(text[i - 1]) && IsPromotionLetter(c) &&
        !IsFile(c)) {
      promotion = Lower(c);
      break;
    }
    // A lower-case "b" after a rank can only be a bishop promotion.
    if (i + 1 == text.size() && i > 0 && IsRank(text[i - 1]) && c == 'b') {
      promotion = 'b';
      break;
    }
    squares += c;
  }
  // Two characters for the destination and at most two for the origin.
  if (squares.size() < 2 || squares.size() > 4) return Failure("non è una mossa");
  // The destination comes last: "Nbd2" leaves "bd2", which is d2 with the hint "b".
  const Square to = SquareFromName(squares.substr(squares.size() - 2));
  if (to == None) return Failure("non è una mossa");
  const std::string_view hint = std::string_view(squares).substr(0, squares.size() - 2);
  int fromCol = 0;
  int fromRow = 0;
  for (const char c : hint) {
    // A hint is a file, a rank or a file followed by a rank; 0 means not given.
    if (IsFile(c) && fromCol == 0 && fromRow == 0) {
      fromCol = c - 'a' + 1;
    } else if (IsRank(c) && fromRow == 0) {
      fromRow = c - '0';
    } else {
      return Failure("non è una mossa");
    }
  }
  // With a full origin and no letter, as in "g1f3", the piece stays open and whatever stands there
  // is tried.
  const bool fromSquareGiven = fromCol != 0 && fromRow != 0;
  // A pawn that names no file moves along its own.
  if (piece == 0 && !fromSquareGiven) piece = 'P';
  // "e4" therefore searches the e-file only, and a pawn capture has to name its file, as "exd5"
  // does.
  if (piece == 'P' && fromCol == 0) fromCol = rules::ColOf(to);

  const char letter = piece == 0 ? 0 : (p.whiteToMove ? piece : Lower(piece));
  rules::Move found;
  int candidates = 0;
  for (int s = A8; s <= H1; ++s) {
    const Square from = Square(s);
    if (letter != 0 && p.board[s] != letter) continue;
    if (fromCol != 0 && rules::ColOf(from) != fromCol) continue;
    if (fromRow != 0 && rules::RowOf(from) != fromRow) continue;
    if (!rules::IsLegalOnBoard(p, from, to)) continue;
    found = {from, to, 0};
    ++candidates;
  }
  if (candidates == 0) return Failure("non è una mossa permessa in questa posizione");
  if (candidates > 1) return Failure("è ambigua: più pezzi possono fare questa mossa");
  // Asked of the piece found, since the text may not have named one.
  const bool promotes = rules::IsPromotion(p.board[found.from], found.to);
  if (promotion != 0 && !promotes) return Failure("promuove un pezzo che non arriva in fondo");
  if (promotes) found.promotion = promotion != 0 ? promotion : 'q';
  SanReading r;
  r.move = found;
  return r;
}

}  // namespace notation
