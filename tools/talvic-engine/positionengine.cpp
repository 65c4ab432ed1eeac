/*
 * Keeps one engine on a position and answers questions about it. Load copies a setup into FInputs,
 * which the engine reads through the pointers bound in the constructor; the other methods work on
 * the engine's current state, and LegalMoves and Divide take back the moves they try. PlayMoveText
 * chains them: load, find the move, play it, read the result back.
 */
#include "tools/talvic-engine/positionengine.h"

#include "tools/talvic-engine/movetext.h"

using namespace engine;

TPositionEngine::TPositionEngine() : FEngine(std::make_unique<TChessEngine>()) {
  FEngine->SetBoardRefs(FInputs.Refs());
}

void TPositionEngine::Load(const TBoardSetup& setup) {
  FInputs.Assign(setup);
  FEngine->LoadPosition();
}

TBoardSetup TPositionEngine::Current() const {
  static constexpr char kLetters[2][7] = {"PNBRQK", "pnbrqk"};
  TBoardSetup setup = TBoardSetup::Empty();
  for (int i = 0; i < 64; ++i) {
    const int colour = FEngine->SquareColor(i);
    if (colour != kEmpty) setup.Cells[i + 1] = kLetters[colour][FEngine->SquarePiece(i)];
  }
  setup.WhiteToMove = FEngine->SideToMove() == kWhite;
  // Engine squares count from 0 and board squares from 1, so e6 goes from 20 to 21.
  setup.EnPassant = Square(FEngine->EpSquare() + 1);
  setup.CastlingAllowed = CastleSet(std::uint8_t(FEngine->CastleRights()));
  return setup;
}

std::vector<std::uint32_t> TPositionEngine::LegalMoves() {
  TChessEngine& e = *FEngine;
  e.GenerateMoves();
  std::vector<std::uint32_t> moves;
  const int ply = e.Ply();
  for (int i = e.PlyStart(ply); i < e.PlyEnd(ply); ++i) {
    const std::uint32_t move = e.MoveEntry(i).Move;
    // A move that PlayMove refuses is dropped without an UnplayMove; only accepted ones are taken
    // back.
    if (!e.PlayMove(move)) continue;
    e.UnplayMove();
    moves.push_back(move);
  }
  return moves;
}

std::optional<std::uint32_t> TPositionEngine::FindMove(std::string_view text) {
  const std::optional<TMoveText> wanted = ParseMoveText(text);
  if (!wanted) return std::nullopt;
  for (const std::uint32_t move : LegalMoves()) {
    // Promotions to different pieces share both squares, so the piece must match too; "e7e8"
    // without a letter finds no promotion.
    if (MoveFrom(move) == wanted->From && MoveTo(move) == wanted->To &&
        MovePromotion(move) == wanted->Promotion)
      return move;
  }
  return std::nullopt;
}

std::uint64_t TPositionEngine::Divide(
    int depth, const std::function<void(std::uint32_t move, std::uint64_t count)>& report) {
  std::uint64_t total = 0;
  for (const std::uint32_t move : LegalMoves()) {
    FEngine->PlayMove(move);
    // The root move uses up one ply, so depth must be at least 1; depth 3 counts each move with
    // Perft(2).
    const std::uint64_t count = FEngine->Perft(depth - 1);
    FEngine->UnplayMove();
    report(move, count);
    total += count;
  }
  return total;
}

std::string PlayMoveText(TPositionEngine& engine, TBoardSetup& setup, std::string_view text) {
  engine.Load(setup);
  if (text == "0000") {
    // The null move passes the turn; it cannot leave a king in check.
    if (engine.Engine().KingAttacked(engine.Engine().SideToMove()))
      return "illegal move: 0000 while in check";
    setup.WhiteToMove = !setup.WhiteToMove;
    // An en passant capture is open for one move only, so passing gives it up.
    setup.EnPassant = None;
    return {};
  }
  // FindMove returns nothing for both cases; parsing here first tells malformed text such as
  // "e2e9" from an illegal move.
  if (!ParseMoveText(text)) return "not a move in long algebraic notation: " + std::string(text);
  const std::optional<std::uint32_t> move = engine.FindMove(text);
  if (!move) return "illegal move: " + std::string(text);
  engine.Engine().PlayMove(*move);
  setup = engine.Current();
  return {};
}
