/*
 * Tests the active scheduler: run order by priority, SetPriority, an object deleting itself in
 * RunL, nested Start and Stop, and a private scheduler inside a RunL. It also covers completion
 * from another thread, Cancel, the RunError and Error path, and the panics for destroying an
 * active object and for the default Error. Most tests use the SchedulerTest fixture and
 * CFunctionActive objects built with the function their RunL runs. Each test records into a local
 * list and compares it with the expected order.
 */
#include <active_helpers.h>

#include <e32base.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using ActiveSchedulerTest = SchedulerTest;

struct TPriorityCase {
  std::vector<TInt> iPriorities;     // in the order the objects are added
  std::vector<TInt> iExpectedOrder;  // indices in the order they run
};

class PriorityTest : public SchedulerTest, public ::testing::WithParamInterface<TPriorityCase> {};

TEST_P(PriorityTest, RunsTheHighestPriorityFirstAndTheFirstAddedAmongEquals) {
  std::vector<TInt> order;
  std::vector<std::unique_ptr<CFunctionActive>> objects;
  for (size_t i = 0; i < GetParam().iPriorities.size(); ++i) {
    objects.push_back(
        std::make_unique<CFunctionActive>(GetParam().iPriorities[i], [&order, i] { order.push_back(TInt(i)); }));
  }
  for (auto& object : objects) {
    object->ArmAndComplete();
  }
  RunReady();
  EXPECT_EQ(order, GetParam().iExpectedOrder);
}

// For priorities -5, 20, 20, -5 the two at 20 run first in the order added, 1 then 2, then the two
// at -5, 0 then 3.
INSTANTIATE_TEST_SUITE_P(Orders, PriorityTest,
                         ::testing::Values(TPriorityCase{{0, 10, -10}, {1, 0, 2}}, TPriorityCase{{0, 0, 0}, {0, 1, 2}},
                                           TPriorityCase{{-5, 20, 20, -5}, {1, 2, 0, 3}}));

TEST_F(ActiveSchedulerTest, SetPriorityMovesAnAddedObject) {
  std::vector<TInt> order;
  CFunctionActive first(0, [&] { order.push_back(1); });
  CFunctionActive second(0, [&] { order.push_back(2); });
  // second is already added with priority 0; raising it to 10 moves it ahead of first, so it runs
  // first though completed later.
  second.SetPriority(10);
  first.ArmAndComplete();
  second.ArmAndComplete();
  RunReady();
  EXPECT_EQ(order, (std::vector<TInt>{2, 1}));
}

TEST_F(ActiveSchedulerTest, AnObjectMayDeleteItselfInRunL) {
  TInt afterwards = 0;
  auto* self = new CFunctionActive(0);
  // The test expects the scheduler to go on after this RunL deletes its own object and still run
  // later.
  self->iRunL = [self] { delete self; };
  CFunctionActive later(-1, [&] { ++afterwards; });
  self->ArmAndComplete();
  later.ArmAndComplete();
  RunReady();
  EXPECT_EQ(afterwards, 1);
}

TEST_F(ActiveSchedulerTest, StopEndsTheInnermostStartAfterTheCurrentRunL) {
  std::vector<std::string> log;
  CFunctionActive inner(0, [&] {
    log.push_back("inner stops");
    // Stop does not return at once: the rest of this RunL runs, then the nested Start returns, and
    // last at priority -1 later stops the outer Start.
    CActiveScheduler::Stop();
    log.push_back("inner goes on");
  });
  CFunctionActive outer(0, [&] {
    log.push_back("outer starts nested");
    inner.ArmAndComplete();
    CActiveScheduler::Start();
    log.push_back("nested returned");
  });
  CFunctionActive last(-1, [&] {
    log.push_back("last");
    CActiveScheduler::Stop();
  });
  outer.ArmAndComplete();
  last.ArmAndComplete();
  CActiveScheduler::Start();
  EXPECT_EQ(log, (std::vector<std::string>{"outer starts nested", "inner stops", "inner goes on", "nested returned",
                                           "last"}));
}

// A private scheduler run from inside a RunL must leave the outer
// scheduler's completions to the outer scheduler.
TEST_F(ActiveSchedulerTest, NestedPrivateSchedulerLeavesOuterCompletionsForTheOuter) {
  std::vector<std::string> log;
  CFunctionActive outerObject(0, [&] { log.push_back("outer object"); });
  CFunctionActive host(10, [&] {
    // Replace takes the outer scheduler out and returns it, so the private one can be installed
    // and the outer put back afterwards.
    CActiveScheduler* outer = CActiveScheduler::Replace(nullptr);
    CActiveScheduler* own = new CActiveScheduler;
    CActiveScheduler::Install(own);
    {
      CFunctionActive privateObject(0, [&] {
        log.push_back("private object");
        CActiveScheduler::Stop();
      });
      outerObject.Complete();  // belongs to no object of the private scheduler
      privateObject.ArmAndComplete();
      CActiveScheduler::Start();
    }
    // privateObject has gone with its block, so own is deleted with no object still added to it.
    CActiveScheduler::Replace(outer);
    delete own;
    log.push_back("private done");
  });
  outerObject.Arm();
  host.ArmAndComplete();
  RunReady();
  // outerObject's completion waited through the private run and is run by the outer scheduler
  // last.
  EXPECT_EQ(log, (std::vector<std::string>{"private object", "private done", "outer object"}));
}

