// TChessBrd: the one component that holds a chess game. Its methods are
// split by subsystem:
//   ChessBrd/game   construction, properties, positions, the move pipeline,
//                   the history and turn control
//   ChessBrd/rules  the rules library (square helpers, legality, king
//                   safety, game-end tests), which game/boardrules asks
//                   about the board's own fields
//   ChessBrd/view   piece images, painting, mouse input, animation
// The rules and the game code call nothing of Qt; only the view does.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChessBrd/engine/searchengine.h"
#include "ChessBrd/game/chesstypes.h"
#include "ChessBrd/notation/game.h"
#include "ChessBrd/rules/position.h"
#include "ChessBrd/uci/enginespec.h"
#include "platform/graphiccontrol.h"
#include "platform/graphics.h"
#include "platform/stringlist.h"
#include "platform/threadpriority.h"

class TChessThread;
class TImageList;
class TTimer;
class TCanvas;

// Borders of the board on which coordinates are drawn.
enum TCoord : std::uint8_t { West, North, East, South };
struct CoordSet {
  std::uint8_t Bits = 0;

  constexpr CoordSet() = default;
  constexpr CoordSet(std::initializer_list<TCoord> members) {
    for (TCoord m : members) Bits |= std::uint8_t(1u << m);
  }
  constexpr bool Contains(TCoord m) const { return (Bits >> m) & 1u; }
  constexpr bool operator==(const CoordSet&) const = default;
};

// One half-move of the game history: the position before it and the move.
struct MoveInfo {
  // The position string, padded with NULs: all NULs (the empty text) until
  // written. A fixed array, so that the repetition test compares positions
  // with one memcmp and copies none.
  char Placement[65] = {};
  CastleSet Castling;
  Square FromSq = None;
  Square ToSq = None;
  Square EnPassantSq = None;
};

using TMoveEvent = std::function<void(TObject* Sender, Square oldSq, Square newSq)>;
using TCaptureEvent =
    std::function<void(TObject* Sender, Square oldSq, Square newSq, char CapturedPiece)>;
using TOneSquareEvent = std::function<void(TObject* Sender, Square square)>;
using TPromotionEvent =
    std::function<void(TObject* Sender, Square oldSq, Square newSq, char& NewPiece)>;
using TThinkEvent = std::function<void(TObject* Sender, Square& oldsq, Square& newsq)>;
using TEngineFaultEvent = std::function<void(TObject* Sender, const TEngineFault& fault)>;

class TChessBrd : public TGraphicControl {
 public:
  // Last row of the history table as the board is built. A longer game adds
  // rows in blocks of this size, so no game is cut short by the table.
  static constexpr int HistoryRows = 256;

  explicit TChessBrd(QWidget* owner = nullptr);
  ~TChessBrd() override;

