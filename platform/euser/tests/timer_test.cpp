/*
 * Tests RTimer, CTimer, CPeriodic and the time queries against a virtual clock that each test
 * moves forward by hand, plus two tests on the real clock. VirtualTimerTest creates one local
 * RTimer on top of VirtualClockTest's setup. Tests of active objects call RunReady after each
 * advance so that the ready objects run. Tests of raw requests read the TRequestStatus right after
 * Advance, then take the completion with User::WaitForRequest so the thread's request signals stay
 * balanced. The last test installs and removes the virtual clock itself.
 */
#include <active_helpers.h>

#include <e32base.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

// One second in microseconds, the unit that the timer intervals and Advance take.
const TInt KSecond = 1000000;

// Timers on the virtual clock, with a scheduler.
class VirtualTimerTest : public VirtualClockTest {
protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    // The timer is created only after the base setup, and TearDown closes it before the base
    // teardown, the reverse order.
    ASSERT_EQ(iTimer.CreateLocal(), KErrNone);
  }
  void TearDown() override {
    iTimer.Close();
    VirtualClockTest::TearDown();
  }

  RTimer iTimer;
};

// A one-shot CTimer that counts its RunL calls. It is added to the scheduler so that RunReady can
// run it.
class CCountingTimer : public CTimer {
public:
  CCountingTimer() : CTimer(EPriorityStandard) {
    ConstructL();
    CActiveScheduler::Add(this);
  }
  TInt iRuns = 0;

private:
  void RunL() override { ++iRuns; }
};

class ImmediateTimerTest : public VirtualTimerTest, public ::testing::WithParamInterface<TInt> {};

// A zero or negative interval is not run at once. It runs on the first RunReady with KErrNone, and
// not on the second, because the timer is not rearmed.
TEST_P(ImmediateTimerTest, FiresOnceOnTheNextPass) {
  CCountingTimer timer;
  timer.After(GetParam());
  EXPECT_EQ(timer.iRuns, 0);
  RunReady();
  EXPECT_EQ(timer.iRuns, 1);
  EXPECT_EQ(timer.iStatus.Int(), KErrNone);
  RunReady();
  EXPECT_EQ(timer.iRuns, 1);
}

INSTANTIATE_TEST_SUITE_P(Intervals, ImmediateTimerTest, ::testing::Values(0, -1, KMinTInt));

TEST_F(VirtualTimerTest, AfterCompletesWhenTheClockReachesTheInterval) {
  TRequestStatus status;
  // Due 1000 µs on: at 999 µs the request is still pending, and the final microsecond completes
  // it.
  iTimer.After(status, 1000);
  VirtualClock::Advance(999);
  EXPECT_EQ(status.Int(), KRequestPending);
  VirtualClock::Advance(1);
  EXPECT_EQ(status.Int(), KErrNone);
  User::WaitForRequest(status);
}

// The later timer is started first, so completion follows the due time and not the start order. At
// 1500 µs only the 1000 µs timer is done.
TEST_F(VirtualTimerTest, TimersCompleteInOrderOfDueTime) {
  RTimer early;
  ASSERT_EQ(early.CreateLocal(), KErrNone);
  TRequestStatus lateStatus;
  TRequestStatus earlyStatus;
  iTimer.After(lateStatus, 2000);
  early.After(earlyStatus, 1000);
  VirtualClock::Advance(1500);
  EXPECT_EQ(earlyStatus.Int(), KErrNone);
  EXPECT_EQ(lateStatus.Int(), KRequestPending);
  VirtualClock::Advance(500);
  EXPECT_EQ(lateStatus.Int(), KErrNone);
  // Each completion signalled the thread, so both are waited for.
  User::WaitForRequest(earlyStatus);
  User::WaitForRequest(lateStatus);
  early.Close();
}

TEST_F(VirtualTimerTest, CancelCompletesAPendingRequestWithKErrCancel) {
  TRequestStatus status;
  iTimer.After(status, 1000);
  iTimer.Cancel();
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrCancel);
  // Once cancelled, the request is left alone by the clock passing its old due time.
  VirtualClock::Advance(2000);
  EXPECT_EQ(status.Int(), KErrCancel);
  iTimer.Cancel();  // nothing pending: nothing happens
  EXPECT_EQ(status.Int(), KErrCancel);
}

