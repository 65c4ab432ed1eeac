/*
 * Runs a program as a child process and talks to it in lines over two pipes. Sent lines go
 * straight to its standard input, while output is gathered in a buffer from which only whole lines
 * are handed out, both kinds being copied to the transcript. Waiting reaps the child once and
 * keeps its status for later calls. Destruction closes the input first, so that a well-behaved
 * child ends by itself before it is killed.
 */
#include "tests/engine/engineprocess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

TEngineProcess::TEngineProcess(const std::string& path) {
  int toChild[2], fromChild[2];
  // On a failed pipe FPid stays -1, so Started() reports false.
  if (pipe(toChild) != 0) return;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  FPid = fork();
  if (FPid == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    close(toChild[0]);
    close(toChild[1]);
    close(fromChild[0]);
    close(fromChild[1]);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // The parent must drop the child's ends: while it held the write end of the output pipe, it
  // would never see end of file.
  close(toChild[0]);
  close(fromChild[1]);
  FIn = toChild[1];
  FOut = fromChild[0];
  // A child that dies early must not kill the test with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
}

TEngineProcess::~TEngineProcess() {
  CloseInput();
  if (FPid > 0 && !Wait(std::chrono::milliseconds(5000))) {
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
  }
  if (FOut >= 0) close(FOut);
}

void TEngineProcess::Send(std::string_view line) {
  if (FIn < 0) return;
  std::string text(line);
  text += '\n';
  FTranscript += "> " + (text.size() > 300 ? text.substr(0, 300) + "...\n" : text);
  std::size_t done = 0;
  // A pipe may take only part of a long line, so writing continues from where it stopped.
  while (done < text.size()) {
    const ssize_t n = write(FIn, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += std::size_t(n);
  }
}

void TEngineProcess::CloseInput() {
  if (FIn >= 0) close(FIn);
  FIn = -1;
}

// A buffered line is returned before the end or the deadline is looked at, so output that arrived
// before the child ended is not lost. A last piece without a newline is never returned.
std::optional<std::string> TEngineProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::size_t end = FBuffer.find('\n');
    if (end != std::string::npos) {
      std::string line = FBuffer.substr(0, end);
      FBuffer.erase(0, end + 1);
      FTranscript += "< " + line + "\n";
      return line;
    }
    if (FEnded || FOut < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{FOut, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check instead of ending the read.
    if (poll(&fd, 1, int(left.count())) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(FOut, chunk, sizeof chunk);
    if (n <= 0)
      FEnded = true;
    else
      FBuffer.append(chunk, std::size_t(n));
  }
}

std::vector<std::string> TEngineProcess::ReadAvailable() {
  while (!FEnded && FOut >= 0) {
    pollfd fd{FOut, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) break;
    char chunk[4096];
    const ssize_t n = read(FOut, chunk, sizeof chunk);
    if (n <= 0)
      FEnded = true;
    else
      FBuffer.append(chunk, std::size_t(n));
  }
  std::vector<std::string> lines;
  for (std::size_t end; (end = FBuffer.find('\n')) != std::string::npos;) {
    lines.push_back(FBuffer.substr(0, end));
    FBuffer.erase(0, end + 1);
    FTranscript += "< " + lines.back() + "\n";
  }
  return lines;
}

std::vector<std::string> TEngineProcess::ReadUntil(std::string_view prefix,
                                                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> lines;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Past the deadline the timeout becomes 0, which still takes lines already buffered but does
    // not wait.
    std::optional<std::string> line = ReadLine(std::max(left, std::chrono::milliseconds(0)));
    if (!line) return lines;
    lines.push_back(*line);
    if (line->starts_with(prefix)) return lines;
  }
}

std::optional<int> TEngineProcess::Wait(std::chrono::milliseconds timeout) {
  if (FPid <= 0) return FStatus;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(FPid, &status, WNOHANG);
    if (done == FPid) {
      FPid = -1;
      // Death by signal is reported as the shell does it: signal 9 gives 137. FPid is cleared
      // above because a reaped process cannot be waited for again.
      FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return FStatus;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
