// A program run as our child, spoken to line by line through two pipes.
//
// The program is started directly with an argument vector (posix_spawn, no
// shell and no search of PATH), so a path a person typed is only ever a path.
// Its standard error goes to /dev/null, it gets a process group of its own
// (a kill reaches whatever it started) and a clean signal state. Every wait
// has a deadline; reading never blocks (poll on non-blocking pipes), and
// the program is killed and reaped on every way out, the destructor's
// included, so no zombie or stray process is left behind. POSIX and the
// standard library only.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TChildProcess {
 public:
  using TClock = std::chrono::steady_clock;
  enum class TRead {
    Line,     // a whole line, without its end
    Timeout,  // the deadline passed
    Woken,    // the wake descriptor became readable (and was drained)
    Ended,    // the program closed its output: it has ended, or will
    TooLong   // a line longer than allowed; the rest of the output is unread
  };

  TChildProcess() = default;
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Starts path with the arguments {path, args...}. Returns 0, or the errno
  // of what failed, exec's own included (ENOENT, EACCES, ENOEXEC...).
  int Start(const std::string& path, const std::vector<std::string>& args = {});
  bool Running() const { return FPid > 0; }
  // Also read from other threads, to watch the program.
  pid_t Pid() const { return FPid.load(); }

  // Writes all of text; false when the program no longer reads or did not
  // take it before the deadline.
  bool Write(std::string_view text, TClock::time_point deadline);
  void CloseInput();

  // The next line, its end ("\n" or "\r\n") removed. wakeFd, when not -1,
  // is watched too: an eventfd or pipe that another thread writes to.
  TRead ReadLine(std::string& line, TClock::time_point deadline, int wakeFd,
                 std::size_t maxLineBytes);
  // Bytes read from the program since the last reset.
  std::size_t BytesRead() const { return FBytesRead; }
  void ResetBytesRead() { FBytesRead = 0; }

  // Closes the program's input and lets it end by itself until the
  // deadline, then kills it; reaps it either way.
  void Finish(TClock::time_point deadline);
  // Kills the program's process group and reaps the program.
  void Kill();
  // How the program ended, once reaped: "status N" or "signal N".
  const std::string& EndedHow() const { return FEndedHow; }

 private:
  void Reaped(int status);
  void CloseAll();

  std::atomic<pid_t> FPid{-1};
  int FIn = -1;   // the program's standard input
  int FOut = -1;  // the program's standard output
  std::string FBuffer;
  std::size_t FScanned = 0;  // FBuffer holds no line end before this
  std::size_t FBytesRead = 0;
  bool FOutputEnded = false;
  std::string FEndedHow;
};
