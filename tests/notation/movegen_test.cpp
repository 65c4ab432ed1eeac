// The move generator against the one definition of legality (IsLegal over
// every pair of squares), and generation with ApplyMove against the
// published perft numbers, promotions to all four pieces included.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "ChessBrd/notation/fen.h"
#include "ChessBrd/rules/legality.h"
#include "ChessBrd/rules/makemove.h"
#include "ChessBrd/rules/movegen.h"
#include "tests/notation/randomgames.h"

namespace {

std::vector<rules::SquarePair> BruteForce(const rules::Position& p) {
  std::vector<rules::SquarePair> moves;
  for (int from = 0; from <= 64; ++from)
    for (int to = 0; to <= 64; ++to)
      if (rules::IsLegal(p, Square(from), Square(to))) moves.emplace_back(Square(from), Square(to));
  return moves;
}

// A board from a FEN placement ("4k3/8/..."), taking any letter as it is.
rules::Position Board(std::string_view placement, bool whiteToMove, CastleSet rights,
                      Square ep = None) {
  rules::Position p = rules::Position::Empty();
  int square = A8;
  for (const char c : placement) {
    if (c == '/') continue;
    if (c >= '1' && c <= '8') {
      square += c - '0';
    } else {
      p.board[square++] = c;
    }
  }
  EXPECT_EQ(square, H1 + 1) << placement;
  p.whiteToMove = whiteToMove;
  p.castling = rights;
  p.enPassant = ep;
  return p;
}

TEST(MoveGenerator, FindsExactlyTheMovesIsLegalAllowsAlongRandomGames) {
  const unsigned seed = testgames::TestSeed();
  std::mt19937 random(seed);
  std::vector<rules::SquarePair> generated;
  int positions = 0;
  for (int game = 0; game < 30; ++game) {
    const notation::GameRecord record = testgames::RandomGame(random, 200);
    notation::GameReplay replay(notation::ReadFen(record.startFen).fen);
    for (const rules::Move& move : record.moves) {
      rules::LegalMoves(replay.Current(), generated);
      ASSERT_EQ(generated, BruteForce(replay.Current())) << replay.Fen() << " seed " << seed;
      ++positions;
      ASSERT_EQ(replay.Play(move), "");
    }
  }
  EXPECT_GT(positions, 1000);
}

// Boards a person can make through the board's Position property: the rules
// answer for them too, and the generator must not miss what they allow.
TEST(MoveGenerator, FollowsTheRulesOnBoardsNoGameReaches) {
  const struct {
    const char* name;
    rules::Position position;
  } cases[] = {
      // No black king: every black move is refused.
      {"NoBlackKing", Board("4q3/p7/8/8/8/8/P7/R3K3", false, {})},
      // No white king: White is never in check.
      {"NoWhiteKing", Board("4k3/q7/8/8/8/8/3P4/7R", true, {})},
      // Letters without a movement rule go anywhere that holds no own piece;
      // one outside both colours' ranges blocks a king's lines but not a
      // slider's.
      {"OddLetters", Board("4k3/D7/8/8/7x/8/M7/R3K3", true, {})},
      // A black king on White's castling square is asked White's castling.
      {"BlackKingOnE1",
       Board("8/8/8/8/8/8/8/R3k2R", false, CastleSet{WhiteKingSide, WhiteQueenSide})},
      // The diagonal step onto the en passant square takes whatever is there.
      {"EnPassantSquareOccupied", Board("4k3/8/3n4/3pP3/8/8/8/4K3", true, {}, D6)},
      {"PawnsOnEdgeRanks", Board("P3k2p/8/8/8/8/8/8/p2K3P", true, {})},
  };
  std::vector<rules::SquarePair> generated;
  for (const auto& c : cases) {
    rules::LegalMoves(c.position, generated);
    EXPECT_EQ(generated, BruteForce(c.position)) << c.name;
  }
}

std::uint64_t Perft(const rules::Position& p, int depth) {
  std::vector<rules::SquarePair> moves;
  rules::LegalMoves(p, moves);
  std::uint64_t nodes = 0;
  for (const auto& [from, to] : moves) {
    const bool promotes = rules::IsPromotion(p.board[from], to);
    for (const char piece : promotes ? std::string_view("qrbn") : std::string_view("q")) {
      if (depth == 1) {
        ++nodes;
        continue;
      }
      rules::Position next = p;
      rules::ApplyMove(next, {from, to, promotes ? piece : char(0)});
      nodes += Perft(next, depth - 1);
    }
  }
  return nodes;
}

TEST(MoveGenerator, MatchesThePublishedPerftCounts) {
  const struct {
    const char* fen;
    std::vector<std::uint64_t> counts;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281}},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862}},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
      // Promotions to every piece, castling rights lost to captures.
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467}},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
  };
  for (const auto& c : cases) {
    const notation::FenReading read = notation::ReadFen(c.fen);
    ASSERT_TRUE(read.ok()) << read.error;
    for (std::size_t depth = 1; depth <= c.counts.size(); ++depth)
      EXPECT_EQ(Perft(read.fen.position, int(depth)), c.counts[depth - 1])
          << c.fen << " depth " << depth;
  }
}

}  // namespace
