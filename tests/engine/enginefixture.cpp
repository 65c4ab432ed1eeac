/*
 * Connects a chess engine to its own set of inputs and drives it from FEN text. Loading writes a
 * parsed setup into the inputs, which the engine reads through references, and then prepares the
 * position for direct calls; a search instead lets ComputeMove start from the inputs. The
 * remaining methods read the engine's current ply, and those that look through its move list need
 * moves generated there first, except the legal move query, which generates its own.
 */
#include "tests/engine/enginefixture.h"

#include <gtest/gtest.h>

#include "tools/talvic-engine/movetext.h"

TEngineUnderTest::TEngineUnderTest() : FEngine(std::make_unique<TChessEngine>()) {
  FEngine->SetBoardRefs(FInputs.Refs());
}

void TEngineUnderTest::Load(std::string_view fen) {
  const TFenResult parsed = ParseFen(fen);
  EXPECT_TRUE(parsed.Setup) << fen << ": " << parsed.Error;
  if (parsed.Setup) Load(*parsed.Setup);
}

// The order matters: the engine loads from the inputs, and the piece-square entries depend on the
// loaded material and kings, so Evaluate needs both steps done.
void TEngineUnderTest::Load(const TBoardSetup& setup) {
  FInputs.Assign(setup);
  FEngine->LoadPosition();
  FEngine->BuildPieceSquare();
}

TSearchResult TEngineUnderTest::Search(std::string_view fen, int depth) {
  const TFenResult parsed = ParseFen(fen);
  EXPECT_TRUE(parsed.Setup) << fen << ": " << parsed.Error;
  if (!parsed.Setup) return {};
  FInputs.Assign(*parsed.Setup);
  FInputs.SearchDepth = depth;
  FInputs.StopRequested = false;
  TSearchResult result;
  // The hook holds a reference to the local result, so it is removed before this function returns.
  FEngine->SetDepthHook([&](const TDepthReport& report) {
    result.Score = report.Score;
    ++result.Depths;
  });
  FEngine->ComputeMove();
  FEngine->SetDepthHook(nullptr);
  result.Move = MoveToText(FEngine->BestMove());
  return result;
}

TPositionSnapshot TEngineUnderTest::Snapshot() const {
  TPositionSnapshot s;
  for (int i = 0; i < 64; ++i) {
    s.Colours[i] = FEngine->SquareColor(i);
    s.Pieces[i] = FEngine->SquarePiece(i);
  }
  s.SideToMove = FEngine->SideToMove();
  s.CastleRights = FEngine->CastleRights();
  s.EpSquare = FEngine->EpSquare();
  s.HalfMoveCount = FEngine->HalfMoveCount();
  s.Ply = FEngine->Ply();
  s.Evaluation = FEngine->Evaluate();
  return s;
}

std::vector<std::string> TEngineUnderTest::ListText() const {
  std::vector<std::string> texts;
  const int ply = FEngine->Ply();
  for (int i = FEngine->PlyStart(ply); i < FEngine->PlyEnd(ply); ++i)
    texts.push_back(MoveToText(FEngine->MoveEntry(i).Move));
  return texts;
}

std::uint32_t TEngineUnderTest::Find(std::string_view text) const {
  const int ply = FEngine->Ply();
  for (int i = FEngine->PlyStart(ply); i < FEngine->PlyEnd(ply); ++i)
    if (MoveToText(FEngine->MoveEntry(i).Move) == text) return FEngine->MoveEntry(i).Move;
  ADD_FAILURE() << "no generated move " << text;
  return 0;
}

// Generated moves may leave the king attacked; PlayMove refuses those and changes nothing, so only
// accepted moves are taken back. This replaces the current ply's list.
std::vector<std::uint32_t> TEngineUnderTest::LegalMoves() {
  FEngine->GenerateMoves();
  std::vector<std::uint32_t> moves;
  const int ply = FEngine->Ply();
  for (int i = FEngine->PlyStart(ply); i < FEngine->PlyEnd(ply); ++i) {
    const std::uint32_t move = FEngine->MoveEntry(i).Move;
    if (FEngine->PlayMove(move)) {
      FEngine->UnplayMove();
      moves.push_back(move);
    }
  }
  return moves;
}
