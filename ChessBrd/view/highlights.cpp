// Highlights: translucent tints on the last move's two squares and on a
// king in check, laid over the squares' background and under the pieces.
// Both are off by default; then nothing here draws or costs anything.
#include <cstring>

#include "ChessBrd/game/chessbrd.h"
#include "platform/canvas.h"

namespace {

const TColor kNoTint{0, 0, 0, 0};

}  // namespace

void TChessBrd::SetHighlightLastMove(bool value) {
  FHighlightLastMove = value;
  Paint();
}

void TChessBrd::SetHighlightCheck(bool value) {
  FHighlightCheck = value;
  Paint();
}

void TChessBrd::SetLastMoveColor(TColor value) {
  FLastMoveColor = value;
  Paint();
}

void TChessBrd::SetCheckColor(TColor value) {
  FCheckColor = value;
  Paint();
}

TChessBrd::TTints TChessBrd::WantedTints() const {
  TTints tints;
  if (FHighlightLastMove) {
    Square from = None;
    Square to = None;
    if (LastMove(from, to)) {
      tints.From = from;
      tints.To = to;
    }
  }
  if (FHighlightCheck) tints.Check = KingInCheck();
  return tints;
}

Square TChessBrd::KingInCheck() const {
  const bool white = FWhiteToMove;
  const void* found = std::memchr(FBoard + 1, white ? 'K' : 'k', 64);
  if (found == nullptr) return None;
  const Square king = Square(static_cast<const char*>(found) - FBoard);
  // A king "moved" onto its own square: the position as it stands.
  const bool attacked = white ? WhiteInCheckAfter(king, king) : BlackInCheckAfter(king, king);
  return attacked ? king : None;
}

// A king in check outweighs a last move on the same square.
TColor TChessBrd::TintOf(Square s) const {
  if (s == None) return kNoTint;
  if (s == FTints.Check) return FCheckColor;
  if (s == FTints.From || s == FTints.To) return FLastMoveColor;
  return kNoTint;
}

void TChessBrd::DrawHighlights() {
  TCanvas& c = Canvas();
  for (const Square s : {FTints.From, FTints.To, FTints.Check}) {
    if (s == None) continue;
    int left = 0;
    int top = 0;
    SquareTopLeft(s, left, top);
    c.BlendRect(QRect(left, top, FSizeOfSquare, FSizeOfSquare), TintOf(s));
  }
}

void TChessBrd::RetintSquares() {
  const TTints wanted = WantedTints();
  if (wanted == FTints) return;
  // The tint each square had, before FTints moves on.
  const Square squares[] = {FTints.From, FTints.To, FTints.Check,
                            wanted.From, wanted.To, wanted.Check};
  TColor before[6];
  for (int i = 0; i < 6; ++i) before[i] = TintOf(squares[i]);
  FTints = wanted;
  bool drawn = false;
  for (int i = 0; i < 6; ++i) {
    const Square s = squares[i];
    if (s == None || before[i] == TintOf(s)) continue;
    bool seen = false;
    for (int j = 0; j < i; ++j) seen = seen || squares[j] == s;
    if (seen) continue;
    DrawSquare(s);
    if (FBoard[s] != ' ') DrawPiece(s, FBoard[s]);
    drawn = true;
  }
  if (drawn) DrawBoardLines();
}
