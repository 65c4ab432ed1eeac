// Finding the engines of the system: the programs that answer the
// handshake are reported with their names, the others are refused, and a
// probe that is cancelled ends at once, its program killed and reaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChessBrd/uci/discovery.h"
#include "tests/uci/children.h"
#include "tests/uci/fakeengines.h"

namespace {

using namespace std::chrono_literals;

// Gathers what the probe's callbacks report, under one mutex, so that the test can wait for it.
// The callbacks hold a bare pointer to this object, so it must outlive the probe: the tests
// declare it before the block that holds the probe.
struct Results {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<std::string> Found;    // "path name"
  std::vector<std::string> Refused;  // paths
  bool Done = false;

  TEngineProbe::TFound OnFound() {
    return [this](const TEngineIdentity& id) {
      std::lock_guard lock(Mutex);
      Found.push_back(id.Path + " " + id.Name);
      Changed.notify_all();
    };
  }
  TEngineProbe::TRefused OnRefused() {
    return [this](const TEngineFault& fault) {
      std::lock_guard lock(Mutex);
      Refused.push_back(fault.Path);
      Changed.notify_all();
    };
  }
  TEngineProbe::TDone OnDone() {
    return [this] {
      std::lock_guard lock(Mutex);
      Done = true;
      Changed.notify_all();
    };
  }
  // The condition is evaluated with Mutex held, so it may read the fields but must not lock again.
  // Gives false if it still does not hold after 60 seconds.
  template <typename F>
  bool WaitFor(F done) {
    std::unique_lock lock(Mutex);
    return Changed.wait_for(lock, 60s, done);
  }
};

TUciLimits Limits() {
  TUciLimits limits;
  limits.HandshakeMs = 1000;
  limits.QuitMs = 300;
  return limits;
}

TEST(Discovery, ReportsTheEnginesInOrderAndRefusesTheRest) {
  TFakeEngines fakes;
  Results results;
  // Programs that answer alternate with ones that cannot: "line" and Stockfish are to be found,
  // "silent" runs into the handshake limit of 1000 ms, and "/missing" does not exist.
  const std::vector<std::string> paths = {fakes.Path("line"), fakes.Path("silent"),
                                          fakes.Folder() + "/missing", TQ_STOCKFISH};
  {
    TEngineProbe probe(paths, Limits(), results.OnFound(), results.OnRefused(), results.OnDone());
    ASSERT_TRUE(results.WaitFor([&] { return results.Done; }));
  }
  // The probe is destroyed by now, and the fields are read without the lock: this relies on no
  // callback running after its destructor.
  ASSERT_EQ(results.Found.size(), 2u);
  EXPECT_EQ(results.Found[0], paths[0] + " Fake line");
  // rfind from position 0 matches only at the start, so whatever follows "Stockfish" in the name
  // is left open.
  EXPECT_EQ(results.Found[1].rfind(std::string(TQ_STOCKFISH) + " Stockfish", 0), 0u)
      << results.Found[1];
  EXPECT_EQ(results.Refused, (std::vector<std::string>{paths[1], paths[2]}));
  EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{});
}

TEST(Discovery, ACancelledProbeEndsItsProgramAndReportsNoMore) {
  TFakeEngines fakes;
  Results results;
  TUciLimits patient = Limits();
  // Ten times as long as WaitFor waits, so it is the probe's destructor, not a timeout, that must
  // end the silent program.
  patient.HandshakeMs = 600000;
  {
    TEngineProbe probe({fakes.Path("line"), fakes.Path("silent"), fakes.Path("noelo")}, patient,
                       results.OnFound(), results.OnRefused(), results.OnDone());
    ASSERT_TRUE(results.WaitFor([&] { return results.Found.size() == 1; }));
    // The silent one is being asked now, and would be for ten minutes.
    for (int i = 0; i < 1000 && ChildProcesses().empty(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(ChildProcesses().empty());
  }
  // Still one: "noelo" would have answered, but its turn never came. The interrupted "silent" does
  // not count as refused either.
  EXPECT_EQ(results.Found.size(), 1u);
  EXPECT_TRUE(results.Refused.empty());
  EXPECT_FALSE(results.Done);
  EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{});
}

TEST(Discovery, FindsDebiansStockfishOnceHoweverManyPathsLeadToIt) {
  const std::vector<std::string> found = StandardEngineCandidates();
  // Counts by file name, so a second path to the same program, such as a link in another folder,
  // would make it 2.
  const auto stockfish = std::count_if(
      found.begin(), found.end(), [](const std::string& p) { return p.ends_with("/stockfish"); });
  EXPECT_EQ(stockfish, 1) << "set up by scripts/deps.sh";
  for (const std::string& path : found) EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
}

}  // namespace
