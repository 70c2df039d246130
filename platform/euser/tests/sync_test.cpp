#include <e32std.h>
#include <gtest/gtest.h>

#include "../src/semaphore.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {

TEST(RSemaphoreTest, KeepsSignalsGivenBeforeTheWait) {
  RSemaphore semaphore;
  ASSERT_EQ(semaphore.CreateLocal(1), KErrNone);
  semaphore.Signal(2);
  for (TInt i = 0; i < 3; ++i) {
    semaphore.Wait();  // the initial count and both signals
  }
  semaphore.Close();
}

TEST(RSemaphoreTest, HandsOverBetweenThreads) {
  RSemaphore ping;
  RSemaphore pong;
  ASSERT_EQ(ping.CreateLocal(0), KErrNone);
  ASSERT_EQ(pong.CreateLocal(0), KErrNone);
  TInt value = 0;
  std::thread other([&] {
    for (TInt i = 0; i < 1000; ++i) {
      ping.Wait();
      ++value;
      pong.Signal();
    }
  });
  for (TInt i = 0; i < 1000; ++i) {
    ping.Signal();
    pong.Wait();
    ASSERT_EQ(value, i + 1);
  }
  other.join();
  ping.Close();
  pong.Close();
}

TEST(RSemaphoreTest, RefusesANegativeCount) {
  RSemaphore semaphore;
  EXPECT_EQ(semaphore.CreateLocal(-1), KErrArgument);
}

// A waiter that sees the count may return at once and destroy the
// semaphore, as a thread does with a local semaphore that it waits on and
// closes while another thread signals it. Each round the waiter scribbles
// over the destroyed semaphore; a signal that touched it afterwards would
// find a condition variable that looks locked, and never return. The
// waiter starts its wait a little later each round, so that some rounds
// land just after the count was raised. The two threads spin for each
// other, which crawls on a machine without a processor to spare: the rounds
// stop at a time limit too.
TEST(TCountingSemaphoreTest, SignalLeavesTheSemaphoreAloneOnceItsWaiterHasReturned) {
  const TInt KRounds = 40000;
  const TInt KSpread = 64;
  struct TShared {
    alignas(TCountingSemaphore) unsigned char iMemory[sizeof(TCountingSemaphore)];
    std::atomic<TInt> iGo{0};
    std::atomic<TInt> iSignalled{0};
    std::atomic<TInt> iLast{KRounds};  // read by the signaller once it sees the round
  };
  // A signaller stuck in the scribbled semaphore keeps this for good.
  TShared* shared = new TShared;
  TCountingSemaphore* semaphore = reinterpret_cast<TCountingSemaphore*>(shared->iMemory);
  std::thread signaller([shared, semaphore] {
    for (TInt round = 1; round <= shared->iLast.load(std::memory_order_relaxed); ++round) {
      while (shared->iGo.load(std::memory_order_acquire) != round) {
      }
      semaphore->Signal();
      shared->iSignalled.store(round, std::memory_order_release);
    }
  });
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (TInt round = 1; round <= shared->iLast.load(std::memory_order_relaxed); ++round) {
    if (std::chrono::steady_clock::now() > limit) {
      shared->iLast.store(round, std::memory_order_relaxed);
    }
    new (shared->iMemory) TCountingSemaphore;
    shared->iGo.store(round, std::memory_order_release);
    for (TInt delay = round % KSpread; delay > 0; --delay) {
      std::atomic_signal_fence(std::memory_order_seq_cst);  // a delay the compiler keeps
    }
    semaphore->Wait();
    semaphore->~TCountingSemaphore();
    std::memset(shared->iMemory, 0xff, sizeof shared->iMemory);
    const auto start = std::chrono::steady_clock::now();
    while (shared->iSignalled.load(std::memory_order_acquire) != round) {
      if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
        signaller.detach();
        FAIL() << "the signal of round " << round << " touched the destroyed semaphore";
      }
      std::this_thread::yield();
    }
  }
  signaller.join();
  delete shared;
}

// Threads that count under the lock, taking it twice each time, lose no
// increment.
template <typename TLock> void CountUnderLock(TLock& aLock, TBool aNested) {
  const TInt KThreads = 4;
  const TInt KIncrements = 2000;
  TInt counter = 0;
  std::vector<std::thread> threads;
  for (TInt t = 0; t < KThreads; ++t) {
    threads.emplace_back([&] {
      for (TInt i = 0; i < KIncrements; ++i) {
        aLock.Wait();
        if (aNested) {
          aLock.Wait();
        }
        ++counter;
        if (aNested) {
          aLock.Signal();
        }
        aLock.Signal();
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(counter, KThreads * KIncrements);
}

TEST(RMutexTest, IsRecursiveAndExclusive) {
  RMutex mutex;
  ASSERT_EQ(mutex.CreateLocal(), KErrNone);
  CountUnderLock(mutex, ETrue);
  mutex.Wait();
  mutex.Wait();
  EXPECT_TRUE(mutex.IsHeld());
  mutex.Signal();
  EXPECT_TRUE(mutex.IsHeld());
  mutex.Signal();
  EXPECT_FALSE(mutex.IsHeld());
  mutex.Close();
}

TEST(RCriticalSectionTest, IsExclusive) {
  RCriticalSection section;
  ASSERT_EQ(section.CreateLocal(), KErrNone);
  CountUnderLock(section, EFalse);
  section.Close();
}

class RCondVarTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iMutex.CreateLocal(), KErrNone);
    ASSERT_EQ(iCondVar.CreateLocal(), KErrNone);
  }
  void TearDown() override {
    iCondVar.Close();
    iMutex.Close();
  }

  RMutex iMutex;
  RCondVar iCondVar;
};

// The waiter holds the mutex twice: the wait must release it completely
// for the signaller, and give both holds back.
TEST_F(RCondVarTest, WaitReleasesAndRestoresARecursiveHold) {
  TBool ready = EFalse;
  RSemaphore waiting;
  ASSERT_EQ(waiting.CreateLocal(0), KErrNone);
  std::thread waiter([&] {
    iMutex.Wait();
    iMutex.Wait();
    waiting.Signal();
    while (!ready) {
      iCondVar.Wait(iMutex);
    }
    EXPECT_TRUE(iMutex.IsHeld());
    iMutex.Signal();
    EXPECT_TRUE(iMutex.IsHeld());
    iMutex.Signal();
    EXPECT_FALSE(iMutex.IsHeld());
  });
  waiting.Wait();
  iMutex.Wait();
  ready = ETrue;
  iCondVar.Signal();
  iMutex.Signal();
  waiter.join();
  waiting.Close();
}

TEST_F(RCondVarTest, BroadcastWakesEveryWaiter) {
  const TInt KWaiters = 4;
  TBool go = EFalse;
  TInt waiting = 0;
  TInt woken = 0;
  std::vector<std::thread> waiters;
  for (TInt i = 0; i < KWaiters; ++i) {
    waiters.emplace_back([&] {
      iMutex.Wait();
      ++waiting;
      iCondVar.Broadcast();  // tells the main thread too
      while (!go) {
        iCondVar.Wait(iMutex);
      }
      ++woken;
      iMutex.Signal();
    });
  }
  iMutex.Wait();
  while (waiting < KWaiters) {
    iCondVar.Wait(iMutex);
  }
  go = ETrue;
  iCondVar.Broadcast();
  iMutex.Signal();
  for (std::thread& waiter : waiters) {
    waiter.join();
  }
  EXPECT_EQ(woken, KWaiters);
}

}  // namespace
