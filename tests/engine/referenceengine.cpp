/*
 * Keeps a chess position in two plain 64-entry arrays, square 0 being a8 and 63 h1, and works out
 * moves, attacks and scores by scanning them afresh. Generate lists moves without testing whether
 * the king is left attacked; PlayMove makes that test and takes a refused move back itself.
 * Accepted moves must be undone in reverse order, since UnplayMove pops the last undo entry.
 * BuildPieceSquare has to run before Evaluate, whose tables are zero until then, and playing moves
 * does not refresh them.
 */
#include "tests/engine/referenceengine.h"

#include "ChessBrd/engine/evaltables.h"

using namespace engine;

namespace {

constexpr int kDirectionCount[6] = {0, 8, 4, 4, 8, 8};
// Steps on a frame ten cells wide, so -21 is two rows up and one file left. Pawns have no steps
// because their moves are handled apart. The order of the steps fixes the order of the generated
// list, which decides between equal scores.
constexpr int kDirections[6][8] = {{},
                                   {-21, -19, -12, -8, 8, 12, 19, 21},
                                   {-11, -9, 9, 11},
                                   {-10, -1, 1, 10},
                                   {-11, -10, -9, -1, 1, 9, 10, 11},
                                   {-11, -10, -9, -1, 1, 9, 10, 11}};
constexpr bool kSlides[6] = {false, false, true, true, true, false};

// Mask of the castling rights that survive a move touching the square: bits 1 and 2 are White's
// short and long side, 4 and 8 Black's. Square 60 is White's king, so 12 keeps only Black's two.
int Keep(int square) {
  switch (square) {
    case 0:
      return 7;
    case 4:
      return 3;
    case 7:
      return 11;
    case 56:
      return 13;
    case 60:
      return 12;
    case 63:
      return 14;
    default:
      return 15;
  }
}

}  // namespace

TReferenceEngine::TReferenceEngine(const TBoardSetup& setup) {
  for (int i = 0; i < 64; ++i) {
    const char c = setup.Cells[i + 1];
    Piece[i] = kEmpty;
    for (int p = 0; p < 6; ++p)
      if (c == "PNBRQK"[p] || c == "pnbrqk"[p]) Piece[i] = p;
    Colour[i] = Piece[i] == kEmpty ? kEmpty : (c >= 'A' && c <= 'Z') ? kWhite : kBlack;
  }
  Side = setup.WhiteToMove ? kWhite : kBlack;
  CastleRights = setup.CastlingAllowed.Bits & 15;
  const int ep = int(setup.EnPassant) - 1;
  const int behind = Side == kWhite ? ep + 8 : ep - 8;
  const bool rank = Side == kWhite ? (ep >= 16 && ep <= 23) : (ep >= 40 && ep <= 47);
  // The range test comes first and keeps an ep outside the board from indexing the arrays. With
  // White to move, ep 20 (e6) needs a black pawn on 28 (e5).
  EpSquare =
      rank && Piece[ep] == kEmpty && Piece[behind] == kPawn && Colour[behind] == 1 - Side ? ep : -1;
}

// Square 0 sits at cell 21 and square 63 at 98, so a step over the edge falls into the border.
// From 7 (h8) a step of 1 reaches cell 29, column 9, and gives -1 instead of wrapping to square 8.
int TReferenceEngine::Next(int index, int step) const {
  const int cell = 21 + 10 * (index / 8) + index % 8 + step;
  const int r = cell / 10, c = cell % 10;
  return (r >= 2 && r <= 9 && c >= 1 && c <= 8) ? 8 * (r - 2) + (c - 1) : -1;
}

void TReferenceEngine::Add(std::vector<TEntry>& list, int from, int to, int flags) const {
  if ((flags & kPawnMove) && (Side == kWhite ? to <= 7 : to >= 56)) {
    for (int p = 1; p <= 4; ++p)
      list.push_back({MakeMoveValue(from, to, p, flags + kPromotion), 1000000 + 10 * p});
    return;
  }
  // The victim weighs ten times the capturer: pawn takes queen scores 1000040, queen takes pawn
  // 999996.
  const std::int32_t score = (flags & kCapture) ? 1000000 + 10 * Piece[to] - Piece[from] : 0;
  list.push_back({MakeMoveValue(from, to, 0, flags), score});
}

