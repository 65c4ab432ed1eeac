// The built-in engine: its own compact position, a pseudo-legal move
// generator over a 10 x 12 frame, an iterative-deepening alpha-beta search
// and a piece-square evaluation. Standard library only; the engine thread and
// the talvic-engine front end drive it through the same board references.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "ChessBrd/engine/enginecodes.h"
#include "ChessBrd/game/chesstypes.h"

// Where the engine reads the game from. The owner keeps these alive and
// still while a search loads its position; only StopRequested is read during
// the search itself.
struct TEngineBoardRefs {
  const char* Board = nullptr;  // FBoard cell 0; the engine reads cells 1..64
  const std::atomic<bool>* WhiteToMove = nullptr;
  const std::atomic<Square>* EnPassant = nullptr;
  const std::atomic<CastleSet>* CastlingAllowed = nullptr;
  const std::atomic<std::int32_t>* SearchDepth = nullptr;  // 1..8, read once per search
  const std::atomic<bool>* StopRequested = nullptr;        // read at every check
};

// What one search may do, beyond the board's depth: handed to ComputeMove
// whole. The first depth always runs to its end, so that the search has a
// searched move to give; the other limits end the search at the first node
// past them, and the move stays the last finished depth's.
struct TSearchLimits {
  static constexpr int kMaxRootMoves = 256;
  std::int32_t Depth = 1;   // deepest depth, 1 .. TChessEngine::kMaxDepth
  std::uint64_t Nodes = 0;  // 0 for none; counted from the start of the search
  // 0 for none; otherwise no depth after one that proves a mate in this many
  // moves or fewer, and none beyond the depth that such a mate needs.
  std::int32_t Mate = 0;
  // The root moves to search, all of them when empty.
  std::int32_t RootMoveCount = 0;
  std::uint32_t RootMoves[kMaxRootMoves] = {};
};

// How a finished depth's score bounds the root's true score: the fixed root
// window cannot hold a score beyond it.
enum class TBound { Exact, Lower, Upper };

// Handed to the depth hook after each depth that ran to its end; a depth cut
// short by a stop is not reported, since its line may be garbage.
struct TDepthReport {
  std::int32_t Depth = 0;
  std::int32_t Score = 0;               // from the view of the side to move at the root
  std::uint64_t Nodes = 0;              // AlphaBeta + CaptureSearch calls since ComputeMove began
  const std::uint32_t* Line = nullptr;  // the root's best line, valid during the call
  std::int32_t LineLength = 0;
  // Exact: Line holds the depth's line. Lower (the root failed high) or
  // Upper (it failed low): Line may be an earlier move's or empty, and Move
  // is the move that failed high, or the first move searched.
  TBound Bound = TBound::Exact;
  std::uint32_t Move = 0;
};

// Handed to the root-move hook as the root starts on each legal move.
struct TRootMoveReport {
  std::int32_t Depth = 0;
  std::uint32_t Move = 0;
  std::int32_t Number = 0;  // 1 for the first move the depth searches
};

// The root moves that the depth under way (or the last one) has searched to
// their end, and the best of them; what is left of a depth that was cut off.
struct TRootProgress {
  std::int32_t Depth = 0;
  std::int32_t Searched = 0;
  std::uint32_t BestMove = 0;
  std::int32_t BestScore = 0;
};

class TChessEngine {
 public:
  static constexpr int kMaxPly = 64;
  // The deepest depth a search may be asked for: one ply row per ply.
  static constexpr int kMaxDepth = kMaxPly - 1;
  // Nodes between two looks at the stop flag and the poll hook outside the
  // full-width nodes, which look at the flag at every node.
  static constexpr std::uint64_t kPollInterval = 1024;
  static constexpr int kMoveStackSize = 4096;
  // A search node with fewer free move-stack entries than this is a leaf:
  // no position generates that many moves.
  static constexpr int kMoveReserve = 256;
  // The entries the stack really has. A node in check may leave its list
  // uncounted and place the lists below it as if it were kMoveReserve
  // long; the limit above is judged on the counted offsets (CountedStart).
  static constexpr int kMoveStackCapacity = kMoveStackSize + kMaxPly * kMoveReserve;
  // Ordering scores: a capture or promotion scores this plus a little
  // (AddMove), the previous best line's move this bonus more.
  static constexpr std::int32_t kCaptureScore = 1000000;
  static constexpr std::int32_t kBestLineBonus = 10000000;

