// The text of the dialogue: positions written as the engine must read them,
// and the engine's lines read back.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "ChessBrd/uci/ucitext.h"

namespace {

// Turns a game into the position command and reads engine lines back, checking each result against
// a literal value. The readers take one line at a time and report a line that does not fit as
// malformed or as an empty result. A move read from a line is only well formed; whether it can be
// played is a second question, settled from the cells of the board and a callback for the rules.
// The tests share no state.
TEST(PositionCommand, NamesTheInitialPositionStartposAndListsTheMoves) {
  TGamePosition game;
  EXPECT_EQ(UciPositionCommand(game), "position startpos");
  game.Moves = {{E2, E4, 0}, {E7, E5, 0}, {G1, F3, 0}};
  EXPECT_EQ(UciPositionCommand(game), "position startpos moves e2e4 e7e5 g1f3");
  // The initial position written out in full gives the same short command as an unset StartFen.
  game.StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  EXPECT_EQ(UciPositionCommand(game), "position startpos moves e2e4 e7e5 g1f3");
  // Any other start, even the initial placement without its rights, is FEN.
  game.StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w K - 0 1";
  EXPECT_EQ(UciPositionCommand(game),
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w K - 0 1 moves e2e4 e7e5 "
            "g1f3");
  // A FEN start goes out with its counters, and the promotion letter follows the target square:
  // {A7, A8, 'n'} becomes a7a8n.
  game.StartFen = "8/P3k3/8/8/8/8/8/4K3 w - - 0 60";
  game.Moves = {{A7, A8, 'n'}};
  EXPECT_EQ(UciPositionCommand(game), "position fen 8/P3k3/8/8/8/8/8/4K3 w - - 0 60 moves a7a8n");
}

// Move is compared only when Kind is Move, so the other rows leave it empty.
struct BestMoveCase {
  const char* Line;
  TBestMove::TKind Kind;
  TGameMove Move;
};

class BestMove : public ::testing::TestWithParam<BestMoveCase> {};

TEST_P(BestMove, IsReadOrRefused) {
  const TBestMove best = ParseBestMove(GetParam().Line);
  EXPECT_EQ(best.Kind, GetParam().Kind);
  if (best.Kind == TBestMove::TKind::Move) {
    EXPECT_EQ(best.Move, GetParam().Move);
  }
}

using K = TBestMove::TKind;
// Runs of spaces or tabs part the words, and a ponder move is passed over. "(none)" and "0000"
// mean that the engine has no move, which is kept apart from a line that cannot be read. Refused
// are squares off the board, a move to its own square, promotion to a king, capitals, trailing
// characters and a longer first word.
INSTANTIATE_TEST_SUITE_P(
    Lines, BestMove,
    ::testing::Values(BestMoveCase{"bestmove e2e4", K::Move, {E2, E4, 0}},
                      BestMoveCase{"bestmove   g1f3\tponder e7e5", K::Move, {G1, F3, 0}},
                      BestMoveCase{"bestmove a7a8n", K::Move, {A7, A8, 'n'}},
                      BestMoveCase{"bestmove h2h1q ponder a1a2", K::Move, {H2, H1, 'q'}},
                      BestMoveCase{"bestmove (none)", K::None, {}},
                      BestMoveCase{"bestmove 0000", K::None, {}},
                      BestMoveCase{"bestmove", K::Malformed, {}},
                      BestMoveCase{"bestmove e2e9", K::Malformed, {}},
                      BestMoveCase{"bestmove i2i4", K::Malformed, {}},
                      BestMoveCase{"bestmove e2e2", K::Malformed, {}},
                      BestMoveCase{"bestmove e7e8k", K::Malformed, {}},
                      BestMoveCase{"bestmove e7e8Q", K::Malformed, {}},
                      BestMoveCase{"bestmove e2e4e5", K::Malformed, {}},
                      BestMoveCase{"bestmove E2E4", K::Malformed, {}},
                      BestMoveCase{"bestmoves e2e4", K::Malformed, {}}));

TEST(AcceptableMove, NeedsTheRulesAndAPromotionPieceExactlyWhereAPawnPromotes) {
  // White pawn a7, black pawn h2, kings e1 and e8; the "rules" accept any
  // move from a square with a piece.
  char placement[65];
  std::memset(placement, ' ', 64);
  // Squares count from 1 at a8, so a square's cell is its number less one: a7 is square 9, cell 8.
  placement[A7 - 1] = 'P';
  placement[H2 - 1] = 'p';
  placement[E1 - 1] = 'K';
  placement[E8 - 1] = 'k';
  std::array<char, 64> cells;
  std::memcpy(cells.data(), placement, 64);
  std::set<std::pair<Square, Square>> asked;
  // Notes each pair it is asked about, so that the test can tell who refused a move. The index
  // from - 1 holds for real squares only.
  const auto rules = [&](Square from, Square to) {
    asked.emplace(from, to);
    return cells[from - 1] != ' ';
  };
  EXPECT_TRUE(IsAcceptableMove({A7, A8, 'q'}, cells, rules));
  EXPECT_TRUE(IsAcceptableMove({A7, A8, 'n'}, cells, rules));
  EXPECT_TRUE(IsAcceptableMove({H2, H1, 'r'}, cells, rules));
  EXPECT_FALSE(IsAcceptableMove({A7, A8, 0}, cells, rules)) << "a promotion needs its piece";
  EXPECT_FALSE(IsAcceptableMove({E1, E2, 'q'}, cells, rules)) << "a king does not promote";
  // A king is no choice of piece even where a pawn does promote.
  EXPECT_FALSE(IsAcceptableMove({A7, A8, 'k'}, cells, rules));
  EXPECT_TRUE(IsAcceptableMove({E1, E2, 0}, cells, rules));
  EXPECT_FALSE(IsAcceptableMove({C3, C4, 0}, cells, rules)) << "the rules have the last word";
  EXPECT_FALSE(IsAcceptableMove({None, C4, 0}, cells, rules));
  // c3 is empty and the move carries no promotion letter, so only the callback could refuse c3c4;
  // the noted pair shows that it was asked.
  EXPECT_TRUE(asked.count({C3, C4}));
}

TEST(OptionLine, GivesNameTypeAndRange) {
  const std::optional<TUciOption> elo =
      ParseOptionLine("option name UCI_Elo type spin default 1350 min 1350 max 2850");
  ASSERT_TRUE(elo);
  EXPECT_EQ(elo->Name, "UCI_Elo");
  EXPECT_EQ(elo->Type, "spin");
  EXPECT_EQ(elo->Default, "1350");
  EXPECT_EQ(elo->Min, 1350);
  EXPECT_EQ(elo->Max, 2850);
  // The name runs over several words up to "type", and a default with nothing after it does not
  // spoil the line.
  const std::optional<TUciOption> spaced =
      ParseOptionLine("option name Debug Log File type string default ");
  ASSERT_TRUE(spaced);
  EXPECT_EQ(spaced->Name, "Debug Log File");
  EXPECT_EQ(spaced->Type, "string");
  // A line that ends before its name or its type gives nothing, nor does an info line that merely
  // quotes an option.
  EXPECT_FALSE(ParseOptionLine("option name"));
  EXPECT_FALSE(ParseOptionLine("option name Hash"));
  EXPECT_FALSE(ParseOptionLine("info string option name x type check"));
}

TEST(IdLine, KeepsTheInnerSpacingOfTheName) {
  EXPECT_EQ(ParseIdLine("id name Stockfish 15.1", "name"), "Stockfish 15.1");
  // Spaces around the name go, while the two between "Toga" and "II" stay.
  EXPECT_EQ(ParseIdLine("id  name   Toga  II 3.0  ", "name"), "Toga  II 3.0");
  EXPECT_EQ(ParseIdLine("id author the Stockfish developers", "author"),
            "the Stockfish developers");
  // The keyword must be the one asked for, and a name without text counts as none.
  EXPECT_FALSE(ParseIdLine("id author someone", "name"));
  EXPECT_FALSE(ParseIdLine("id name", "name"));
}

TEST(ShownText, DropsControlBytesAndCutsBetweenCharacters) {
  // Only the control bytes go: the printable rest of the escape sequence, "[31m", stays.
  EXPECT_EQ(ShownText("bestmove\x01\x1b[31m e2e4\t"), "bestmove[31m e2e4");
  // The ellipsis, bytes E2 80 A6, comes on top of the limit: 3 keeps "abc" whole.
  EXPECT_EQ(ShownText("abcdef", 3), "abc\xE2\x80\xA6");
  // "è" is two bytes: the cut comes after it, not inside it.
  EXPECT_EQ(ShownText("ab\xC3\xA8z", 3), "ab\xC3\xA8\xE2\x80\xA6");
  EXPECT_EQ(ShownText("short", 60), "short");
}

}  // namespace
