/*
 * Starts a program with its standard input and output on two pipes, exchanges text with it under
 * deadlines, and ends and reaps it. Start sets up the pipes and the process group; Write and
 * ReadLine then try the pipe first and poll only when it is full or holds no whole line. Received
 * bytes gather in one buffer from which lines are cut. Finish and Kill both end in Reaped, which
 * records the outcome and closes the pipes.
 */
#include "ChessBrd/uci/childprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>

extern char** environ;

namespace {

// Rounds up, so 0.3 ms left gives 1 and poll does not spin on zero waits just before the deadline.
// A deadline already past gives 0, and the upper bound keeps the count within an int.
int MillisecondsUntil(TChildProcess::TClock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - TChildProcess::TClock::now());
  return int(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
}

// Resetting to -1 makes a second call harmless; otherwise it could close an unrelated descriptor
// that had been given the same number.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// A write to a pipe whose reader is gone raises SIGPIPE, which would end the
// whole program. It is blocked for this thread during the write, and one
// that the write itself raised is taken back, so the rest of the program
// keeps whatever disposition it had.
ssize_t WriteWithoutSigpipe(int fd, const char* data, std::size_t size) {
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  sigset_t pending;
  sigpending(&pending);
  // Pending standard signals do not queue, so a SIGPIPE that was already waiting cannot be told
  // from the write's own. In that case it is left pending.
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = write(fd, data, size);
  const int error = errno;
  if (n < 0 && error == EPIPE && !wasPending) {
    const timespec zero{};
    while (sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  // The calls since the write may have changed errno, and Write decides by it whether to retry,
  // wait or give up.
  errno = error;
  return n;
}

// Drains an eventfd or a pipe that only wakes us.
void Drain(int fd) {
  char scratch[64];
  // Ends when a read returns nothing or fails, so the descriptor must be non-blocking, or the read
  // after the last byte would hang.
  while (read(fd, scratch, sizeof scratch) > 0) {
  }
}

}  // namespace

TChildProcess::~TChildProcess() {
  Kill();
}

int TChildProcess::Start(const std::string& path, const std::vector<std::string>& args) {
  // A program still running from an earlier Start is ended first, and the fields below are cleared
  // so that none of its output or outcome is taken for the new one's.
  Kill();
  FBuffer.clear();
  FScanned = 0;
  FBytesRead = 0;
  FOutputEnded = false;
  FEndedHow.clear();

  int toChild[2];
  int fromChild[2];
  // Close-on-exec keeps these ends out of programs started from other threads. The copies that
  // dup2 makes for the child do not carry the flag, so they survive exec.
  if (pipe2(toChild, O_CLOEXEC) != 0) return errno;
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    const int error = errno;
    close(toChild[0]);
    close(toChild[1]);
    return error;
  }

  std::vector<std::string> words;
  words.push_back(path);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must therefore be complete by now and
  // outlive the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Nothing else of ours (the window's sockets, other engines' pipes)
  // reaches the program.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  // A blocked mask and ignored signals would otherwise be inherited through exec.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // Group 0 means a new group numbered like the child's own pid, which is what lets kill(-FPid)
  // reach the whole group.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child has its own copies of these ends. While we held the writing end of its output open,
  // ReadLine would never see that output end.
  close(toChild[0]);
  close(fromChild[1]);
  if (error != 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return error;
  }
  FPid = pid;
  FIn = toChild[1];
  FOut = fromChild[0];
  // Only our ends become non-blocking; the child's ends keep ordinary blocking behaviour.
  fcntl(FIn, F_SETFL, fcntl(FIn, F_GETFL) | O_NONBLOCK);
  fcntl(FOut, F_SETFL, fcntl(FOut, F_GETFL) | O_NONBLOCK);
  return 0;
}

bool TChildProcess::Write(std::string_view text, TClock::time_point deadline) {
  while (!text.empty()) {
    if (FIn < 0) return false;
    const ssize_t n = WriteWithoutSigpipe(FIn, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      CloseInput();
      return false;
    }
    // The pipe is full: the program is not reading.
    const int wait = MillisecondsUntil(deadline);
    // Looked at only when the pipe is full, so text that fits is written even if the deadline has
    // passed.
    if (wait == 0) return false;
    pollfd fd{FIn, POLLOUT, 0};
    if (poll(&fd, 1, wait) < 0 && errno != EINTR) return false;
  }
  return true;
}

void TChildProcess::CloseInput() {
  CloseFd(FIn);
}

TChildProcess::TRead TChildProcess::ReadLine(std::string& line, TClock::time_point deadline,
                                             int wakeFd, std::size_t maxLineBytes) {
  for (;;) {
    const std::size_t end = FBuffer.find('\n', FScanned);
    if (end != std::string::npos) {
      // The buffer is left as it is, so a further call with the same limit gives TooLong again.
      if (end > maxLineBytes) return TRead::TooLong;
      line.assign(FBuffer, 0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // With "uciok\r\nrea" buffered, the line end is at 6, the caller gets "uciok" and "rea"
      // stays for the next call.
      FBuffer.erase(0, end + 1);
      FScanned = 0;
      return TRead::Line;
    }
    FScanned = FBuffer.size();
    if (FBuffer.size() > maxLineBytes) return TRead::TooLong;
    // Tested after the search above, so whole lines already received are still handed out once the
    // output has ended.
    if (FOutputEnded || FOut < 0) return TRead::Ended;

    pollfd fds[2] = {{FOut, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int wait = MillisecondsUntil(deadline);
    const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return TRead::Ended;
    }
    // A wake goes before output that is ready at the same moment; that output stays in the pipe
    // for the next call.
    if (wakeFd >= 0 && (fds[1].revents & POLLIN)) {
      Drain(wakeFd);
      return TRead::Woken;
    }
    if (ready == 0) {
      if (TClock::now() >= deadline) return TRead::Timeout;
      continue;
    }
    // A hang-up is read as well, because the pipe may still hold data; only a read of 0 or a real
    // error marks the end.
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char chunk[16384];
      const ssize_t n = read(FOut, chunk, sizeof chunk);
      if (n > 0) {
        FBuffer.append(chunk, std::size_t(n));
        FBytesRead += std::size_t(n);
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        FOutputEnded = true;
      }
    }
  }
}

void TChildProcess::Finish(TClock::time_point deadline) {
  if (FPid <= 0) return;
  CloseInput();
  for (;;) {
    int status = 0;
    // Polled without blocking, every 2 ms, so that the deadline can be kept.
    const pid_t done = waitpid(FPid, &status, WNOHANG);
    if (done == FPid || (done < 0 && errno != EINTR)) {
      // Whatever the program left in its group goes with it.
      kill(-FPid, SIGKILL);
      Reaped(done == FPid ? status : 0);
      return;
    }
    if (TClock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Kill();
}

void TChildProcess::Kill() {
  if (FPid > 0) {
    kill(-FPid, SIGKILL);
    kill(FPid, SIGKILL);
    int status = 0;
    pid_t done;
    do {
      // This wait has no deadline; it counts on SIGKILL, which a program can neither catch nor
      // ignore.
      done = waitpid(FPid, &status, 0);
    } while (done < 0 && errno == EINTR);
    Reaped(done == FPid ? status : 0);
  }
  CloseAll();
}

// Turns a wait status into text: exit code 3 gives "status 3", a SIGKILL gives "signal 9".
void TChildProcess::Reaped(int status) {
  if (WIFSIGNALED(status)) {
    FEndedHow = "signal " + std::to_string(WTERMSIG(status));
  } else {
    FEndedHow = "status " + std::to_string(WEXITSTATUS(status));
  }
  // Once reaped, the pid may be given to another process, so it must not be signalled again.
  FPid = -1;
  CloseAll();
}

void TChildProcess::CloseAll() {
  CloseFd(FIn);
  CloseFd(FOut);
}
