// Move generation: list order, ordering scores, promotions, en passant,
// castling, and the set-up positions the board can hand over.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "tests/engine/enginefixture.h"
#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

TEST(MoveGeneration, InitialPositionListsTwentyMovesInScanOrderThenBothCastlings) {
  TEngineUnderTest e;
  e.Load(kStartFen);
  e->GenerateMoves();
  const std::vector<std::string> expected = {
      "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4", "f2f3",
      "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3", "e1g1", "e1c1"};
  EXPECT_EQ(e.ListText(), expected);
  for (int i = e->PlyStart(0); i < e->PlyEnd(0); ++i) EXPECT_EQ(e->MoveEntry(i).Score, 0);
  // Both castlings are refused: the squares between are occupied.
  const TPositionSnapshot before = e.Snapshot();
  EXPECT_FALSE(e->PlayMove(e.Find("e1g1")));
  EXPECT_FALSE(e->PlayMove(e.Find("e1c1")));
  EXPECT_EQ(e.Snapshot(), before);
}

TEST(MoveGeneration, PromotionsComeKnightFirstWithScoresThatIgnoreTheVictim) {
  TEngineUnderTest e;
  e.Load("3r4/4P3/8/8/8/8/8/k6K w - - 0 1");
  e->GenerateMoves();
  const std::vector<std::string> list = e.ListText();
  ASSERT_GE(list.size(), 8u);
  const std::vector<std::string> pawnMoves(list.begin(), list.begin() + 8);
  EXPECT_EQ(pawnMoves, (std::vector<std::string>{"e7d8n", "e7d8b", "e7d8r", "e7d8q", "e7e8n",
                                                 "e7e8b", "e7e8r", "e7e8q"}));
  for (int k = 0; k < 8; ++k) {
    const TChessEngine::TMoveEntry& entry = e->MoveEntry(k);
    EXPECT_EQ(entry.Score, 1000000 + 10 * (k % 4 + 1));
    EXPECT_EQ(MoveFlags(entry.Move), k < 4 ? 49 : 48);
  }
}

TEST(MoveGeneration, CaptureSearchListIncludesPromotingStepsAndEnPassantButNoQuietMove) {
  TEngineUnderTest e;
  // Black: a capture on e3, a promoting step on d1 and en passant on a3,
  // which is generated after the scan of the pieces.
  e.Load("4k3/8/8/8/Pp3p2/4N3/3p4/7K b - a3 0 1");
  e->GenerateCaptures();
  EXPECT_EQ(e.ListText(),
            (std::vector<std::string>{"f4e3", "d2d1n", "d2d1b", "d2d1r", "d2d1q", "b4a3"}));
}

