// The board's side of an external engine: the game it is told, the checks
// its answer must pass before it is played, and its faults.
#include <cctype>
#include <cstring>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/uci/ucitext.h"

namespace {

bool IsWhitePiece(char c) {
  return c >= 'A' && c <= 'Z';
}

bool IsPiece(char c) {
  return c != ' ' && c != '\0';
}

// Whether entry's move, made by the side of entry, turns entry's position
// into after; fills in the move with its promotion piece.
bool Leads(const MoveInfo& entry, bool white, const char* after, TGameMove& move) {
  const Square from = entry.FromSq;
  const Square to = entry.ToSq;
  if (from < A8 || from > H1 || to < A8 || to > H1 || from == to) return false;
  const char moved = entry.Placement[from - 1];
  const char arrived = after[to - 1];
  if (!IsPiece(moved) || IsWhitePiece(moved) != white) return false;
  if (after[from - 1] != ' ' || !IsPiece(arrived) || IsWhitePiece(arrived) != white) return false;
  move = {from, to, 0};
  const bool lastRank = TChessBrd::RowOf(to) == (white ? 8 : 1);
  if ((moved == 'P' || moved == 'p') && lastRank) {
    const char piece = char(std::tolower(static_cast<unsigned char>(arrived)));
    if (std::strchr("qrbn", piece) == nullptr) return false;
    move.Promotion = piece;
  } else if (arrived != moved) {
    return false;
  }
  return true;
}

}  // namespace

TBoardState TChessBrd::CurrentState() const {
  TBoardState state;
  std::memcpy(state.Placement.data(), FBoard + 1, 64);
  state.WhiteToMove = FWhiteToMove;
  state.Castling = FCastlingAllowed;
  state.EnPassant = FEnPassant;
  state.MoveNumber = FCurrentMove;
  return state;
}

TGamePosition TChessBrd::EngineGame() const {
  TGamePosition game;
  game.Current = CurrentState();
  game.Start = game.Current;

  // The position shown must be the one its history entry records, or the
  // entries before it lead somewhere else (a position or castling rights
  // set by hand): then the game starts here.
  const MoveInfo& shown = HistoryEntry(FCurrentMove, FWhiteToMove);
  if (std::memcmp(shown.Placement, FBoard + 1, 64) != 0 || shown.Castling != FCastlingAllowed ||
      shown.EnPassantSq != FEnPassant)
    return game;

  // The half-moves before the position shown, newest first, as long as each
  // leads to the next.
  struct Step {
    int Number;
    bool White;
  };
  const int firstNumber = 1;
  const bool firstWhite = FMoveOneWhiteRecorded;
  std::vector<TGameMove> moves;
  Step step{FCurrentMove, FWhiteToMove};
  const char* after = FBoard + 1;
  for (;;) {
    Step previous = step.White ? Step{step.Number - 1, false} : Step{step.Number, true};
    if (previous.Number < firstNumber ||
        (previous.Number == firstNumber && previous.White && !firstWhite))
      break;
    const MoveInfo& entry = HistoryEntry(previous.Number, previous.White);
    TGameMove move;
    if (entry.Placement[0] == '\0' || !Leads(entry, previous.White, after, move)) break;
    moves.push_back(move);
    after = entry.Placement;
    step = previous;
    game.Start.WhiteToMove = previous.White;
    game.Start.MoveNumber = previous.Number;
    game.Start.Castling = entry.Castling;
    game.Start.EnPassant = entry.EnPassantSq;
    std::memcpy(game.Start.Placement.data(), entry.Placement, 64);
  }
  game.Moves.assign(moves.rbegin(), moves.rend());
  return game;
}

TEngineMoveVerdict TChessBrd::PlayEngineMove(const TGamePosition& searched,
                                             const TSearchOutcome& outcome) {
  if (FMovesUnderWay > 0 || CurrentState() != searched.Current) return TEngineMoveVerdict::Dropped;
  const TGameMove& move = outcome.Move;
  const bool acceptable =
      outcome.Status == TSearchOutcome::TStatus::Move &&
      IsAcceptableMove(move, searched.Current.Placement,
                       [this](Square from, Square to) { return IsLegalMove(from, to); });
  if (!acceptable)
    return AnyLegalMove() ? TEngineMoveVerdict::Illegal : TEngineMoveVerdict::NoMoveLeft;
  // The engine's own promotion piece, for this move only: a person's
  // promotions keep the board's.
  const char promotionBefore = FPromotionPiece;
  if (move.Promotion != 0) FPromotionPiece = move.Promotion;
  const bool made = MakeMove(move.From, move.To);
  if (move.Promotion != 0 && FPromotionPiece == move.Promotion) FPromotionPiece = promotionBefore;
  return made ? TEngineMoveVerdict::Played : TEngineMoveVerdict::Dropped;
}

void TChessBrd::EngineFailed(const TEngineFault& fault) {
  if (FEngine.Load().Path == fault.Path) FEngine.Store(TEngineSpec{});
  if (OnEngineFault) OnEngineFault(this, fault);
}