  // ---- Published properties ---------------------------------------------
  bool AnimateMoves() const { return FAnimateMoves; }
  void SetAnimateMoves(bool value) { FAnimateMoves = value; }
  int AnimationDelay() const { return FAnimationDelay; }
  void SetAnimationDelay(int value) { FAnimationDelay = value; }
  bool BoardLines() const { return FBoardLines; }
  void SetBoardLines(bool value);
  const TBitmap* BorderBitmap() const { return FBorderBitmap.get(); }
  void SetBorderBitmap(const TBitmap* value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor value);
  CastleSet CastlingAllowed() const { return FCastlingAllowed.load(); }
  void SetCastlingAllowed(CastleSet value) { FCastlingAllowed.store(value); }
  bool ComputerPlaysBlack() const { return FComputerPlaysBlack.load(); }
  void SetComputerPlaysBlack(bool value);
  bool ComputerPlaysWhite() const { return FComputerPlaysWhite.load(); }
  void SetComputerPlaysWhite(bool value);
  bool Thinking() const;
  void SetThinking(bool) {}
  const TFont* CoordFont() const { return FCoordFont.get(); }
  void SetCoordFont(const TFont* value);
  int CurrentMove() const { return FCurrentMove; }
  void SetCurrentMove(int) {}
  const TBitmap* CustomPieceSet() const { return FCustomPieceSet.get(); }
  void SetCustomPieceSet(const TBitmap* value);
  CoordSet DisplayCoords() const { return FDisplayCoords; }
  void SetDisplayCoords(CoordSet value);
  bool CustomEngine() const { return FCustomEngine; }
  void SetCustomEngine(bool value) { FCustomEngine = value; }
  Square EnPassant() const { return FEnPassant.load(); }
  void SetEnPassant(Square value);
  const TPen* LineStyle() const { return FLineStyle.get(); }
  void SetLineStyle(const TPen* value);
  std::string Position() const;
  void SetPosition(const std::string& value);
  bool Resizable() const { return FResizable; }
  void SetResizable(bool value) { FResizable = value; }
  int ResizeMinSize() const { return FResizeMinSize; }
  void SetResizeMinSize(int value);
  int ResizeMaxSize() const { return FResizeMaxSize; }
  void SetResizeMaxSize(int value);
  int SearchDepth() const { return FSearchDepth.load(); }
  void SetSearchDepth(int value);
  int SizeOfBorder() const { return FSizeOfBorder; }
  void SetSizeOfBorder(int value);
  int SizeOfSquare() const { return FSizeOfSquare; }
  void SetSizeOfSquare(int value);
  TColor SquareColorDark() const { return FSquareColorDark; }
  void SetSquareColorDark(TColor value);
  TColor SquareColorLight() const { return FSquareColorLight; }
  void SetSquareColorLight(TColor value);
  const TBitmap* SquareDark() const { return FSquareDark.get(); }
  void SetSquareDark(const TBitmap* value);
  const TBitmap* SquareLight() const { return FSquareLight.get(); }
  void SetSquareLight(const TBitmap* value);
  bool WhiteOnTop() const { return FWhiteOnTop; }
  void SetWhiteOnTop(bool value);
  bool WhiteToMove() const { return FWhiteToMove.load(); }
  void SetWhiteToMove(bool value);
  TThreadPriority ThinkingPriority() const { return FThinkingPriority.load(); }
  void SetThinkingPriority(TThreadPriority value);
  std::string Version() const { return FVersion; }
  void SetVersion(const std::string&) {}

  // The engine the engine thread plays with: the built-in one (the default,
  // an empty Path) or an external UCI program. Writing another one stops a
  // search under way, and the new engine takes up the same turn; the
  // stopped computer stays stopped.
  TEngineSpec Engine() const { return FEngine.Load(); }
  void SetEngine(const TEngineSpec& value);

  // ---- Display options beyond the published set, all off by default ------
  // The from and to squares of the half-move that led to the position shown
  // get a translucent tint.
  bool HighlightLastMove() const { return FHighlightLastMove; }
  void SetHighlightLastMove(bool value);
  // The king of the side to move gets a tint while it stands attacked.
  bool HighlightCheck() const { return FHighlightCheck; }
  void SetHighlightCheck(bool value);
  TColor LastMoveColor() const { return FLastMoveColor; }
  void SetLastMoveColor(TColor value);
  TColor CheckColor() const { return FCheckColor; }
  void SetCheckColor(TColor value);
  // Milliseconds that a whole glide takes, whatever its length; 0 (the
  // default) keeps the glide's pace to AnimationDelay per pixel.
  int GlideDuration() const { return FGlideDuration; }
  void SetGlideDuration(int value) { FGlideDuration = value < 0 ? 0 : value; }

  // A rendering of a piece set at a larger cell size (2 or 3 times, say),
  // for screens with more device pixels per pixel. Whenever the set in use
  // has pieceSet's pixels, the pictures are cut from whichever rendering
  // suits the screen; the logical sizes stay those of pieceSet. A larger
  // that is not a valid set, or whose cells are not larger, is ignored.
  void AddLargerPieceSet(const TBitmap* pieceSet, const TBitmap* larger);

  // ---- Events -------------------------------------------------------------
  TMoveEvent OnLegalMove;
  TMoveEvent OnCheck;
  TMoveEvent OnMate;
  TMoveEvent OnStaleMate;
  TMoveEvent OnCastle;
  TMoveEvent OnCalculationFailed;
  TNotifyEvent OnPaint;
  TNotifyEvent OnDraw;
  TNotifyEvent OnNoMatingMaterial;
  TNotifyEvent OnThreefoldPosition;
  TThinkEvent OnCalculateMove;
  TCaptureEvent OnCapture;
  TOneSquareEvent OnIllegalMove;
  TPromotionEvent OnPromotion;
  // An external engine was given up (it is missing, does not answer, died,
  // hung, or answered nonsense); Engine is the built-in one again, which
  // plays on in the same position. Fired on the main thread.
  TEngineFaultEvent OnEngineFault;

