/*
 * Looks for known engine programs in fixed folders and tries programs out one after another on a
 * separate thread. For each path Run builds an engine, publishes it in FCurrent, performs the
 * start and quits it, then reports through a callback. Cancel works from another thread through
 * the atomic flag and FCurrent, which the mutex guards.
 */
#include "ChessBrd/uci/discovery.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Debian's UCI engine programs, strongest first, and this project's own.
constexpr const char* kEngineNames[] = {"stockfish", "ethereal-chess", "toga2",
                                        "fruit",     "glaurung",       "talvic-engine"};
constexpr const char* kFolders[] = {"/usr/games", "/usr/bin", "/usr/local/games", "/usr/local/bin"};

}  // namespace

std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::vector<std::string> StandardEngineCandidates() {
  std::vector<std::string> found;
  std::vector<std::string> seen;
  // Names form the outer loop, so the result keeps their order, and for one program the earlier
  // folder wins. If /usr/bin merely links to an engine in /usr/games, the /usr/games path is kept.
  for (const char* name : kEngineNames) {
    for (const char* folder : kFolders) {
      const std::string path = std::string(folder) + "/" + name;
      if (access(path.c_str(), X_OK) != 0) continue;
      const std::string canonical = CanonicalPath(path);
      if (std::find(seen.begin(), seen.end(), canonical) != seen.end()) continue;
      seen.push_back(canonical);
      found.push_back(path);
    }
  }
  return found;
}

TEngineProbe::TEngineProbe(std::vector<std::string> paths, TUciLimits limits, TFound found,
                           TRefused refused, TDone done)
    : FFound(std::move(found)), FRefused(std::move(refused)), FDone(std::move(done)) {
  // Started in the body, when every member that Run uses has been initialised.
  FThread = std::thread(
      [this, paths = std::move(paths), limits]() mutable { Run(std::move(paths), limits); });
}

// Must not run on the probe's own thread, so not from a callback: a thread cannot join itself.
TEngineProbe::~TEngineProbe() {
  Cancel();
  if (FThread.joinable()) FThread.join();
}

void TEngineProbe::Cancel() {
  // Set before the lock is taken, so that Run begins no further program once the current one is
  // stopped.
  FCancelled = true;
  std::lock_guard lock(FMutex);
  if (FCurrent != nullptr) FCurrent->Stop();
}

void TEngineProbe::Run(std::vector<std::string> paths, TUciLimits limits) {
  for (const std::string& path : paths) {
    if (FCancelled) break;
    TEngineSpec spec;
    spec.Path = path;
    spec.Limits = limits;
    TUciEngine engine(spec, FCancelled);
    {
      std::lock_guard lock(FMutex);
      FCurrent = &engine;
    }
    const TUciEngine::TStart start = engine.Start();
    engine.Quit();
    {
      std::lock_guard lock(FMutex);
      // Cleared under the lock while the engine still exists, so Cancel cannot call Stop on a
      // destroyed one. The callbacks then run without the lock and may call Cancel themselves.
      FCurrent = nullptr;
    }
    if (start == TUciEngine::TStart::Ready && FFound) FFound(engine.Identity());
    if (start == TUciEngine::TStart::Failed && FRefused) FRefused(engine.Fault());
  }
  const bool cancelled = FCancelled;
  // Set before the done callback, which therefore already sees Finished() as true.
  FFinished = true;
  if (!cancelled && FDone) FDone();
}
