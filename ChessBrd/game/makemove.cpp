// The move pipeline: the one way a move enters the game, whoever made it.
#include "ChessBrd/game/chessbrd.h"

namespace {

// The moves that castle, with the rook's move that completes them.
struct RookMove {
  char king;
  Square from;
  Square to;
  char rook;
  Square rookTo;
  Square corner;
};

constexpr RookMove kRookMoves[] = {
    {'K', E1, G1, 'R', F1, H1},
    {'K', E1, C1, 'R', D1, A1},
    {'k', E8, G8, 'r', F8, H8},
    {'k', E8, C8, 'r', D8, A8},
};

// A castling right is lost when its king or rook leaves home, and when
// anything lands on the rook's corner: the rook there has been taken, and a
// rook arriving later from elsewhere is not the one the right belongs to.
CastleSet RightsAfterMove(CastleSet rights, Square from, Square to) {
  switch (from) {
    case A1:
      rights.Exclude(WhiteQueenSide);
      break;
    case H1:
      rights.Exclude(WhiteKingSide);
      break;
    case E1:
      rights.Exclude(WhiteQueenSide);
      rights.Exclude(WhiteKingSide);
      break;
    case A8:
      rights.Exclude(BlackQueenSide);
      break;
    case H8:
      rights.Exclude(BlackKingSide);
      break;
    case E8:
      rights.Exclude(BlackQueenSide);
      rights.Exclude(BlackKingSide);
      break;
    default:
      break;
  }
  switch (to) {
    case A1:
      rights.Exclude(WhiteQueenSide);
      break;
    case H1:
      rights.Exclude(WhiteKingSide);
      break;
    case A8:
      rights.Exclude(BlackQueenSide);
      break;
    case H8:
      rights.Exclude(BlackKingSide);
      break;
    default:
      break;
  }
  return rights;
}

int MaterialValue(char piece) {
  switch (piece) {
    case 'P':
    case 'p':
    case 'R':
    case 'r':
    case 'Q':
    case 'q':
      return 5;
    case 'B':
    case 'b':
      return 3;
    case 'N':
    case 'n':
      return 2;
    default:
      return 0;
  }
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

}  // namespace

bool TChessBrd::MakeMove(Square from, Square to) {
  FGameEnded = false;
  if (!IsLegalMove(from, to)) return false;
  // Until the move has ended, no engine may start another one: a glide
  // repaints the window synchronously, and a game-end message waits in a
  // nested event loop, and the engine poll runs in both.
  struct UnderWay {
    int& count;
    explicit UnderWay(int& c) : count(c) { ++count; }
    ~UnderWay() { --count; }
  } underWay(FMovesUnderWay);

  const Square enPassantBefore = FEnPassant;
  if (FCurrentMove == 1 && !FWhiteToMove && !FMoveOneWhiteRecorded) {
    // The game begins with Black's move: White's slot of move 1 belongs to
    // no move of it, and what an earlier game left there must neither be
    // listed, nor shown, nor counted as a repetition.
    HistoryEntry(1, true) = MoveInfo{};
  }
  {
    MoveInfo& before = HistoryEntry(FCurrentMove, FWhiteToMove);
    RecordPosition(before);
    before.FromSq = from;
    before.ToSq = to;
  }
  if (FCurrentMove == 1 && FWhiteToMove) FMoveOneWhiteRecorded = true;

  DrawSquare(from);
  // The piece the user has just dropped is already where it belongs.
  if (FAnimateMoves && !(from == FDragFrom && to == FDragTo)) {
    DrawBoardLines();
    AnimateMove(from, to, FAnimationDelay);
  }

  const char captured = FBoard[to];
  const char moved = FBoard[from];
  FBoard[to] = moved;
  FBoard[from] = ' ';
  DrawSquare(to);
  DrawPiece(to, moved);
  DrawBoardLines();

  if (!FWhiteToMove) ++FCurrentMove;
  FWhiteToMove = !FWhiteToMove;
  FEndMove = FCurrentMove;
  FEndWhiteToMove = FWhiteToMove;

  // Handlers may call back into the board; each step below reads the board
  // as the handlers before it left it.
  if (OnLegalMove) OnLegalMove(this, from, to);
  if (captured != ' ' && OnCapture) OnCapture(this, from, to, captured);

  if ((FBoard[to] == 'P' || FBoard[to] == 'p') && (RowOf(to) == 8 || RowOf(to) == 1)) {
    if (OnPromotion) OnPromotion(this, from, to, FPromotionPiece);
    PromotePawn(to);
  }

  if (to == enPassantBefore) {
    Square victim = None;
    if (RowOf(to) == 6 && FBoard[to] == 'P') {
      victim = Square(to + 8);
    } else if (RowOf(to) == 3 && FBoard[to] == 'p') {
      victim = Square(to - 8);
    }
    if (victim != None) {
      // Reported while the taken pawn still stands on its square.
      if (OnCapture) OnCapture(this, from, to, FBoard[victim]);
      FBoard[victim] = ' ';
      DrawSquare(victim);
      DrawBoardLines();
    }
  }

  const bool doubleStep = (FBoard[to] == 'P' && RowOf(from) == 2 && RowOf(to) == 4) ||
                          (FBoard[to] == 'p' && RowOf(from) == 7 && RowOf(to) == 5);
  FEnPassant = doubleStep ? Square((from + to) / 2) : None;

  for (const RookMove& r : kRookMoves) {
    if (moved != r.king || from != r.from || to != r.to) continue;
    FBoard[r.rookTo] = r.rook;
    FBoard[r.corner] = ' ';
    DrawSquare(r.corner);
    DrawPiece(r.rookTo, r.rook);
    DrawBoardLines();
    if (OnCastle) OnCastle(this, from, to);
    break;
  }

  FCastlingAllowed = RightsAfterMove(FCastlingAllowed, from, to);

  const bool givesCheck = WhiteInCheckAfter(to, to) || BlackInCheckAfter(to, to);
  // The board shows the move as made before any handler hears of a check
  // or of the game's end.
  RetintSquares();
  ReportPositionShown();
  // By the rules of play alone: the new position is not yet in the history,
  // so a repetition test here would compare whatever an earlier game or an
  // abandoned line left in its entry. A third repetition is reported below.
  const bool hasLegalMove = AnyLegalMoveByTheRules();
  bool isDrawn = false;
  if (givesCheck) {
    if (OnCheck) OnCheck(this, from, to);
    if (!hasLegalMove && OnMate) {
      FGameEnded = true;
      OnMate(this, from, to);
    }
  } else if (!hasLegalMove) {
    if (OnStaleMate) OnStaleMate(this, from, to);
    isDrawn = true;
  }

  // A side can mate with any pawn, rook or queen, two bishops, bishop and
  // knight, or three knights.
  int white = 0;
  int black = 0;
  for (int s = A8; s <= H1; ++s) {
    const int color = PieceColor(Square(s));
    if (color == 1) white += MaterialValue(FBoard[s]);
    if (color == 0) black += MaterialValue(FBoard[s]);
  }
  if (white < 5 && black < 5) {
    if (OnNoMatingMaterial) OnNoMatingMaterial(this);
    isDrawn = true;
  }

  // The position now shown, which a handler may have replaced by a new game.
  RecordPosition(HistoryEntry(FCurrentMove, FWhiteToMove));
  if (FCurrentMove == 1 && FWhiteToMove) FMoveOneWhiteRecorded = true;
  FEndMove = FCurrentMove;
  FEndWhiteToMove = FWhiteToMove;

  if (IsThreefold()) {
    if (OnThreefoldPosition) OnThreefoldPosition(this);
    isDrawn = true;
  }
  if (isDrawn && OnDraw) {
    FGameEnded = true;
    OnDraw(this);
  }
  if (OnPaint) OnPaint(this);
  return true;
}

// The board trusts the promotion handler to leave "q", "r", "b" or "n" in
// either case.
void TChessBrd::PromotePawn(Square sq) {
  const char upper = AsciiUpper(FPromotionPiece);
  const char piece = RowOf(sq) == 1 ? char(upper + 32) : upper;
  FBoard[sq] = piece;
  DrawSquare(sq);
  DrawPiece(sq, piece);
  DrawBoardLines();
}