std::vector<TReferenceEngine::TEntry> TReferenceEngine::Generate(bool capturesOnly) const {
  std::vector<TEntry> list;
  const int opponent = 1 - Side;
  for (int i = 0; i < 64; ++i) {
    if (Colour[i] != Side) continue;
    const int piece = Piece[i];
    if (piece == kPawn) {
      if (Side == kWhite ? i <= 7 : i >= 56) continue;  // no moves from the last rank
      const int forward = Side == kWhite ? -8 : 8;
      const int left = Side == kWhite ? i - 9 : i + 7, right = Side == kWhite ? i - 7 : i + 9;
      if (i % 8 != 0 && Colour[left] == opponent) Add(list, i, left, 17);
      if (i % 8 != 7 && Colour[right] == opponent) Add(list, i, right, 17);
      const bool promoting = Side == kWhite ? i <= 15 : i >= 48;
      if (Piece[i + forward] == kEmpty) {
        if (!capturesOnly || promoting) Add(list, i, i + forward, 16);
        const bool home = Side == kWhite ? i >= 48 : i <= 15;
        if (!capturesOnly && home && Piece[i + 2 * forward] == kEmpty)
          Add(list, i, i + 2 * forward, 24);
      }
      continue;
    }
    for (int d = 0; d < kDirectionCount[piece]; ++d) {
      for (int next = Next(i, kDirections[piece][d]); next >= 0;
           next = Next(next, kDirections[piece][d])) {
        if (Colour[next] == opponent) {
          Add(list, i, next, kCapture);
          break;
        }
        if (Colour[next] == Side) break;
        if (!capturesOnly) Add(list, i, next, 0);
        if (!kSlides[piece]) break;
      }
    }
  }
  if (!capturesOnly) {
    // Only king and rook are checked here; empty and attacked squares are left to PlayMove, so a
    // listed castling can still be refused.
    auto home = [&](int sq, int piece) { return Colour[sq] == Side && Piece[sq] == piece; };
    if (Side == kWhite) {
      if ((CastleRights & 1) && home(60, kKing) && home(63, kRook)) Add(list, 60, 62, 2);
      if ((CastleRights & 2) && home(60, kKing) && home(56, kRook)) Add(list, 60, 58, 2);
    } else {
      if ((CastleRights & 4) && home(4, kKing) && home(7, kRook)) Add(list, 4, 6, 2);
      if ((CastleRights & 8) && home(4, kKing) && home(0, kRook)) Add(list, 4, 2, 2);
    }
  }
  if (EpSquare >= 0) {
    const int e = EpSquare;
    auto pawn = [&](int sq) { return Colour[sq] == Side && Piece[sq] == kPawn; };
    if (Side == kWhite) {
      // Without the file test, a target on 16 (a6) would take a pawn on 23 (h5) as its neighbour.
      if (e % 8 != 0 && pawn(e + 7)) Add(list, e + 7, e, 21);
      if (e % 8 != 7 && pawn(e + 9)) Add(list, e + 9, e, 21);
    } else {
      if (e % 8 != 0 && pawn(e - 9)) Add(list, e - 9, e, 21);
      if (e % 8 != 7 && pawn(e - 7)) Add(list, e - 7, e, 21);
    }
  }
  return list;
}

