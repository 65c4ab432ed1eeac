// talvic-engine's options against its UCI commands on the command line.
#include "tools/talvic-engine/commandline.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TAnswer {
  // Empty when the arguments were no option and are left to the UCI session; otherwise the exit
  // status.
  std::optional<int> Status;
  std::string Out, Err;
};

// Puts the program name in front, as in a real argv, so the cases list only the arguments. The
// count is taken after the insertion.
TAnswer Answer(std::vector<const char*> argv) {
  argv.insert(argv.begin(), "talvic-engine");
  std::ostringstream out, err;
  const std::optional<int> status = AnswerEngineOptions(int(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// Only the first argument can be an option: "--help" after "bench" and the "-" fields of a FEN
// stay part of the command.
TEST(EngineCommandLine, UciCommandsAreLeftToTheSession) {
  for (const std::vector<const char*>& argv :
       std::vector<std::vector<const char*>>{{},
                                             {"bench"},
                                             {"perft", "5"},
                                             {""},
                                             {"position", "fen", "8/8/8/8/8/8/8/K1k5", "w", "-"},
                                             {"bench", "--help"}}) {
    const TAnswer answer = Answer(argv);
    EXPECT_FALSE(answer.Status) << (argv.empty() ? "(none)" : argv[0]);
    EXPECT_EQ(answer.Out + answer.Err, "");
  }
}

TEST(EngineCommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
  for (const char* option : {"-h", "--help"}) {
    const TAnswer help = Answer({option});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Uso: talvic-engine")) << help.Out;
    EXPECT_NE(help.Out.find("bench"), std::string::npos);
    EXPECT_EQ(help.Err, "");
  }
  for (const char* option : {"-V", "--version"}) {
    const TAnswer version = Answer({option});
    EXPECT_EQ(version.Status, 0);
    // regex_match must cover the whole output, so this also proves that there is a single line and
    // nothing after it.
    EXPECT_TRUE(std::regex_match(version.Out, std::regex("talvic-engine [0-9]+(\\.[0-9]+)+\n")))
        << version.Out;
    EXPECT_EQ(version.Err, "");
  }
}

TEST(EngineCommandLine, AnUnknownOptionIsOneLineOnStandardErrorWithStatusTwo) {
  for (const char* option : {"--depth", "-", "-help"}) {
    const TAnswer answer = Answer({option, "5"});
    EXPECT_EQ(answer.Status, 2) << option;
    EXPECT_EQ(answer.Out, "");
    EXPECT_TRUE(
        answer.Err.starts_with(std::string("talvic-engine: opzione sconosciuta: ") + option))
        << answer.Err;
    // The first newline must be the last character, which makes it exactly one line. An empty text
    // would pass this test alone, as both sides would wrap to npos; the prefix check above rules
    // that out.
    EXPECT_EQ(answer.Err.find('\n'), answer.Err.size() - 1) << answer.Err;
  }
}

}  // namespace