  // ---- Public routines ----------------------------------------------------
  // game/
  bool MakeMove(Square from, Square to);
  void GetMoveList(TStringList& List) const;
  bool GotoMove(int MoveNumber, bool White);
  void MoveBack();
  void MoveForward();
  void NewGame();
  void ResetGame();
  // game/ (turn control)
  void StopThinking();
  void ComputerMove();
  bool HumanMove(Square from, Square to);
  // HumanMove with the piece a pawn reaching the last rank becomes, as
  // MakeMove(from, to, promotion) takes it: for this move only.
  bool HumanMove(Square from, Square to, char promotion);
  // The half-move that led to the position shown; false at the start of
  // the game.
  bool LastMove(Square& from, Square& to) const;
  // A move's pipeline has begun and not yet returned.
  bool MoveUnderWay() const { return FMovesUnderWay > 0; }
  // A piece held with the mouse or a move under way (a glide, a game-end
  // message): the window's commands leave the game alone until it is over.
  bool Busy() const { return Dragging() || MoveUnderWay(); }
  // The position has come back a third time: the board takes no move from
  // it (only a game loaded or set up stays there; a game played on ends).
  bool ThreefoldReached() const { return IsThreefold(); }
  // The position shown and the half-move that led to it, in Italian words,
  // as assistive technology reads them (view/accessibility).
  std::string SpokenPosition() const;
  std::string SpokenLastMove() const;
  // rules/
  bool IsLegalMove(Square from, Square to) const;

  // ---- Games and positions as text (game/gametext) -----------------------
  // A move whose promoting pawn becomes `promotion` ("q", "r", "b" or "n";
  // 0 keeps the board's own choice). The choice holds for this move only.
  bool MakeMove(Square from, Square to, char promotion);
  // The FEN of the position shown: placement, side to move, the castling
  // rights whose king and rook are at home, the en passant square, the
  // half-moves since the last capture or pawn move and the move number.
  std::string Fen() const;
  // Sets the position up as a new game that starts there and fires no
  // event, or refuses it with an Italian reason and changes nothing.
  std::optional<std::string> SetFen(const std::string& text);
  // The number that the game's first move carries: 1, unless the game was
  // set up from a FEN with another. CurrentMove counts from 1 all the same;
  // the move list, Fen and Game give the game's own numbers.
  int FirstMoveNumber() const { return FFirstMoveNumber; }
  // The recorded game, from its start to its end, whatever position is
  // shown.
  notation::GameRecord Game() const;
  // Sets the game's start up and replays its moves through MakeMove, without
  // animation, so that the history and the events are those of a game
  // played by hand; the board then shows the last position. A game the
  // board would not take (a bad start, a refused move) is refused with an
  // Italian reason before anything changes.
  std::optional<std::string> LoadGame(const notation::GameRecord& game);
  // Hands the turn on as a person's move does: the computer, a custom engine
  // included, moves if it is to move.
  void ContinueGame();

  // ---- Square helpers (rules/) ------------------------------------------
  static int ColOf(Square sq);
  static int RowOf(Square sq);
  static Square SquareOf(int col, int row);
  int PieceColor(Square sq) const;

  // The toolkit's full paint (view/).
  void Paint() override;

 protected:
  // ---- Turn control (game/turncontrol) -----------------------------------
  bool WndProc(QEvent* event) override;
  void ThinkingDone(TObject* Sender);
  void EnginePoll();
  // Gives FPollTimer its 500 ms interval and the engine poll; the first
  // Paint calls it.
  void StartPolling();
  bool ComputerToMove() const;
  // StopThinking without its conditions and without halting a custom
  // engine: the engine thread comes to rest.
  void HaltEngineThread();
  void CreateEngineThread();
  void DestroyEngineThread();

  // ---- External engines (game/enginegame) --------------------------------
  TBoardState CurrentState() const;
  // The game up to the position shown, as an external engine is told it.
  TGamePosition EngineGame() const;
  TEngineMoveVerdict PlayEngineMove(const TGamePosition& searched, const TSearchOutcome& outcome);
  void EngineFailed(const TEngineFault& fault);