  // Without default values: the search keeps scratch lists of these on the
  // stack, which it fills as far as it reads them; TMoveEntry{} is zero.
  struct TMoveEntry {
    std::uint32_t Move;
    std::int32_t Score;
  };
  // What a move changes of the position besides its pieces, in one record:
  // making a move saves it, and taking the move back restores it, in one
  // copy of 16 bytes instead of a load and a store for each field.
  struct TMoveState {
    std::int32_t CastleRights = 0;
    std::int32_t EpSquare = -1;
    std::int32_t HalfMoveCount = 0;
    std::int32_t Unused = 0;  // fills the record to 16 bytes
  };
  struct TUndoRecord {
    TMoveState State;
    std::uint32_t Move = 0;
    std::int32_t Captured = engine::kEmpty;  // piece code that stood on the to-square
    // Kept beside the position: the sums before the move, and the code of
    // the piece that moved, so that taking back need not wait for the
    // to-square to be read.
    std::int32_t PieceSquareSum[2] = {0, 0};
    std::int32_t Moved = engine::kEmpty;
  };
  using TDepthHook = std::function<void(const TDepthReport&)>;
  using TRootMoveHook = std::function<void(const TRootMoveReport&)>;
  using TPollHook = std::function<void(std::uint64_t nodes)>;

  TChessEngine();  // InitTables; best-line table zeroed
  TChessEngine(const TChessEngine&) = delete;
  TChessEngine& operator=(const TChessEngine&) = delete;

  void SetBoardRefs(const TEngineBoardRefs& refs);  // once, before the first search
  // Load, BuildPieceSquare, iterative deepening to the board's SearchDepth.
  void ComputeMove();
  // The same with these limits instead of the board's depth.
  void ComputeMove(const TSearchLimits& limits);
  std::uint32_t BestMove() const { return FBestLine[0][0]; }

  // Called after every depth that finished without a stop; empty = no call.
  void SetDepthHook(TDepthHook hook) { FDepthHook = std::move(hook); }
  // Called as the root starts on each legal move; empty = no call.
  void SetRootMoveHook(TRootMoveHook hook) { FRootMoveHook = std::move(hook); }
  // Called every kPollInterval nodes, on the searching thread; a caller
  // that wants the search to end sets the stop flag. Empty = no call.
  void SetPollHook(TPollHook hook) { FPollHook = std::move(hook); }
  std::uint64_t Nodes() const { return FNodes; }
  const TRootProgress& RootProgress() const { return FRootProgress; }

  // Position and move generation.
  void LoadPosition();
  void GenerateMoves();
  void GenerateCaptures();
  void AddMove(int from, int to, int flags);
  void AddPromotions(int from, int to, int flags);
  // The hot callers name the side that moves (kSide kWhite or kBlack),
  // which saves reading it and turns its square sets into fixed places;
  // -1 reads it.
  // kTakes: the move is from the capture list (a capture or a promotion),
  // which resets the half-move count and makes no en passant square, of a
  // node that is not in check and has its record of checks written.
  template <int kSide = -1, bool kTakes = false>
  bool PlayMove(std::uint32_t move);
  template <int kSide = -1>
  void UnplayMove();
  bool KingAttacked(int colour) const;
  bool SquareAttacked(int index, int byColour) const;

