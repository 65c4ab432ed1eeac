// The move pipeline: what one move does to the board and which events it
// fires, in which order.
#include "tests/board/boardtest.h"

namespace {

using namespace boardtest;
using Access = TChessBrdTestAccess;
using Events = std::vector<std::string>;

// Only the placement field of a FEN, ranks 8 down to 1. The side to move and the castling rights
// travel beside it, as separate arguments of SetUpBoard.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// A position, the moves that lead into the case, the move under test and
// every event it fires.
struct EventCase {
  const char* name;
  const char* fen;
  // The side to move in the set-up position, not the side that makes the move under test.
  // "Checkmate" says true, yet after its three lead-in half-moves it is Black who plays d8h4.
  bool whiteToMove;
  CastleSet rights;
  // Played with the log already attached; what they fire is thrown away before the move under
  // test. Empty when the set-up position is itself the case.
  std::vector<std::string_view> before;
  std::string_view move;
  // Compared whole and in order, so a surplus event fails a case just as a missing or misplaced
  // one does.
  Events expected;
};

class MoveEvents : public ::testing::TestWithParam<EventCase> {};

// Each case gets a board of its own, so no rights, history or handlers carry over from one case to
// the next. The lead-in moves are asserted one by one: a refused one would otherwise leave the
// tested move running from the wrong position.
TEST_P(MoveEvents, FireInTheirFixedOrder) {
  const EventCase& c = GetParam();
  TChessBrd b;
  b.SetAnimateMoves(false);
  SetUpBoard(b, c.fen, c.whiteToMove, c.rights);
  EventLog log(b);
  for (std::string_view m : c.before) ASSERT_TRUE(Move(b, m)) << m;
  // Empties the log of the lead-in's events. Without this, "EnPassant" would also report the four
  // half-moves that only prepare the capture.
  log.Take();
  ASSERT_TRUE(Move(b, c.move));
  EXPECT_EQ(log.Take(), c.expected);
}

// Capture and Castle come straight after LegalMove, then Promotion, Check and Mate; a reason for a
// draw precedes Draw, and Paint closes the list. The promotion letter is a lower-case q even when
// White promotes. "EnPassantUncoversACheck" takes the pawn off the e-file and so opens it from the
// rook on E1 to the king on E8. "Threefold" counts the set-up position as the first occurrence:
// the start placement stands after 0, 4 and 8 half-moves, and f6g8 is the eighth.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveEvents,
    ::testing::Values(
        EventCase{
            "QuietMove", kStart, true, CastleSet::All(), {}, "g1f3", {"LegalMove G1-F3", "Paint"}},
        EventCase{"Capture",
                  kStart,
                  true,
                  CastleSet::All(),
                  {"e2e4", "d7d5"},
                  "e4d5",
                  {"LegalMove E4-D5", "Capture E4-D5 p", "Paint"}},
        EventCase{
            "PromotionWithCapture",
            "r3k3/1P6/8/8/8/8/8/4K3",
            true,
            CastleSet{},
            {},
            "b7a8",
            {"LegalMove B7-A8", "Capture B7-A8 r", "Promotion B7-A8 q", "Check B7-A8", "Paint"}},
        EventCase{"BlackPromotion",
                  "4k3/8/8/8/8/8/p7/4K3",
                  false,
                  CastleSet{},
                  {},
                  "a2a1",
                  {"LegalMove A2-A1", "Promotion A2-A1 q", "Check A2-A1", "Paint"}},
        EventCase{"EnPassant",
                  kStart,
                  true,
                  CastleSet::All(),
                  {"e2e4", "a7a6", "e4e5", "d7d5"},
                  "e5d6",
                  {"LegalMove E5-D6", "Capture E5-D6 p", "Paint"}},
        EventCase{"EnPassantUncoversACheck",
                  "4k3/3p4/8/4P3/8/8/8/4RK2",
                  false,
                  CastleSet{},
                  {"d7d5"},
                  "e5d6",
                  {"LegalMove E5-D6", "Capture E5-D6 p", "Check E5-D6", "Paint"}},
        EventCase{"Castling",
                  "4k3/8/8/8/8/8/8/4K2R",
                  true,
                  CastleSet{WhiteKingSide},
                  {},
                  "e1g1",
                  {"LegalMove E1-G1", "Castle E1-G1", "Paint"}},
        EventCase{"BlackCastlesQueenSide",
                  "r3k3/8/8/8/8/8/8/4K3",
                  false,
                  CastleSet{BlackQueenSide},
                  {},
                  "e8c8",
                  {"LegalMove E8-C8", "Castle E8-C8", "Paint"}},
        EventCase{"CastlingMates",
                  "4rkr1/4p1p1/8/8/8/8/8/4K2R",
                  true,
                  CastleSet{WhiteKingSide},
                  {},
                  "e1g1",
                  {"LegalMove E1-G1", "Castle E1-G1", "Check E1-G1", "Mate E1-G1", "Paint"}},
        EventCase{"Checkmate",
                  kStart,
                  true,
                  CastleSet::All(),
                  {"f2f3", "e7e5", "g2g4"},
                  "d8h4",
                  {"LegalMove D8-H4", "Check D8-H4", "Mate D8-H4", "Paint"}},
        EventCase{"Stalemate",
                  "7k/5K2/8/6Q1/8/8/8/8",
                  true,
                  CastleSet{},
                  {},
                  "g5g6",
                  {"LegalMove G5-G6", "StaleMate G5-G6", "Draw", "Paint"}},
        EventCase{"BareKings",
                  "4k3/8/8/8/8/8/3n4/4K3",
                  true,
                  CastleSet{},
                  {},
                  "e1d2",
                  {"LegalMove E1-D2", "Capture E1-D2 n", "NoMatingMaterial", "Draw", "Paint"}},
        EventCase{"TwoKnightsCannotMate",
                  "4k3/8/8/8/8/8/8/1N2K1N1",
                  true,
                  CastleSet{},
                  {},
                  "b1c3",
                  {"LegalMove B1-C3", "NoMatingMaterial", "Draw", "Paint"}},
        EventCase{"BishopAndKnightCanMate",
                  "4k3/8/8/8/8/8/8/1N2KB2",
                  true,
                  CastleSet{},
                  {},
                  "b1c3",
                  {"LegalMove B1-C3", "Paint"}},
        EventCase{"Threefold",
                  kStart,
                  true,
                  CastleSet::All(),
                  {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"},
                  "f6g8",
                  {"LegalMove F6-G8", "ThreefoldPosition", "Draw", "Paint"}},
        // The third occurrence comes with check: the check is reported, then
        // the repetition; no mate, though no move is left afterwards.
        EventCase{"ThreefoldWithCheck",
                  "7k/8/8/8/4Q3/8/8/K7",
                  true,
                  CastleSet{},
                  {"e4e5", "h8g8", "e5e6", "g8h8", "e6e5", "h8g8", "e5e6", "g8h8"},
                  "e6e5",
                  {"LegalMove E6-E5", "Check E6-E5", "ThreefoldPosition", "Draw", "Paint"}}),
    [](const auto& info) { return std::string(info.param.name); });

class MakeMoveTest : public BoardTest {};

// Takes a snapshot of placement, rights and move list in a mated position, tries one move, and
// expects each of them unchanged along with the side to move and the move number.
TEST_F(MakeMoveTest, IllegalMoveChangesNothingAndFiresNothing) {
  // A mate with a handler leaves FGameEnded set; even a refused move clears
  // it, and that is all a refused move does.
  board.OnMate = [](TObject*, Square, Square) {};
  Play(board, {"f2f3", "e7e5", "g2g4", "d8h4"});
  ASSERT_TRUE(Access::GameEnded(board));
  EventLog log(board);
  const std::string position = board.Position();
  const CastleSet rights = board.CastlingAllowed();
  TStringList before;
  board.GetMoveList(before);

  // White is in check from H4 along the diagonal to E1, and e2e4 does nothing about it, so the
  // move is refused although the pawn could otherwise step there.
  EXPECT_FALSE(Move(board, "e2e4"));

  EXPECT_FALSE(Access::GameEnded(board));
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(board.Position(), position);
  EXPECT_TRUE(board.WhiteToMove());
  // Four half-moves are two full moves, so White stands at move 3.
  EXPECT_EQ(board.CurrentMove(), 3);
  EXPECT_EQ(board.CastlingAllowed(), rights);
  TStringList after;
  board.GetMoveList(after);
  EXPECT_EQ(after, before);
}

// The number counts full moves: it stays at 1 after White's half-move and goes to 2 with Black's
// reply.
TEST_F(MakeMoveTest, BlackMoveAdvancesTheMoveNumber) {
  Play(board, {"e2e4"});
  EXPECT_EQ(board.CurrentMove(), 1);
  EXPECT_FALSE(board.WhiteToMove());
  Play(board, {"e7e5"});
  EXPECT_EQ(board.CurrentMove(), 2);
  EXPECT_TRUE(board.WhiteToMove());
  EXPECT_EQ(board.Position(), FromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"));
}

// The handlers read the board while the move is still under way. At LegalMove the rook is still on
// H1; by Castle it has gone to F1, so a handler that needs the finished castling position has to
// wait for the second event.
TEST_F(MakeMoveTest, CastlingMovesTheRookBetweenTheTwoEvents) {
  SetUpBoard(board, "4k3/8/8/8/8/8/8/4K2R", true, CastleSet{WhiteKingSide});
  std::vector<std::string> seen;
  // Squares count from 1 and the placement string from 0, hence the - 1 throughout. An empty
  // square is a space, so "H1= " means that the rook has left the corner.
  const auto corner = [&](const char* event) {
    seen.push_back(std::string(event) + " H1=" + board.Position()[H1 - 1] +
                   " F1=" + board.Position()[F1 - 1]);
  };
  board.OnLegalMove = [&](TObject*, Square, Square) { corner("LegalMove"); };
  board.OnCastle = [&](TObject*, Square, Square) { corner("Castle"); };
  Play(board, {"e1g1"});
  EXPECT_EQ(seen, (std::vector<std::string>{"LegalMove H1=R F1= ", "Castle H1=  F1=R"}));
  EXPECT_EQ(board.Position(), FromFen("4k3/8/8/8/8/8/8/5RK1"));
}

TEST_F(MakeMoveTest, EnPassantReportsThePawnBeforeItLeaves) {
  // The knight's trip out and back uses up White's turns while the black pawn walks to D4. The
  // double step e2e4 then comes right beside it, with E3 as the square passed over.
  Play(board, {"g1f3", "d7d5", "f3g1", "d5d4", "e2e4"});
  EXPECT_EQ(board.EnPassant(), E3);
  std::string seen;
  board.OnCapture = [&](TObject*, Square, Square, char piece) {
    // The move's target is E3 but the pawn taken stands on E4, so the handler looks there to see
    // whether it has been removed yet.
    seen = std::string(1, piece) + board.Position()[E4 - 1];
  };
  Play(board, {"d4e3"});
  EXPECT_EQ(seen, "PP");  // the letter, and the pawn still on E4
  EXPECT_EQ(board.Position()[E4 - 1], ' ');
  EXPECT_EQ(board.Position()[E3 - 1], 'p');
  EXPECT_EQ(board.EnPassant(), None);
}

// The square is set whether or not a pawn could use it: after e2e4 Black has none on the fourth
// rank, and EnPassant() is E3 all the same.
TEST_F(MakeMoveTest, DoubleStepSetsTheSquarePassedOver) {
  Play(board, {"e2e4"});
  EXPECT_EQ(board.EnPassant(), E3);
  Play(board, {"c7c5"});
  EXPECT_EQ(board.EnPassant(), C6);
  Play(board, {"g1f3"});
  EXPECT_EQ(board.EnPassant(), None);
  // The square lasts one half-move: the chance to take is gone.
  Play(board, {"c5c4", "d2d4"});
  EXPECT_EQ(board.EnPassant(), D3);
  Play(board, {"h7h6", "b2b4"});
  // Black's pawn on C4 could have taken on D3 at once, but played h7h6 instead. White's b2b4 then
  // put B3 in place of D3, so only the newer capture is open.
  EXPECT_FALSE(board.IsLegalMove(C4, D3));
  EXPECT_TRUE(board.IsLegalMove(C4, B3));
}

// The queen takes the case of the side that promotes: Q on A8 for White, q on A1 for Black.
TEST_F(MakeMoveTest, PromotionWithoutHandlerGivesAQueen) {
  SetUpBoard(board, "8/P6k/8/8/8/8/p6K/8", true);
  Play(board, {"a7a8", "a2a1"});
  EXPECT_EQ(board.Position()[A8 - 1], 'Q');
  EXPECT_EQ(board.Position()[A1 - 1], 'q');
}

// The handler gets the piece by reference, and what it writes becomes the choice for later
// promotions of both colours. It is asked all four times but writes only the first time, and the
// other three pawns still become knights.
TEST_F(MakeMoveTest, PromotionPieceChosenOnceStaysChosen) {
  SetUpBoard(board, "8/PP5k/8/8/8/8/pp5K/8", true);
  int asked = 0;
  board.OnPromotion = [&](TObject*, Square, Square, char& piece) {
    if (asked++ == 0) piece = 'N';  // either case will do
  };
  Play(board, {"a7a8", "a2a1", "b7b8", "b2b1"});
  EXPECT_EQ(asked, 4);
  const std::string p = board.Position();
  // Listed in the order the pawns promote, A8, A1, B8, B1. The upper-case N the handler wrote
  // turns into n for Black, so the case comes from the mover and not from the handler.
  EXPECT_EQ(std::string({p[A8 - 1], p[A1 - 1], p[B8 - 1], p[B1 - 1]}), "NnNn");
  // It outlives the game, too.
  board.NewGame();
  // With no handler left, a knight on A8 can only come from the choice made in the game before; a
  // board without such a choice would give a queen.
  board.OnPromotion = nullptr;
  SetUpBoard(board, "8/P6k/8/8/8/8/7K/8", true);
  Play(board, {"a7a8"});
  EXPECT_EQ(board.Position()[A8 - 1], 'N');
}

// The rights go by the square a move starts from and by the corner it lands
// on: a rook taken on its corner takes its right with it.
struct RightsCase {
  const char* name;
  const char* fen;
  bool whiteToMove;
  const char* move;
  // What is left of all four rights, which every case starts with.
  CastleSet after;
};

class CastlingRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(CastlingRights, FollowTheKingsAndRooksHomeSquares) {
  const RightsCase& c = GetParam();
  TChessBrd b;
  b.SetAnimateMoves(false);
  SetUpBoard(b, c.fen, c.whiteToMove, CastleSet::All());
  ASSERT_TRUE(Move(b, c.move));
  EXPECT_EQ(b.CastlingAllowed().Bits, c.after.Bits);
}

// Kings and rooks alone on their home squares, with nothing between them, so castling and a rook's
// run up the whole file are both possible.
constexpr const char* kCorners = "r3k2r/8/8/8/8/8/8/R3K2R";

// a1b1 costs White the queen side only, while any king move, castling included, costs its side
// both rights. In "RookTakesRook", h1h8 leaves H1 and lands on H8, so both king-side rights go and
// both queen-side ones stay. In "BlackTakesOnH1" the capturing rook comes from G1, which is no
// home square, so Black loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Moves, CastlingRights,
    ::testing::Values(
        RightsCase{"WhiteKingStep", kCorners, true, "e1f1", {BlackKingSide, BlackQueenSide}},
        RightsCase{"WhiteCastles", kCorners, true, "e1g1", {BlackKingSide, BlackQueenSide}},
        RightsCase{
            "RookFromA1", kCorners, true, "a1b1", {WhiteKingSide, BlackKingSide, BlackQueenSide}},
        RightsCase{
            "RookFromH1", kCorners, true, "h1h2", {WhiteQueenSide, BlackKingSide, BlackQueenSide}},
        RightsCase{"BlackKingStep", kCorners, false, "e8d7", {WhiteKingSide, WhiteQueenSide}},
        RightsCase{
            "RookFromA8", kCorners, false, "a8a7", {WhiteKingSide, WhiteQueenSide, BlackKingSide}},
        RightsCase{
            "RookFromH8", kCorners, false, "h8g8", {WhiteKingSide, WhiteQueenSide, BlackQueenSide}},
        RightsCase{"BlackTakesOnH1",
                   "r3k2r/8/8/8/8/8/8/R3K1rR",
                   false,
                   "g1h1",
                   {WhiteQueenSide, BlackKingSide, BlackQueenSide}},
        RightsCase{"BishopTakesOnA1",
                   "r3k2r/8/8/8/8/8/1b6/R3K2R",
                   false,
                   "b2a1",
                   {WhiteKingSide, BlackKingSide, BlackQueenSide}},
        RightsCase{"KnightTakesOnA8",
                   "r3k2r/2N5/8/8/8/8/8/R3K2R",
                   true,
                   "c7a8",
                   {WhiteKingSide, WhiteQueenSide, BlackKingSide}},
        // Both corners lose their rights: the one left and the one taken.
        RightsCase{"RookTakesRook", kCorners, true, "h1h8", {WhiteQueenSide, BlackQueenSide}},
        RightsCase{"OtherPiece",
                   "r3k2r/8/8/8/8/8/8/R3KN1R",
                   true,
                   "f1e3",
                   {WhiteKingSide, WhiteQueenSide, BlackKingSide, BlackQueenSide}}),
    [](const auto& info) { return std::string(info.param.name); });

// After its rook has been taken at home, another rook that reaches the
// corner does not bring the right back.
TEST_F(MakeMoveTest, NoCastlingWithARookThatArrivedOnTheTakenOnesCorner) {
  // With the pawns gone from G2 and B7, the bishop runs down the long diagonal and takes the rook
  // on H1. White's king and the rook on A1 have not moved, so the queen-side right must survive.
  Play(board, {"g2g4", "b7b6", "g4g5", "c8b7", "a2a3", "b7h1"});
  EXPECT_FALSE(board.CastlingAllowed().Contains(WhiteKingSide));
  EXPECT_TRUE(board.CastlingAllowed().Contains(WhiteQueenSide));

  SetUpBoard(board, "4k3/8/8/8/8/8/6b1/R3K2R", false, CastleSet{WhiteKingSide, WhiteQueenSide});
  Play(board, {"g2h1", "a1a2", "h1d5", "a2h2", "e8d8", "h2h1", "d8e8"});
  // The king has not left E1, a rook stands on H1, F1 and G1 are empty, and the bishop on D5
  // attacks neither E1, F1 nor G1. Only the right lost with the first rook forbids castling.
  EXPECT_FALSE(board.IsLegalMove(E1, G1));
}

// Whether the side to move has a move is judged on the position itself,
// never on what an earlier game or an abandoned line left in the history.
struct StaleHistoryCase {
  const char* name;
  // Moves as "e2e4"; "new" starts a new game, "back" steps back a half-move.
  std::vector<std::string_view> before;
  std::string_view move;
  Events expected;
};

class StaleHistory : public ::testing::TestWithParam<StaleHistoryCase> {};

// The log is attached after the lead-in, so it holds nothing but the tested move's events. A
// leftover taken for a repetition or for a lack of moves would show up as an extra Mate, StaleMate
// or Draw.
TEST_P(StaleHistory, EndsNoGameThatGoesOn) {
  const StaleHistoryCase& c = GetParam();
  TChessBrd b;
  b.SetAnimateMoves(false);
  for (std::string_view step : c.before) {
    if (step == "new") {
      b.NewGame();
    } else if (step == "back") {
      b.MoveBack();
    } else {
      ASSERT_TRUE(Move(b, step)) << step;
    }
  }
  EventLog log(b);
  ASSERT_TRUE(Move(b, c.move));
  EXPECT_EQ(log.Take(), c.expected);
  EXPECT_TRUE(Access::AnyLegalMove(b));
}

// In each case the tested move is the eighth half-move, and the line left behind was also eight
// long, its last one bringing the start placement back for the third time. The new position
// therefore falls on the same move number and side as that old draw. In the first case g2g3 can
// block the check from H4, so Mate would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Games, StaleHistory,
    ::testing::Values(
        StaleHistoryCase{"CheckAfterARepeatedGame",
                         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "new",
                          "g1f3", "g8f6", "f3g1", "f6g8", "f2f3", "e7e5", "e1f2"},
                         "d8h4",
                         {"LegalMove D8-H4", "Check D8-H4", "Paint"}},
        StaleHistoryCase{"QuietMoveAfterAnotherGame",
                         {"g1f3", "g8f6", "f3g1", "f6g8", "b1c3", "b8c6", "c3b1", "c6b8", "new",
                          "b1c3", "b8c6", "c3b1", "c6b8", "g1h3", "g8h6", "h3g1"},
                         "h6f5",
                         {"LegalMove H6-F5", "Paint"}},
        StaleHistoryCase{"OtherMoveAfterSteppingBack",
                         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8", "back"},
                         "b8c6",
                         {"LegalMove B8-C6", "Paint"}}),
    [](const auto& info) { return std::string(info.param.name); });

