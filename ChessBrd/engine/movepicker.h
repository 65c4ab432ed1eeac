// The order in which a node tries its moves, as PickBest gives it, found by
// looking at fewer entries. Scores are never negative, and an entry scoring
// 0 is picked only once every entry left scores 0, when PickBest leaves them
// all where they stand; so only the entries scoring above zero need a look.
#pragma once

#include <cstdint>

#include "ChessBrd/engine/chessengine.h"

class TMovePicker {
 public:
  using TMoveEntry = TChessEngine::TMoveEntry;

  TMovePicker(TMoveEntry* list, int length) : FList(list), FLength(length) {
    if (length > kCapacity) {
      FPlain = true;
      return;
    }
    for (int j = 0; j < length; ++j) {
      FOffsets[FCount] = std::uint8_t(j);
      FCount += list[j].Score > 0;
    }
  }

  // What PickBest does at offset i, for i = 0, 1, 2, ... in turn: the first
  // of the highest scores among offsets i and after is exchanged into i.
  void Pick(int i) {
    if (FPlain) return PickAmongAll(i);
    if (FCount == 0) return;
    // The key orders by score, then by earlier offset; scores are never
    // negative and offsets fit in a byte.
    std::uint64_t bestKey = 0;
    int bestK = 0, frontK = -1;
    for (int k = 0; k < FCount; ++k) {
      const int offset = FOffsets[k];
      const std::uint64_t key =
          (std::uint64_t(FList[offset].Score) << 8) | std::uint64_t(255 - offset);
      frontK = offset == i ? k : frontK;
      const bool higher = key > bestKey;
      bestKey = higher ? key : bestKey;
      bestK = higher ? k : bestK;
    }
    const int bestOffset = 255 - int(bestKey & 255);
    // The entry at i goes where the picked one was.
    if (frontK >= 0) FOffsets[frontK] = std::uint8_t(bestOffset);
    FOffsets[bestK] = FOffsets[--FCount];
    const TMoveEntry swap = FList[i];
    FList[i] = FList[bestOffset];
    FList[bestOffset] = swap;
  }

 private:
  static constexpr int kCapacity = 256;

  void PickAmongAll(int i) {
    std::int32_t best = -1;
    int b = i;
    for (int j = i; j < FLength; ++j) {
      if (FList[j].Score > best) {
        best = FList[j].Score;
        b = j;
      }
    }
    const TMoveEntry swap = FList[i];
    FList[i] = FList[b];
    FList[b] = swap;
  }

  TMoveEntry* FList;
  int FLength;
  int FCount = 0;
  bool FPlain = false;  // too long a list: every entry is looked at
  std::uint8_t FOffsets[kCapacity];
};
