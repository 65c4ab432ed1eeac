// Finding the UCI engines of the system: the programs that answer the "uci"
// handshake, looked for under the names Debian gives its engine packages.
// Standard library and POSIX only.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChessBrd/uci/enginespec.h"
#include "ChessBrd/uci/uciengine.h"

// The engine programs present in the usual folders (/usr/games, /usr/bin,
// /usr/local/games, /usr/local/bin), each program once however many paths
// lead to it.
std::vector<std::string> StandardEngineCandidates();

// The absolute form of a path with its symbolic links resolved; the path
// itself when it cannot be resolved.
std::string CanonicalPath(const std::string& path);

// Runs the handshake with each program in turn, on a thread of its own, and
// says for each whether it is a UCI engine. The callbacks run on that
// thread. Cancel (and the destructor) ends the probe under way at once and
// kills its program; the destructor then joins the thread.
class TEngineProbe {
 public:
  using TFound = std::function<void(const TEngineIdentity& identity)>;
  using TRefused = std::function<void(const TEngineFault& fault)>;
  using TDone = std::function<void()>;

  TEngineProbe(std::vector<std::string> paths, TUciLimits limits, TFound found, TRefused refused,
               TDone done);
  ~TEngineProbe();
  TEngineProbe(const TEngineProbe&) = delete;
  TEngineProbe& operator=(const TEngineProbe&) = delete;

  void Cancel();
  // Every program has been asked (or the probe was cancelled); only the
  // done callback may still run.
  bool Finished() const { return FFinished.load(); }

 private:
  void Run(std::vector<std::string> paths, TUciLimits limits);

  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FFinished{false};
  std::mutex FMutex;
  TUciEngine* FCurrent = nullptr;  // guarded by FMutex
  TFound FFound;
  TRefused FRefused;
  TDone FDone;
  std::thread FThread;
};
