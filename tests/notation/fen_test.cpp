// FEN: published positions in and out, the lenient forms people paste, and
// every refusal with the field it names.
#include <gtest/gtest.h>

#include "ChessBrd/notation/fen.h"

namespace {

using notation::ReadFen;
using notation::WriteFen;

// The texts are already in the form WriteFen produces, so reading and writing must give back the
// same characters. The third keeps c6 although no white pawn can capture there: the en passant
// square records the double step, not a possible capture.
TEST(Fen, PublishedPositionsReadAndWriteBackUnchanged) {
  const char* published[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
      "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
      "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "4k3/8/8/8/8/8/8/4K3 b - - 99 250",
  };
  for (const char* fen : published) {
    const notation::FenReading read = ReadFen(fen);
    ASSERT_TRUE(read.ok()) << fen << ": " << read.error;
    // The two counters travel beside the position and not inside it, so they are passed to
    // WriteFen separately. The last text, with 99 and 250, would expose a swap or a default.
    EXPECT_EQ(WriteFen(read.fen.position, read.fen.halfMoveClock, read.fen.moveNumber), fen);
  }
  // The initial position is the rules' own.
  EXPECT_EQ(ReadFen(published[0]).fen.position, rules::Position());
  // Entry 1 is the position after e2e4, so reordering the list above would break the checks that
  // follow.
  const notation::FenReading afterE4 = ReadFen(published[1]);
  EXPECT_FALSE(afterE4.fen.position.whiteToMove);
  // The square is the one the pawn passed over, e3, while the pawn itself stands on e4.
  EXPECT_EQ(afterE4.fen.position.enPassant, E3);
  EXPECT_EQ(afterE4.fen.position.board[E4], 'P');
}

TEST(Fen, TakesTheFormsPeoplePaste) {
  // Missing counters become 0 and 1, and tabs, doubled blanks and a line end count as plain
  // separators. With rooks on a8 and h1 alone, "qkQK" keeps q and K and is written "Kq". The
  // engine's position command is stricter: uci_go_test.cpp expects it to refuse a right without
  // its rook.
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      // Without counters, as many pages give a position.
      {"4k3/8/8/8/8/8/8/4K2R w K -", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 7", "4k3/8/8/8/8/8/8/4K2R w K - 7 1"},
      {"  4k3/8/8/8/8/8/8/4K2R\tb  -  -  3 40 \r\n", "4k3/8/8/8/8/8/8/4K2R b - - 3 40"},
      // Rights in any order; those whose king or rook is away are dropped.
      {"r3k3/8/8/8/8/8/8/4K2R w qkQK - 0 1", "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
  };
  for (const auto& c : cases) {
    const notation::FenReading read = ReadFen(c.text);
    ASSERT_TRUE(read.ok()) << c.text << ": " << read.error;
    EXPECT_EQ(WriteFen(read.fen.position, read.fen.halfMoveClock, read.fen.moveNumber), c.written);
  }
}

TEST(Fen, RefusesWhatNoGameCanBePlayedFromAndSaysWhere) {
  // Some entries hold the message from its start and others a distinctive part of it. Two en
  // passant cases look alike but fail differently: in one White is to move, so the e4 pawn cannot
  // have just moved; in the other a pawn still on e2 rules out the double step. In the last, the
  // rook on h1 checks the white king with Black to move, which is reported under the side to move.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "FEN non valida: il testo è vuoto"},
      {"buongiorno", "FEN non valida: servono da quattro a sei campi separati da spazi, non 1"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1 x", "servono da quattro a sei campi"},
      {"4k3/8/8/8/8/8/4K3 w - - 0 1",
       "FEN non valida: campo «disposizione dei pezzi» (\u00ab4k3/8/8/8/8/8/4K3\u00bb): servono "
       "otto traverse di otto case"},
      {"4k4/8/8/8/8/8/8/4K3 w - - 0 1", "la traversa 8 ha più di otto case"},
      {"4k3/8/8/8/8/8/7/4K3 w - - 0 1", "la traversa 2 non ha otto case"},
      {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "ha più di otto traverse"},
      {"4k3/8/8/8/3X4/8/8/4K3 w - - 0 1", "il carattere «X» non è un pezzo"},
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "campo «tratto» («x»): dev'essere «w» o «b»"},
      {"4k3/8/8/8/8/8/8/4K3 w KK - 0 1", "campo «arrocco» («KK»)"},
      {"4k3/8/8/8/8/8/8/4K3 w A - 0 1", "campo «arrocco» («A»)"},
      {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "campo «en passant» («e9»): dev'essere «-» o una casa"},
      {"4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",
       "campo «en passant» («e3»): la casa non è dietro un pedone che ha appena fatto un passo "
       "doppio"},
      {"4k3/8/8/8/4P3/8/4P3/4K3 b - e3 0 1", "campo «en passant» («e3»)"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "campo «semimosse» («-1»)"},
      {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "campo «semimosse» («x»)"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "campo «numero di mossa» («0»)"},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "serve esattamente un re bianco e un re nero"},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", "serve esattamente un re bianco e un re nero"},
      {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "un pedone in a8, sulla prima o sull'ottava traversa"},
      {"4k3/8/8/8/8/8/8/4K2p b - - 0 1", "un pedone in h1"},
      {"4k3/8/8/8/8/8/8/4K2r b - - 0 1",
       "campo «tratto» («b»): il re della parte che non ha il tratto è sotto scacco"},
  };
  for (const auto& c : cases) {
    const notation::FenReading read = ReadFen(c.text);
    // EXPECT rather than ASSERT lets the remaining cases run after a failure.
    EXPECT_FALSE(read.ok()) << c.text;
    // Searching for a part of the text lets an entry leave out the common opening and the quoted
    // field.
    EXPECT_NE(read.error.find(c.message), std::string::npos)
        << c.text << "\n  said: " << read.error << "\n  expected: " << c.message;
  }
}

// This is the accepted counterpart of the refused e3 cases: White is to move, Black's pawn stands
// on d5, and d6 and d7 are empty, so d7d5 can have been the last move.
TEST(Fen, EnPassantSquareIsTakenBehindAPawnJustArrived) {
  const notation::FenReading read = ReadFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.fen.position.enPassant, D6);
}

}  // namespace
