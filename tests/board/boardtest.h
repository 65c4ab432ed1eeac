// Helpers shared by the board's tests: square names, positions from FEN
// placements, a recorder of the board's move events and a window on the
// board's protected state.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ChessBrd/game/chessbrd.h"

// Reaches what the board keeps to itself; declared a friend by TChessBrd.
class TChessBrdTestAccess {
 public:
  static bool GameEnded(const TChessBrd& b) { return b.FGameEnded; }
  static bool Halted(const TChessBrd& b) { return b.FHalted; }
  static void SetHalted(TChessBrd& b, bool value) { b.FHalted = value; }
  static int EndMove(const TChessBrd& b) { return b.FEndMove; }
  static bool EndWhiteToMove(const TChessBrd& b) { return b.FEndWhiteToMove; }
  static char PromotionPiece(const TChessBrd& b) { return b.FPromotionPiece; }
  static std::string Cells(const TChessBrd& b) { return std::string(b.FBoard, 66); }
  static bool AnyLegalMove(const TChessBrd& b) { return b.AnyLegalMove(); }
  static bool IsThreefold(const TChessBrd& b) { return b.IsThreefold(); }
  static bool WhiteInCheckAfter(const TChessBrd& b, Square from, Square to) {
    return b.WhiteInCheckAfter(from, to);
  }
  static bool BlackInCheckAfter(const TChessBrd& b, Square from, Square to) {
    return b.BlackInCheckAfter(from, to);
  }
  static std::string Placement(const TChessBrd& b, int moveNumber, bool white) {
    const std::string_view p(b.HistoryEntry(moveNumber, white).Placement, 64);
    return std::string(p.substr(0, p.find('\0')));
  }
  static std::size_t HistoryRowCount(const TChessBrd& b) { return b.FHistory.size(); }
  static void SetDrag(TChessBrd& b, Square from, Square to) {
    b.FDragFrom = from;
    b.FDragTo = to;
  }
};

namespace boardtest {

// "e2" -> E2.
inline Square Sq(std::string_view name) {
  return TChessBrd::SquareOf(name.at(0) - 'a' + 1, name.at(1) - '0');
}

// "E2", as the move list writes squares.
inline std::string Name(Square s) {
  return {char('A' + TChessBrd::ColOf(s) - 1), char('0' + TChessBrd::RowOf(s))};
}

// The placement field of a FEN ("8/2p5/...") as a 64-character position.
inline std::string FromFen(std::string_view fen) {
  std::string text;
  for (char c : fen) {
    if (c == '/') continue;
    if (c >= '1' && c <= '8') {
      text.append(std::size_t(c - '0'), ' ');
    } else {
      text.push_back(c);
    }
  }
  EXPECT_EQ(text.size(), 64u) << fen;
  return text;
}

inline const std::string kInitial = FromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");

// Sets up a position the way a user of the board does: through its
// properties.
inline void SetUpBoard(TChessBrd& b, std::string_view fen, bool whiteToMove,
                       CastleSet rights = CastleSet{}, Square enPassant = None) {
  b.SetPosition(FromFen(fen));
  b.SetWhiteToMove(whiteToMove);
  b.SetCastlingAllowed(rights);
  if (enPassant != None) b.SetEnPassant(enPassant);
}

// Plays moves written as "e2e4"; each must be accepted.
inline void Play(TChessBrd& b, std::initializer_list<std::string_view> moves) {
  for (std::string_view m : moves) {
    ASSERT_TRUE(b.MakeMove(Sq(m.substr(0, 2)), Sq(m.substr(2, 2)))) << "move " << m;
  }
}

inline bool Move(TChessBrd& b, std::string_view m) {
  return b.MakeMove(Sq(m.substr(0, 2)), Sq(m.substr(2, 2)));
}

// Every legal (from, to) pair of the position, in square order.
inline std::vector<std::pair<Square, Square>> LegalMoves(const TChessBrd& b) {
  std::vector<std::pair<Square, Square>> moves;
  for (int from = 0; from <= 64; ++from) {
    for (int to = 0; to <= 64; ++to) {
      if (b.IsLegalMove(Square(from), Square(to))) moves.emplace_back(Square(from), Square(to));
    }
  }
  return moves;
}

// Records every move event of a board as text, in the order they fire.
class EventLog {
 public:
  explicit EventLog(TChessBrd& b) {
    b.OnLegalMove = Squares("LegalMove");
    b.OnCapture = [this](TObject*, Square f, Square t, char piece) {
      events.push_back("Capture " + Name(f) + "-" + Name(t) + " " + piece);
    };
    b.OnPromotion = [this](TObject*, Square f, Square t, char& piece) {
      events.push_back("Promotion " + Name(f) + "-" + Name(t) + " " + piece);
    };
    b.OnCastle = Squares("Castle");
    b.OnCheck = Squares("Check");
    b.OnMate = Squares("Mate");
    b.OnStaleMate = Squares("StaleMate");
    b.OnNoMatingMaterial = Notify("NoMatingMaterial");
    b.OnThreefoldPosition = Notify("ThreefoldPosition");
    b.OnDraw = Notify("Draw");
    b.OnPaint = Notify("Paint");
  }

  TMoveEvent Squares(std::string what) {
    return [this, what](TObject*, Square f, Square t) {
      events.push_back(what + " " + Name(f) + "-" + Name(t));
    };
  }
  TNotifyEvent Notify(std::string what) {
    return [this, what](TObject*) { events.push_back(what); };
  }
  // The events so far; the log starts afresh.
  std::vector<std::string> Take() { return std::exchange(events, {}); }

  std::vector<std::string> events;
};

// A board as the tests use it: no animation, so that a move does nothing
// but what the move pipeline itself does.
class BoardTest : public ::testing::Test {
 protected:
  BoardTest() { board.SetAnimateMoves(false); }
  TChessBrd board;
};

}  // namespace boardtest
