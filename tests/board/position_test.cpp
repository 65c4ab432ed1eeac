// The position property, the start of a game and the board's plain
// properties.
#include <functional>

#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;

TEST(BoardConstruction, StartsWithTheInitialPositionAndDefaults) {
  TChessBrd b;
  EXPECT_EQ(b.Position(), kInitial);
  // The raw cells are 66 characters: '_' before the 64 squares and a NUL after them, so squares
  // are indexed 1 to 64. The NUL is built by count, since adding the literal "\0" would append
  // nothing.
  EXPECT_EQ(Access::Cells(b), "_" + kInitial + std::string(1, '\0'));
  EXPECT_EQ(b.Width(), 368);
  EXPECT_EQ(b.Height(), 368);
  EXPECT_TRUE(b.WhiteToMove());
  EXPECT_EQ(b.CurrentMove(), 1);
  EXPECT_EQ(b.EnPassant(), None);
  EXPECT_EQ(b.CastlingAllowed(), CastleSet::All());
  EXPECT_EQ(Access::PromotionPiece(b), 'q');
  EXPECT_EQ(b.SearchDepth(), 1);
  EXPECT_EQ(b.ResizeMinSize(), 100);
  EXPECT_EQ(b.ResizeMaxSize(), 1000);
  EXPECT_TRUE(b.AnimateMoves());
  EXPECT_FALSE(b.Thinking());
  EXPECT_EQ(b.Version(), "");
  TStringList list;
  b.GetMoveList(list);
  EXPECT_TRUE(list.empty());
}

struct PositionText {
  const char* name;
  std::string text;
  std::string expected;
};

std::string Padded(std::string s) {
  s.resize(64, ' ');
  return s;
}

class PositionSetter : public ::testing::TestWithParam<PositionText> {};

// Position() leaves out the two framing cells, so they are checked in the raw array. A setter that
// wrote too far, for example with the 68-character text below, would overwrite the closing NUL.
TEST_P(PositionSetter, ReadsBackAs64Characters) {
  TChessBrd b;
  b.SetPosition(GetParam().text);
  EXPECT_EQ(b.Position(), GetParam().expected);
  EXPECT_EQ(Access::Cells(b).front(), '_');
  EXPECT_EQ(Access::Cells(b).back(), '\0');
}

const std::string kSixtyFourKnights(64, 'N');

// A character that is no piece letter still uses up its square: "r.n1bxq" fills squares 1, 3, 5
// and 7 and leaves 2, 4 and 6 empty. The NUL case passes length 6 because a string built from the
// bare literal would end at the NUL and never test the setter. A keyword counts only as the whole
// text, so "newgame " is read as pieces and gives one black knight on square 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, PositionSetter,
    ::testing::Values(PositionText{"Full", FromFen("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8"),
                                   FromFen("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8")},
                      PositionText{"ShortTextLeavesTheRestEmpty", "rnbqk", Padded("rnbqk")},
                      PositionText{"EmptyText", "", Padded("")},
                      PositionText{"LongTextUsesTheFirst64", kSixtyFourKnights + "kkkk",
                                   kSixtyFourKnights},
                      PositionText{"UnknownCharactersDoNotShift", "r.n1bxq", Padded("r n b q")},
                      PositionText{"NulEndsTheText", std::string("rnb\0qk", 6), Padded("rnb")},
                      PositionText{"KeywordInit", "init", kInitial},
                      PositionText{"KeywordInMixedCase", "InIt", kInitial},
                      PositionText{"KeywordNewGame", "NEWgame", kInitial},
                      // With a leading space the word is an ordinary text: its "n" is a
                      // black knight on C8 and the other letters are unknown.
                      PositionText{"LeadingSpaceIsNoKeyword", " init", Padded("  n")},
                      PositionText{"TrailingSpaceIsNoKeyword", "newgame ", Padded("n    ")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionSetter, ChangesNothingButThePlacement) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  Play(b, {"e2e4", "e7e5", "e1e2"});
  // The log starts after the three moves, so whatever it holds comes from SetPosition alone.
  EventLog log(b);
  const CastleSet rights = b.CastlingAllowed();
  b.SetPosition(FromFen("4k3/8/8/8/8/8/8/4K3"));
  EXPECT_FALSE(b.WhiteToMove());
  EXPECT_EQ(b.CurrentMove(), 2);
  // Bare kings cannot castle, so rights equal to the saved ones show that the setter does not work
  // them out from the pieces.
  EXPECT_EQ(b.CastlingAllowed(), rights);
  EXPECT_EQ(b.EnPassant(), None);
  TStringList list;
  b.GetMoveList(list);
  EXPECT_EQ(list.size(), 3u);
  // A full repaint may report itself; no move event fires.
  for (const std::string& e : log.events) EXPECT_EQ(e, "Paint");
}

TEST(ResetGame, RestoresTheStartButKeepsTheHistoryTable) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  // Both kings move and White ends with a double step, so castling rights, en passant square, side
  // and move number all differ from their starting values before the reset.
  Play(b, {"e2e4", "e7e5", "e1e2", "e8e7", "d2d4"});
  ASSERT_EQ(b.EnPassant(), D3);
  b.ResetGame();
  EXPECT_EQ(b.Position(), kInitial);
  EXPECT_TRUE(b.WhiteToMove());
  EXPECT_EQ(b.CurrentMove(), 1);
  EXPECT_EQ(b.EnPassant(), None);
  EXPECT_EQ(b.CastlingAllowed(), CastleSet::All());
  EXPECT_EQ(Access::EndMove(b), 1);
  EXPECT_TRUE(Access::EndWhiteToMove(b));
  TStringList list;
  b.GetMoveList(list);
  EXPECT_TRUE(list.empty());
  // The old game's entries stay in the table, outside the recorded game.
  EXPECT_EQ(Access::Placement(b, 3, true),
            FromFen("rnbq1bnr/ppppkppp/8/4p3/4P3/8/PPPPKPPP/RNBQ1BNR"));
}

