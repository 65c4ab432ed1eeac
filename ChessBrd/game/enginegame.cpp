// The board's side of an external engine: the game it is told, the checks
// its answer must pass before it is played, and its faults.
#include <cstring>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/notation/fen.h"
#include "ChessBrd/notation/game.h"
#include "ChessBrd/uci/ucitext.h"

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
  // The recorded game up to the position shown, if its moves, replayed by
  // the rules, lead there; otherwise (a position or castling rights set by
  // hand since) the game starts at the position shown.
  notation::GameRecord record = Game();
  const int played = CurrentHalfMoveIndex() - FirstHalfMoveIndex();
  if (played >= 0 && std::size_t(played) <= record.moves.size()) {
    record.moves.resize(std::size_t(played));
    const notation::FenReading start = notation::ReadFen(record.startFen);
    if (start.ok()) {
      notation::GameReplay replay(start.fen);
      bool replayed = true;
      for (const rules::Move& move : record.moves) {
        if (!replay.Play(move).empty()) {
          replayed = false;
          break;
        }
      }
      const rules::Position& reached = replay.Current();
      if (replayed && std::memcmp(reached.board + 1, FBoard + 1, 64) == 0 &&
          reached.whiteToMove == FWhiteToMove && reached.castling == FCastlingAllowed &&
          reached.enPassant == FEnPassant) {
        game.StartFen = record.startFen;
        for (const rules::Move& move : record.moves)
          game.Moves.push_back({move.from, move.to, move.promotion});
        return game;
      }
    }
  }
  game.StartFen = Fen();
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
  // The engine's own promotion piece, for this move only.
  return MakeMove(move.From, move.To, move.Promotion) ? TEngineMoveVerdict::Played
                                                      : TEngineMoveVerdict::Dropped;
}

void TChessBrd::EngineFailed(const TEngineFault& fault) {
  if (FEngine.Load().Path == fault.Path) FEngine.Store(TEngineSpec{});
  if (OnEngineFault) OnEngineFault(this, fault);
}