// Returns false with the position unchanged: castling is refused before anything is written, and a
// move that leaves the mover's king attacked is undone.
bool TReferenceEngine::PlayMove(std::uint32_t move) {
  const int from = MoveFrom(move), to = MoveTo(move), flags = MoveFlags(move);
  const int opponent = 1 - Side;
  if (flags & kCastling) {
    if (KingAttacked(Side)) return false;
    auto free = [&](int sq) { return Piece[sq] == kEmpty; };
    auto safe = [&](int sq) { return !SquareAttacked(sq, opponent); };
    int rookFrom, rookTo;
    // The target square alone tells the four castlings apart. On the long side the square next to
    // the rook must be empty but may be attacked.
    if (to == 62 && free(61) && free(62) && safe(61) && safe(62))
      rookFrom = 63, rookTo = 61;
    else if (to == 58 && free(57) && free(58) && free(59) && safe(58) && safe(59))
      rookFrom = 56, rookTo = 59;
    else if (to == 6 && free(5) && free(6) && safe(5) && safe(6))
      rookFrom = 7, rookTo = 5;
    else if (to == 2 && free(1) && free(2) && free(3) && safe(2) && safe(3))
      rookFrom = 0, rookTo = 3;
    else
      return false;
    Colour[rookTo] = Side, Piece[rookTo] = kRook;
    Colour[rookFrom] = kEmpty, Piece[rookFrom] = kEmpty;
  }
  // Saved before the board changes. For en passant the target is empty, so the captured pawn is
  // not in this entry and UnplayMove puts it back from the flag.
  FUndo.push_back({move, Piece[to], CastleRights, EpSquare, HalfMoveCount});
  ++Ply;
  // Masking with the target too drops the right when a rook is captured at home.
  CastleRights &= Keep(from) & Keep(to);
  EpSquare = (flags & kDoubleStep) ? (Side == kWhite ? to + 8 : to - 8) : -1;
  HalfMoveCount = (flags & (kCapture | kPawnMove)) ? 0 : HalfMoveCount + 1;
  Colour[to] = Side;
  Piece[to] = (flags & kPromotion) ? MovePromotion(move) : Piece[from];
  Colour[from] = kEmpty, Piece[from] = kEmpty;
  if (flags & kEnPassant) {
    const int victim = Side == kWhite ? to + 8 : to - 8;
    Colour[victim] = kEmpty, Piece[victim] = kEmpty;
  }
  Side = opponent;
  // Side has already passed to the opponent, so 1 - Side is the mover; UnplayMove counts on that
  // switch as well.
  if (KingAttacked(1 - Side)) {
    UnplayMove();
    return false;
  }
  return true;
}

void TReferenceEngine::UnplayMove() {
  // Turned back first, because the lines below take Side for the player who moved.
  Side = 1 - Side;
  --Ply;
  const TUndo undo = FUndo.back();
  FUndo.pop_back();
  CastleRights = undo.CastleRights;
  EpSquare = undo.EpSquare;
  HalfMoveCount = undo.HalfMoveCount;
  const int from = MoveFrom(undo.Move), to = MoveTo(undo.Move), flags = MoveFlags(undo.Move);
  Colour[from] = Side;
  Piece[from] = (flags & kPromotion) ? kPawn : Piece[to];
  Colour[to] = undo.Captured == kEmpty ? kEmpty : 1 - Side;
  Piece[to] = undo.Captured;
  if (flags & kCastling) {
    const int rookFrom = to == 62 ? 61 : to == 58 ? 59 : to == 6 ? 5 : 3;
    const int rookTo = to == 62 ? 63 : to == 58 ? 56 : to == 6 ? 7 : 0;
    Colour[rookTo] = Side, Piece[rookTo] = kRook;
    Colour[rookFrom] = kEmpty, Piece[rookFrom] = kEmpty;
  }
  if (flags & kEnPassant) {
    const int victim = Side == kWhite ? to + 8 : to - 8;
    Colour[victim] = 1 - Side, Piece[victim] = kPawn;
  }
}

bool TReferenceEngine::KingAttacked(int colour) const {
  for (int i = 0; i < 64; ++i)
    if (Colour[i] == colour && Piece[i] == kKing) return SquareAttacked(i, 1 - colour);
  return false;
}