TEST(EnPassantWriter, TakesOnlyRankThreeAndRankSixSquares) {
  // A new board for each value keeps a square accepted earlier from showing up as the result for
  // an ignored one. 16 of the 256 values are taken, eight on each rank.
  for (int value = 0; value <= 255; ++value) {
    TChessBrd b;
    Access::SetHalted(b, false);
    b.SetEnPassant(Square(value));
    const bool taken = (value >= A6 && value <= H6) || (value >= A3 && value <= H3);
    EXPECT_EQ(b.EnPassant(), taken ? Square(value) : None) << value;
    // Ignored values do not even stop the engine.
    EXPECT_EQ(Access::Halted(b), taken) << value;
  }
}

// None lies outside both accepted ranges, so this setter ignores it and cannot clear the square;
// ResetGame does.
TEST(EnPassantWriter, NoneLeavesTheSquareAsItWas) {
  TChessBrd b;
  b.SetEnPassant(C6);
  b.SetEnPassant(None);
  EXPECT_EQ(b.EnPassant(), C6);
}

TEST(WhiteToMoveWriter, StoresTheSideAndKeepsThePosition) {
  TChessBrd b;
  b.SetWhiteToMove(false);
  EXPECT_FALSE(b.WhiteToMove());
  EXPECT_EQ(b.Position(), kInitial);
  EXPECT_EQ(b.CurrentMove(), 1);
}

// Every routine that changes the position, the side to move or the en
// passant square outside a move stops the engine first, even when it then
// changes nothing.
struct Stopper {
  const char* name;
  std::function<void(TChessBrd&)> run;
};

class StopsTheEngine : public ::testing::TestWithParam<Stopper> {};

TEST_P(StopsTheEngine, BeforeTouchingTheBoard) {
  TChessBrd b;
  // The flag is cleared first, so that finding it set afterwards can only be the routine's doing.
  Access::SetHalted(b, false);
  GetParam().run(b);
  EXPECT_TRUE(Access::Halted(b));
}

// Several entries change nothing on a new board: White is already to move, move 5 does not exist,
// and there is no move to take back or replay. They must set the flag all the same.
INSTANTIATE_TEST_SUITE_P(
    Routines, StopsTheEngine,
    ::testing::Values(Stopper{"Position", [](TChessBrd& b) { b.SetPosition("init"); }},
                      Stopper{"WhiteToMove", [](TChessBrd& b) { b.SetWhiteToMove(true); }},
                      Stopper{"EnPassant", [](TChessBrd& b) { b.SetEnPassant(E3); }},
                      Stopper{"ResetGame", [](TChessBrd& b) { b.ResetGame(); }},
                      Stopper{"NewGame", [](TChessBrd& b) { b.NewGame(); }},
                      Stopper{"RefusedGotoMove", [](TChessBrd& b) { b.GotoMove(5, true); }},
                      Stopper{"RefusedMoveBack", [](TChessBrd& b) { b.MoveBack(); }},
                      Stopper{"RefusedMoveForward", [](TChessBrd& b) { b.MoveForward(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the table above: a move played on the board leaves a running engine alone.
TEST(MakeMove, DoesNotStopTheEngine) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  Access::SetHalted(b, false);
  Play(b, {"e2e4"});
  EXPECT_FALSE(Access::Halted(b));
}

TEST(BoardProperties, SearchDepthIsClampedToOneToEight) {
  TChessBrd b;
  // 0 and 9 lie just outside the range, 1 and 8 are its ends; the other values show that distance
  // does not matter.
  const std::pair<int, int> cases[] = {{-5, 1}, {0, 1}, {1, 1}, {5, 5}, {8, 8}, {9, 8}, {100, 8}};
  for (auto [written, stored] : cases) {
    b.SetSearchDepth(written);
    EXPECT_EQ(b.SearchDepth(), stored) << written;
  }
}

// Each limit is clamped against the current value of the other, so the order of the writes
// matters: 2000 is cut to the maximum of 1000, then with the minimum at 200 a maximum of 50 is
// raised to 200.
TEST(BoardProperties, ResizeLimitsNeverCross) {
  TChessBrd b;
  b.SetResizeMinSize(2000);
  EXPECT_EQ(b.ResizeMinSize(), 1000);
  b.SetResizeMinSize(200);
  b.SetResizeMaxSize(50);
  EXPECT_EQ(b.ResizeMaxSize(), 200);
  b.SetResizeMaxSize(800);
  EXPECT_EQ(b.ResizeMaxSize(), 800);
  EXPECT_EQ(b.ResizeMinSize(), 200);
}

TEST(BoardProperties, ReadOnlyPropertiesIgnoreWrites) {
  TChessBrd b;
  b.SetAnimateMoves(false);
  Play(b, {"e2e4", "e7e5"});
  // After two half-moves the current move is 2, so neither the written 7 nor a reset to 1 could
  // pass for an ignored write.
  b.SetCurrentMove(7);
  b.SetThinking(true);
  b.SetVersion("9.9");
  EXPECT_EQ(b.CurrentMove(), 2);
  EXPECT_FALSE(b.Thinking());
  EXPECT_EQ(b.Version(), "");
}

}  // namespace
