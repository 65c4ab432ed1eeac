#include "platform/thread.h"

#include <sched.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>

struct TThread::TSyncRequest {
  TThread* Thread;
  const std::function<void()>* Method;
  bool Done = false;
};

namespace {

// Everything the threads and the main thread share about suspension and
// hand-offs, under one lock; every change of state is announced on gChanged.
std::mutex gMutex;
std::condition_variable gChanged;
std::deque<TThread::TSyncRequest*> gQueue;
// Written on the main thread before any worker starts; a worker writes to it
// to wake the main thread's event loop.
int gWakeFd = -1;
std::thread::id gMainThread;

// Lives on the main thread and drains the queue when a worker knocks. Only
// touched on the main thread.
QSocketNotifier* gNotifier = nullptr;

// Serialises the priority system calls and the record of what is applied.
std::mutex gPriorityMutex;

thread_local TThread* tCurrent = nullptr;

void WakeMainThread() {
  const std::uint64_t one = 1;
  // A full counter still leaves the descriptor readable, so a failed write
  // loses no wake-up.
  [[maybe_unused]] const ssize_t n = write(gWakeFd, &one, sizeof one);
}

void EnsureDispatcher() {
  if (gNotifier != nullptr || QCoreApplication::instance() == nullptr) return;
  {
    std::lock_guard lock(gMutex);
    if (gWakeFd < 0) gWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    gMainThread = std::this_thread::get_id();
  }
  gNotifier = new QSocketNotifier(gWakeFd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(gNotifier, &QSocketNotifier::activated, [] {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(gWakeFd, &count, sizeof count);
    CheckSynchronize();
  });
  QObject::connect(gNotifier, &QObject::destroyed, [] { gNotifier = nullptr; });
}

// The nice value of a level, as steps from the value the thread started
// with. Idle is a scheduling class of its own (SCHED_IDLE: the thread runs
// only when nothing else wants the processor); time-critical asks for the
// most favourable value there is.
int NiceOf(TThreadPriority level, int base) {
  int nice = base;
  switch (level) {
    case tpLowest:
      nice = base + 10;
      break;
    case tpLower:
      nice = base + 5;
      break;
    case tpHigher:
      nice = base - 5;
      break;
    case tpHighest:
      nice = base - 10;
      break;
    case tpTimeCritical:
      nice = -20;
      break;
    default:
      break;
  }
  return std::clamp(nice, -20, 19);
}

// The most favourable nice value this process may set without privilege.
int NiceFloor() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NICE, &limit) != 0) return 19;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= 40) return -20;
  return std::clamp(20 - static_cast<int>(limit.rlim_cur), -20, 19);
}

}  // namespace

bool TThread::DrainQueue() {
  // Only what is waiting now: a worker quick enough to queue its next
  // hand-off before this loop looks again must not keep the main thread
  // from its other events. The next one brings its own wake-up.
  std::size_t waiting;
  {
    std::lock_guard lock(gMutex);
    waiting = gQueue.size();
  }
  bool ran = false;
  for (; waiting > 0; --waiting) {
    TSyncRequest* request;
    {
      std::lock_guard lock(gMutex);
      if (gQueue.empty()) break;
      request = gQueue.front();
      gQueue.pop_front();
      request->Thread->FSynchronizing = true;
    }
    // The worker must be released even if the routine throws.
    struct Completion {
      TSyncRequest& Request;
      ~Completion() { CompleteHandOff(Request); }
    } completion{*request};
    (*request->Method)();
    ran = true;
  }
  return ran;
}

void TThread::CompleteHandOff(TSyncRequest& request) {
  TThread& thread = *request.Thread;
  {
    std::lock_guard lock(gMutex);
    thread.FSynchronizing = false;
    if (thread.FSuspendPending) {
      thread.FSuspendPending = false;
      thread.FSuspended = true;
    }
    request.Done = true;
  }
  gChanged.notify_all();
}

bool CheckSynchronize(int TimeoutMs) {
  if (TimeoutMs > 0) {
    std::unique_lock lock(gMutex);
    gChanged.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [] { return !gQueue.empty(); });
  }
  return TThread::DrainQueue();
}

TThread::TThread() {
  EnsureDispatcher();
}

TThread::~TThread() {
  TerminateAndWait();
}

void TThread::Resume() {
  std::lock_guard lock(gMutex);
  FSuspendPending = false;
  if (!FStarted) {
    FStarted = true;
    FSuspended = false;
    FHandle = std::thread(&TThread::Run, this);
    return;
  }
  if (FSuspended) {
    FSuspended = false;
    gChanged.notify_all();
  }
}