bool TReferenceEngine::SquareAttacked(int index, int byColour) const {
  for (int i = 0; i < 64; ++i) {
    if (Colour[i] != byColour) continue;
    const int piece = Piece[i];
    if (piece == kPawn) {
      const int left = byColour == kWhite ? i - 9 : i + 7,
                right = byColour == kWhite ? i - 7 : i + 9;
      if ((i % 8 != 0 && left == index) || (i % 8 != 7 && right == index)) return true;
      continue;
    }
    for (int d = 0; d < kDirectionCount[piece]; ++d) {
      for (int next = Next(i, kDirections[piece][d]); next >= 0;
           next = Next(next, kDirections[piece][d])) {
        // Tested before the blocker check so that an occupied square counts as attacked, by its
        // own side too.
        if (next == index) return true;
        if (Piece[next] != kEmpty || !kSlides[piece]) break;
      }
    }
  }
  return false;
}

void TReferenceEngine::BuildPieceSquare() {
  for (int i = 0; i < 64; ++i) {
    for (int c = 0; c < 2; ++c) {
      // i ^ 56 flips the rank for Black: 12 (e7) reads the entry of 52 (e2).
      const int t = c == kWhite ? i : i ^ 56;
      PieceSquare[c][kPawn][i] = kPawnSquareTable[t] + kPieceValue[kPawn];
      PieceSquare[c][kKnight][i] = kMinorSquareTable[t] + kPieceValue[kKnight];
      PieceSquare[c][kBishop][i] = kMinorSquareTable[t] + kPieceValue[kBishop];
      PieceSquare[c][kRook][i] = kPieceValue[kRook];
      PieceSquare[c][kQueen][i] = kPieceValue[kQueen];
      PieceSquare[c][kKing][i] = 0;
    }
  }
  for (int c = 0; c < 2; ++c) {
    int material = 0, king = 0;
    for (int i = 0; i < 64; ++i) {
      // Material is the opponent's, without pawns; at 1400 or less the king gets its endgame table
      // and the pawns no shelter terms.
      if (Colour[i] == 1 - c && Piece[i] >= kKnight && Piece[i] <= kQueen)
        material += kPieceValue[Piece[i]];
      if (Colour[i] == c && Piece[i] == kKing) king = i;
    }
    for (int i = 0; i < 64; ++i) {
      const int t = c == kWhite ? i : i ^ 56;
      if (material <= 1400) {
        PieceSquare[c][kKing][i] = kKingEndTable[t];
      } else {
        PieceSquare[c][kKing][i] = kKingMiddleTable[t];
        if (king % 8 >= 5) PieceSquare[c][kPawn][i] += kKingsideShelterTable[t];
        if (king % 8 <= 2) PieceSquare[c][kPawn][i] += kQueensideShelterTable[t];
      }
    }
  }
}

std::int32_t TReferenceEngine::Evaluate() const {
  int score[2] = {0, 0};
  // Files take columns 1 to 8; the empty columns 0 and 9 spare the a and h files a bounds check.
  int pawns[2][10] = {};
  for (int i = 0; i < 64; ++i) {
    if (Colour[i] == kEmpty) continue;
    score[Colour[i]] += PieceSquare[Colour[i]][Piece[i]][i];
    if (Piece[i] == kPawn) ++pawns[Colour[i]][i % 8 + 1];
  }
  for (int i = 0; i < 64; ++i) {
    if (Colour[i] == kEmpty) continue;
    const int c = Colour[i], o = 1 - c, f = i % 8 + 1;
    if (Piece[i] == kPawn) {
      if (pawns[c][f] > 1) score[c] -= 5;
      if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
        score[c] -= 20;
        if (pawns[o][f] == 0) score[c] -= 10;
      }
      // Needs no opposing pawn anywhere on the three files, even behind. The pawn then counts
      // three times its table value in all.
      if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0)
        score[c] += 2 * PieceSquare[c][kPawn][i];
    } else if (Piece[i] == kRook && pawns[c][f] == 0) {
      score[c] += pawns[o][f] == 0 ? 15 : 10;
    }
  }
  return Side == kWhite ? score[0] - score[1] : score[1] - score[0];
}
