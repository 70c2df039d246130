/*
 * Tests thread ids, thread creation and cross-thread request completion. Ids of std::thread
 * threads are nonzero, stable within a thread and never reused. Opening by id fails once the
 * thread has ended, or once a never-resumed thread's handle is closed. A created thread receives
 * its argument. RequestComplete from another thread must set the status, signal the waiter before
 * or during its wait, never touch the status after signalling, and do nothing for an ended thread.
 * Waits for one request must give back the signals of others.
 */
#include <e32std.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

TThreadId IdOfNewForeignThread() {
  TThreadId id;
  // The join means the returned id always belongs to a thread that has already ended.
  std::thread([&id] { id = RThread().Id(); }).join();
  return id;
}

TEST(ThreadIds, ForeignThreadsGetDistinctIdsThatAreNeverReused) {
  const TThreadId main = RThread().Id();
  EXPECT_NE(TUint(main), 0u);
  EXPECT_EQ(RThread().Id(), main);  // stable within a thread
  std::set<TUint64> seen{main.Id()};
  for (TInt i = 0; i < 50; ++i) {
    const TThreadId id = IdOfNewForeignThread();
    EXPECT_NE(TUint(id), 0u);
    // Each of the 50 ids must differ from main's and from every earlier one.
    EXPECT_TRUE(seen.insert(id.Id()).second) << "id " << id.Id() << " reused";
  }
}

TEST(ThreadIds, OpenOfEndedThreadFails) {
  const TThreadId id = IdOfNewForeignThread();
  RThread thread;
  EXPECT_EQ(thread.Open(id), KErrNotFound);
}

TEST(ThreadIds, OpenOfNeverResumedThreadFailsOnceItsHandleIsClosed) {
  _LIT(KName, "NeverRuns");
  RThread thread;
  // Created but never resumed, so the function never runs.
  ASSERT_EQ(thread.Create(
                KName, [](TAny*) { return 0; }, 0x8000, nullptr, nullptr),
            KErrNone);
  const TThreadId id = thread.Id();
  RThread other;
  ASSERT_EQ(other.Open(id), KErrNone);
  other.Close();
  thread.Close();
  // Closing the last handle removes the never-resumed thread, so its id is no longer found.
  EXPECT_EQ(other.Open(id), KErrNotFound);
}

struct TStartRecord {
  RSemaphore iStarted;
  RSemaphore iGo;
  RSemaphore iDone;  // the worker's last touch of the record
  TThreadId iSeenId;
  TAny* iSeenArgument = nullptr;
};

TEST(RThreadTest, CreatedThreadRunsWithItsArgumentAndCanBeOpenedWhileAlive) {
  TStartRecord record;
  ASSERT_EQ(record.iStarted.CreateLocal(0), KErrNone);
  ASSERT_EQ(record.iGo.CreateLocal(0), KErrNone);
  ASSERT_EQ(record.iDone.CreateLocal(0), KErrNone);
  _LIT(KName, "Worker");
  RThread thread;
  ASSERT_EQ(thread.Create(
                KName,
                [](TAny* aPtr) {
                  TStartRecord& record = *static_cast<TStartRecord*>(aPtr);
                  record.iSeenId = RThread().Id();
                  record.iSeenArgument = aPtr;
                  record.iStarted.Signal();
                  record.iGo.Wait();
                  record.iDone.Signal();
                  return 0;
                },
                0x8000, nullptr, &record),
            KErrNone);
  // The priority is set before Resume and read back while the worker is blocked on iGo.
  thread.SetPriority(EPriorityMuchMore);
  thread.Resume();
  record.iStarted.Wait();
  EXPECT_EQ(record.iSeenId, thread.Id());
  EXPECT_EQ(record.iSeenArgument, &record);
  EXPECT_EQ(thread.Priority(), EPriorityMuchMore);

  RThread opened;
  EXPECT_EQ(opened.Open(thread.Id()), KErrNone);
  EXPECT_EQ(opened.Id(), thread.Id());
  opened.Close();
  thread.Close();
  record.iGo.Signal();
  // The record lives on this stack: the worker must be done with it.
  record.iDone.Wait();
  record.iStarted.Close();
  record.iGo.Close();
  record.iDone.Close();
}

// Completion from another thread, before the target waits and while it
// waits.
enum class TWhen { EBeforeWait, EWhileWaiting };

class RequestCompleteTest : public ::testing::TestWithParam<TWhen> {};

