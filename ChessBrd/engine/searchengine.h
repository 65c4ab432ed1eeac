// What the board's engine thread asks of whichever engine plays for the
// computer: the built-in search, or an external UCI program. Standard
// library only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ChessBrd/game/chesstypes.h"

// One position as the board holds it: the 64 cells in FBoard's order (A8
// first, a space for an empty square), the side to move, the castling
// rights, the en passant square and the move number.
struct TBoardState {
  std::array<char, 64> Placement{};
  bool WhiteToMove = true;
  CastleSet Castling = CastleSet::All();
  Square EnPassant = None;
  int MoveNumber = 1;
  bool operator==(const TBoardState&) const = default;
};

// A half-move; Promotion is the piece a pawn becomes ('q', 'r', 'b', 'n'),
// 0 for every other move.
struct TGameMove {
  Square From = None;
  Square To = None;
  char Promotion = 0;
  bool operator==(const TGameMove&) const = default;
};

// The game as an engine is told it: where it began, the moves since, and
// the position they lead to (the one to search).
struct TGamePosition {
  // The start as FEN; empty for the initial position.
  std::string StartFen;
  std::vector<TGameMove> Moves;
  TBoardState Current;
};

// What the board allows one move of an engine; the built-in engine keeps
// its own depth-limited search and ignores it.
struct TMoveLimits {
  int MoveTimeMs = 1000;
};

// Why an external engine was given up. The board reports it and lets the
// built-in engine take over.
struct TEngineFault {
  enum class TKind {
    CannotStart,   // missing, not executable, not a program
    NoHandshake,   // no "uciok" or "readyok" in time, or it ended first
    Died,          // ended during a search
    Hung,          // no "bestmove" within the time per move and the grace
    IllegalMove,   // a move the board's rules refuse, or none where there is one
    BadReply,      // a "bestmove" line that names no move
    TooMuchOutput  // an overlong line, or more text than a search may write
  };
  TKind Kind = TKind::CannotStart;
  std::string EngineName;  // "id name", or the path before the handshake
  std::string Path;
  std::string Detail;   // the offending text (shortened), or how the program ended
  int SystemError = 0;  // errno of a failed start
};

struct TSearchOutcome {
  enum class TStatus {
    Move,     // Move holds the engine's choice
    NoMove,   // the engine found no move ("bestmove (none)"; the built-in's stale slot in Move)
    Stopped,  // the stop flag was raised: nothing to deliver
    Failed    // Fault says why; the engine is of no further use
  };
  TStatus Status = TStatus::Stopped;
  TGameMove Move;
  TEngineFault Fault;
};

// Driven from one thread (the engine thread); Stop may be called from any
// other, after its owner has raised the stop flag the engine was given.
class TSearchEngine {
 public:
  virtual ~TSearchEngine() = default;
  // The game to search next.
  virtual void SetPosition(const TGamePosition& position) = 0;
  // Searches and returns the outcome; returns early when stopped.
  virtual TSearchOutcome Search(const TMoveLimits& limits) = 0;
  // Makes a Search under way look at the stop flag at once.
  virtual void Stop() = 0;
  // Ends the engine for good; bounded.
  virtual void Quit() = 0;
};

// What the board made of an external engine's move, handed to it on the
// main thread.
enum class TEngineMoveVerdict : std::uint8_t {
  Played,      // made on the board
  Dropped,     // the position is no longer the one searched, or a move is under way
  NoMoveLeft,  // the side to move has no legal move: nothing to play
  Illegal      // the board's rules refuse it, or the engine gave none where there is one
};
