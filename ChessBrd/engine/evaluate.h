// The static evaluation, defined here so that the capture search, which
// calls it at most of its nodes, can inline it; working out a pawn memo
// entry, the rare case, stays in evaluate.cpp. Included by chessengine.h.
#pragma once

#include "ChessBrd/engine/bitboards.h"

inline const TChessEngine::TPawnEntry& TChessEngine::PawnEntry() const {
  using namespace engine;
  const TBitboard white = FPieceBits[kWhite][kPawn], black = FPieceBits[kBlack][kPawn];
  const std::uint64_t key = white * 0x9E3779B97F4A7C15ull ^ black * 0xC2B2AE3D27D4EB4Full;
  TPawnEntry& entry = FPawnTable[key >> (64 - kPawnTableBits)];
  if (entry.Generation != FPawnGeneration || entry.Pawns[kWhite] != white ||
      entry.Pawns[kBlack] != black)
    FillPawnEntry(entry);
  return entry;
}

// The sum of the entries is kept as the pieces move, the pawn terms come
// from the memo, and a rook's term needs only the files that hold pawns.
inline const TChessEngine::TPawnEntry& TChessEngine::PawnEntryOf(std::uint64_t white,
                                                                 std::uint64_t black) const {
  const std::uint64_t key = white * 0x9E3779B97F4A7C15ull ^ black * 0xC2B2AE3D27D4EB4Full;
  TPawnEntry& entry = FPawnTable[key >> (64 - kPawnTableBits)];
  if (entry.Generation != FPawnGeneration || entry.Pawns[engine::kWhite] != white ||
      entry.Pawns[engine::kBlack] != black)
    FillPawnEntryOf(entry, white, black);
  return entry;
}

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
