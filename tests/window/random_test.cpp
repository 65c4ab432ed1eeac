// The window's random engine and its generator.
#include <QComboBox>
#include <QListWidget>

#include "ChessPrg/randomgen.h"
#include "tests/window/windowfixture.h"

namespace {

TEST(RandomGenerator, FollowsItsFormulaFromStateZero) {
  // Worked by hand from state := state * 134775813 + 1 (mod 2^32) and
  // draw := (state * 65) >> 32, starting at state 0.
  const std::uint32_t states[] = {1u, 134775814u, 3698175007u};
  const std::uint32_t draws[] = {0, 2, 55, 13, 17, 43, 20, 10, 24, 27, 5, 30};
  TRandomGenerator random;
  EXPECT_EQ(random.State(), 0u);
  for (std::size_t i = 0; i < std::size(draws); ++i) {
    EXPECT_EQ(random.Next(65), draws[i]) << "draw " << i;
    if (i < std::size(states)) {
      EXPECT_EQ(random.State(), states[i]) << "draw " << i;
    }
  }
}

TEST(RandomGenerator, StaysWithinItsRange) {
  TRandomGenerator random;
  std::uint32_t highest = 0;
  for (int i = 0; i < 20000; ++i) highest = std::max(highest, random.Next(65));
  EXPECT_EQ(highest, 64u);
}

// The squares the handler picks in a position, on a board that does not
// make them.
std::pair<Square, Square> Ask(TForm1& window) {
  Square from = None, to = None;
  window.ChessBrd1CalculateMove(window.ChessBrd1, from, to);
  return {from, to};
}

TEST_F(WindowTest, RandomEngineTakesTheFirstLegalPairItDraws) {
  Open();
  const auto [from, to] = Ask(*Window);
  EXPECT_TRUE(Board().IsLegalMove(from, to));
  // Replaying the generator: every pair drawn before the answer is refused.
  TRandomGenerator replay;
  Square a = None, b = None;
  int pairs = 0;
  while (!Board().IsLegalMove(a, b)) {
    a = Square(replay.Next(65));
    b = Square(replay.Next(65));
    ++pairs;
  }
  EXPECT_EQ(std::pair(a, b), std::pair(from, to));
  EXPECT_EQ(replay.State(), Window->Random().State());
  EXPECT_GT(pairs, 1);
}

TEST_F(WindowTest, RandomEngineAnswersTheSameGameTheSameWay) {
  auto playGame = [this] {
    Open();
    Window->ComboBox2->setCurrentIndex(1);
    for (auto [from, to] : {std::pair{E2, E4}, {D2, D4}, {G1, F3}, {F1, C4}}) {
      // Each white move that the random answers leave possible.
      if (!Board().IsLegalMove(from, to)) continue;
      EXPECT_TRUE(Board().HumanMove(from, to));
    }
    return ListLines();
  };
  const QStringList first = playGame();
  const QStringList second = playGame();
  EXPECT_GE(first.size(), 4);
  EXPECT_EQ(first.size() % 2, 0);
  EXPECT_EQ(first, second);
}

TEST_F(WindowTest, RandomEngineGivesUpWhereNoMoveIsLegal) {
  Open();
  // Black to move, stalemated: king a8, white queen b6, white king c1.
  std::string position(64, ' ');
  position[A8 - 1] = 'k';
  position[B6 - 1] = 'Q';
  position[C1 - 1] = 'K';
  Board().SetPosition(position);
  Board().SetWhiteToMove(false);
  EXPECT_EQ(Ask(*Window), std::pair(None, None));
}

}  // namespace
