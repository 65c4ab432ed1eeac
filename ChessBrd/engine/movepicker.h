// The order in which a node tries its moves, as PickBest gives it, found by
// looking at fewer entries. Scores are never negative, and an entry scoring
// 0 is picked only once every entry left scores 0, when PickBest leaves them
// all where they stand; so only the entries scoring above zero need a look.
#pragma once

#include <cstdint>

#include "ChessBrd/engine/chessengine.h"

// PickBest over entries i .. end - 1 of a list: the first of the highest
// scores is exchanged into i. Written without branches: which entry is higher
// is as good as random.
inline void PickBestIn(TChessEngine::TMoveEntry* list, int i, int end) {
  std::int32_t best = -1;
  int b = i;
  for (int j = i; j < end; ++j) {
    const std::int32_t score = list[j].Score;
    const bool higher = score > best;
    best = higher ? score : best;
    b = higher ? j : b;
  }
  const TChessEngine::TMoveEntry swap = list[i];
  list[i] = list[b];
  list[b] = swap;
}

class TMovePicker {
 public:
  using TMoveEntry = TChessEngine::TMoveEntry;

  TMovePicker(TMoveEntry* list, int length) : FList(list), FLength(length) {}

  // What PickBest does at offset i, for i = 0, 1, 2, ... in turn: the first
  // of the highest scores among offsets i and after is exchanged into i.
  void Pick(int i) {
    if (!FBuilt) {
      // Most lists end in a cut after a move or two: their first picks look
      // at the entries as they stand, and only a longer run builds the keys.
      if (i < kScannedPicks || FLength > kCapacity) return PickAmongAll(i);
      Build(i);
    }
    if (FCount == 0) return;
    // The keys are looked at on their own, without the list or the slot of
    // the best; which of them is higher is as good as random.
    std::uint64_t bestKey = 0;
    for (int k = 0; k < FCount; ++k) bestKey = FKeys[k] > bestKey ? FKeys[k] : bestKey;
    const int bestOffset = 255 - int(bestKey & 255);
    const int bestK = FSlots[bestOffset];
    const std::uint64_t last = FKeys[--FCount];
    FKeys[bestK] = last;
    FSlots[255 - int(last & 255)] = std::uint8_t(bestK);
    if (bestOffset == i) return;
    // The entry at i goes where the picked one was. Every entry from i on
    // is still to be picked, so it is among the keys exactly when it scores
    // above zero.
    if (FList[i].Score > 0) {
      const int frontK = FSlots[i];
      FKeys[frontK] = Key(FList[i].Score, bestOffset);
      FSlots[bestOffset] = std::uint8_t(frontK);
    }
    const TMoveEntry swap = FList[i];
    FList[i] = FList[bestOffset];
    FList[bestOffset] = swap;
  }

 private:
  static constexpr int kCapacity = 256;

  static std::uint64_t Key(std::int32_t score, int offset) {
    return (std::uint64_t(score) << 8) | std::uint64_t(255 - offset);
  }

  static constexpr int kScannedPicks = 1;

  // The entries from offset i on are those still to be picked.
  void Build(int i) {
    FBuilt = true;
    for (int j = i; j < FLength; ++j) {
      FKeys[FCount] = Key(FList[j].Score, j);
      FSlots[j] = std::uint8_t(FCount);
      FCount += FList[j].Score > 0;
    }
  }

  void PickAmongAll(int i) { PickBestIn(FList, i, FLength); }

  TMoveEntry* FList;
  int FLength;
  int FCount = 0;
  bool FBuilt = false;  // the keys below are kept from here on
  // The entries still to be picked that score above zero, each as a key
  // that orders by score, then by earlier offset (scores are never negative
  // and offsets fit in a byte), and the index of each offset's key.
  std::uint64_t FKeys[kCapacity];
  std::uint8_t FSlots[kCapacity];
};
