/*
 * Reads a run's settings from the environment, keeps its latest actions in a ring of fixed lines,
 * and prints them when the process dies or hangs. Constructing an ActionLog installs the crash
 * hooks and publishes the log through gCurrent, which is where those hooks find it. The Watchdog
 * holds its own reference to a log, so that log must outlive it; its thread compares the beat
 * count between waits and aborts when it has not moved.
 */
#include "tests/soak/soakrun.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <sanitizer/common_interface_defs.h>
#define TQ_SOAK_SANITIZER 1
#endif

namespace soak {

namespace {

std::atomic<const ActionLog*> gCurrent{nullptr};

void WriteText(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // A partial write goes on from where it stopped; an error or a zero result gives up.
    const ssize_t n = write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= std::size_t(n);
  }
}

void PrintCurrentLog() {
  if (const ActionLog* log = gCurrent.load()) log->WriteToStderr();
}

#ifdef TQ_SOAK_SANITIZER
// The sanitizer has printed its report and is about to end the process.
void OnSanitizerDeath() {
  PrintCurrentLog();
}
#else
// A crash without a sanitizer: print the log, then let the signal do what
// it would have done.
void OnFatalSignal(int signal) {
  PrintCurrentLog();
  ::signal(signal, SIG_DFL);
  // On Linux the signal is blocked while its handler runs, so this one stays pending and takes the
  // default action on return.
  raise(signal);
}
#endif

void InstallCrashReport() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#ifdef TQ_SOAK_SANITIZER
  __sanitizer_set_death_callback(OnSanitizerDeath);
#else
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(s, &action, nullptr);
  }
#endif
}

}  // namespace

std::uint64_t EnvCount(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // The whole text must be a number: "500x" stops at the x and gives the fallback, as 0 does.
  if (*end != '\0' || value == 0) return fallback;
  return value;
}

std::uint32_t EnvSeed(const char* name) {
  const char* text = std::getenv(name);
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    // Unlike a count, a seed of 0 is accepted.
    if (*end == '\0') return std::uint32_t(value);
  }
  return std::random_device{}();
}

ActionLog::ActionLog(const char* run, std::uint32_t seed) : FRun(run), FSeed(seed) {
  InstallCrashReport();
  gCurrent = this;
}

ActionLog::~ActionLog() {
  const ActionLog* self = this;
  // Clears the pointer only if it still names this log, so a log made later stays current.
  gCurrent.compare_exchange_strong(self, nullptr);
}

void ActionLog::Add(const std::string& line) {
  std::lock_guard lock(FMutex);
  // Action 200 goes to slot 0 again, over the oldest line; snprintf cuts a long line to 159
  // characters.
  char* slot = FLines[FCount.load() % kKept];
  std::snprintf(slot, kLineLength, "%llu %s", static_cast<unsigned long long>(FCount.load()),
                line.c_str());
  // Counted after the line is written, so the lock-free reader never takes an unfinished line for
  // the newest.
  FCount.fetch_add(1);
}

std::string ActionLog::Report() const {
  std::lock_guard lock(FMutex);
  const std::uint64_t count = FCount.load();
  std::string text = FRun + ": seed " + std::to_string(FSeed) + ", after " + std::to_string(count) +
                     " actions; the last ones:\n";
  // After 205 actions this is 5: slots 5 to 199 are read first, then 0 to 4, oldest to newest.
  const std::uint64_t first = count > kKept ? count - kKept : 0;
  for (std::uint64_t i = first; i < count; ++i) {
    text += "  ";
    text += FLines[i % kKept];
    text += '\n';
  }
  return text;
}

// Reads the buffers without the lock: it runs when the process is dying, and
// the thread that holds the lock may be the one that died.
void ActionLog::WriteToStderr() const {
  char head[256];
  const std::uint64_t count = FCount.load();
  std::snprintf(head, sizeof head, "\n%s: seed %u, after %llu actions; the last ones:\n",
                FRun.c_str(), FSeed, static_cast<unsigned long long>(count));
  WriteText(head);
  const std::uint64_t first = count > kKept ? count - kKept : 0;
  for (std::uint64_t i = first; i < count; ++i) {
    WriteText("  ");
    WriteText(FLines[i % kKept]);
    WriteText("\n");
  }
}

// FThread is declared last, so all that Watch uses is initialised before the thread starts.
Watchdog::Watchdog(const ActionLog& log, int limitSeconds)
    : FLog(log), FLimitSeconds(limitSeconds), FThread([this] { Watch(); }) {}

Watchdog::~Watchdog() {
  {
    // Set under the mutex, so the change cannot fall between Watch's test and its sleep, where the
    // notification would be lost.
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FStop.notify_all();
  FThread.join();
}

void Watchdog::Watch() {
  std::unique_lock lock(FMutex);
  std::uint64_t seen = FBeats.load();
  while (!FStopping) {
    if (FStop.wait_for(lock, std::chrono::seconds(FLimitSeconds), [this] { return FStopping; }))
      return;
    const std::uint64_t now = FBeats.load();
    // Beats are compared once per wait: with a limit of 300 s, a last beat 10 s into one wait is
    // noticed at the end of the next, 590 s later.
    if (now == seen) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "\nwatchdog: the main thread has not come back for %d s: the window "
                    "stopped answering\n",
                    FLimitSeconds);
      WriteText(text);
      FLog.WriteToStderr();
      gCurrent = nullptr;  // printed already; the abort's own report need not repeat it
      std::abort();
    }
    seen = now;
  }
}

}  // namespace soak
