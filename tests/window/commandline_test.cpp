// The window program's command line: its own options, Qt's options left to
// QApplication, and everything else refused with one line and status 2.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChessPrg/commandline.h"

namespace {

using TAction = TWindowArguments::TAction;

// One command line and how it must be read. Error and Files default to empty, so a case names them
// only when it expects something there.
struct TCase {
  std::vector<const char*> Arguments;  // after the program's name
  TAction Action;
  const char* Error = "";  // part of the error line
  std::vector<std::string> Files = {};
};

const TCase kCases[] = {
    {{}, TAction::Run},
    {{"-h"}, TAction::Help},
    {{"--help"}, TAction::Help},
    {{"-V"}, TAction::Version},
    {{"--version"}, TAction::Version},
    // Qt's options with their values do not hide an option after them.
    {{"-style", "fusion", "--help"}, TAction::Help},
    {{"--style=fusion", "-reverse", "-session", "1234_5", "-display", ":1"}, TAction::Run},
    {{"-platform", "offscreen", "-qwindowtitle", "Partita"}, TAction::Run},
    {{"--bogus"}, TAction::Error, "opzione sconosciuta: --bogus"},
    {{"-x", "--help"}, TAction::Error, "opzione sconosciuta: -x"},
    {{"-reverse=1"}, TAction::Error, "opzione sconosciuta: -reverse=1"},
    {{"-style"}, TAction::Error, "all'opzione -style manca il valore"},
    // A game file to open; a name after "--" is a file whatever it looks like.
    {{"partita.pgn"}, TAction::Run, "", {"partita.pgn"}},
    {{"-style", "fusion", "partita.pgn"}, TAction::Run, "", {"partita.pgn"}},
    {{"-"}, TAction::Run, "", {"-"}},
    {{"--", "--help"}, TAction::Run, "", {"--help"}},
    {{"a.pgn", "b.pgn"}, TAction::Error, "si apre un solo file di partite: b.pgn"},
};

TEST(CommandLine, IsReadAsOnTheCommandLine) {
  for (const TCase& c : kCases) {
    std::vector<const char*> argv = {"talvic-quadrilo"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    std::string line;
    for (const char* a : argv) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    const TWindowArguments arguments = ParseWindowArguments(int(argv.size()), argv.data());
    EXPECT_EQ(arguments.Action, c.Action);
    // Finding an empty text gives 0, so a case without an Error text passes here whatever the
    // message is; the others need only part of it, such as the option at fault.
    EXPECT_NE(arguments.Error.find(c.Error), std::string::npos) << arguments.Error;
    // Files are compared for Run alone; for a refused line such as a.pgn b.pgn the cases leave
    // open what the list holds.
    if (c.Action == TAction::Run) {
      EXPECT_EQ(arguments.Files, c.Files);
    }
  }
}

struct TAnswer {
  int Status = -1;
  std::string Out, Err;
};

// Runs a command line through parsing and answering, with string streams in place of the standard
// ones. A missing status, which means that the window should open, becomes -1, a value no real
// answer in these tests has.
TAnswer Answer(std::vector<const char*> argv) {
  argv.insert(argv.begin(), "talvic-quadrilo");
  std::ostringstream out, err;
  const std::optional<int> status =
      AnswerWithoutWindow(ParseWindowArguments(int(argv.size()), argv.data()), out, err);
  return {status.value_or(-1), out.str(), err.str()};
}

TEST(CommandLineAnswer, HelpAndVersionGoToStandardOutputWithStatusZero) {
  const TAnswer help = Answer({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_TRUE(help.Out.starts_with("Uso: talvic-quadrilo")) << help.Out;
  for (const char* option : {"--help", "--version"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.Err, "");

  const TAnswer version = Answer({"-V"});
  EXPECT_EQ(version.Status, 0);
  // regex_match takes the whole text, so there must be one line, ended by a newline, and a version
  // of at least two numbers: 1.0 fits, 1 does not.
  EXPECT_TRUE(std::regex_match(version.Out, std::regex("talvic-quadrilo [0-9]+(\\.[0-9]+)+\n")))
      << version.Out;
  EXPECT_EQ(version.Err, "");
}

TEST(CommandLineAnswer, AnErrorIsOneLineOnStandardErrorWithStatusTwo) {
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--bogus"}, std::vector<const char*>{"a.pgn", "b.pgn"}}) {
    const TAnswer answer = Answer(arguments);
    EXPECT_EQ(answer.Status, 2);
    EXPECT_EQ(answer.Out, "");
    EXPECT_TRUE(answer.Err.starts_with("talvic-quadrilo: ")) << answer.Err;
    // The first newline must also be the last character, so the text is exactly one line. On empty
    // text both sides would be npos, a case the check of the beginning reports.
    EXPECT_EQ(answer.Err.find('\n'), answer.Err.size() - 1) << answer.Err;
  }
}

TEST(CommandLineAnswer, NoArgumentsOpenTheWindow) {
  EXPECT_EQ(Answer({}).Status, -1);
  EXPECT_EQ(Answer({"-style", "fusion"}).Status, -1);
}

}  // namespace
