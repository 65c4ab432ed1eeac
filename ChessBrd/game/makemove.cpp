// The move pipeline: the one way a move enters the game, whoever made it.
#include "ChessBrd/rules/makemove.h"
#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/rules/gameend.h"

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

  if (rules::IsPromotion(FBoard[to], to)) {
    if (OnPromotion) OnPromotion(this, from, to, FPromotionPiece);
    PromotePawn(to);
  }

  if (const Square victim = rules::EnPassantVictim(FBoard[to], to, enPassantBefore);
      victim != None) {
    // Reported while the taken pawn still stands on its square.
    if (OnCapture) OnCapture(this, from, to, FBoard[victim]);
    FBoard[victim] = ' ';
    DrawSquare(victim);
    DrawBoardLines();
  }

  FEnPassant = rules::EnPassantAfter(FBoard[to], from, to);

  if (const rules::CastlingRookMove* r = rules::CastlingFor(moved, from, to)) {
    FBoard[r->rookTo] = r->rook;
    FBoard[r->corner] = ' ';
    DrawSquare(r->corner);
    DrawPiece(r->rookTo, r->rook);
    DrawBoardLines();
    if (OnCastle) OnCastle(this, from, to);
  }

  FCastlingAllowed = rules::RightsAfterMove(FCastlingAllowed, from, to);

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

  if (rules::NoMatingMaterial(FBoard)) {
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
  const char piece = rules::PromotedPiece(FPromotionPiece, sq);
  FBoard[sq] = piece;
  DrawSquare(sq);
  DrawPiece(sq, piece);
  DrawBoardLines();
}