  // ---- Move pipeline and history (game/) ---------------------------------
  void PromotePawn(Square sq);
  void ShowPosition(const std::string& Old);
  // The entry of (move number, side); the writable one adds rows as needed,
  // the read-only one gives an empty entry for a row not yet added.
  MoveInfo& HistoryEntry(int moveNumber, bool white);
  const MoveInfo& HistoryEntry(int moveNumber, bool white) const;
  // Stores the displayed position (placement, castling, en passant) in entry.
  void RecordPosition(MoveInfo& entry) const;
  // A new game from a position already found playable (game/gametext).
  void StartGameAt(const notation::FenPosition& start);
  // The rules' position from a history entry's fields or the board's own.
  static rules::Position PositionOf(const char* placement, bool whiteToMove, CastleSet castling,
                                    Square enPassant);
  // Half-moves of the recorded game are numbered 2 x move number, plus 1 for
  // Black's: the first one of the game and the one of the position shown.
  int FirstHalfMoveIndex() const;
  int CurrentHalfMoveIndex() const;

  // ---- Rules (game/boardrules, over the rules library) --------------------
  // The board's own fields as the rules read them.
  rules::PositionView RulesView() const;
  bool IsPawnMove(Square from, Square to) const;
  bool IsKnightMove(Square from, Square to) const;
  bool IsBishopMove(Square from, Square to) const;
  bool IsRookMove(Square from, Square to) const;
  bool IsQueenMove(Square from, Square to) const;
  bool IsKingMove(Square from, Square to) const;
  bool WhiteInCheckAfter(Square from, Square to) const;
  bool BlackInCheckAfter(Square from, Square to) const;
  bool AnyLegalMove() const;
  // AnyLegalMove without the repetition refusal: whether the side to move
  // has a move under the rules of play.
  bool AnyLegalMoveByTheRules() const;
  bool IsThreefold() const;
  // IsLegalMove without its range and repetition tests, for callers that
  // have settled both already (AnyLegalMove).
  bool IsLegalIgnoringRepetition(Square from, Square to) const;

  // ---- View (view/) -------------------------------------------------------
  void LoadBuiltInPieceSet();
  static bool IsValidPieceSet(const TBitmap* bitmap);
  void BuildPieceImages();
  int PieceImageIndex(char letter) const;
  void DrawBorder();
  void DrawSquares();
  void DrawPieces();
  void DrawSquare(Square s);
  void DrawPiece(Square s, char letter);
  void DrawBoardLines();
  bool IsLightSquare(Square s) const;
  void SquareTopLeft(Square s, int& x, int& y) const;
  static bool HasPicture(const TBitmap* bitmap);
  Square SquareAtPoint(int X, int Y) const;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DragCanceled() override;
  void AnimateMove(Square from, Square to, int delay);
  void SlideHorizontally(int a, int b, int y, int delay);
  void SlideVertically(int a, int b, int x, int delay);
  void SlideStraight(int x1, int y1, int x2, int y2, int delay);
  // One step of a glide: AnimationDelay's pace, or GlideDuration's.
  void GlideStep(int x, int y, int delay);

  // ---- Highlights and larger piece sets (view/) ---------------------------
  // Squares that carry a tint; None where there is none.
  struct TTints {
    Square From = None;
    Square To = None;
    Square Check = None;
    bool operator==(const TTints&) const = default;
  };
  TTints WantedTints() const;
  // The tint a square gets from FTints; fully transparent for none.
  TColor TintOf(Square s) const;
  // The pass between the squares and the pieces of a full paint.
  void DrawHighlights();
  // Brings the tints on screen up to date with the position shown,
  // repainting only the squares whose tint changes.
  void RetintSquares();
  // The side to move's king while it stands attacked, else None.
  Square KingInCheck() const;
  const TBitmap& PieceSetInUse() const;
  void LoadLargerBuiltInPieceSets();
  bool StoreLargerPieceSet(const TBitmap* pieceSet, const TBitmap* larger);

  // Tells assistive technology that another position is shown: a move
  // made, or a step through the game (view/accessibility).
  void ReportPositionShown();
  // Lets assistive technology find every board's interface; once per
  // program.
  static void InstallAccessibility();
  // The history entry of the half-move that led to the position shown.
  const MoveInfo* LastMoveEntry() const;

