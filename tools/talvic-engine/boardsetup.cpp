/*
 * Converts between FEN text and a board setup. Parsing starts from an empty setup, fills it field
 * by field and stops at the first error, returning a reason in place of a setup; ToFen walks the
 * same cells in the same order to write the text back. Both count squares from a8 along each rank
 * down to h1, at cells 1 to 64.
 */
#include "tools/talvic-engine/boardsetup.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

constexpr std::string_view kPieceLetters = "PNBRQKpnbrqk";

// The whole text must be one unsigned number: "12" passes, while "", "-1", "12a" and a value too
// large for unsigned fail.
bool IsCounter(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

TBoardSetup TBoardSetup::Empty() {
  TBoardSetup setup;
  setup.Cells.fill(' ');
  // Cells 0 and 65 lie outside the board and hold fixed marks; only 1 to 64 are squares.
  setup.Cells[0] = '_';
  setup.Cells[65] = '\0';
  setup.CastlingAllowed = CastleSet();
  return setup;
}

TBoardSetup TBoardSetup::Initial() {
  TBoardSetup setup = Empty();
  const std::string_view squares =
      "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";
  // The text starts at a8, so it is copied from cell 1, past the mark in cell 0.
  std::copy(squares.begin(), squares.end(), setup.Cells.begin() + 1);
  setup.CastlingAllowed = CastleSet::All();
  return setup;
}

TFenResult ParseFen(const std::vector<std::string>& fields) {
  auto fail = [](std::string why) { return TFenResult{std::nullopt, std::move(why)}; };
  if (fields.size() < 2) return fail("a FEN needs at least the placement and the side to move");
  if (fields.size() > 6) return fail("a FEN has at most six fields");

  TBoardSetup setup = TBoardSetup::Empty();
  int rank = 0, file = 0;
  for (const char c : fields[0]) {
    if (c == '/') {
      // Ranks are read from 8 downwards, so index 0 is reported as rank 8.
      if (file != 8) return fail("rank " + std::to_string(8 - rank) + " does not have 8 squares");
      ++rank;
      file = 0;
      if (rank > 7) return fail("more than 8 ranks");
    } else if (c >= '1' && c <= '8') {
      // A digit only moves the file on, since the cells are already blank: "4P3" gives 4 + 1 + 3 =
      // 8.
      file += c - '0';
      if (file > 8) return fail("rank " + std::to_string(8 - rank) + " has more than 8 squares");
    } else if (kPieceLetters.find(c) != std::string_view::npos) {
      if (file >= 8) return fail("rank " + std::to_string(8 - rank) + " has more than 8 squares");
      setup.Cells[1 + rank * 8 + file] = c;
      ++file;
    } else {
      return fail(std::string("unexpected character '") + c + "' in the placement");
    }
  }
  // No slash follows the last rank, so its length is checked here, together with the number of
  // ranks.
  if (rank != 7 || file != 8) return fail("the placement does not describe 8 ranks of 8 squares");

  if (fields[1] == "w")
    setup.WhiteToMove = true;
  else if (fields[1] == "b")
    setup.WhiteToMove = false;
  else
    return fail("the side to move must be w or b");

  // Fields after the second may be left out; a missing one is read as "-".
  const std::string castling = fields.size() > 2 ? fields[2] : "-";
  if (castling != "-") {
    for (const char c : castling) {
      CanStillCastle right;
      switch (c) {
        case 'K':
          right = WhiteKingSide;
          break;
        case 'Q':
          right = WhiteQueenSide;
          break;
        case 'k':
          right = BlackKingSide;
          break;
        case 'q':
          right = BlackQueenSide;
          break;
        default:
          return fail(std::string("unexpected castling letter '") + c + "'");
      }
      if (setup.CastlingAllowed.Contains(right)) return fail("a castling letter is repeated");
      setup.CastlingAllowed.Include(right);
    }
  }

  const std::string ep = fields.size() > 3 ? fields[3] : "-";
  if (ep != "-") {
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6'))
      return fail("the en passant square must be - or a square on rank 3 or 6");
    // For e3 this is (8 - 3) * 8 + 4 + 1 = 45.
    setup.EnPassant = Square((8 - (ep[1] - '0')) * 8 + (ep[0] - 'a') + 1);
  }

  // The counters are checked but not kept, which is why ToFen ends with a fixed "0 1".
  for (std::size_t i = 4; i < fields.size(); ++i)
    if (!IsCounter(fields[i])) return fail("the move counters must be numbers");
  return TFenResult{setup, {}};
}

TFenResult ParseFen(std::string_view fen) {
  // Splitting on whitespace ignores extra blanks; an empty text yields no fields and is refused by
  // the other overload.
  std::istringstream in{std::string(fen)};
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return ParseFen(fields);
}

std::string ToFen(const TBoardSetup& setup) {
  std::string fen;
  for (int rank = 0; rank < 8; ++rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char c = setup.Cells[1 + rank * 8 + file];
      // Any character that is not a piece letter counts as an empty square.
      if (kPieceLetters.find(c) == std::string_view::npos) {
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
  fen += setup.WhiteToMove ? " w " : " b ";
  // Rights come out in the order KQkq, whatever order they were read in: "qK" returns as "Kq".
  std::string castling;
  if (setup.CastlingAllowed.Contains(WhiteKingSide)) castling += 'K';
  if (setup.CastlingAllowed.Contains(WhiteQueenSide)) castling += 'Q';
  if (setup.CastlingAllowed.Contains(BlackKingSide)) castling += 'k';
  if (setup.CastlingAllowed.Contains(BlackQueenSide)) castling += 'q';
  fen += castling.empty() ? "-" : castling;
  fen += ' ';
  if (setup.EnPassant == None) {
    fen += '-';
  } else {
    // Reverses the formula in ParseFen: 45 gives index 44, file 44 % 8 = 4 (e) and rank 8 - 5 = 3.
    const int index = int(setup.EnPassant) - 1;
    fen += char('a' + index % 8);
    fen += char('8' - index / 8);
  }
  return fen + " 0 1";
}
