#include <gtest/gtest.h>
#include <mdaaudiotoneplayer.h>

#include <algorithm>
#include <string>
#include <vector>

#include <kivaddress.h>
#include "peerfixture.h"

namespace {

const TInt64 KSecond = 1000000;
const TInt64 KToneStep = KSecond / 10;

// The display of the user-interface thread, its timers and tones on the
// virtual clock.
class DisplayServicesTest : public PeerTest {
protected:
  void SetUp() override {
    VirtualClock::Install();
    TToneTestHook::Reset();
  }
  void TearDown() override {
    TToneTestHook::Reset();
    VirtualClock::Uninstall();
  }

  // Moves the clock on in steps, the scheduler running after each, as it
  // would on the real clock: at most the timers' 32-bit interval, and a
  // tenth of a tone where tones follow one another.
  void Pass(TInt64 aMicroseconds, TInt64 aStep = KMaxTInt) {
    RunReady();
    for (TInt64 left = aMicroseconds; left > 0; left -= aStep) {
      VirtualClock::Advance(std::min(left, aStep));
      RunReady();
    }
  }
  std::string TimerCall(TInt aId) const {
    return "DisplayTimerCallback(" + std::to_string(AddressValue(iDisplay)) + "," + std::to_string(aId) + ")";
  }
  std::vector<TInt64> ToneStarts() const {
    std::vector<TInt64> starts;
    for (const TTonePlayed& tone : TToneTestHook::Played()) {
      EXPECT_EQ(tone.iFrequency, 1000);
      EXPECT_EQ(tone.iDuration, KSecond);
      starts.push_back(tone.iStarted - TToneTestHook::Played().front().iStarted);
    }
    return starts;
  }
};

TEST_F(DisplayServicesTest, BeepsAskedForInARowPlayOneAfterAnother) {
  iDisplay->beep();
  iDisplay->beep();
  Pass(KSecond / 2, KToneStep);
  iDisplay->beep();
  Pass(3 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), (std::vector<TInt64>{0, KSecond, 2 * KSecond}));
  // The sequence is over: a new beep plays at once.
  iDisplay->beep();
  Pass(KSecond, KToneStep);
  EXPECT_EQ(TToneTestHook::Played().size(), 4u);
}

struct TFailedToneCase {
  const char* name;
  TMdaAudioToneUtilityState stateLeft;
};

class FailedToneTest : public DisplayServicesTest, public ::testing::WithParamInterface<TFailedToneCase> {};

TEST_P(FailedToneTest, APreparationThatFailsIsSkipped) {
  TToneTestHook::FailNextPrepare(KErrNotSupported, GetParam().stateLeft);
  iDisplay->beep();
  iDisplay->beep();
  iDisplay->beep();
  Pass(3 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), (std::vector<TInt64>{0, KSecond}));
}

INSTANTIATE_TEST_SUITE_P(States, FailedToneTest,
                         ::testing::Values(TFailedToneCase{"LeftNotReady", EMdaAudioToneUtilityNotReady},
                                           TFailedToneCase{"LeftPrepared", EMdaAudioToneUtilityPrepared}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DisplayServicesTest, AFailedPlayEndsItsBeep) {
  TToneTestHook::FailNextPlay(KErrDied);
  iDisplay->beep();
  iDisplay->beep();
  Pass(2 * KSecond, KToneStep);
  EXPECT_EQ(ToneStarts(), std::vector<TInt64>{0});
}

struct TTimerCase {
  const char* name;
  int milliseconds;
  TInt64 due;  // microseconds
};

class TimerDelayTest : public DisplayServicesTest, public ::testing::WithParamInterface<TTimerCase> {};

// Delays beyond the 32-bit microseconds of one timer request neither wrap
// nor fire early; negative ones fire as 0.
TEST_P(TimerDelayTest, FiresOnceWhenItsDelayHasPassed) {
  const TTimerCase& row = GetParam();
  iDisplay->startTimer(row.milliseconds, 7);
  if (row.due > 0) {
    Pass(row.due - 1);
    EXPECT_EQ(TakeCalls(), "");
    Pass(1);
  } else {
    RunReady();
  }
  EXPECT_EQ(TakeCalls(), TimerCall(7));
  Pass(KSecond);
  EXPECT_EQ(TakeCalls(), "");
}

INSTANTIATE_TEST_SUITE_P(Delays, TimerDelayTest,
                         ::testing::Values(TTimerCase{"Zero", 0, 0}, TTimerCase{"Negative", -1, 0},
                                           TTimerCase{"MostNegative", KMinTInt, 0},
                                           TTimerCase{"OneSecond", 1000, KSecond},
                                           TTimerCase{"LastExactIn32Bits", 2147483, 2147483000LL},
                                           TTimerCase{"FirstBeyond32Bits", 2147484, 2147484000LL},
                                           TTimerCase{"Longest", KMaxTInt, TInt64(KMaxTInt) * 1000}),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(DisplayServicesTest, TwoTimersWithOneIdBothPost) {
  iDisplay->startTimer(10, 3);
  iDisplay->startTimer(20, 3);
  Pass(10000);
  EXPECT_EQ(TakeCalls(), TimerCall(3));
  Pass(10000);
  EXPECT_EQ(TakeCalls(), TimerCall(3));
}

TEST_F(DisplayServicesTest, ATimerThatCannotBeMadeLeavesWithNoMemory) {
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iDisplay->startTimer(10, 3));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  Pass(10000);
  EXPECT_EQ(TakeCalls(), "");
}

}  // namespace
