// The static evaluation, defined here so that the capture search, which
// calls it at most of its nodes, can inline it; working out a pawn memo
// entry, the rare case, stays in evaluate.cpp. Included by chessengine.h.
#pragma once

#include "ChessBrd/engine/bitboards.h"

inline TChessEngine::TPawnEntry& TChessEngine::PawnSlot(std::uint64_t white,
                                                        std::uint64_t black) const {
  const std::uint64_t key = white * 0x9E3779B97F4A7C15ull ^ black * 0xC2B2AE3D27D4EB4Full;
  return FPawnTable[key >> (64 - kPawnTableBits)];
}

inline bool TChessEngine::PawnSlotHolds(const TPawnEntry& entry, std::uint64_t white,
                                        std::uint64_t black) const {
  return entry.Generation == FPawnGeneration && entry.Pawns[engine::kWhite] == white &&
         entry.Pawns[engine::kBlack] == black;
}

inline const TChessEngine::TPawnEntry& TChessEngine::PawnEntry() const {
  using namespace engine;
  const TBitboard white = FPieceBits[kWhite][kPawn], black = FPieceBits[kBlack][kPawn];
  TPawnEntry& entry = PawnSlot(white, black);
  if (!PawnSlotHolds(entry, white, black)) FillPawnEntry(entry);
  return entry;
}

inline const TChessEngine::TPawnEntry& TChessEngine::PawnEntryOf(std::uint64_t white,
                                                                 std::uint64_t black) const {
  TPawnEntry& entry = PawnSlot(white, black);
  if (!PawnSlotHolds(entry, white, black)) FillPawnEntryOf(entry, white, black);
  return entry;
}

// The sum of the entries is kept as the pieces move, the pawn terms come
// from the memo, and a rook's term needs only the files that hold pawns.
template <int kSide>
inline std::int32_t TChessEngine::Evaluate() const {
  using namespace engine;
  // The memo first: its lookup may call out, and the rest is read after it.
  const TPawnEntry& pawns = PawnEntry();
  return ScoreOf<kSide>(FPieceSquareSum[kWhite], FPieceSquareSum[kBlack], pawns,
                        FPieceBits[kWhite][kRook], FPieceBits[kBlack][kRook]);
}

template <int kSide>
TQ_ENGINE_HOT std::int32_t TChessEngine::ScoreOf(std::int32_t sumWhite, std::int32_t sumBlack,
                                                 const TPawnEntry& pawns, std::uint64_t rooksWhite,
                                                 std::uint64_t rooksBlack) const {
  using namespace engine;
  std::int32_t score[2] = {sumWhite + pawns.Score[kWhite], sumBlack + pawns.Score[kBlack]};
  // Rooks on files without a pawn of their own: 10, and 5 more without
  // any pawn. Written out for each colour, which the compiler otherwise
  // keeps as a loop over the two.
  const TBitboard white = rooksWhite & pawns.Open[kWhite];
  const TBitboard black = rooksBlack & pawns.Open[kBlack];
  if (white) score[kWhite] += 10 * CountFew(white) + 5 * CountFew(white & pawns.Open[kBlack]);
  if (black) score[kBlack] += 10 * CountFew(black) + 5 * CountFew(black & pawns.Open[kWhite]);
  const int side = kSide < 0 ? FSideToMove : kSide;
  return side == kWhite ? score[kWhite] - score[kBlack] : score[kBlack] - score[kWhite];
}

// The pawn or rook terms change: the evaluation of the position after the
// move, from its parts.
template <int kSide>
TQ_ENGINE_HOT std::int32_t TChessEngine::EvaluateAfterPawnsOrRooks(int from, int to, int piece,
                                                                   int captured,
                                                                   std::int32_t moved,
                                                                   std::int32_t taken) const {
  using namespace engine;
  const TBitboard fromBit = Bit(from), toBit = Bit(to);
  std::int32_t sums[2] = {FPieceSquareSum[kWhite], FPieceSquareSum[kBlack]};
  TBitboard pawns[2] = {FPieceBits[kWhite][kPawn], FPieceBits[kBlack][kPawn]};
  TBitboard rooks[2] = {FPieceBits[kWhite][kRook], FPieceBits[kBlack][kRook]};
  sums[kSide] += moved;
  sums[1 - kSide] -= taken;
  if (piece == kPawn) pawns[kSide] ^= fromBit | toBit;
  if (piece == kRook) rooks[kSide] ^= fromBit | toBit;
  if (captured == kPawn) pawns[1 - kSide] ^= toBit;
  if (captured == kRook) rooks[1 - kSide] ^= toBit;
  return ScoreOf<kSide>(sums[kWhite], sums[kBlack], PawnEntryOf(pawns[kWhite], pawns[kBlack]),
                        rooks[kWhite], rooks[kBlack]);
}

template <int kSide>
TQ_ENGINE_HOT bool TChessEngine::EvaluationAfter(std::uint32_t move, std::int32_t eval,
                                                 std::int32_t& after) const {
  using namespace engine;
  if (MoveFlags(move) & (kPromotion | kEnPassant)) return false;
  const int from = MoveFrom(move), to = MoveTo(move);
  const int piece = FSquarePiece[from], captured = FSquarePiece[to];
  if (captured == kKing) return false;
  const std::int32_t moved = FPieceSquare[kSide][piece][to] - FPieceSquare[kSide][piece][from];
  const std::int32_t taken = captured != kEmpty ? FPieceSquare[1 - kSide][captured][to] : 0;
  if (piece != kPawn && piece != kRook && captured != kPawn && captured != kRook)
    after = eval + moved + taken;
  else
    after = EvaluateAfterPawnsOrRooks<kSide>(from, to, piece, captured, moved, taken);
  return true;
}
