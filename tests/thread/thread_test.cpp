// The platform thread: suspended creation, cooperative suspension at the end
// of a hand-off, Synchronize onto the main thread, termination that drops
// hand-offs, and the priority levels on Linux.
#include "platform/thread.h"
#include "tests/thread/eventloop.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace {

// A thread whose body the test writes.
class TScriptThread : public TThread {
 public:
  using Body = std::function<void(TScriptThread&)>;
  explicit TScriptThread(Body body) : FBody(std::move(body)) {}
  // The worker is ended here, while FBody still exists: members are destroyed only after the
  // destructor's body, so Execute never calls a std::function that is already gone.
  ~TScriptThread() override { TerminateAndWait(); }

  using TThread::CheckSuspended;
  using TThread::Synchronize;

 protected:
  void Execute() override { FBody(*this); }

 private:
  Body FBody;
};

// Waits without serving the event loop, so hand-offs stay queued.
bool SleepUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of zero.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

TEST(Thread, CreatedSuspendedItRunsOnlyOnceResumed) {
  std::atomic<bool> ran{false};
  TScriptThread thread([&](TScriptThread&) { ran = true; });
  RunEventsFor(20);
  EXPECT_TRUE(thread.Suspended());
  EXPECT_EQ(thread.ThreadId(), 0);
  EXPECT_FALSE(ran);
  thread.Resume();
  // Resume clears the suspended state itself; the check doesn't wait for the worker to get going.
  EXPECT_FALSE(thread.Suspended());
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Finished(); }));
  EXPECT_TRUE(ran);
}

TEST(Thread, SynchronizeRunsOnTheMainThreadWhileTheWorkerWaits) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  int written = 0;  // deliberately not atomic: the hand-off orders it
  int seenByWorker = 0;
  TScriptThread thread([&](TScriptThread& self) {
    self.Synchronize([&] {
      ranOn = std::this_thread::get_id();
      written = 42;
    });
    // Reading 42 here shows that Synchronize came back only after the routine had run. If it
    // merely queued the routine, this could still read 0.
    seenByWorker = written;
  });
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Finished(); }));
  // seenByWorker is a plain int too, so the worker must have ended before the test reads it.
  thread.WaitFor();
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(seenByWorker, 42);
}

TEST(Thread, SuspendInsideAHandOffTakesEffectWhenItReturns) {
  std::atomic<int> stage{0};
  // Both flags start at the opposite of what is expected below, so the checks also fail if the
  // routine never ran.
  bool suspendedDuringHandOff = true;
  bool synchronizingDuringHandOff = false;
  TScriptThread* self = nullptr;
  TScriptThread thread([&](TScriptThread& t) {
    t.Synchronize([&] {
      self->Suspend();
      suspendedDuringHandOff = self->Suspended();
      synchronizingDuringHandOff = self->Synchronizing();
    });
    stage = 1;
    t.Synchronize([] {});
    stage = 2;
  });
  // Set before Resume, because the handed-off routine dereferences it.
  self = &thread;
  thread.Resume();
  // Serve exactly the first hand-off, then look at once.
  QElapsedTimer clock;
  clock.start();
  while (!CheckSynchronize(50)) ASSERT_LT(clock.elapsed(), 10000);
  EXPECT_FALSE(suspendedDuringHandOff);
  EXPECT_TRUE(synchronizingDuringHandOff);
  EXPECT_TRUE(thread.Suspended());
  EXPECT_FALSE(thread.Synchronizing());
  // Events are served during this wait, so a worker that wrongly went on would get its second
  // hand-off run as well and show up as stage 1 or 2.
  RunEventsFor(30);
  EXPECT_EQ(stage, 0) << "the worker went on while suspended";
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return stage == 2; }));
}

TEST(Thread, ResumeInTheSameHandOffCancelsTheSuspend) {
  std::atomic<bool> done{false};
  TScriptThread* self = nullptr;
  TScriptThread thread([&](TScriptThread& t) {
    t.Synchronize([&] {
      self->Suspend();
      self->Resume();
    });
    done = true;
  });
  self = &thread;
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return done.load(); }));
  EXPECT_FALSE(thread.Suspended());
}

