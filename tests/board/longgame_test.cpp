// A game longer than the history table is first built for: 300 full moves,
// each to a placement the game has not seen, then a repetition.
#include <map>
#include <random>

#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

class LongGame : public BoardTest {
 protected:
  LongGame() {
    board.OnThreefoldPosition = [this](TObject*) { ++repetitions; };
    seen[board.Position()] = 1;
    positions.push_back(board.Position());
  }

  // Makes a move, picked at random but reproducibly, that leads to a
  // placement the game has not had yet and leaves the other side a move.
  // Captures only when nothing else will do, so that enough pieces stay to
  // wander through new placements. False if no move qualifies.
  bool PlayUnseenMove() {
    std::vector<std::pair<Square, Square>> quiet, captures;
    for (auto move : LegalMoves(board)) {
      (board.Position()[move.second - 1] == ' ' ? quiet : captures).push_back(move);
    }
    for (auto* moves : {&quiet, &captures}) {
      while (!moves->empty()) {
        const std::size_t pick = random() % moves->size();
        const auto [from, to] = (*moves)[pick];
        moves->erase(moves->begin() + std::ptrdiff_t(pick));
        const int before = repetitions;
        if (!board.MakeMove(from, to)) {
          ADD_FAILURE() << "legal move refused";
          return false;
        }
        EXPECT_EQ(repetitions, before);
        if (seen.count(board.Position()) == 0 && Access::AnyLegalMove(board)) {
          Record();
          return true;
        }
        board.MoveBack();
      }
    }
    return false;
  }

  // Four half-moves, White's and Black's piece each out and back, that bring
  // the placement back to where it is now.
  std::vector<std::pair<Square, Square>> FindShuffle() {
    const std::string start = board.Position();
    for (auto [a, b] : LegalMoves(board)) {
      board.MakeMove(a, b);
      for (auto [c, d] : LegalMoves(board)) {
        board.MakeMove(c, d);
        int made = 2;
        if (board.MakeMove(b, a)) {
          ++made;
          if (board.MakeMove(d, c)) ++made;
        }
        const bool back = made == 4 && board.Position() == start;
        for (; made > 1; --made) board.MoveBack();
        if (back) {
          board.MoveBack();
          return {{a, b}, {c, d}, {b, a}, {d, c}};
        }
      }
      board.MoveBack();
    }
    return {};
  }

  void Record() {
    ++seen[board.Position()];
    positions.push_back(board.Position());
  }

  std::mt19937 random{20240517};  // the same game on every run
  int repetitions = 0;
  std::map<std::string, int> seen;
  std::vector<std::string> positions;  // after each half-move, the start first
};

TEST_F(LongGame, GoesOnPastTheTableAndStaysNavigable) {
  while (board.CurrentMove() < 300)
    ASSERT_TRUE(PlayUnseenMove()) << board.CurrentMove() << "\n" << board.Position();
  const std::size_t halfMoves = positions.size() - 1;
  ASSERT_EQ(halfMoves, 2u * 299);
  EXPECT_EQ(repetitions, 0);
  EXPECT_GT(Access::HistoryRowCount(board), 300u);

  TStringList list;
  board.GetMoveList(list);
  ASSERT_EQ(list.size(), halfMoves);
  EXPECT_EQ(list[2 * 255].substr(0, 5), "256. ");
  EXPECT_EQ(list[2 * 255 + 1].substr(0, 15), std::string(14, ' ') + list[2 * 255 + 1][14]);
  EXPECT_EQ(list[2 * 256].substr(0, 5), "257. ");
  EXPECT_EQ(list.back().substr(0, 14), std::string(14, ' '));

  // Every recorded position comes back, on both sides of row 256.
  for (int move : {1, 100, 256, 257, 299}) {
    for (bool white : {true, false}) {
      ASSERT_TRUE(board.GotoMove(move, white)) << move << white;
      EXPECT_EQ(board.Position(), positions[2 * (move - 1) + (white ? 0 : 1)]) << move << white;
    }
  }
  board.GotoMove(1, true);
  for (std::size_t i = 1; i <= halfMoves; ++i) {
    board.MoveForward();
    ASSERT_EQ(board.Position(), positions[i]) << i;
  }
  board.MoveForward();
  EXPECT_EQ(board.CurrentMove(), 300);
  EXPECT_TRUE(board.WhiteToMove());
}

TEST_F(LongGame, LoadsWholeFromItsRecord) {
  while (board.CurrentMove() < 300) ASSERT_TRUE(PlayUnseenMove()) << board.CurrentMove();
  TChessBrd copy;
  copy.SetAnimateMoves(false);
  ASSERT_EQ(copy.LoadGame(board.Game()), std::nullopt);
  TStringList played, loaded;
  board.GetMoveList(played);
  copy.GetMoveList(loaded);
  EXPECT_EQ(loaded, played);
  EXPECT_EQ(copy.Fen(), board.Fen());
  ASSERT_TRUE(copy.GotoMove(257, false));
  EXPECT_EQ(copy.Position(), positions[2 * 256 + 1]);
}

TEST_F(LongGame, RepetitionPastTheTableIsSeen) {
  while (board.CurrentMove() < 270) ASSERT_TRUE(PlayUnseenMove()) << board.CurrentMove();
  const std::vector<std::pair<Square, Square>> cycle = FindShuffle();
  ASSERT_EQ(cycle.size(), 4u);
  ASSERT_EQ(board.Position(), positions.back());
  ASSERT_EQ(repetitions, 0);
  // Round and round until the board reports a third occurrence: exactly
  // when the test's own count of that placement reaches three.
  for (int i = 0; repetitions == 0; ++i) {
    ASSERT_LT(i, 12);
    const auto [from, to] = cycle[i % 4];
    const int before = repetitions;
    ASSERT_TRUE(board.MakeMove(from, to));
    Record();
    EXPECT_EQ(repetitions - before, seen[board.Position()] == 3 ? 1 : 0) << i;
  }
  EXPECT_GT(board.CurrentMove(), 270);
  EXPECT_TRUE(LegalMoves(board).empty());
  board.MoveBack();
  EXPECT_FALSE(LegalMoves(board).empty());
}

}  // namespace
