// The window program's command line, read before the application looks for
// a display, so that --help and --version answer on a terminal without one.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct TWindowArguments {
  enum class TAction { Run, Help, Version, Error };
  TAction Action = TAction::Run;
  // One line for standard error when Action is Error.
  std::string Error;
  // The arguments that are not options, in order.
  std::vector<std::string> Files;
};

// Options of the program's own and Qt's (left in argv for QApplication,
// which takes them out itself) are told apart here; anything else starting
// with "-" before "--" is an unknown option.
TWindowArguments ParseWindowArguments(int argc, const char* const* argv);

// Writes the answer for Help, Version and Error and returns the exit status;
// nothing for Run, which opens the window.
std::optional<int> AnswerWithoutWindow(const TWindowArguments& arguments, std::ostream& out,
                                       std::ostream& err);