  // Search.
  std::int32_t AlphaBeta(std::int32_t alpha, std::int32_t beta, std::int32_t depth);
  std::int32_t CaptureSearch(std::int32_t alpha, std::int32_t beta);
  template <int kSide>
  std::int32_t CaptureSearchInCheck(std::int32_t alpha, std::int32_t beta);
  std::int32_t CaptureNode(std::int32_t alpha, std::int32_t beta);
  template <int kSide>
  std::int32_t CaptureNodeOf(std::int32_t alpha, std::int32_t beta);
  std::int32_t AlphaBetaNode(std::int32_t alpha, std::int32_t beta, std::int32_t depth);
  template <int kSide>
  std::int32_t AlphaBetaNodeOf(std::int32_t alpha, std::int32_t beta, std::int32_t depth);
  template <int kSide>
  std::int32_t FullWidthOf(std::int32_t alpha, std::int32_t beta, std::int32_t depth);
  // A full-width node on the last row above the horizon, as its replies
  // see it: its static evaluation, the enemy king's square (-1 for none)
  // and the occupied squares.
  struct THorizonNode {
    bool Active = false;
    std::int32_t Eval = 0;
    int EnemyKing = -1;
    std::uint64_t Occupied = 0;
  };
  template <int kSide>
  void StartHorizonNode(THorizonNode& node);
  // Whether the reply to this legal move, not yet made, would stand pat at
  // once: then it is counted as the reply's nodes would be, and the move is
  // not made. Not told for castling, en passant and promotions.
  template <int kSide>
  bool HorizonReplyStandsPat(const THorizonNode& node, std::uint32_t move, std::int32_t alpha);
  // The rest of EvaluationAfter, for a move of a pawn or rook or a capture
  // of one: the piece moved and the piece taken (kEmpty for none), the
  // change of kSide's sum and the entry taken off the other's.
  template <int kSide>
  std::int32_t EvaluateAfterPawnsOrRooks(int from, int to, int piece, int captured,
                                         std::int32_t moved, std::int32_t taken) const;
  // The evaluation, for kSide, after kSide's move, from the evaluation
  // before it; false for a promotion, en passant or a king taken.
  template <int kSide>
  bool EvaluationAfter(std::uint32_t move, std::int32_t eval, std::int32_t& after) const;
  // Whether kSide's move, not yet made, checks the king on that square,
  // for a position (below the root) where kSide does not attack it already.
  template <int kSide>
  bool MoveChecks(std::uint32_t move, std::uint64_t occupied, int king) const;
  template <int kSide>
  std::int32_t CaptureSearchCaptures(std::int32_t alpha, std::int32_t beta);
  template <int kSide>
  bool ReplyFailsHigh(std::uint32_t move, std::int32_t& alpha, std::int32_t beta);
  template <int kSide>
  bool EvasionFailsHigh(std::uint32_t move, std::int32_t& alpha, std::int32_t beta);
  void PickBest(int i);
  // The move just searched is the node's best so far: it heads the node's
  // line, followed by the line found below it.
  void RecordBestLine(std::uint32_t move) {
    FBestLine[FPly][FPly] = move;
    for (int j = FPly + 1; j < FBestLineLength[FPly + 1]; ++j)
      FBestLine[FPly][j] = FBestLine[FPly + 1][j];
    FBestLineLength[FPly] = FBestLineLength[FPly + 1];
  }
  void PromoteBestLineMove();
  // In check (evasions.cpp): the legal moves with their list scores, the
  // king's yet to be judged; and the length of the list GenerateMoves
  // would write.
  bool Evasions(TMoveEntry* moves, int& count, TMoveEntry* kingMoves, int& kingCount) const;
  int CountMoves() const;
  // The legal moves of a node in check (not following the best line) in the
  // order it plays them, as far as the scores make that order plain. The
  // scores cannot change during the node: only full-width nodes add to the
  // history, and none lies below a capture search.
  struct TEvasionOrder {
    TMoveEntry* Moves = nullptr;  // the other pieces' moves, all legal; -1 once given
    int Count = 0;
    // The king's steps, highest score first; each is judged only when it
    // could be the next one, and scores -1 once given or refused.
    TMoveEntry KingMoves[8];
    int KingCount = 0;
    bool Judged[8] = {};
  };
  // False when only the list can tell (a set-up position with several
  // kings, or no room left on the move stack).
  bool StartEvasions(TEvasionOrder& order);
  // The next move in the node's order: 0 when no legal move is left, ~0
  // when two moves score the same, whose order only the list tells.
  std::uint32_t NextEvasion(TEvasionOrder& order) const;
  // The number of legal moves that NextEvasion has not given.
  int EvasionsLeft(TEvasionOrder& order) const;
  void JudgeKingSteps(TEvasionOrder& order) const;
  // After a tie: writes the list, and gives the legal moves NextEvasion has
  // not given (at most kMaxListedEvasions) in the order PickBest would try
  // them; false when only the picking itself can tell that order.
  static constexpr int kMaxListedEvasions = 64;
  bool ListEvasions(TEvasionOrder& order, TMoveEntry* rest, int& count);
  // For the legal moves left that all score 0 and tie: their places in the
  // list GenerateMoves would write, found without writing it, and sorted by
  // them when every one stands beyond the entries that score more (false
  // when one does not).
  bool OrderZeroTie(TMoveEntry* tied, int count) const;
  // The number of entries scoring above 0 in the list GenerateMoves would
  // write here, and the places there of these quiet moves (no capture,
  // promotion or castling), counted without writing it.
  // entries, when given, takes the length of that list.
  int ListCensus(const std::uint32_t* quiet, int count, int* places, int* entries = nullptr) const;