TEST(Thread, SuspendFromOutsideAHandOffRestsAtTheNextRestPoint) {
  std::atomic<int> rounds{0};
  TScriptThread thread([&](TScriptThread& t) {
    // The test ends with this loop still running; the destructor's termination is what makes the
    // condition false.
    while (!t.Terminated()) {
      ++rounds;
      t.CheckSuspended();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return rounds > 0; }));
  // From the main thread this is only a request. The worker may be anywhere in its loop, so the
  // test waits for Suspended before it takes the count.
  thread.Suspend();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Suspended(); }));
  const int atRest = rounds;
  RunEventsFor(30);
  EXPECT_EQ(rounds, atRest);
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return rounds > atRest; }));
}

TEST(Thread, AWorkerThatSuspendsItselfWaitsForResume) {
  std::atomic<bool> after{false};
  TScriptThread thread([&](TScriptThread& t) {
    // Called by the worker on itself outside a hand-off, Suspend blocks right here, so the next
    // line waits for Resume.
    t.Suspend();
    after = true;
  });
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return thread.Suspended(); }));
  RunEventsFor(20);
  EXPECT_FALSE(after);
  thread.Resume();
  ASSERT_TRUE(RunEventsUntil([&] { return after.load(); }));
}

// However the worker stands when its owner lets it go, it ends, and a
// hand-off that the main thread has not run yet is never run.
enum class Standing { NeverStarted, InHandOff, Resting, Polling };

class ThreadRelease : public ::testing::TestWithParam<Standing> {};