TEST_F(VirtualTimerTest, AtCompletesAtTheHomeTimeOrAtOnceWhenItHasPassed) {
  TTime now;
  now.HomeTime();
  TRequestStatus status;
  iTimer.At(status, now + TTimeIntervalMicroSeconds32(KSecond));
  VirtualClock::Advance(KSecond - 1);
  EXPECT_EQ(status.Int(), KRequestPending);
  VirtualClock::Advance(1);
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrNone);

  // The clock is now one second past now, so this time has passed and the request fails with
  // KErrUnderflow instead of waiting.
  iTimer.At(status, now);
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrUnderflow);
}

TEST_F(VirtualTimerTest, TimeAndTickCountsFollowTheVirtualClock) {
  TTime before;
  before.UniversalTime();
  const TUint ticks = User::TickCount();
  const TUint32 nanoTicks = User::NTickCount();
  VirtualClock::Advance(TInt64(10) * KSecond);
  TTime after;
  after.UniversalTime();
  EXPECT_EQ(after.MicroSecondsFrom(before).Int64(), TInt64(10) * KSecond);
  // 640 ticks in 10 s is 64 per second; 10000 nanokernel ticks in 10 s is one per millisecond.
  EXPECT_EQ(User::TickCount() - ticks, 640u);
  EXPECT_EQ(User::NTickCount() - nanoTicks, 10000u);
}

// A periodic timer that stops the scheduler at every tick.
class PeriodicTest : public VirtualTimerTest {
protected:
  void SetUp() override {
    VirtualTimerTest::SetUp();
    iPeriodic = CPeriodic::NewL(CActive::EPriorityStandard);
  }
  void TearDown() override {
    delete iPeriodic;
    VirtualTimerTest::TearDown();
  }

  // The callback that TCallBack hands back the fixture as aSelf. Cancelling here checks that
  // CPeriodic does not rearm itself after the callback returns.
  static TInt Tick(TAny* aSelf) {
    PeriodicTest& self = *static_cast<PeriodicTest*>(aSelf);
    ++self.iTicks;
    if (self.iCancelInCallback) {
      self.iPeriodic->Cancel();
    }
    return 0;
  }

  // First tick after 3 s, then one each second.
  void Start() { iPeriodic->Start(3 * KSecond, KSecond, TCallBack(&Tick, this)); }

  CPeriodic* iPeriodic = nullptr;
  TInt iTicks = 0;
  TBool iCancelInCallback = EFalse;
};

// At 3 s minus 1 µs nothing has ticked; the last microsecond gives tick 1, and each later second
// one more, up to 4.
TEST_F(PeriodicTest, TicksAfterTheDelayAndThenAtEveryInterval) {
  Start();
  VirtualClock::Advance(3 * KSecond - 1);
  RunReady();
  EXPECT_EQ(iTicks, 0);
  VirtualClock::Advance(1);
  RunReady();
  EXPECT_EQ(iTicks, 1);
  for (TInt tick = 2; tick <= 4; ++tick) {
    VirtualClock::Advance(KSecond);
    RunReady();
    EXPECT_EQ(iTicks, tick);
  }
  EXPECT_TRUE(iPeriodic->IsActive());
}

TEST_F(PeriodicTest, CancelInTheCallbackStopsEveryLaterTick) {
  iCancelInCallback = ETrue;
  Start();
  VirtualClock::Advance(3 * KSecond);
  RunReady();
  EXPECT_EQ(iTicks, 1);
  EXPECT_FALSE(iPeriodic->IsActive());
  VirtualClock::Advance(10 * KSecond);
  RunReady();
  EXPECT_EQ(iTicks, 1);
}

TEST(RealClock, UserAfterWaitsAtLeastTheInterval) {
  const auto start = std::chrono::steady_clock::now();
  User::After(20000);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(20000));
}

// 40 ms is requested and 20 ms pass on the virtual clock. After Uninstall the remaining 20 ms must
// pass on the real clock before the request completes, and start is taken before that switch.
TEST(RealClock, ATimerKeepsItsRemainingDelayWhenTheVirtualClockIsRemoved) {
  RTimer timer;
  ASSERT_EQ(timer.CreateLocal(), KErrNone);
  VirtualClock::Install();
  TRequestStatus status;
  timer.After(status, 40000);
  VirtualClock::Advance(20000);
  const auto start = std::chrono::steady_clock::now();  // before the switch fixes the due time
  VirtualClock::Uninstall();
  User::WaitForRequest(status);
  EXPECT_EQ(status.Int(), KErrNone);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(20000));
  timer.Close();
}

}  // namespace
