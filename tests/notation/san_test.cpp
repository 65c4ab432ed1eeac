// SAN: writing the forms chess books print, reading the forms people type,
// and reading back whatever was written for every legal move of random
// games.
#include <gtest/gtest.h>

#include <random>

#include "ChessBrd/notation/fen.h"
#include "ChessBrd/notation/san.h"
#include "ChessBrd/rules/makemove.h"
#include "ChessBrd/rules/movegen.h"
#include "tests/notation/randomgames.h"

namespace {

// EXPECT rather than ASSERT, since ASSERT needs a function returning void; a bad FEN is therefore
// reported and the caller still goes on with the position read.
rules::Position At(const char* fen) {
  const notation::FenReading read = notation::ReadFen(fen);
  EXPECT_TRUE(read.ok()) << fen << ": " << read.error;
  return read.fen.position;
}

// "e7e8n" -> the move.
rules::Move M(std::string_view text) {
  // Characters are taken by place, so the text must have no dash: "e7d8n" gives e7, d8 and 'n',
  // while "e2e4" gets promotion 0, the value for a move that promotes nothing.
  return {notation::SquareFromName(text.substr(0, 2)), notation::SquareFromName(text.substr(2, 2)),
          text.size() > 4 ? text[4] : char(0)};
}

constexpr const char* kInitial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Both knights reach d2 from the first rank, so only the file tells them apart: "Nbd2" is enough,
// "N1d2" is not.
constexpr const char* kTwoKnights = "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1";
constexpr const char* kCastling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// The rook on d8 stands between e8 and the king on b8, so e8=Q gives no check; taking that rook
// with promotion to a rook does, and to a knight does not.
constexpr const char* kPromotion = "1k1r4/4P3/8/8/8/8/8/4K3 w - - 0 1";

TEST(San, WritesTheFormsBooksPrint) {
  // The rows cover each degree of naming the origin. Rooks on a1 and a5 share a file, so the rank
  // is written. With queens on a1, a3 and c1 all reaching b2, file a fits two and rank 1 fits two,
  // so a1 is written whole.
  const struct {
    const char* fen;
    const char* move;
    const char* san;
  } cases[] = {
      {kInitial, "e2e4", "e4"},
      {kInitial, "g1f3", "Nf3"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", "exd5"},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", "exf6"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "d1h5", "Qh5"},
      {kTwoKnights, "b1d2", "Nbd2"},
      {kTwoKnights, "f1d2", "Nfd2"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
      // A rival that may not move, being pinned, needs no naming.
      {"4k3/8/8/8/8/8/8/1N2KN1r w - - 0 1", "b1d2", "Nd2"},
      {"4k3/8/8/8/8/8/3p4/1N2K3 w - - 0 1", "b1d2", "Nxd2"},
      {kCastling, "e1g1", "O-O"},
      {kCastling, "e1c1", "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {kPromotion, "e7e8q", "e8=Q"},
      {kPromotion, "e7d8r", "exd8=R+"},
      {kPromotion, "e7d8n", "exd8=N"},
      {"1k6/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
      {"rnbqkbnr/ppp1pppp/3p4/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", "f1b5", "Bb5+"},
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", "d8h4", "Qh4#"},
      {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", "f7g7", "Qg7#"},
  };
  for (const auto& c : cases) EXPECT_EQ(notation::WriteSan(At(c.fen), M(c.move)), c.san) << c.fen;
}

TEST(San, ReadsTheFormsPeopleType) {
  // Reading is looser than writing: a check or capture mark that does not fit the position is let
  // through ("Nf3+", "Nxf3"), and a promotion without a piece means a queen. An origin that still
  // fits two pieces is refused.
  const struct {
    const char* fen;
    const char* text;
    const char* move;  // or the start of the refusal
  } cases[] = {
      {kInitial, "e4", "e2e4"},
      {kInitial, "Nf3", "g1f3"},
      {kInitial, "Nf3!?", "g1f3"},
      {kInitial, "Nf3+", "g1f3"},
      {kInitial, "Ng1-f3", "g1f3"},
      {kInitial, "Ng1f3", "g1f3"},
      {kInitial, "g1f3", "g1f3"},
      {kInitial, "e2e4", "e2e4"},
      {kInitial, "e2-e4", "e2e4"},
      {kInitial, "Pe4", "e2e4"},
      {kInitial, "e3", "e2e3"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "exd5", "e4d5"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "ed5", "e4d5"},
      {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4:d5", "e4d5"},
      {kCastling, "O-O", "e1g1"},
      {kCastling, "0-0", "e1g1"},
      {kCastling, "O-O-O+", "e1c1"},
      {kCastling, "0-0-0", "e1c1"},
      {kCastling, "e1g1", "e1g1"},
      {kCastling, "Kg1", "e1g1"},
      {kPromotion, "e8=Q", "e7e8q"},
      {kPromotion, "e8Q", "e7e8q"},
      {kPromotion, "e8q", "e7e8q"},
      {kPromotion, "e8", "e7e8q"},
      {kPromotion, "e8=N", "e7e8n"},
      {kPromotion, "e8b", "e7e8b"},
      {kPromotion, "exd8=R+", "e7d8r"},
      {kPromotion, "e7d8n", "e7d8n"},
      {kTwoKnights, "Nbd2", "b1d2"},
      {kTwoKnights, "Nb1d2", "b1d2"},
      {"4k3/8/8/8/8/8/8/1N2KN1r w - - 0 1", "Nd2", "b1d2"},
      {kTwoKnights, "Nd2", "è ambigua"},
      {kTwoKnights, "N1d2", "è ambigua"},
      {kInitial, "e5", "non è una mossa permessa"},
      {kInitial, "Ke2", "non è una mossa permessa"},
      {kInitial, "Nxf3", "g1f3"},
      {kInitial, "O-O", "l'arrocco non è permesso"},
      {kInitial, "Nf9", "non è una mossa"},
      {kInitial, "Zz", "non è una mossa"},
      {kInitial, "+", "non è una mossa"},
      {kInitial, "e2e3e4", "non è una mossa"},
      {kInitial, "e4=Q", "promuove un pezzo che non arriva in fondo"},
  };
  for (const auto& c : cases) {
    const notation::SanReading read = notation::ReadSan(At(c.fen), c.text);
    // The outcome of the reading picks the check, not the row. A row that expects a move but is
    // refused still fails, because the error text does not begin with that move's squares.
    if (read.ok()) {
      EXPECT_EQ(read.move, M(c.move)) << c.text << " in " << c.fen;
    } else {
      // rfind from position 0 can match only at the start, so this is a prefix test and the rest
      // of the message may vary.
      EXPECT_EQ(read.error.rfind(c.move, 0), 0u) << c.text << " in " << c.fen << ": " << read.error;
    }
  }
}

// Follows each random game but tests every legal move of each position on the way, not only the
// one played, so rare ambiguities and promotions get their turn too.
TEST(San, EveryLegalMoveReadsBackFromWhatWasWritten) {
  const unsigned seed = testgames::TestSeed();
  std::mt19937 random(seed);
  std::vector<rules::SquarePair> pairs;
  for (int game = 0; game < 20; ++game) {
    const notation::GameRecord record = testgames::RandomGame(random, 160);
    notation::GameReplay replay(notation::ReadFen(record.startFen).fen);
    for (const rules::Move& played : record.moves) {
      const rules::Position& p = replay.Current();
      rules::LegalMoves(p, pairs);
      for (const auto& [from, to] : pairs) {
        const bool promotes = rules::IsPromotion(p.board[from], to);
        // A legal pair carries no promotion piece, so a promoting pair is tried four times, once
        // for each piece. The "-" merely makes the loop run once for other moves; it never reaches
        // the move, which gets 0.
        for (const char piece : promotes ? std::string_view("qrbn") : std::string_view("-")) {
          const rules::Move move{from, to, promotes ? piece : char(0)};
          const std::string san = notation::WriteSan(p, move);
          const notation::SanReading read = notation::ReadSan(p, san);
          // ASSERT ends the test at the first failure, before read.move is used from a refused
          // reading. The FEN and the seed in the message are what it takes to repeat the case.
          ASSERT_TRUE(read.ok()) << san << " in " << replay.Fen() << ": " << read.error << " (seed "
                                 << seed << ")";
          ASSERT_EQ(read.move, move) << san << " in " << replay.Fen() << " (seed " << seed << ")";
        }
      }
      // Comes after all checks on p, as it moves the replay on to the next position. The record
      // holds only moves a replay from the same start accepted, so a refusal here means the two
      // replays disagree.
      ASSERT_EQ(replay.Play(played), "");
    }
  }
}

}  // namespace