TEST_P(RequestCompleteTest, CompletesFromAnotherThread) {
  TRequestStatus status = KRequestPending;
  TRequestStatus* target = &status;
  const TThreadId waiter = RThread().Id();
  RSemaphore waiting;
  ASSERT_EQ(waiting.CreateLocal(0), KErrNone);
  std::thread completer([&] {
    if (GetParam() == TWhen::EWhileWaiting) {
      waiting.Wait();
    }
    RThread thread;
    ASSERT_EQ(thread.Open(waiter), KErrNone);
    thread.RequestComplete(target, -42);
    // RequestComplete sets the caller's pointer to null.
    EXPECT_EQ(target, nullptr);
    thread.Close();
  });
  if (GetParam() == TWhen::EBeforeWait) {
    // Joining first makes the signal arrive before WaitForRequest starts.
    completer.join();
  } else {
    waiting.Signal();
  }
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), -42);
  if (completer.joinable()) {
    completer.join();
  }
  waiting.Close();
}

INSTANTIATE_TEST_SUITE_P(When, RequestCompleteTest, ::testing::Values(TWhen::EBeforeWait, TWhen::EWhileWaiting));

// A waiter for one request while others complete in the opposite order
// loses none of them: each later wait returns.
TEST(WaitForRequest, GivesBackTheSignalsOfOtherRequests) {
  const TInt KRequests = 16;
  const TThreadId waiter = RThread().Id();
  for (TInt round = 0; round < 100; ++round) {
    std::vector<TRequestStatus> statuses(KRequests, TRequestStatus(KRequestPending));
    std::thread completer([&] {
      RThread thread;
      ASSERT_EQ(thread.Open(waiter), KErrNone);
      // Completing in reverse makes the wait for status 0 take the other 15 signals first; each
      // must be given back, or a later wait would never return.
      for (TInt i = KRequests - 1; i >= 0; --i) {
        TRequestStatus* status = &statuses[i];
        thread.RequestComplete(status, i);
      }
      thread.Close();
    });
    for (TInt i = 0; i < KRequests; ++i) {
      User::WaitForRequest(statuses[i]);
      ASSERT_EQ(statuses[i].Int(), i);
    }
    completer.join();
  }
}

TEST(WaitForRequest, OfTwoReturnsWhenEitherCompletes) {
  TRequestStatus first = KRequestPending;
  TRequestStatus second = KRequestPending;
  TRequestStatus* status = &second;
  User::RequestComplete(status, 7);
  // Only second has completed, so first stays pending until it is completed and waited for below.
  User::WaitForRequest(first, second);
  EXPECT_EQ(first.Int(), KRequestPending);
  EXPECT_EQ(second.Int(), 7);
  status = &first;
  User::RequestComplete(status, 8);
  User::WaitForRequest(first);
  EXPECT_EQ(first.Int(), 8);
}

// The completing thread writes the status before it signals and never
// after: the waiter may reuse the memory at once.
TEST(RequestComplete, DoesNotTouchTheStatusAfterSignalling) {
  const TThreadId waiter = RThread().Id();
  for (TInt round = 0; round < 200; ++round) {
    auto memory = std::make_unique<TInt>(0);
    // The status lives in a heap block that the test overwrites with a marker as soon as the wait
    // returns.
    TRequestStatus* status = new (memory.get()) TRequestStatus(KRequestPending);
    std::thread completer([&, status]() mutable {
      RThread thread;
      ASSERT_EQ(thread.Open(waiter), KErrNone);
      thread.RequestComplete(status, KErrNone);
      thread.Close();
    });
    User::WaitForRequest(*status);
    *memory = 0x5a5a5a5a;
    completer.join();
    // A write by the completer after its signal would have changed the marker.
    ASSERT_EQ(*memory, 0x5a5a5a5a);
  }
}

TEST(RequestComplete, ToAnEndedThreadDoesNothing) {
  RThread thread;
  RSemaphore opened;
  ASSERT_EQ(opened.CreateLocal(0), KErrNone);
  std::thread target([&] {
    // The handle is opened inside the thread and outlives it.
    ASSERT_EQ(thread.Open(RThread().Id()), KErrNone);
    opened.Signal();
  });
  opened.Wait();
  target.join();
  TRequestStatus status = KRequestPending;
  TRequestStatus* pointer = &status;
  thread.RequestComplete(pointer, KErrNone);
  // The status is left pending because the target thread has ended.
  EXPECT_EQ(status.Int(), KRequestPending);
  thread.Close();
  opened.Close();
}

}  // namespace
