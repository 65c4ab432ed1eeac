// What every soak needs to be replayed: its seed and length from the
// environment, a log of its last actions that is printed whatever ends the
// run (a failed check, a sanitizer report, a crash, a hang), and a watchdog
// that ends a run whose main thread stops coming back.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace soak {

// A positive number from the environment, or fallback when the variable is
// unset or not a number.
std::uint64_t EnvCount(const char* name, std::uint64_t fallback);

// The seed from the environment variable, or a fresh one.
std::uint32_t EnvSeed(const char* name);

// The last actions of a run, kept in fixed buffers so that a signal handler
// or a sanitizer's death callback can print them without allocating. One
// log is current at a time; it is what a crash prints.
class ActionLog {
 public:
  static constexpr int kKept = 200;
  static constexpr int kLineLength = 160;

  // Makes this the log that a crash prints, under the run's name and seed.
  ActionLog(const char* run, std::uint32_t seed);
  ~ActionLog();
  ActionLog(const ActionLog&) = delete;
  ActionLog& operator=(const ActionLog&) = delete;

  void Add(const std::string& line);
  std::uint64_t Count() const { return FCount.load(); }
  // "<run>: seed N, after M actions; the last ones: ...", for a failure.
  std::string Report() const;
  // The same, written to standard error with write(2) only.
  void WriteToStderr() const;

 private:
  std::string FRun;
  std::uint32_t FSeed;
  mutable std::mutex FMutex;
  char FLines[kKept][kLineLength] = {};
  std::atomic<std::uint64_t> FCount{0};
};

// Ends the process, after printing the current action log, when Beat has
// not been called for limitSeconds: the main thread is stuck inside one
// action (a wait that never ends, a loop without a bound). A bounded wait
// for a hang, not a measure of speed: the limit is many times what the
// slowest action takes under the slowest sanitizer.
class Watchdog {
 public:
  Watchdog(const ActionLog& log, int limitSeconds);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Beat() { FBeats.fetch_add(1); }

 private:
  void Watch();

  const ActionLog& FLog;
  int FLimitSeconds;
  std::atomic<std::uint64_t> FBeats{0};
  std::mutex FMutex;
  std::condition_variable FStop;
  bool FStopping = false;
  std::thread FThread;
};

}  // namespace soak
