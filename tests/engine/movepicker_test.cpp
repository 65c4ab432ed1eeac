// The picker of the search's long lists against PickBest as written: the same
// exchanges, step by step, on lists with many equal scores and many zeros.
#include "ChessBrd/engine/movepicker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using TEntry = TChessEngine::TMoveEntry;

// PickBest: the first of the highest scores from i on is exchanged into i.
void PickBestAsWritten(std::vector<TEntry>& list, int i) {
  std::int32_t best = -1;
  int b = i;
  for (int j = i; j < int(list.size()); ++j)
    if (list[j].Score > best) best = list[j].Score, b = j;
  std::swap(list[i], list[b]);
}

TEST(MovePicker, ExchangesExactlyAsPickBest) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    // Up to 300 entries, so that every list length up to and past what the
    // picker keeps track of is covered; scores from a few values, zero among
    // them.
    const int length = round % 50 == 0   ? 257 + int(random() % 44)
                       : round % 10 == 0 ? 60 + int(random() % 197)
                                         : int(random() % 60);
    const int values = 1 + int(random() % 6);
    std::vector<TEntry> expected(length);
    for (int j = 0; j < length; ++j) {
      const int v = int(random() % values);
      expected[j] = TEntry{std::uint32_t(j), v == 0 ? 0 : v * 1000 + (random() % 2 ? 1000000 : 0)};
    }
    std::vector<TEntry> picked = expected;
    TMovePicker picker(picked.data(), length);
    for (int i = 0; i < length; ++i) {
      PickBestAsWritten(expected, i);
      picker.Pick(i);
      for (int j = 0; j < length; ++j)
        ASSERT_EQ(picked[j].Move, expected[j].Move) << "round " << round << " step " << i;
    }
  }
}

}  // namespace
