// A talvic-engine child process spoken to through pipes, line by line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TEngineProcess {
 public:
  explicit TEngineProcess(const std::string& path);
  ~TEngineProcess();
  TEngineProcess(const TEngineProcess&) = delete;
  TEngineProcess& operator=(const TEngineProcess&) = delete;

  bool Started() const { return FPid > 0; }
  void Send(std::string_view line);
  void CloseInput();

  // The next line of output, or nothing when none came within the timeout or
  // the output ended.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  // The whole lines that have arrived so far, without waiting for more.
  std::vector<std::string> ReadAvailable();
  // Lines up to and including the first that starts with the prefix; the
  // last line is not the wanted one when the timeout ran out first.
  std::vector<std::string> ReadUntil(std::string_view prefix, std::chrono::milliseconds timeout);
  // Exit status once the process has ended (again on later calls), nothing
  // on timeout.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

  // Everything sent ("> ") and received ("< ") so far, for failure reports;
  // long lines are shortened.
  const std::string& Transcript() const { return FTranscript; }

 private:
  pid_t FPid = -1;
  std::optional<int> FStatus;
  int FIn = -1;   // the child's standard input
  int FOut = -1;  // the child's standard output
  std::string FBuffer;
  std::string FTranscript;
  bool FEnded = false;
};