  // Evaluation.
  void BuildPieceSquare();
  template <int kSide = -1>
  std::int32_t Evaluate() const;

  // Leaf count of the legal move tree below the current position.
  std::uint64_t Perft(int depth);

  // Read-only views of the working state.
  // Told by the square sets, which making a move keeps anyway.
  int SquareColor(int index) const {
    const std::uint64_t bit = std::uint64_t(1) << index;
    return (FColorBits[engine::kWhite] & bit)   ? engine::kWhite
           : (FColorBits[engine::kBlack] & bit) ? engine::kBlack
                                                : engine::kEmpty;
  }
  int SquarePiece(int index) const { return FSquarePiece[index]; }
  int SideToMove() const { return FSideToMove; }
  int CastleRights() const { return FState.CastleRights; }
  int EpSquare() const { return FState.EpSquare; }
  int HalfMoveCount() const { return FState.HalfMoveCount; }
  int Ply() const { return FPly; }
  int PlyStart(int ply) const { return FPlyStart[ply]; }
  int PlyEnd(int ply) const { return FPlyEnd[ply]; }
  const TMoveEntry& MoveEntry(int i) const { return FMoveStack[i]; }
  int PieceSquare(int colour, int piece, int index) const {
    return FPieceSquare[colour][piece][index];
  }
  int HistoryScore(int from, int to) const { return FHistoryScore[from][to]; }
  int BestLineLength(int ply) const { return FBestLineLength[ply]; }
  std::uint32_t BestLineMove(int ply, int i) const { return FBestLine[ply][i]; }

 private:
  void InitTables();
  bool AtSearchLimit();
  // The ply's start as it would be with every list below it counted.
  int CountedStart();
  void CountLists();
  bool StopRequested() const { return FRefs.StopRequested->load(std::memory_order_relaxed); }
  void Search(const TSearchLimits& limits);
  bool Poll();
  void Abort() {
    FAborted = true;
    FNextPoll = 0;  // every later node polls, and so returns at once
  }
  bool RootMoveAllowed(std::uint32_t move) const;
  void StartRootMove(std::uint32_t move);
  void FinishRootMove(std::uint32_t move, std::int32_t score);
  template <bool kCapturesOnly, int kSide>
  void Generate();
  void RefreshPieceSquareSum();
  void MoveRook(int from, int to);
  bool PlayCastling(std::uint32_t move);
  // The list holds a castling while its right stands and its king and rook
  // are at home: the board keeps a right when its rook is taken on the
  // corner, and a set-up position may claim any right.
  bool CastlingListed(int side, const engine::TCastlingMove& castling) const;
  // The own pawns that take en passant, lowest square first as the list
  // has them.
  std::uint64_t EnPassantTakers() const;
  template <bool kByPins, int kSide = -1, bool kTakes = false>
  bool Allows(std::uint32_t move) const;
  bool PlayJudgedByPins(std::uint32_t move);
  template <int kSide = -1>
  bool PinnedAlong(int king, int square) const;
  bool SafeAfter(std::uint32_t move) const;
  template <int kSide = -1, bool kTakes = false>
  void Place(std::uint32_t move, std::int32_t sumWhite, std::int32_t sumBlack);
  void UnplaySpecial(std::uint32_t move);
  // SquareAttacked for the position with these occupied squares and
  // without the pieces of the removed squares.
  bool AttackedAfter(int index, int byColour, std::uint64_t occupied, std::uint64_t removed) const;
  std::uint64_t Attackers(int index, int byColour) const;

