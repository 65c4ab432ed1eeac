// The game history: the move list, navigation, and the cases a game's start
// leaves open.
#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

const std::string k14(14, ' ');

class History : public BoardTest {
 protected:
  TStringList List() const {
    TStringList list;
    board.GetMoveList(list);
    return list;
  }
};

TEST_F(History, ListHasOneLinePerHalfMove) {
  EXPECT_TRUE(List().empty());
  Play(board, {"e2e4"});
  EXPECT_EQ(List(), TStringList{"1. E2-E4"});
  Play(board, {"e7e5", "g1f3"});
  EXPECT_EQ(List(), (TStringList{"1. E2-E4", k14 + "E7-E5", "2. G1-F3"}));
}

TEST_F(History, ListAppendsToWhatTheListHolds) {
  Play(board, {"e2e4"});
  TStringList list{"kept"};
  board.GetMoveList(list);
  EXPECT_EQ(list, (TStringList{"kept", "1. E2-E4"}));
}

TEST_F(History, ListWritesCastlingAsTheKingsMoveAndWidensOnlyWhitesNumbers) {
  Play(board, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4", "g8f6", "e1g1", "f8e7",
               "f1e1", "b7b5", "a4b3", "d7d6", "c2c3", "e8g8", "h2h3", "c6b8", "d2d4", "b8d7"});
  const TStringList list = List();
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list[8], "5. E1-G1");
  EXPECT_EQ(list[15], k14 + "E8-G8");
  EXPECT_EQ(list[16], "9. H2-H3");
  EXPECT_EQ(list[18], "10. D2-D4");
  EXPECT_EQ(list[19], k14 + "B8-D7");
}

TEST_F(History, ListCoversTheWholeGameWhereverTheBoardStands) {
  Play(board, {"e2e4", "e7e5", "g1f3"});
  board.GotoMove(1, true);
  EXPECT_EQ(List().size(), 3u);
}