// The captures-only list is the full list without its quiet moves, in the
// same order: the search relies on both orders agreeing.
TEST(MoveGeneration, CaptureListIsTheFullListFilteredToCapturesAndPromotions) {
  for (const std::string_view fen :
       {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"}) {
    TEngineUnderTest e;
    e.Load(fen);
    e->GenerateMoves();
    std::vector<std::string> filtered;
    for (int i = e->PlyStart(0); i < e->PlyEnd(0); ++i) {
      const std::uint32_t move = e->MoveEntry(i).Move;
      if (MoveFlags(move) & (kCapture | kPromotion)) filtered.push_back(MoveToText(move));
    }
    e->GenerateCaptures();
    EXPECT_EQ(e.ListText(), filtered) << fen;
  }
}

// Calls check(ply) on each position of a random game from the engine's
// position, up to plies half-moves or the game's end.
template <class TCheck>
void AlongRandomGame(TEngineUnderTest& e, std::mt19937& random, int plies, TCheck check) {
  for (int ply = 0; ply < plies; ++ply) {
    check(ply);
    if (testing::Test::HasFatalFailure()) return;
    const std::vector<std::uint32_t> legal = e.LegalMoves();
    if (legal.empty()) return;
    ASSERT_TRUE(e->PlayMove(legal[random() % legal.size()]));
  }
}

// The same along random games: the captures of several sliders in several
// directions at once, and of queens among many pieces, come up far more
// often than in any short table of positions.
TEST(MoveGeneration, CaptureListIsTheFullListFilteredAlongRandomGames) {
  const unsigned seed = 20261222;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int compared = 0, slidersTakingTwice = 0;
  for (const std::string_view fen :
       {kStartFen, std::string_view("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
        std::string_view("1q2k2q/8/8/3QQ3/3QQ3/8/8/1Q2K2Q w - - 0 1")}) {
    for (int game = 0; game < 40; ++game) {
      TEngineUnderTest e;
      e.Load(fen);
      AlongRandomGame(e, random, 60, [&](int ply) {
        e->GenerateMoves();
        std::vector<std::string> filtered;
        for (int i = e->PlyStart(e->Ply()); i < e->PlyEnd(e->Ply()); ++i) {
          const std::uint32_t move = e->MoveEntry(i).Move;
          if (MoveFlags(move) & (kCapture | kPromotion)) filtered.push_back(MoveToText(move));
        }
        e->GenerateCaptures();
        const std::vector<std::string> captures = e.ListText();
        ASSERT_EQ(captures, filtered) << fen << " game " << game << " ply " << ply;
        ++compared;
        for (std::size_t k = 1; k < captures.size(); ++k)
          if (captures[k].substr(0, 2) == captures[k - 1].substr(0, 2)) {
            const int piece = e->SquarePiece(MoveFrom(e.Find(captures[k])));
            slidersTakingTwice += piece == kBishop || piece == kRook || piece == kQueen;
          }
      });
    }
  }
  EXPECT_GT(compared, 5000);
  EXPECT_GT(slidersTakingTwice, 500);
}

// What the last row above the horizon tells of a reply before making the
// move (HorizonReplyStandsPat): the evaluation after it and whether it
// checks, held to the move made, for every legal move of the positions of
// random games (some 200,000 moves), among them positions full of sliders
// lined up with the kings, where moves give discovered and direct checks.
TEST(ReplyForecast, EvaluationAfterAndCheckAgreeWithTheMoveMadeAlongRandomGames) {
  const unsigned seed = 1222;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int compared = 0, checks = 0, discovered = 0;
  for (const std::string_view fen :
       {kStartFen,
        std::string_view("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
        std::string_view("1k2r3/1b4q1/8/3N4/2B1R3/8/1Q3n2/4K2R w K - 0 1"),
        std::string_view("3r2k1/1p3ppp/8/2b5/4B3/1P3N2/P4PPP/3R2K1 w - - 0 1")}) {
    for (int game = 0; game < 30; ++game) {
      TEngineUnderTest e;
      e.Load(fen);
      AlongRandomGame(e, random, 60, [&](int ply) {
        // Below the root only: there the side to move never attacks the
        // enemy king.
        if (ply == 0) return;
        const int side = e->SideToMove();
        const std::uint64_t occupied = [&] {
          std::uint64_t set = 0;
          for (int i = 0; i < 64; ++i)
            if (e->SquareColor(i) != kEmpty) set |= std::uint64_t(1) << i;
          return set;
        }();
        int king = -1;
        for (int i = 0; i < 64 && king < 0; ++i)
          if (e->SquarePiece(i) == kKing && e->SquareColor(i) == 1 - side) king = i;
        const std::int32_t eval = e->Evaluate();
        for (const std::uint32_t move : e.LegalMoves()) {
          if (MoveFlags(move) & kCastling) continue;
          std::int32_t after = 0;
          const bool told = side == kWhite ? e->EvaluationAfter<kWhite>(move, eval, after)
                                           : e->EvaluationAfter<kBlack>(move, eval, after);
          if (!told) continue;
          const bool forecastCheck =
              king >= 0 && (side == kWhite ? e->MoveChecks<kWhite>(move, occupied, king)
                                           : e->MoveChecks<kBlack>(move, occupied, king));
          const int from = MoveFrom(move), to = MoveTo(move);
          const int piece = e->SquarePiece(from);
          ASSERT_TRUE(e->PlayMove(move));
          ASSERT_EQ(-e->Evaluate(), after)
              << fen << " game " << game << " ply " << ply << " " << MoveToText(move);
          const bool attacked = e->KingAttacked(e->SideToMove());
          ASSERT_EQ(forecastCheck, attacked)
              << fen << " game " << game << " ply " << ply << " " << MoveToText(move);
          // A check that the piece moved does not give from its new square.
          const std::uint64_t occupiedAfter =
              (occupied & ~(std::uint64_t(1) << from)) | (std::uint64_t(1) << to);
          const std::uint64_t reach =
              piece == kPawn     ? kAttacks.PawnAttackers[1 - side][to]
              : piece == kKnight ? kAttacks.Knight[to]
              : piece == kKing   ? kAttacks.King[to]
                               : SliderAttacks(to, occupiedAfter, piece != kRook, piece != kBishop);
          discovered += attacked && !(reach & (std::uint64_t(1) << king));
          checks += attacked;
          e->UnplayMove();
          ++compared;
        }
      });
    }
  }
  EXPECT_GT(compared, 150000);
  EXPECT_GT(checks, 8000);
  EXPECT_GT(discovered, 300);
}

// What a node in check counts instead of writing its list: the entries
// scoring above 0, and the places of the quiet moves, along random games
// with history scores from searches now and then, in and out of check.
TEST(MoveGeneration, ListCensusGivesTheWrittenListsPlacesAndScoringEntries) {
  const unsigned seed = 31;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::string_view fens[] = {
      kStartFen, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
  int positions = 0, withHistory = 0;
  TEngineUnderTest e;
  for (int game = 0; game < 120; ++game) {
    const std::string_view fen = fens[game % 4];
    if (game % 3 == 0) e.Search(fen, 3);
    e.Load(fen);
    AlongRandomGame(e, random, 50, [&](int ply) {
      e->GenerateMoves();
      const int start = e->PlyStart(e->Ply()), end = e->PlyEnd(e->Ply());
      std::vector<std::uint32_t> quiet;
      std::vector<int> expected;
      int above = 0;
      for (int i = start; i < end; ++i) {
        const TChessEngine::TMoveEntry& entry = e->MoveEntry(i);
        above += entry.Score > 0;
        if (!(MoveFlags(entry.Move) & (kCapture | kPromotion | kCastling)) &&
            quiet.size() < TChessEngine::kMaxListedEvasions) {
          quiet.push_back(entry.Move);
          expected.push_back(i - start);
          withHistory += entry.Score > 0;
        }
      }
      std::vector<int> places(quiet.size());
      ASSERT_EQ(e->ListCensus(quiet.data(), int(quiet.size()), places.data()), above)
          << fen << " game " << game << " ply " << ply;
      ASSERT_EQ(places, expected) << fen << " game " << game << " ply " << ply;
      ++positions;
    });
  }
  EXPECT_GT(positions, 4000);
  EXPECT_GT(withHistory, 1000);
}

// A slider's attacks looked up whole are the squares its directions walk
// to, for every occupancy of every square's blocking squares (which checks
// every multiplier), whatever stands on the other squares.
TEST(SliderAttacks, AgreeWithTheWalksOfTheirDirectionsForEveryBlockingOccupancy) {
  const unsigned seed = 7;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 random(seed);
  int checked = 0;
  for (int square = 0; square < 64; ++square) {
    for (const bool bishop : {true, false}) {
      const auto& directions = bishop ? kDiagonalDirections : kLineDirections;
      const TBitboard blockers = SliderBlockers(square, directions);
      TBitboard subset = 0;
      do {
        const TBitboard occupied = subset | (random() & ~blockers);
        const TBitboard expected = WalkAttacks(square, subset, directions);
        ASSERT_EQ(bishop ? BishopAttacks(square, occupied) : RookAttacks(square, occupied),
                  expected)
            << (bishop ? "bishop on " : "rook on ") << square << ", occupied " << occupied;
        ++checked;
        subset = (subset - blockers) & blockers;
      } while (subset);
    }
  }
  EXPECT_EQ(checked, 5248 + 102400);
}

struct TScoreCase {
  std::string_view Fen;
  std::string_view Move;
  std::int32_t Score;
};

class CaptureScore : public testing::TestWithParam<TScoreCase> {};

// Victim's code times ten, minus the attacker's code; codes, not values.
TEST_P(CaptureScore, OrdersByVictimThenCheapestAttacker) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  e->GenerateMoves();
  const std::uint32_t move = e.Find(GetParam().Move);
  for (int i = e->PlyStart(0); i < e->PlyEnd(0); ++i) {
    if (e->MoveEntry(i).Move == move) {
      EXPECT_EQ(e->MoveEntry(i).Score, GetParam().Score);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureScore,
    testing::Values(TScoreCase{"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1000040},
                    TScoreCase{"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 999996},
                    TScoreCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 1000060},
                    TScoreCase{"4k3/8/8/3n4/8/2N5/8/4K3 w - - 0 1", "c3d5", 1000009},
                    TScoreCase{"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "e1d2", 1000025}));

TEST(MoveGeneration, EnPassantIsMadeAndTakenBackWithTheCapturedPawn) {
  TEngineUnderTest e;
  e.Load("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
  e->GenerateMoves();
  const std::vector<std::string> list = e.ListText();
  // Both neighbours may take, and nothing else captures en passant.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](auto& m) { return m.substr(2) == "d6"; }),
            2);
  const TPositionSnapshot before = e.Snapshot();
  ASSERT_TRUE(e->PlayMove(e.Find("e5d6")));
  EXPECT_EQ(e->SquarePiece(27), kEmpty);  // d5
  EXPECT_EQ(e->SquareColor(19), kWhite);  // d6
  e->UnplayMove();
  EXPECT_EQ(e.Snapshot(), before);
}

struct TEnPassantLoadCase {
  std::string_view Fen;
  int Expected;  // the engine's en passant index after loading
};

class EnPassantLoad : public testing::TestWithParam<TEnPassantLoadCase> {};

// A square that cannot be real would let the capture remove a pawn that is
// not there, or put back one that never was.
TEST_P(EnPassantLoad, KeepsOnlyASquareBehindAPawnOfTheSideNotToMove) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  EXPECT_EQ(e->EpSquare(), GetParam().Expected);
  // Whatever was loaded, the position survives a search intact.
  const TPositionSnapshot before = e.Snapshot();
  e.Inputs().SearchDepth = 3;
  e->ComputeMove();
  EXPECT_EQ(e.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnPassantLoad,
    testing::Values(TEnPassantLoadCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 19},
                    TEnPassantLoadCase{"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 44},
                    TEnPassantLoadCase{"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", -1},
                    TEnPassantLoadCase{"4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1", -1},
                    TEnPassantLoadCase{"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", -1},
                    TEnPassantLoadCase{"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", -1},
                    TEnPassantLoadCase{"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", -1}));

struct TCastlingCase {
  std::string_view Fen;
  std::string_view Move;
  bool Legal;
};

class Castling : public testing::TestWithParam<TCastlingCase> {};

TEST_P(Castling, IsJudgedWhenMade) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  e->GenerateMoves();
  const TPositionSnapshot before = e.Snapshot();
  const bool legal = e->PlayMove(e.Find(GetParam().Move));
  EXPECT_EQ(legal, GetParam().Legal);
  if (legal) e->UnplayMove();
  EXPECT_EQ(e.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Castling,
    testing::Values(TCastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "e1g1", false},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "e1c1", false},
                    TCastlingCase{"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
                    TCastlingCase{"4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
                    TCastlingCase{"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
                    TCastlingCase{"5rk1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
                    TCastlingCase{"k5r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
                    TCastlingCase{"kr6/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
                    TCastlingCase{"k2r4/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
                    TCastlingCase{"k1r5/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "e8g8", false},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/5RK1 b kq - 0 1", "e8c8", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/1R4K1 b kq - 0 1", "e8c8", true},
                    TCastlingCase{"r3k2r/8/8/8/8/8/8/3R2K1 b kq - 0 1", "e8c8", false}));

struct TRightsCase {
  std::string_view Fen;
  std::vector<std::string> Castlings;  // generated castlings, in order
};

class RightsWithoutPieces : public testing::TestWithParam<TRightsCase> {};

// The board keeps a right when its rook is captured on the corner; a set-up
// position may claim any right. Castling without the king and the rook at
// home would invent a rook.
TEST_P(RightsWithoutPieces, CastleOnlyWithKingAndRookAtHome) {
  TEngineUnderTest e;
  e.Load(GetParam().Fen);
  e->GenerateMoves();
  std::vector<std::string> castlings;
  for (int i = e->PlyStart(0); i < e->PlyEnd(0); ++i)
    if (MoveFlags(e->MoveEntry(i).Move) & kCastling)
      castlings.push_back(MoveToText(e->MoveEntry(i).Move));
  EXPECT_EQ(castlings, GetParam().Castlings);

  const TPositionSnapshot before = e.Snapshot();
  e.Inputs().SearchDepth = 3;
  e->ComputeMove();
  EXPECT_EQ(e.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RightsWithoutPieces,
    testing::Values(TRightsCase{"r3k2r/8/8/8/8/8/8/R3K2b w KQkq - 0 1", {"e1c1"}},
                    TRightsCase{"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", {"e1c1"}},
                    TRightsCase{"r3k2r/8/8/8/8/8/8/4K2R w KQkq - 0 1", {"e1g1"}},
                    TRightsCase{"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", {}},
                    TRightsCase{"r3k2r/8/8/8/8/8/8/r3K2R w KQkq - 0 1", {"e1g1"}},
                    TRightsCase{"N3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", {"e8g8"}},
                    TRightsCase{"r4k1r/8/8/8/8/8/8/4K3 b kq - 0 1", {}}));

// Only a set-up position can hold these pawns; everything they would look at
// lies off the board.
TEST(MoveGeneration, PawnsOnTheirLastRankHaveNoMoves) {
  TEngineUnderTest e;
  e.Load("P3k3/8/8/8/8/8/8/4K2p w - - 0 1");
  e->GenerateMoves();
  for (const std::string& move : e.ListText()) EXPECT_EQ(move.substr(0, 2), "e1");
  e->GenerateCaptures();
  EXPECT_TRUE(e.ListText().empty());

  e.Load("P3k3/8/8/8/8/8/8/4K2p b - - 0 1");
  e->GenerateMoves();
  for (const std::string& move : e.ListText()) EXPECT_EQ(move.substr(0, 2), "e8");

  // And the position takes a search unharmed.
  const TPositionSnapshot before = e.Snapshot();
  e.Inputs().SearchDepth = 4;
  e->ComputeMove();
  EXPECT_EQ(e.Snapshot(), before);
  EXPECT_EQ(MoveFrom(e->BestMove()), 4);  // the king is the only piece that moves
}

}  // namespace

namespace {

// The shortcut of a node in check: the list's length counted without
// writing it, the legal moves found without it, and their order as far as
// their scores tell it, then as far as the list's places tell it, which must
// be the order PickBest gives the list; on games' positions and set-up ones.
TEST(Evasions, AgreeWithTheWholeList) {
  std::mt19937 random(21);
  int checked = 0, plainToTheEnd = 0, plainBeyondTheFirst = 0;
  int tiesOrdered = 0, tiesOrderedUncounted = 0, tiesLeftToThePicking = 0;
  TEngineUnderTest e;
  for (int game = 0; game < 2000 && checked < 1500; ++game) {
    // Now and then a search, for history scores in the list.
    if (game % 20 < 2)
      e.Search(game % 2 ? "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
                        : "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
               2);
    e.Load(game % 2 ? "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
                    : "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8");
    for (int ply = 0; ply < 40; ++ply) {
      const std::vector<std::uint32_t> legal = e.LegalMoves();
      if (legal.empty()) break;
      if (e->KingAttacked(e->SideToMove())) {
        ++checked;
        const int counted = e->CountMoves();
        e->GenerateMoves();
        const int start = e->PlyStart(e->Ply()), end = e->PlyEnd(e->Ply());
        ASSERT_EQ(counted, end - start);
        // The legal entries and their scores, and the first that PickBest
        // gives.
        std::vector<TChessEngine::TMoveEntry> whole;
        for (int i = start; i < end; ++i) whole.push_back(e->MoveEntry(i));
        std::vector<std::pair<std::uint32_t, std::int32_t>> expected;
        for (const auto& entry : whole)
          if (e->PlayMove(entry.Move)) {
            e->UnplayMove();
            expected.emplace_back(entry.Move, entry.Score);
          }
        // The legal moves in the order the node tries them: PickBest over
        // the whole list, refused entries skipped.
        std::vector<std::uint32_t> picked;
        for (int i = start; i < end; ++i) {
          e->PickBest(i);
          if (e->PlayMove(e->MoveEntry(i).Move)) {
            e->UnplayMove();
            picked.push_back(e->MoveEntry(i).Move);
          }
        }
        TChessEngine::TMoveEntry moves[256], kingMoves[8];
        int count, kingCount;
        ASSERT_TRUE(e->Evasions(moves, count, kingMoves, kingCount));
        std::vector<std::pair<std::uint32_t, std::int32_t>> found;
        for (int k = 0; k < count; ++k) found.emplace_back(moves[k].Move, moves[k].Score);
        for (int k = 0; k < kingCount; ++k)
          if (e->PlayMove(kingMoves[k].Move)) {
            e->UnplayMove();
            found.emplace_back(kingMoves[k].Move, kingMoves[k].Score);
          }
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected);
        // As far as the order is plain, it is the list's, and a node with no
        // legal move left says so; ties end it.
        TChessEngine::TEvasionOrder order;
        ASSERT_TRUE(e->StartEvasions(order));
        std::size_t given = 0;
        std::uint32_t move = e->NextEvasion(order);
        for (; move != ~std::uint32_t(0); move = e->NextEvasion(order)) {
          if (move == 0) {
            EXPECT_EQ(given, picked.size());
            ++plainToTheEnd;
            break;
          }
          ASSERT_LT(given, picked.size());
          EXPECT_EQ(move, picked[given]) << MoveToText(move) << " at " << given;
          ++given;
        }
        if (given >= 2) ++plainBeyondTheFirst;
        // At a tie the rest comes in the picking's order when the places
        // tell it, counted without the list for a tie of moves scoring 0,
        // from the list otherwise; when only the picking tells, the list
        // is written as GenerateMoves writes it.
        if (move == ~std::uint32_t(0)) {
          TChessEngine::TMoveEntry rest[TChessEngine::kMaxListedEvasions];
          int count = 0;
          const bool ordered = e->ListEvasions(order, rest, count);
          ASSERT_EQ(given + count, picked.size());
          const int start = e->PlyStart(e->Ply()), end = e->PlyEnd(e->Ply());
          const bool written = end - start != TChessEngine::kMoveReserve;
          if (!ordered) {
            ASSERT_TRUE(written);
          }
          if (written) {
            std::vector<std::uint32_t> list;
            for (int i = start; i < end; ++i) list.push_back(e->MoveEntry(i).Move);
            std::vector<std::uint32_t> generated(whole.size());
            std::transform(whole.begin(), whole.end(), generated.begin(),
                           [](const TChessEngine::TMoveEntry& entry) { return entry.Move; });
            ASSERT_EQ(list, generated);
          }
          if (ordered) {
            ++(written ? tiesOrdered : tiesOrderedUncounted);
            for (int k = 0; k < count; ++k)
              EXPECT_EQ(rest[k].Move, picked[given + k]) << MoveToText(rest[k].Move) << " at " << k;
          } else {
            ++tiesLeftToThePicking;
          }
        }
      }
      ASSERT_TRUE(e->PlayMove(legal[random() % legal.size()]));
    }
  }
  EXPECT_GE(checked, 1500);
  // Both shortcuts were walked, not only the ties, and ties of both kinds.
  EXPECT_GT(plainToTheEnd, 100);
  EXPECT_GT(plainBeyondTheFirst, 100);
  EXPECT_GT(tiesOrdered, 10);
  EXPECT_GT(tiesOrderedUncounted, 100);
  EXPECT_GT(tiesLeftToThePicking, 10);
  std::cout << "ties ordered " << tiesOrdered << ", without the list " << tiesOrderedUncounted
            << ", left " << tiesLeftToThePicking << std::endl;
}

}  // namespace