  // What the side to move's king faces in the position at one ply, worked
  // out when first asked for and kept while the search is at or below that
  // ply (the position there is restored on the way back). PlayMove judges
  // most moves from it without an attack test.
  struct TNodeInfo {
    // Not bytes: a store of a byte may alias anything, and making a move
    // stores Known, after which the compiler would read the whole position
    // again.
    std::uint32_t Known = 0;  // kChecksKnown, kPinsKnown
    std::int32_t King = -1;   // the first king of the side to move, -1 for none
    std::uint64_t Checkers = 0;
    // The squares on which a piece other than the king answers every check:
    // all of them when there is none, none against a double check.
    std::uint64_t Evasions = ~std::uint64_t(0);
    // Own pieces that alone shield the king from an enemy slider.
    std::uint64_t Pinned = 0;
  };
  static constexpr std::uint32_t kChecksKnown = 1;
  static constexpr std::uint32_t kPinsKnown = 2;
  template <int kSide = -1>
  const TNodeInfo& Checks() const;
  const TNodeInfo& Pins() const;
  void FindChecks(TNodeInfo& info) const;
  // The rest of FindChecks, from the checkers of the first king.
  void SetChecks(TNodeInfo& info, std::uint64_t checkers) const;
  // The record of a node not in check, with the side to move's kings.
  static void SetNoChecks(TNodeInfo& info, std::uint64_t kings);
  void FindPins(TNodeInfo& info) const;

  // The pawn-structure terms of both colours, which change far less often
  // than the position: a memo keyed by the pawns of both colours. A search
  // with new piece-square entries (the passed bonus reads them) starts a new
  // generation, which voids the older entries.
  struct TPawnEntry {
    std::uint64_t Pawns[2] = {0, 0};
    std::int32_t Score[2] = {0, 0};
    std::uint32_t Generation = 0;
    // The squares of the files without a pawn of each colour, kept whole
    // so that the rook terms need no multiplication to spread them.
    std::uint64_t Open[2] = {0, 0};
  };
  static constexpr int kPawnTableBits = 12;  // 4096 entries of 48 bytes
  // The memo's slot for these pawns, and whether it holds them now.
  TPawnEntry& PawnSlot(std::uint64_t white, std::uint64_t black) const;
  bool PawnSlotHolds(const TPawnEntry& entry, std::uint64_t white, std::uint64_t black) const;
  const TPawnEntry& PawnEntry() const;
  void FillPawnEntry(TPawnEntry& entry) const;
  // The same for other pawns than the position's. Kept apart: with the
  // pawns as arguments the evaluation's own lookup costs more.
  const TPawnEntry& PawnEntryOf(std::uint64_t white, std::uint64_t black) const;
  void FillPawnEntryOf(TPawnEntry& entry, std::uint64_t white, std::uint64_t black) const;
  // The evaluation from the sums, the pawns' memo entry and the rooks.
  template <int kSide>
  std::int32_t ScoreOf(std::int32_t sumWhite, std::int32_t sumBlack, const TPawnEntry& pawns,
                       std::uint64_t rooksWhite, std::uint64_t rooksBlack) const;

  // Evaluation tables.
  std::int32_t FPieceSquare[2][6][64];
  std::int32_t FMirror[64];
  std::int32_t PawnSquareTable[64];
  std::int32_t KingsideShelterTable[64];
  std::int32_t QueensideShelterTable[64];
  std::int32_t MinorSquareTable[64];
  std::int32_t KingMiddleTable[64];
  std::int32_t KingEndTable[64];

