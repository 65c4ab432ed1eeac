// Every legal move of a position.
#include "ChessBrd/rules/movegen.h"

#include <algorithm>

#include "ChessBrd/rules/legality.h"

namespace rules {
namespace {

// A displacement in columns and rows. Rows grow towards rank 8, so a positive dr is forward for
// White and backward for Black.
struct Step {
  int dc;
  int dr;
};

constexpr Step kKnightSteps[] = {{-2, -1}, {-2, +1}, {+2, -1}, {+2, +1},
                                 {-1, -2}, {-1, +2}, {+1, -2}, {+1, +2}};
constexpr Step kKingSteps[] = {{-1, -1}, {-1, 0},  {-1, +1}, {0, -1},
                               {0, +1},  {+1, -1}, {+1, 0},  {+1, +1}};
constexpr Step kDiagonals[] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr Step kLines[] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};

// Up to 64 candidate squares, each at most once, for one piece.
class Targets {
 public:
  void Add(Square s) {
    // SquareOf gives None for a step off the board, so callers need no bounds check of their own.
    // Refusing repeats keeps FCount at 64 or less, which is what keeps FList from overflowing.
    if (s == None || FSeen[s]) return;
    FSeen[s] = true;
    FList[FCount++] = s;
  }
  void AddStep(int col, int row, Step step) { Add(SquareOf(col + step.dc, row + step.dr)); }
  template <std::size_t N>
  void AddRays(const char* board, int col, int row, const Step (&steps)[N]) {
    for (const Step& step : steps) {
      for (int k = 1; k <= 7; ++k) {
        const Square s = SquareOf(col + k * step.dc, row + k * step.dr);
        if (s == None) break;
        Add(s);
        // The blocking square is added before the ray stops, since it may hold a piece to capture.
        // Its colour is not looked at here.
        if (board[s] != ' ') break;
      }
    }
  }
  void Sort() { std::sort(FList, FList + FCount); }
  const Square* begin() const { return FList; }
  const Square* end() const { return FList + FCount; }

 private:
  bool FSeen[65] = {};
  Square FList[64] = {};
  int FCount = 0;
};

// The squares the piece's movement test can accept; a superset, which
// IsLegal narrows down. A letter without a movement test may go anywhere.
void Propose(PositionView p, Square from, Targets& targets) {
  const int col = ColOf(from);
  const int row = RowOf(from);
  switch (p.board[from]) {
    case 'P':
    case 'p': {
      const int forward = p.board[from] == 'P' ? 1 : -1;
      // A white pawn on E2 (column 5, row 2) gets D3, E3 and F3 here and E4 below. The double step
      // is proposed from every rank, and the diagonals even when nothing stands there.
      for (int dc : {-1, 0, +1}) targets.AddStep(col, row, {dc, forward});
      targets.AddStep(col, row, {0, 2 * forward});
      break;
    }
    case 'N':
    case 'n':
      for (const Step& step : kKnightSteps) targets.AddStep(col, row, step);
      break;
    case 'B':
    case 'b':
      targets.AddRays(p.board, col, row, kDiagonals);
      break;
    case 'R':
    case 'r':
      targets.AddRays(p.board, col, row, kLines);
      break;
    case 'Q':
    case 'q':
      targets.AddRays(p.board, col, row, kDiagonals);
      targets.AddRays(p.board, col, row, kLines);
      break;
    case 'K':
    case 'k':
      for (const Step& step : kKingSteps) targets.AddStep(col, row, step);
      // The castling cases go by squares alone, whichever king stands there.
      if (from == E1) {
        targets.Add(G1);
        targets.Add(C1);
      } else if (from == E8) {
        targets.Add(G8);
        targets.Add(C8);
      }
      break;
    default:
      for (int s = A8; s <= H1; ++s) targets.Add(Square(s));
      break;
  }
}

}  // namespace

void LegalMovesFrom(PositionView p, Square from, std::vector<SquarePair>& moves) {
  Targets targets;
  Propose(p, from, targets);
  // Proposals come in step order, but callers are promised order by target. The E2 pawn's D3, E3,
  // F3, E4 are 44, 45, 46, 37 and become E4, D3, E3, F3.
  targets.Sort();
  for (Square to : targets) {
    if (IsLegalOnBoard(p, from, to)) moves.emplace_back(from, to);
  }
}

void LegalMoves(PositionView p, std::vector<SquarePair>& moves) {
  moves.clear();
  // These are PieceColor's own values, so an empty square, at -1, matches neither side and is
  // skipped.
  const int side = p.whiteToMove ? 1 : 0;
  for (int from = A8; from <= H1; ++from) {
    if (PieceColor(p.board, Square(from)) == side) LegalMovesFrom(p, Square(from), moves);
  }
}

}  // namespace rules
