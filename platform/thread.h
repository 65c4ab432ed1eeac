// A worker thread in the toolkit's manner: created suspended, suspended and
// resumed by its owner, given one of seven priority levels, asked to
// terminate, and able to run a routine on the main thread while it waits
// (Synchronize).
//
// Suspension is cooperative: the worker comes to rest only at points where it
// touches nothing shared, namely the end of a Synchronize hand-off (and
// CheckSuspended). A Suspend requested while the main thread runs one of the
// worker's hand-offs takes effect the moment that hand-off completes: the
// thread is marked suspended on the main thread then, so Suspended() turns
// true exactly when the worker can no longer touch anything, and the worker
// stays blocked until Resume.
//
// All waiting and waking goes through one std::mutex and one
// std::condition_variable, which ThreadSanitizer understands; Qt is used only
// to wake the main thread's event loop so that it drains the hand-off queue.
// Threads are created, resumed, suspended and destroyed on the main thread,
// and a Qt application object must exist while hand-offs are made.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/threadpriority.h"
#include "platform/tobject.h"

class TThread : public TObject {
 public:
  // One queued hand-off; opaque outside thread.cpp.
  struct TSyncRequest;

  // The operating-system thread starts with the first Resume.
  TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // A derived class whose Execute uses its own members must call
  // TerminateAndWait in its destructor: this one runs after they are gone.
  ~TThread() override;

  void Resume();
  // From the main thread: the worker comes to rest at its next rest point
  // (at once if it is inside a hand-off, when that hand-off returns). From
  // the worker itself: it rests right here.
  void Suspend();
  // True while the worker is at rest, or has never run.
  bool Suspended() const;
  // True while the main thread is running one of this thread's hand-offs:
  // the worker is blocked inside Synchronize and touches nothing.
  bool Synchronizing() const;
  // True while the worker waits inside Synchronize for the main thread to
  // take its hand-off: it touches nothing until then.
  bool HandOffWaiting() const;
  bool Finished() const;
  // Suspended, Synchronizing or Finished, read at one moment: the worker
  // touches nothing the main thread may change until it is resumed or its
  // hand-off returns.
  bool AtRest() const;

  TThreadPriority Priority() const { return FPriority.load(); }
  // Stored, and applied to the running thread at once. A level the process
  // may not take (a higher priority without the privilege) is ignored: the
  // thread keeps the nearest level it was allowed.
  void SetPriority(TThreadPriority value);
  // Linux thread id, 0 before the thread has started.
  pid_t ThreadId() const { return FThreadId.load(); }

  // Asks Execute to end (it polls Terminated). Hand-offs of this thread that
  // are still queued are dropped unrun and later ones return at once without
  // running: whoever terminates a thread is usually about to release what
  // those routines would touch.
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  // Blocks until Execute has returned. Hand-offs of other threads keep being
  // served meanwhile when called on the main thread.
  void WaitFor();
  // Terminate, release the worker wherever it waits, and join it.
  void TerminateAndWait();

 protected:
  virtual void Execute() = 0;
  // Runs method on the main thread and waits for it; called from Execute.
  // Called on the main thread it simply runs method.
  void Synchronize(const std::function<void()>& method);
  // A rest point for a worker that may have been asked to suspend.
  void CheckSuspended();

 private:
  friend bool CheckSynchronize(int TimeoutMs);

  static bool DrainQueue();
  static void CompleteHandOff(TSyncRequest& request);
  void Run();
  void ApplyPriority();

  std::thread FHandle;
  std::atomic<pid_t> FThreadId{0};
  std::atomic<bool> FTerminated{false};
  std::atomic<TThreadPriority> FPriority{tpNormal};
  // Guarded by the hand-off mutex (thread.cpp).
  bool FStarted = false;
  bool FSuspended = true;
  bool FSuspendPending = false;
  bool FSynchronizing = false;
  bool FFinished = false;
  // Guarded by the priority mutex: the nice value the thread started with,
  // and the level last put into effect.
  int FBaseNice = 0;
  TThreadPriority FApplied = tpNormal;
};

// Main thread: runs the hand-offs that worker threads have queued. With a timeout,
// first waits up to that many milliseconds for one to arrive, without
// spinning. Returns whether any ran. The main thread's event loop does the
// same by itself; this is for code that waits outside it.
bool CheckSynchronize(int TimeoutMs = 0);
