// The game as text: the position shown as FEN, a game set up from a FEN,
// and a whole game handed out or replayed.
#include <cstring>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/notation/fen.h"
#include "ChessBrd/rules/makemove.h"

rules::Position TChessBrd::PositionOf(const char* placement, bool whiteToMove, CastleSet castling,
                                      Square enPassant) {
  rules::Position p = rules::Position::Empty();
  std::memcpy(p.board + 1, placement, 64);
  p.whiteToMove = whiteToMove;
  p.castling = castling;
  p.enPassant = enPassant;
  return p;
}

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool TChessBrd::MakeMove(Square from, Square to, char promotion) {
  if (promotion == 0) return MakeMove(from, to);
  const char kept = FPromotionPiece;
  FPromotionPiece = promotion;
  const bool made = MakeMove(from, to);
  // A promotion handler's own choice stays, as it always does.
  if (FPromotionPiece == promotion) FPromotionPiece = kept;
  return made;
}

int TChessBrd::FirstHalfMoveIndex() const {
  // A game whose move 1 White never made begins with Black's half-move.
  return FMoveOneWhiteRecorded ? 2 : 3;
}

int TChessBrd::CurrentHalfMoveIndex() const {
  return 2 * FCurrentMove + (FWhiteToMove ? 0 : 1);
}

std::string TChessBrd::Fen() const {
  int clock = FStartHalfMoveClock;
  for (int i = FirstHalfMoveIndex(); i < CurrentHalfMoveIndex(); ++i) {
    const MoveInfo& entry = HistoryEntry(i / 2, i % 2 == 0);
    const char moved = entry.Placement[entry.FromSq - 1];
    const bool pawnOrCapture =
        moved == 'P' || moved == 'p' || (entry.Placement[entry.ToSq - 1] != ' ');
    clock = pawnOrCapture ? 0 : clock + 1;
  }
  rules::Position p = PositionOf(FBoard + 1, FWhiteToMove, FCastlingAllowed, FEnPassant);
  return notation::WriteFen(p, clock, FFirstMoveNumber + FCurrentMove - 1);
}

void TChessBrd::StartGameAt(const notation::FenPosition& start) {
  // With a custom engine StopThinking leaves the engine thread alone, and
  // the pass it was in when the custom engine was chosen may still be
  // reading the board; a whole new game waits for that pass to end.
  const bool custom = FCustomEngine;
  FCustomEngine = false;
  StopThinking();
  FCustomEngine = custom;
  std::memcpy(FBoard, start.position.board, sizeof FBoard);
  FWhiteToMove = start.position.whiteToMove;
  FCastlingAllowed = start.position.castling;
  FEnPassant = start.position.enPassant;
  FCurrentMove = 1;
  FEndMove = 1;
  FEndWhiteToMove = start.position.whiteToMove;
  FFirstMoveNumber = start.moveNumber;
  FStartHalfMoveClock = start.halfMoveClock;
  // The start is recorded at once, so that going back to it shows it even
  // before the first move; a game that begins with Black's move has no
  // White half-move 1 at all.
  if (!FWhiteToMove) HistoryEntry(1, true) = MoveInfo{};
  MoveInfo& first = HistoryEntry(1, FWhiteToMove);
  first = MoveInfo{};
  RecordPosition(first);
  FMoveOneWhiteRecorded = FWhiteToMove;
  Paint();
}

std::optional<std::string> TChessBrd::SetFen(const std::string& text) {
  const notation::FenReading read = notation::ReadFen(text);
  if (!read.ok()) return read.error;
  StartGameAt(read.fen);
  return std::nullopt;
}

notation::GameRecord TChessBrd::Game() const {
  notation::GameRecord game;
  const int first = FirstHalfMoveIndex();
  const int end = 2 * FEndMove + (FEndWhiteToMove ? 0 : 1);
  if (end <= first) {
    // Nothing played: the game is the position shown.
    game.startFen = Fen();
    return game;
  }
  const MoveInfo& start = HistoryEntry(first / 2, first % 2 == 0);
  game.startFen = notation::WriteFen(
      PositionOf(start.Placement, first % 2 == 0, start.Castling, start.EnPassantSq),
      FStartHalfMoveClock, FFirstMoveNumber);
  for (int i = first; i < end; ++i) {
    const MoveInfo& entry = HistoryEntry(i / 2, i % 2 == 0);
    rules::Move move{entry.FromSq, entry.ToSq, 0};
    if (rules::IsPromotion(entry.Placement[entry.FromSq - 1], entry.ToSq)) {
      // What the pawn became stands on its square in the next position;
      // the end position is in the history only once its move is complete,
      // so while it is shown the board itself is read.
      const bool last = i + 1 == end;
      const char became =
          last && CurrentHalfMoveIndex() == end
              ? FBoard[entry.ToSq]
              : HistoryEntry((i + 1) / 2, (i + 1) % 2 == 0).Placement[entry.ToSq - 1];
      move.promotion = Lower(became);
    }
    game.moves.push_back(move);
  }
  return game;
}

std::optional<std::string> TChessBrd::LoadGame(const notation::GameRecord& game) {
  const notation::FenReading start = notation::ReadFen(game.startFen);
  if (!start.ok()) return start.error;
  // The whole game is checked first by the same rules and the same
  // repetition refusal, so that a refused move leaves the board untouched.
  notation::GameReplay check(start.fen);
  for (std::size_t i = 0; i < game.moves.size(); ++i) {
    if (std::string why = check.Play(game.moves[i]); !why.empty())
      return "mossa " + std::to_string(i + 1) + ": " + why;
  }
  StartGameAt(start.fen);
  // That repaint may be the board's first, which hands the turn on; the
  // replay needs the engine at rest.
  StopThinking();
  const bool animate = FAnimateMoves;
  FAnimateMoves = false;
  // Assistive technology hears of the game once, not move by move.
  FReplaying = true;
  for (const rules::Move& move : game.moves) {
    if (!MakeMove(move.from, move.to, move.promotion)) break;
  }
  FReplaying = false;
  FAnimateMoves = animate;
  ReportPositionShown();
  return std::nullopt;
}

void TChessBrd::ContinueGame() {
  FHalted = false;
  ComputerMove();
}