TEST_P(ThreadRelease, EndsTheWorkerAndDropsUnrunHandOffs) {
  for (int round = 0; round < 50; ++round) {
    std::atomic<bool> reached{false};
    // Shared with the routine, so a hand-off that wrongly ran after the thread was gone would
    // still write to a live flag and be caught by the check.
    auto routineRan = std::make_shared<std::atomic<bool>>(false);
    auto thread = std::make_unique<TScriptThread>([&, routineRan](TScriptThread& t) {
      switch (GetParam()) {
        case Standing::InHandOff:
          reached = true;
          t.Synchronize([routineRan] { *routineRan = true; });
          break;
        case Standing::Resting:
          reached = true;
          t.Suspend();
          // Reached only once termination has ended the rest, so this covers a hand-off requested
          // by a worker that is already being let go.
          t.Synchronize([routineRan] { *routineRan = true; });
          break;
        default:
          reached = true;
          while (!t.Terminated()) {
            t.CheckSuspended();
            std::this_thread::yield();
          }
          t.Synchronize([routineRan] { *routineRan = true; });
          break;
      }
    });
    if (GetParam() != Standing::NeverStarted) {
      thread->Resume();
      // Serving events here would run the InHandOff routine before the release and fail the round,
      // hence the plain sleep.
      ASSERT_TRUE(SleepUntil([&] { return reached.load(); }));
      // Odd rounds give the worker time to settle into its rest or hand-off; even rounds release
      // it right after it sets the flag, perhaps before it gets there.
      if (round % 2 == 1) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    thread.reset();
    // Gives a hand-off left in the event queue its chance to run before the flag is checked.
    RunEventsFor(1);
    EXPECT_FALSE(*routineRan) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Standings, ThreadRelease,
                         ::testing::Values(Standing::NeverStarted, Standing::InHandOff,
                                           Standing::Resting, Standing::Polling));

TEST(Thread, WaitForOnTheMainThreadServesTheHandOffsItWaitsFor) {
  std::atomic<int> served{0};
  TScriptThread thread([&](TScriptThread& t) {
    for (int i = 0; i < 3; ++i) t.Synchronize([&] { ++served; });
  });
  thread.Resume();
  // The worker needs the main thread three times while the main thread waits for it. A wait that
  // only blocked would leave each waiting for the other.
  thread.WaitFor();
  EXPECT_EQ(served, 3);
}

// ---- Priority levels ----------------------------------------------------

int NiceOfThread(pid_t tid) {
  errno = 0;
  // On Linux the nice value belongs to the single thread, so a thread id gives that thread's own
  // value.
  return getpriority(PRIO_PROCESS, tid);
}

// A worker that rests until released, so the test can read its settings.
std::unique_ptr<TScriptThread> StartRestingThread(std::atomic<bool>& started) {
  // The worker writes through this reference, so callers declare the flag before the thread and it
  // is destroyed after it.
  auto thread = std::make_unique<TScriptThread>([&started](TScriptThread& t) {
    started = true;
    t.Suspend();
  });
  return thread;
}

TEST(ThreadPriority, LowerLevelsRaiseTheNiceValueAndIdleUsesTheIdleClass) {
  const int base = NiceOfThread(gettid());
  std::atomic<bool> started{false};
  auto thread = StartRestingThread(started);
  // A level set before the start is put into effect as the thread starts.
  thread->SetPriority(tpLower);
  thread->Resume();
  ASSERT_TRUE(SleepUntil([&] { return started.load(); }));
  const pid_t tid = thread->ThreadId();
  ASSERT_NE(tid, 0);
  // 19 is the highest nice value: a base of 0 gives 5, while a base of 17 would give 22 and is
  // capped.
  EXPECT_EQ(NiceOfThread(tid), std::min(base + 5, 19));

  // Lowering is always allowed; going back up may be refused without the
  // privilege, and the thread then keeps the level it had.
  int previous = NiceOfThread(tid);
  // From base 0 the wanted values are 0, 10 and 5, starting at 5. Without privilege the first may
  // stay at 5, the second must reach 10 and the third may stay at 10.
  for (const auto& [level, step] : {std::pair{tpNormal, 0}, {tpLowest, 10}, {tpLower, 5}}) {
    thread->SetPriority(level);
    // Priority reports the level asked for, even where the system refused it.
    EXPECT_EQ(thread->Priority(), level);
    const int wanted = std::min(base + step, 19);
    const int nice = NiceOfThread(tid);
    if (wanted >= previous || geteuid() == 0) {
      EXPECT_EQ(nice, wanted) << int(level);
    } else {
      EXPECT_TRUE(nice == wanted || nice == previous) << int(level);
    }
    EXPECT_EQ(sched_getscheduler(tid), SCHED_OTHER);
    // Takes the value actually in effect, not the wanted one, since a refused raise leaves the
    // thread where it was.
    previous = nice;
  }
  thread->SetPriority(tpIdle);
  EXPECT_EQ(sched_getscheduler(tid), SCHED_IDLE);
  // Leaving the idle class needs the privilege; refused, it stays idle.
  thread->SetPriority(tpNormal);
  const int policy = sched_getscheduler(tid);
  EXPECT_TRUE(policy == SCHED_OTHER || policy == SCHED_IDLE);
  thread->Resume();
}

TEST(ThreadPriority, HigherLevelsNeverLowerTheThreadAndGiveWhatIsAllowed) {
  const int base = NiceOfThread(gettid());
  struct Row {
    TThreadPriority Level;
    int Wanted;
  };
  for (const Row& row : {Row{tpHigher, std::max(base - 5, -20)},
                         Row{tpHighest, std::max(base - 10, -20)}, Row{tpTimeCritical, -20}}) {
    std::atomic<bool> started{false};
    // A new thread for each level, so every row starts from the base and not from the level
    // before.
    auto thread = StartRestingThread(started);
    thread->Resume();
    ASSERT_TRUE(SleepUntil([&] { return started.load(); }));
    thread->SetPriority(row.Level);
    const int nice = NiceOfThread(thread->ThreadId());
    EXPECT_LE(nice, base) << int(row.Level);
    // From base 0, tpHigher may end anywhere from -5 to 0, depending on what the system grants;
    // only root must get exactly -5.
    EXPECT_GE(nice, row.Wanted) << int(row.Level);
    if (geteuid() == 0) {
      EXPECT_EQ(nice, row.Wanted) << int(row.Level);
    }
    // Lets the worker return from its Suspend and finish.
    thread->Resume();
  }
}

}  // namespace
