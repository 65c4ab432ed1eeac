// A UCI program for the tests, well-behaved or not. Its behaviour comes
// from its own file name, "fake-<mode>" (the tests run it through symbolic
// links, as a person would give a path):
//   line       answers every "go" at once with the next move of a fixed
//              opening line (the move after as many moves as the position
//              command had), "0000" past its end
//   late       the same, but only 300 ms after "go", whatever comes meanwhile
//   promote    answers "bestmove a7a8n"
//   noelo      like line, without the strength options
//   crash      ends itself (SIGKILL) at "go"
//   hang       never answers "go", and never ends by itself
//   illegal    answers "bestmove e1e8"
//   malformed  answers "bestmove z9z9 ponder"
//   longline   writes a line of 200 KiB at "go", then waits
//   flood      writes short lines at "go" until it is stopped
//   silent     never answers "uci"
//   quitter    ends at once
// With TQ_FAKE_ENGINE_LOG set, every line it reads is appended to that file.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kLine[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3",
                             "f8c5", "c2c3", "d7d6", "e1g1", "e8g8", "b1d2", "a7a6",
                             "a2a4", "c8e6", "c4e6", "f7e6", "d1b3", "d8d7"};

void Say(const std::string& line) {
  std::cout << line << '\n' << std::flush;
}

[[noreturn]] void SleepForever() {
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(60));
}

std::size_t MovesIn(const std::string& position) {
  std::istringstream words(position);
  std::string word;
  std::size_t count = 0;
  bool counting = false;
  while (words >> word) {
    if (counting) ++count;
    if (word == "moves") counting = true;
  }
  return count;
}

}  // namespace

int main(int, char** argv) {
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  const std::string mode = name.rfind("fake-", 0) == 0 ? name.substr(5) : "line";
  if (mode == "quitter") return 3;
  std::ofstream log;
  if (const char* path = std::getenv("TQ_FAKE_ENGINE_LOG")) log.open(path, std::ios::app);

  std::string position;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (log.is_open()) log << line << std::endl;
    const std::string command = line.substr(0, line.find(' '));
    if (command == "uci") {
      if (mode == "silent") SleepForever();
      Say("id name Fake " + mode);
      Say("id author the tests");
      if (mode != "noelo") {
        Say("option name UCI_LimitStrength type check default false");
        Say("option name UCI_Elo type spin default 1500 min 1000 max 2000");
      }
      Say("uciok");
    } else if (command == "isready") {
      Say("readyok");
    } else if (command == "position") {
      position = line;
    } else if (command == "go") {
      if (mode == "crash") kill(getpid(), SIGKILL);
      if (mode == "hang") SleepForever();
      if (mode == "illegal") Say("bestmove e1e8");
      if (mode == "malformed") Say("bestmove z9z9 ponder");
      if (mode == "promote") Say("bestmove a7a8n");
      if (mode == "longline") {
        std::cout << std::string(200 * 1024, 'x') << std::flush;
        SleepForever();
      }
      if (mode == "flood") {
        for (;;) std::cout << "info string nothing to see here\n";
      }
      if (mode == "late") std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (mode == "line" || mode == "late" || mode == "noelo") {
        const std::size_t n = MovesIn(position);
        Say(std::string("bestmove ") + (n < std::size(kLine) ? kLine[n] : "0000"));
      }
    } else if (command == "quit") {
      return 0;
    }
  }
  return 0;
}
