// The talvic-engine program driven through its standard input and output,
// as a UCI GUI drives it: the fixture and the small readers of its lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/engineprocess.h"

namespace ucitest {

using namespace std::chrono_literals;

// Sanitizer builds are slow; these only keep a broken engine from hanging
// the run.
inline constexpr auto kPatience = 30s;
inline const std::vector<std::string> kNothing;

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The value after a keyword of an info line ("depth", "score", ...).
inline std::string Field(const std::string& line, std::string_view key, int skip = 0) {
  const std::vector<std::string> words = Words(line);
  for (std::size_t i = 0; i + 1 + skip < words.size(); ++i)
    if (words[i] == key) return words[i + 1 + skip];
  return {};
}

// Perft output without its timing line.
inline std::vector<std::string> Divide(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& l) { return l.starts_with("info string"); });
  return lines;
}

inline int Count(const std::vector<std::string>& lines, std::string_view prefix) {
  return int(std::count_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.starts_with(prefix); }));
}

class Uci : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(FEngine.Started()); }
  void TearDown() override {
    // End of input ends every session cleanly; a sanitizer that found
    // something makes the exit status non-zero.
    FEngine.CloseInput();
    EXPECT_EQ(FEngine.Wait(kPatience), 0);
    if (HasFailure()) std::cerr << "Dialogue:\n" << FEngine.Transcript();
  }

  // Sends the command, then isready, and returns what came before readyok.
  std::vector<std::string> Ask(std::string_view command) {
    FEngine.Send(command);
    FEngine.Send("isready");
    std::vector<std::string> lines = FEngine.ReadUntil("readyok", kPatience);
    EXPECT_FALSE(lines.empty() || lines.back() != "readyok") << command;
    if (!lines.empty()) lines.pop_back();
    return lines;
  }

  // Sends go and reads through its bestmove.
  std::vector<std::string> Go(std::string_view go) {
    FEngine.Send(go);
    return UntilBestMove(go);
  }

  std::vector<std::string> UntilBestMove(std::string_view context = {}) {
    std::vector<std::string> lines = FEngine.ReadUntil("bestmove", kPatience);
    EXPECT_FALSE(lines.empty() || !lines.back().starts_with("bestmove")) << context;
    return lines;
  }

  static std::string BestMove(const std::vector<std::string>& lines) {
    return lines.empty() ? std::string() : Field(lines.back(), "bestmove");
  }

  static std::string LastInfo(const std::vector<std::string>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->starts_with("info depth") && Field(*it, "pv") != "") return *it;
    return {};
  }

  TEngineProcess FEngine{TALVIC_ENGINE_PATH};
};

}  // namespace ucitest