// No EventLog here, since logging Mate and Draw takes handlers, and their absence is what the
// first two boards test.
TEST_F(MakeMoveTest, GameEndedOnlyWithAHandlerForMateOrDraw) {
  Play(board, {"f2f3", "e7e5", "g2g4", "d8h4"});
  EXPECT_FALSE(Access::GameEnded(board));

  TChessBrd drawn;
  drawn.SetAnimateMoves(false);
  SetUpBoard(drawn, "7k/5K2/8/6Q1/8/8/8/8", true);
  Play(drawn, {"g5g6"});
  EXPECT_FALSE(Access::GameEnded(drawn));

  TChessBrd withHandler;
  withHandler.SetAnimateMoves(false);
  SetUpBoard(withHandler, "7k/5K2/8/6Q1/8/8/8/8", true);
  bool setDuringEvent = false;
  // Read from inside the handler, because the flag has to be set before the event goes out and not
  // just once the move is over.
  withHandler.OnDraw = [&](TObject*) { setDuringEvent = Access::GameEnded(withHandler); };
  Play(withHandler, {"g5g6"});
  EXPECT_TRUE(setDuringEvent);
  EXPECT_TRUE(Access::GameEnded(withHandler));
}

// The main window answers a mate with a new game from inside the event; the
// move then completes on the new game.
TEST_F(MakeMoveTest, MateHandlerThatStartsANewGame) {
  EventLog log(board);
  bool endedInHandler = false;
  // Set after the log is built, so it takes the place of the log's own handler and must add the
  // "Mate" line itself.
  board.OnMate = [&](TObject* sender, Square f, Square t) {
    log.events.push_back("Mate " + Name(f) + "-" + Name(t));
    EXPECT_EQ(sender, &board);
    // Read before NewGame, so it shows the flag as the handler finds it.
    endedInHandler = Access::GameEnded(board);
    // A full repaint reports itself through OnPaint as well; only the
    // move's own events are under test here.
    const TNotifyEvent paint = std::exchange(board.OnPaint, nullptr);
    board.NewGame();
    // Put back before the handler returns, so that the Paint closing the move reaches the log
    // again.
    board.OnPaint = paint;
  };
  Play(board, {"f2f3", "e7e5", "g2g4"});
  log.Take();
  Play(board, {"d8h4"});

  // The material test saw the initial position, so no draw follows.
  EXPECT_EQ(log.Take(), (Events{"LegalMove D8-H4", "Check D8-H4", "Mate D8-H4", "Paint"}));
  EXPECT_TRUE(endedInHandler);
  EXPECT_EQ(board.Position(), kInitial);
  EXPECT_TRUE(board.WhiteToMove());
  EXPECT_EQ(board.CurrentMove(), 1);
  // The interrupted move must not store its own mating position as the start of the new game.
  EXPECT_EQ(Access::Placement(board, 1, true), kInitial);
  TStringList list;
  // The mating move belongs to the old game, so the new one's list stays empty.
  board.GetMoveList(list);
  EXPECT_TRUE(list.empty());

  // The new game is played as any other.
  Play(board, {"e2e4"});
  list.clear();
  board.GetMoveList(list);
  EXPECT_EQ(list, TStringList{"1. E2-E4"});
  // Stepping back reads the stored start of the new game, so this would also catch a first entry
  // spoilt by the interrupted move.
  board.MoveBack();
  EXPECT_EQ(board.Position(), kInitial);
}

// Taking the knight leaves bare kings, so the draw comes from the material test and the new game
// starts inside OnDraw, later in the move than a mate handler would run.
TEST_F(MakeMoveTest, DrawHandlerThatStartsANewGame) {
  SetUpBoard(board, "4k3/8/8/8/8/8/3n4/4K3", true);
  EventLog log(board);
  board.OnDraw = [&](TObject*) {
    log.events.push_back("Draw");
    const TNotifyEvent paint = std::exchange(board.OnPaint, nullptr);
    board.NewGame();
    board.OnPaint = paint;
  };
  Play(board, {"e1d2"});
  EXPECT_EQ(log.Take(),
            (Events{"LegalMove E1-D2", "Capture E1-D2 n", "NoMatingMaterial", "Draw", "Paint"}));
  EXPECT_EQ(board.Position(), kInitial);
  // The flag outlasts the new game started in the handler; it is the next attempt at a move that
  // clears it, as d2d4 shows. Until then a set flag does not mean that the position on the board
  // is final.
  EXPECT_TRUE(Access::GameEnded(board));
  EXPECT_TRUE(Move(board, "d2d4"));
  EXPECT_FALSE(Access::GameEnded(board));
}

}  // namespace