TEST_F(ActiveSchedulerTest, CompletionFromAnotherThreadWakesTheScheduler) {
  CFunctionActive object(0, [] { CActiveScheduler::Stop(); });
  object.Arm();
  const TThreadId self = RThread().Id();
  std::thread completer([&] {
    RThread thread;
    // The handle is opened by the main thread's id, so RequestComplete signals that thread, whose
    // Start is waiting.
    ASSERT_EQ(thread.Open(self), KErrNone);
    TRequestStatus* status = &object.iStatus;
    thread.RequestComplete(status, 5);
    thread.Close();
  });
  CActiveScheduler::Start();
  completer.join();
  EXPECT_EQ(object.iRuns, 1);
  EXPECT_EQ(object.iStatus.Int(), 5);
}

// Cancel waits for the object's own completion, which may come later from
// another thread, and does not run RunL.
TEST_F(ActiveSchedulerTest, CancelCallsDoCancelThenWaitsForTheCompletion) {
  CFunctionActive object(0);
  RSemaphore cancelling;
  ASSERT_EQ(cancelling.CreateLocal(0), KErrNone);
  const TThreadId self = RThread().Id();
  std::thread completer([&] {
    // The completion waits until DoCancel has run, so Cancel has to wait for it.
    cancelling.Wait();
    RThread thread;
    ASSERT_EQ(thread.Open(self), KErrNone);
    TRequestStatus* status = &object.iStatus;
    thread.RequestComplete(status, KErrCancel);
    thread.Close();
  });
  TInt doCancels = 0;
  object.iDoCancel = [&] {
    ++doCancels;
    cancelling.Signal();
  };
  object.Arm();
  // Returns only after the other thread's KErrCancel arrives; the later RunReady confirms RunL
  // never runs for the cancelled request.
  object.Cancel();
  EXPECT_EQ(doCancels, 1);
  EXPECT_EQ(object.iStatus.Int(), KErrCancel);
  EXPECT_FALSE(object.IsActive());
  completer.join();
  RunReady();
  EXPECT_EQ(object.iRuns, 0);
  cancelling.Close();
}

TEST_F(ActiveSchedulerTest, CancelOfAnInactiveObjectDoesNothing) {
  CFunctionActive object(0);
  object.iDoCancel = [] { FAIL() << "DoCancel of an inactive object"; };
  object.Cancel();
  EXPECT_FALSE(object.IsActive());
}

class CErrorScheduler : public CActiveScheduler {
public:
  // Records each error instead of the default handling; iErrors is mutable because Error is const.
  void Error(TInt aError) const override { iErrors.push_back(aError); }
  mutable std::vector<TInt> iErrors;
};

class CLeavingActive : public CFunctionActive {
public:
  CLeavingActive(TInt aRunErrorResult) : CFunctionActive(0), iRunErrorResult(aRunErrorResult) {
    iRunL = [] { User::Leave(-7); };
  }
  TInt RunError(TInt aError) override {
    iRunErrorSaw = aError;
    return iRunErrorResult;
  }
  TInt iRunErrorResult;
  TInt iRunErrorSaw = 0;
};

TEST(ActiveSchedulerErrors, ALeaveGoesToRunErrorAndWhatItReturnsToError) {
  // With -7, RunError passes the leave on and Error gets it; with KErrNone the leave counts as
  // handled and Error is not called.
  for (const TInt runErrorResult : {-7, KErrNone}) {
    auto* scheduler = new CErrorScheduler;
    CActiveScheduler::Install(scheduler);
    {
      CLeavingActive object(runErrorResult);
      object.ArmAndComplete();
      RunReady();
      EXPECT_EQ(object.iRunErrorSaw, -7);
    }
    EXPECT_EQ(scheduler->iErrors, runErrorResult == KErrNone ? std::vector<TInt>{} : std::vector<TInt>{-7});
    delete scheduler;
  }
}

using ActiveSchedulerDeathTest = SchedulerTest;

// Leaves its request outstanding when destroyed.
class CForgetfulActive : public CActive {
public:
  // Adds itself to the scheduler and has no destructor of its own that cancels, so deleting it
  // while armed leaves the request outstanding.
  CForgetfulActive() : CActive(0) { CActiveScheduler::Add(this); }
  void Arm() {
    iStatus = KRequestPending;
    SetActive();
  }

private:
  void RunL() override {}
  void DoCancel() override {}
};

TEST_F(ActiveSchedulerDeathTest, DestroyingAnActiveObjectPanics) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        auto* object = new CForgetfulActive;
        object->Arm();
        delete object;
      },
      "E32USER-CBase.*40");
}

TEST_F(ActiveSchedulerDeathTest, DefaultErrorPanics) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // RunError returns -7, so the error reaches the scheduler's Error, and the test expects the
  // default one to panic.
  EXPECT_DEATH(
      {
        CLeavingActive object(-7);
        object.ArmAndComplete();
        CActiveScheduler::Start();
      },
      "E32USER-CBase.*47");
}

}  // namespace
