// A counting semaphore, the primitive under request semaphores, RSemaphore
// and thread start-up. Its signal and wait are a release/acquire pair, so
// whatever a thread wrote before signalling is visible to the thread that
// returns from the wait.
#ifndef EUSER_SRC_SEMAPHORE_H
#define EUSER_SRC_SEMAPHORE_H

#include <e32def.h>

#include <condition_variable>
#include <mutex>

class TCountingSemaphore {
public:
  explicit TCountingSemaphore(TInt aCount = 0) : iCount(aCount) {}

  void Signal(TInt aCount = 1) {
    if (aCount <= 0) {
      return;
    }
    // Notified under the lock: a waiter that sees the count may return and
    // destroy the semaphore at once, which it cannot do before the lock is
    // free.
    std::lock_guard lock(iLock);
    iCount += aCount;
    if (aCount == 1) {
      iCondition.notify_one();
    } else {
      iCondition.notify_all();
    }
  }

  // One signal to a semaphore that outlives the call (a thread's request
  // semaphore, which its record keeps while the signaller holds the
  // record's lock): the waiter is notified once the lock is free, so that it
  // does not wake only to block on the lock and need a second wake-up when
  // the signaller lets go of it.
  void SignalOutsideLock() {
    {
      std::lock_guard lock(iLock);
      ++iCount;
    }
    iCondition.notify_one();
  }

  void Wait() {
    std::unique_lock lock(iLock);
    iCondition.wait(lock, [this] { return iCount > 0; });
    --iCount;
  }

private:
  std::mutex iLock;
  std::condition_variable iCondition;
  TInt iCount;
};

#endif