  // ---- Fields, in the component's declaration order ----------------------
  std::unique_ptr<TTimer> FPollTimer;
  bool FHalted = false;
  TCursor FSavedCursor = crDefault;
  // Owned; created and released by CreateEngineThread/DestroyEngineThread.
  // nullptr while the board is being designed.
  TChessThread* FThread = nullptr;
  bool FGameEnded = false;
  bool FPainted = false;
  // Rows 0 .. HistoryRows at first, [row][0] White's slot, [row][1] Black's.
  std::vector<std::array<MoveInfo, 2>> FHistory =
      std::vector<std::array<MoveInfo, 2>>(HistoryRows + 1);
  char FResourceName[261] = {};
  char FPromotionPiece = 'q';
  std::int32_t FPieceImageIndex[3][7] = {};
  std::int32_t FBoardLeft = 24;
  std::int32_t FBoardTop = 24;
  std::int32_t FPieceSize = 40;
  int FSizeOfSquare = 40;
  int FCurrentMove = 1;
  bool FResizing = false;
  bool FResizable = false;
  int FResizeMinSize = 100;
  int FResizeMaxSize = 1000;
  // Read by the engine thread through references without a lock, hence
  // atomic (each is one byte or 32 bits, as the engine expects).
  std::atomic<bool> FComputerPlaysWhite{false};
  std::atomic<bool> FComputerPlaysBlack{false};
  std::atomic<std::int32_t> FSearchDepth{1};
  std::atomic<TThreadPriority> FThinkingPriority{tpNormal};
  std::atomic<Square> FEnPassant{None};
  // The position: cell 0 "_", cells 1..64 the squares, cell 65 NUL. The
  // engine thread reads it only while the protocol keeps the board still.
  char FBoard[66] = {};
  std::unique_ptr<TImageList> FPieceImages;
  std::unique_ptr<TBitmap> FSquareLight;
  std::unique_ptr<TBitmap> FSquareDark;
  std::unique_ptr<TBitmap> FBorderBitmap;
  std::unique_ptr<TBitmap> FCustomPieceSet;
  std::unique_ptr<TBitmap> FBuiltInPieceSet;
  std::unique_ptr<TPen> FLineStyle;
  std::unique_ptr<TFont> FCoordFont;
  std::atomic<CastleSet> FCastlingAllowed{CastleSet::All()};
  CoordSet FDisplayCoords;
  bool FCustomEngine = false;
  Square FDragFrom = None;
  Square FDragTo = None;
  int FSizeOfBorder = 24;
  int FAnimationDelay = 0;
  bool FWhiteOnTop = false;
  std::atomic<bool> FWhiteToMove{true};
  bool FBoardLines = false;
  bool FAnimateMoves = true;
  TColor FSquareColorLight = clSilver;
  TColor FSquareColorDark = clGray;
  TColor FBorderColor = clBlack;
  std::string FVersion;
  int FEndMove = 1;
  bool FEndWhiteToMove = true;
  // Entry (1, White) holds a position of the current game. False from
  // ResetGame until a move records it; a game that begins with Black's move
  // never does.
  bool FMoveOneWhiteRecorded = false;
  // The game's own number for its move 1, and its half-move clock at the
  // start: 1 and 0 unless SetFen gave others.
  int FFirstMoveNumber = 1;
  int FStartHalfMoveClock = 0;
  // Moves whose pipeline has begun and not yet returned (more than one only
  // when a handler makes a move itself). While any is under way, neither the
  // engine poll nor an engine makes a move of its own.
  int FMovesUnderWay = 0;
  // Read by the engine thread at every pass, hence behind its own lock.
  TEngineSlot FEngine;

  bool FHighlightLastMove = false;
  bool FHighlightCheck = false;
  TColor FLastMoveColor{255, 214, 0, 110};
  TColor FCheckColor{235, 20, 20, 140};
  int FGlideDuration = 0;
  // What the board shows tinted now.
  TTints FTints;
  // The glide under way when GlideDuration paces it.
  struct {
    std::uint32_t Start = 0;
    int Steps = 0;
    int Index = 0;
  } FGlide;
  // Larger renderings of piece sets, by the set's own pixels; the built-in
  // set's are loaded the first time a screen asks for them.
  struct TLargerPieceSets {
    TBitmap Set;
    std::vector<TBitmap> Larger;
  };
  std::vector<TLargerPieceSets> FLargerPieceSets;
  bool FLargerBuiltInLoaded = false;
  // Device pixels per pixel that the piece images were cut for.
  double FPieceImagesRatio = 1.0;
  // LoadGame is replaying a game's moves.
  bool FReplaying = false;

  friend class TChessBrdTestAccess;
};