TEST_F(History, BackAndForwardThroughTheGame) {
  Play(board, {"e2e4", "e7e5"});
  const std::string afterE5 = board.Position();
  board.MoveBack();
  EXPECT_EQ(board.Position(), FromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"));
  EXPECT_FALSE(board.WhiteToMove());
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_EQ(board.EnPassant(), E3);
  board.MoveBack();
  EXPECT_EQ(board.Position(), kInitial);
  EXPECT_TRUE(board.WhiteToMove());
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_EQ(board.EnPassant(), None);
  board.MoveForward();
  board.MoveForward();
  EXPECT_EQ(board.Position(), afterE5);
  EXPECT_TRUE(board.WhiteToMove());
  EXPECT_EQ(board.CurrentMove(), 2);
  EXPECT_EQ(board.EnPassant(), E6);
}

TEST_F(History, StepsBeyondEitherEndAreRefusedButStopTheEngine) {
  Access::SetHalted(board, false);
  board.MoveBack();
  EXPECT_TRUE(Access::Halted(board));
  EXPECT_EQ(board.Position(), kInitial);
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_TRUE(board.WhiteToMove());

  Play(board, {"e2e4"});
  const std::string end = board.Position();
  Access::SetHalted(board, false);
  board.MoveForward();
  EXPECT_TRUE(Access::Halted(board));
  EXPECT_EQ(board.Position(), end);
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_FALSE(board.WhiteToMove());
}

TEST_F(History, GotoMoveRefusesPositionsOutsideTheGame) {
  Play(board, {"e2e4", "e7e5", "g1f3"});  // the game ends at (2, Black)
  struct Case {
    int move;
    bool white;
    bool shown;
  };
  const Case cases[] = {{0, true, false}, {0, false, false}, {-1, true, false},
                        {1, true, true},  {1, false, true},  {2, true, true},
                        {2, false, true}, {3, true, false},  {3, false, false}};
  for (const Case& c : cases) {
    const std::string before = board.Position();
    const int moveBefore = board.CurrentMove();
    EXPECT_EQ(board.GotoMove(c.move, c.white), c.shown) << c.move << c.white;
    if (c.shown) {
      EXPECT_EQ(board.CurrentMove(), c.move);
      EXPECT_EQ(board.WhiteToMove(), c.white);
    } else {
      EXPECT_EQ(board.CurrentMove(), moveBefore);
      EXPECT_EQ(board.Position(), before);
    }
  }
  // At an end with White to move, Black's slot of that move lies beyond it.
  board.GotoMove(2, false);
  Play(board, {"b8c6"});
  EXPECT_FALSE(board.GotoMove(3, false));
  EXPECT_TRUE(board.GotoMove(3, true));
}

TEST_F(History, GotoMoveFiresNoEventAndKeepsTheEnd) {
  Play(board, {"e2e4", "e7e5", "g1f3"});
  EventLog log(board);
  board.GotoMove(1, true);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(Access::EndMove(board), 2);
  EXPECT_FALSE(Access::EndWhiteToMove(board));
}

// The main window shows the position after half-move i + 1 for line i.
TEST_F(History, ListLineMapsToThePositionAfterItsMove) {
  const std::vector<std::string_view> moves = {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4"};
  std::vector<std::string> after;
  for (std::string_view m : moves) {
    ASSERT_TRUE(Move(board, m));
    after.push_back(board.Position());
  }
  for (int i = 0; i < int(moves.size()); ++i) {
    ASSERT_TRUE(board.GotoMove((i + 1) / 2 + 1, (i + 1) % 2 == 0)) << i;
    EXPECT_EQ(board.Position(), after[i]) << i;
  }
}

TEST_F(History, GoingBackRestoresCastlingRightsAndEnPassant) {
  Play(board, {"e2e4", "e7e5", "e1e2"});
  ASSERT_EQ(board.CastlingAllowed(), (CastleSet{BlackKingSide, BlackQueenSide}));
  board.MoveBack();
  EXPECT_EQ(board.CastlingAllowed(), CastleSet::All());
  EXPECT_EQ(board.EnPassant(), E6);
  board.MoveForward();
  EXPECT_EQ(board.CastlingAllowed(), (CastleSet{BlackKingSide, BlackQueenSide}));
  EXPECT_EQ(board.EnPassant(), None);
}

TEST_F(History, MoveFromAnEarlierPositionBecomesTheEnd) {
  Play(board, {"e2e4", "e7e5", "g1f3", "b8c6"});
  board.MoveBack();
  board.MoveBack();
  Play(board, {"d2d4"});
  EXPECT_EQ(List(), (TStringList{"1. E2-E4", k14 + "E7-E5", "2. D2-D4"}));
  const std::string end = board.Position();
  board.MoveForward();
  EXPECT_EQ(board.Position(), end);
  EXPECT_FALSE(board.WhiteToMove());
}

TEST_F(History, NewGameEmptiesTheList) {
  Play(board, {"e2e4", "e7e5"});
  board.NewGame();
  EXPECT_TRUE(List().empty());
  EXPECT_EQ(board.Position(), kInitial);
}

TEST_F(History, WritingThePositionMidGameKeepsTheEarlierMoves) {
  Play(board, {"e2e4", "e7e5"});
  board.SetPosition(FromFen("4k3/8/8/8/8/8/8/4K2R"));
  Play(board, {"h1h7"});
  EXPECT_EQ(List(), (TStringList{"1. E2-E4", k14 + "E7-E5", "2. H1-H7"}));
  board.MoveBack();
  EXPECT_EQ(board.Position(), FromFen("4k3/8/8/8/8/8/8/4K2R"));
  board.MoveBack();
  EXPECT_EQ(board.Position(), FromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"));
}

// Before the first move nothing is recorded: going to the start keeps the
// position on the board, whatever an earlier game left in the table.
TEST_F(History, StartOfAGameBeforeItsFirstMoveIsTheBoardItself) {
  EXPECT_TRUE(board.GotoMove(1, true));
  EXPECT_EQ(board.Position(), kInitial);

  Play(board, {"e2e4", "e7e5"});
  board.NewGame();
  const std::string setup = FromFen("4k3/8/8/8/8/8/8/R3K3");
  board.SetPosition(setup);
  board.SetCastlingAllowed(CastleSet{WhiteQueenSide});
  EXPECT_TRUE(board.GotoMove(1, true));
  EXPECT_EQ(board.Position(), setup);
  EXPECT_EQ(board.CastlingAllowed(), CastleSet{WhiteQueenSide});
  board.MoveBack();
  EXPECT_EQ(board.Position(), setup);

  // Black to move in the set-up position: stepping back does not hand the
  // move to White.
  board.SetWhiteToMove(false);
  board.MoveBack();
  EXPECT_FALSE(board.WhiteToMove());
  EXPECT_EQ(board.Position(), setup);
  EXPECT_FALSE(board.GotoMove(1, true));
  EXPECT_FALSE(board.WhiteToMove());
}

// A game that begins with Black to move: White's slot of move 1 is no part
// of it. The list keeps a line for it, so that line i stays half-move i + 1.
TEST_F(History, GameThatBeginsWithBlack) {
  Play(board, {"d2d4"});  // an earlier game leaves its start in (1, White)
  board.NewGame();
  board.SetWhiteToMove(false);
  Play(board, {"e7e5", "g1f3"});
  EXPECT_EQ(List(), (TStringList{"1. ...", k14 + "E7-E5", "2. G1-F3"}));

  EXPECT_FALSE(board.GotoMove(1, true));
  EXPECT_EQ(board.CurrentMove(), 2);
  ASSERT_TRUE(board.GotoMove(1, false));  // line 0: the start, Black to move
  EXPECT_EQ(board.Position(), kInitial);
  EXPECT_FALSE(board.WhiteToMove());
  board.MoveBack();  // nothing before the start
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_FALSE(board.WhiteToMove());
  ASSERT_TRUE(board.GotoMove(2, true));  // line 1: after Black's first move
  EXPECT_EQ(board.Position(), FromFen("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR"));
}

// Also when the new game is started, with Black to move, from inside the
// mate of the old one.
TEST_F(History, GameThatBeginsWithBlackFromAMateHandler) {
  board.OnMate = [&](TObject*, Square, Square) {
    board.NewGame();
    board.SetWhiteToMove(false);
  };
  Play(board, {"f2f3", "e7e5", "g2g4", "d8h4"});
  ASSERT_EQ(board.Position(), kInitial);
  ASSERT_FALSE(board.WhiteToMove());
  Play(board, {"e7e5"});
  EXPECT_EQ(List(), (TStringList{"1. ...", k14 + "E7-E5"}));
  EXPECT_FALSE(board.GotoMove(1, true));
  board.MoveBack();
  EXPECT_EQ(board.Position(), kInitial);
  EXPECT_FALSE(board.WhiteToMove());
}

// The earlier game's start must not count as an occurrence in this one.
TEST_F(History, GameThatBeginsWithBlackCountsOnlyItsOwnPositions) {
  Play(board, {"e2e4"});  // leaves the initial placement in (1, White)
  board.NewGame();
  board.SetWhiteToMove(false);
  int reports = 0;
  board.OnThreefoldPosition = [&](TObject*) { ++reports; };
  // The initial placement: the start (1, Black), then after 3. Ng1 and
  // after 5. Ng1.
  Play(board, {"g8f6", "g1f3", "f6g8", "f3g1"});
  EXPECT_EQ(reports, 0);
  Play(board, {"g8f6", "g1f3", "f6g8", "f3g1"});
  EXPECT_EQ(reports, 1);
}

}  // namespace