  // Position.
  std::int32_t FSquarePiece[64];
  std::int32_t FSideToMove = engine::kWhite;
  std::int32_t FOpponent = engine::kBlack;
  TMoveState FState;
  std::int32_t FPly = 0;

  // Move lists of all plies share one stack.
  TMoveEntry FMoveStack[kMoveStackCapacity];
  std::int32_t FPlyStart[kMaxPly];
  std::int32_t FPlyEnd[kMaxPly];
  // How much further out a ply's list starts than it would with every list
  // below it counted, as far as they have been; whether any of those lists
  // is still uncounted; whether the ply's own list is.
  std::int32_t FSlack[kMaxPly];
  bool FUncountedBelow[kMaxPly];
  bool FUncounted[kMaxPly];
  // The ply's list ends here, and the next ply's begins: a list written
  // whole, or one left uncounted whose end is only as far as it could be.
  void EndList(int end, bool uncounted) {
    FPlyEnd[FPly] = end;
    FUncounted[FPly] = uncounted;
    if (FPly + 1 < kMaxPly) {
      FPlyStart[FPly + 1] = end;
      FSlack[FPly + 1] = FSlack[FPly];
      FUncountedBelow[FPly + 1] = FUncountedBelow[FPly] || uncounted;
    }
  }
  std::int32_t FHistoryScore[64][64];
  // The highest history score of the search, and the lowest score a capture
  // or promotion can have in a list (AddMove): a king taking a pawn.
  std::int32_t FHistoryTop = 0;
  static constexpr std::int32_t kLowestCaptureScore =
      kCaptureScore + 10 * engine::kPawn - engine::kKing;
  // For each from-square, the to-squares whose history score is above 0.
  std::uint64_t FHistoryTargets[64];
  void AddHistory(std::uint32_t move, std::int32_t depth) {
    const int from = engine::MoveFrom(move), to = engine::MoveTo(move);
    const std::int32_t score = FHistoryScore[from][to] += depth;
    FHistoryTargets[from] |= std::uint64_t(1) << to;
    if (score > FHistoryTop) FHistoryTop = score;
  }
  TUndoRecord FUndoStack[kMaxPly];

  // Triangular best-line table; carries over from one search to the next.
  std::uint32_t FBestLine[kMaxPly][kMaxPly];
  std::int32_t FBestLineLength[kMaxPly];
  bool FFollowBestLine = false;

  // Constant tables. The moves are those of the frame walks below; the
  // generator and the attack tests read them from square-set tables built by
  // the same walks at compile time (bitboards.h).
  std::int32_t FBoard120[120];
  std::int32_t FBoard120Index[64];
  std::uint8_t FSlides[6];
  std::int32_t FDirectionCount[6];
  std::int32_t FDirections[6][8];
  std::int32_t FCastleKeep[64];

  // Kept beside the arrays by loading, PlayMove and UnplayMove: the squares
  // of each colour and of each colour's pieces, and the sum of FPieceSquare
  // entries over each colour's pieces.
  std::uint64_t FColorBits[2] = {0, 0};
  std::uint64_t FPieceBits[2][6] = {};
  std::int32_t FPieceSquareSum[2] = {0, 0};
  mutable TPawnEntry FPawnTable[1 << kPawnTableBits];
  mutable TNodeInfo FNodeInfo[kMaxPly];
  std::uint32_t FPawnGeneration = 1;

  TEngineBoardRefs FRefs;
  TDepthHook FDepthHook;
  TRootMoveHook FRootMoveHook;
  TPollHook FPollHook;
  std::uint64_t FNodes = 0;
  // The node count at which the next node polls: the next interval's end,
  // or the node limit once a depth has finished.
  std::uint64_t FNextPoll = ~std::uint64_t(0);
  std::uint64_t FNodeLimit = ~std::uint64_t(0);
  std::int32_t FDepthsDone = 0;            // depths of the current search that finished
  bool FAborted = false;                   // the current search has been cut off
  const TSearchLimits* FLimits = nullptr;  // during a search
  TRootProgress FRootProgress;
};

#include "ChessBrd/engine/makemove.h"
#include "ChessBrd/engine/evaluate.h"
