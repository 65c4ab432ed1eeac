// talvic-engine: the built-in engine as a UCI program. With arguments, runs
// them as one command (for example "talvic-engine bench") and exits;
// --help and --version answer without a session.
#include <iostream>
#include <string>

#include "tools/talvic-engine/commandline.h"
#include "tools/talvic-engine/ucisession.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status = AnswerEngineOptions(argc, argv, std::cout, std::cerr))
    return *status;
  std::ios::sync_with_stdio(false);
  // Reading must not flush the output: the search thread writes it, under
  // the session's lock, while the main thread waits for input.
  std::cin.tie(nullptr);
  TUciSession session(std::cout);
  if (argc > 1) {
    std::string line;
    for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? " " : "") + argv[i];
    session.Execute(line);
    session.WaitForSearch();
    return 0;
  }
  for (std::string line; std::getline(std::cin, line);)
    if (!session.Execute(line)) return 0;
  // End of input ends the session like quit.
  session.StopSearch();
  return 0;
}
