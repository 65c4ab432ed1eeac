// The game history: its table, the move list and navigation through it.
#include <cstring>

#include "ChessBrd/game/chessbrd.h"

namespace {

// An entry that was never written: what every row beyond the table holds.
const MoveInfo kEmptyEntry{};

std::string SquareName(Square s) {
  return {char('A' + TChessBrd::ColOf(s) - 1), char('0' + TChessBrd::RowOf(s))};
}

}  // namespace

MoveInfo& TChessBrd::HistoryEntry(int moveNumber, bool white) {
  if (std::size_t(moveNumber) >= FHistory.size()) {
    // Exactly as many rows as the table holds, so that a sanitizer sees
    // any access past its end.
    const std::size_t rows =
        (std::size_t(moveNumber) / HistoryRows + 1) * std::size_t(HistoryRows) + 1;
    FHistory.reserve(rows);
    FHistory.resize(rows);
  }
  return FHistory[moveNumber][white ? 0 : 1];
}

const MoveInfo& TChessBrd::HistoryEntry(int moveNumber, bool white) const {
  if (std::size_t(moveNumber) >= FHistory.size()) return kEmptyEntry;
  return FHistory[moveNumber][white ? 0 : 1];
}

void TChessBrd::RecordPosition(MoveInfo& entry) const {
  // Pads with NULs, so that the repetition test can compare 64 bytes.
  std::strncpy(entry.Placement, FBoard + 1, 64);
  entry.Placement[64] = '\0';
  entry.Castling = FCastlingAllowed;
  entry.EnPassantSq = FEnPassant;
}

// A half-move without squares is one the game never made: White's side of
// move 1 in a game that began with Black to move. It is listed as "..." so
// that line i still stands for half-move i + 1.
void TChessBrd::GetMoveList(TStringList& List) const {
  for (int n = 1; n <= FEndMove; ++n) {
    for (const bool white : {true, false}) {
      if (n == FEndMove && white == FEndWhiteToMove) return;
      const MoveInfo& entry = HistoryEntry(n, white);
      // A game set up from a FEN numbers its moves from the FEN's number.
      std::string line =
          white ? std::to_string(n + FFirstMoveNumber - 1) + ". " : std::string(14, ' ');
      if (entry.FromSq == None || entry.ToSq == None) {
        line += "...";
      } else {
        line += SquareName(entry.FromSq) + "-" + SquareName(entry.ToSq);
      }
      List.push_back(std::move(line));
    }
  }
}

bool TChessBrd::GotoMove(int MoveNumber, bool White) {
  StopThinking();
  if (MoveNumber > FEndMove || (MoveNumber == FEndMove && FEndWhiteToMove && !White) ||
      MoveNumber < 1) {
    return false;
  }
  // Before the first move of a game nothing is recorded, and the board
  // already shows the game's start: there is nothing to load. (The entry of
  // (1, White) may hold an earlier game's start, or nothing.)
  if (FEndMove == 1 && FEndWhiteToMove) return FWhiteToMove;
  // A position never recorded (White's side of move 1 in a game that began
  // with Black to move) is not part of the game.
  const MoveInfo& entry = HistoryEntry(MoveNumber, White);
  if (entry.Placement[0] == '\0') return false;

  FCurrentMove = MoveNumber;
  FWhiteToMove = White;
  const std::string old = Position();
  std::memcpy(FBoard + 1, entry.Placement, 64);
  FBoard[0] = '_';
  FBoard[65] = '\0';
  FEnPassant = entry.EnPassantSq;
  FCastlingAllowed = entry.Castling;
  ShowPosition(old);
  RetintSquares();
  ReportPositionShown();
  return true;
}

void TChessBrd::MoveBack() {
  if (FWhiteToMove) {
    GotoMove(FCurrentMove - 1, false);
  } else {
    GotoMove(FCurrentMove, true);
  }
}

void TChessBrd::MoveForward() {
  if (FWhiteToMove) {
    GotoMove(FCurrentMove, false);
  } else {
    GotoMove(FCurrentMove + 1, true);
  }
}

void TChessBrd::ShowPosition(const std::string& Old) {
  for (int i = A8; i <= H1; ++i) {
    const char before = std::size_t(i - 1) < Old.size() ? Old[i - 1] : '\0';
    const char now = FBoard[i];
    if (before == now) continue;
    DrawSquare(Square(i));
    if (now != ' ') DrawPiece(Square(i), now);
  }
  DrawBoardLines();
}

const MoveInfo* TChessBrd::LastMoveEntry() const {
  const MoveInfo* entry = nullptr;
  if (FWhiteToMove) {
    if (FCurrentMove > 1) entry = &HistoryEntry(FCurrentMove - 1, false);
  } else if (FCurrentMove > 1 || FMoveOneWhiteRecorded) {
    entry = &HistoryEntry(FCurrentMove, true);
  }
  if (entry == nullptr || entry->FromSq == None || entry->ToSq == None) return nullptr;
  return entry;
}

bool TChessBrd::LastMove(Square& from, Square& to) const {
  const MoveInfo* entry = LastMoveEntry();
  if (entry == nullptr) return false;
  from = entry->FromSq;
  to = entry->ToSq;
  return true;
}
