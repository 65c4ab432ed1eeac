// talvic-engine's own options. Every other command line is one UCI command
// ("talvic-engine bench", "talvic-engine perft 5"), which never starts with
// "-", so only the first argument can be an option.
#pragma once

#include <optional>
#include <ostream>

// Answers --help and --version on out, an unknown option on err, and returns
// the exit status; nothing when the arguments are for the UCI session.
std::optional<int> AnswerEngineOptions(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err);