void TThread::Suspend() {
  std::unique_lock lock(gMutex);
  if (tCurrent == this) {
    if (FTerminated) return;
    FSuspended = true;
    gChanged.notify_all();
    gChanged.wait(lock, [this] { return !FSuspended || FTerminated; });
    return;
  }
  if (FStarted && !FSuspended && !FFinished) FSuspendPending = true;
}

bool TThread::Suspended() const {
  std::lock_guard lock(gMutex);
  return FSuspended;
}

bool TThread::Synchronizing() const {
  std::lock_guard lock(gMutex);
  return FSynchronizing;
}

bool TThread::HandOffWaiting() const {
  std::lock_guard lock(gMutex);
  return std::any_of(gQueue.begin(), gQueue.end(),
                     [this](const TSyncRequest* r) { return r->Thread == this && !r->Done; });
}

bool TThread::Finished() const {
  std::lock_guard lock(gMutex);
  return FFinished;
}

bool TThread::AtRest() const {
  std::lock_guard lock(gMutex);
  return FSuspended || FSynchronizing || FFinished;
}

void TThread::CheckSuspended() {
  std::unique_lock lock(gMutex);
  if (FSuspendPending) {
    FSuspendPending = false;
    FSuspended = true;
    gChanged.notify_all();
  }
  gChanged.wait(lock, [this] { return !FSuspended || FTerminated; });
}

void TThread::Synchronize(const std::function<void()>& method) {
  if (tCurrent != this) {
    method();
    return;
  }
  TSyncRequest request{this, &method};
  std::unique_lock lock(gMutex);
  if (FTerminated) return;
  gQueue.push_back(&request);
  WakeMainThread();
  gChanged.notify_all();
  gChanged.wait(lock, [&] { return request.Done; });
  // A Suspend asked for during the hand-off was put into effect by the main
  // thread as the hand-off completed; rest here until Resume.
  gChanged.wait(lock, [this] { return !FSuspended || FTerminated; });
}

void TThread::Terminate() {
  {
    std::lock_guard lock(gMutex);
    FTerminated = true;
    for (auto it = gQueue.begin(); it != gQueue.end();) {
      if ((*it)->Thread == this) {
        (*it)->Done = true;
        it = gQueue.erase(it);
      } else {
        ++it;
      }
    }
  }
  gChanged.notify_all();
}

void TThread::WaitFor() {
  std::unique_lock lock(gMutex);
  if (!FStarted) return;
  const bool onMain = std::this_thread::get_id() == gMainThread;
  while (!FFinished) {
    if (onMain && !gQueue.empty()) {
      lock.unlock();
      DrainQueue();
      lock.lock();
      continue;
    }
    gChanged.wait(lock);
  }
  lock.unlock();
  if (FHandle.joinable()) FHandle.join();
}

void TThread::TerminateAndWait() {
  Terminate();
  {
    std::lock_guard lock(gMutex);
    if (!FStarted) return;
    FSuspendPending = false;
    FSuspended = false;
  }
  gChanged.notify_all();
  WaitFor();
}

void TThread::SetPriority(TThreadPriority value) {
  FPriority = value;
  std::lock_guard lock(gPriorityMutex);
  if (FThreadId != 0) ApplyPriority();
}

void TThread::ApplyPriority() {
  const TThreadPriority level = FPriority;
  if (level == FApplied) return;
  const pid_t tid = FThreadId;
  sched_param param{};
  if (level == tpIdle) {
    if (sched_setscheduler(tid, SCHED_IDLE, &param) == 0) FApplied = level;
    return;
  }
  // Leaving the idle class needs a privilege an ordinary process usually
  // lacks; without it the thread stays idle.
  if (sched_getscheduler(tid) == SCHED_IDLE && sched_setscheduler(tid, SCHED_OTHER, &param) != 0)
    return;
  const int wanted = NiceOf(level, FBaseNice);
  if (setpriority(PRIO_PROCESS, tid, wanted) != 0) {
    // Refused a higher priority: take the best the process may have, if
    // that is still better than what the thread has.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    const int floor = NiceFloor();
    if (errno == 0 && floor > wanted && floor < current) setpriority(PRIO_PROCESS, tid, floor);
  }
  FApplied = level;
}

void TThread::Run() {
  tCurrent = this;
  {
    std::lock_guard lock(gPriorityMutex);
    const pid_t tid = gettid();
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    FBaseNice = errno == 0 ? nice : 0;
    FApplied = tpNormal;
    FThreadId = tid;
    ApplyPriority();
  }
  Execute();
  {
    std::lock_guard lock(gMutex);
    FFinished = true;
  }
  gChanged.notify_all();
}
