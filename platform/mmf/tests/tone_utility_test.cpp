/*
 * Tests the tone utility against a virtual clock. The fixture creates one utility per test and
 * resets the TToneTestHook scripts around each test. TRecordingObserver records every report as
 * "prepare" or "play" with its error and the state read during the callback; state 0 is NotReady
 * and 1 is Prepared, as the cases show. Scripted failures, timing beyond one timer step, ignored
 * and cancelled calls, and deletion while playing are each checked.
 */
#include <active_helpers.h>
#include <mdaaudiotoneplayer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Microseconds.
const TInt64 KSecond = 1000000;

// Keeps each report with the utility's state at the time.
class TRecordingObserver : public MMdaAudioToneObserver {
public:
  void MatoPrepareComplete(TInt aError) override { Note("prepare", aError); }
  void MatoPlayComplete(TInt aError) override { Note("play", aError); }

  CMdaAudioToneUtility* iUtility = nullptr;
  std::vector<std::string> iReports;

private:
  // Reads iUtility->State() during the callback, so SetUp must set iUtility before any report can
  // arrive.
  void Note(const char* aWhat, TInt aError) {
    iReports.push_back(std::string(aWhat) + " " + std::to_string(aError) + " state " +
                       std::to_string(iUtility->State()));
  }
};

class ToneUtilityTest : public VirtualClockTest {
protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    TToneTestHook::Reset();
    TRAPD(error, iUtility = CMdaAudioToneUtility::NewL(iObserver));
    ASSERT_EQ(error, KErrNone);
    iObserver.iUtility = iUtility;
  }
  void TearDown() override {
    delete iUtility;
    TToneTestHook::Reset();
    VirtualClockTest::TearDown();
  }

  void PrepareAndRun(TInt64 aDuration = KSecond) {
    // Frequency 1000; RunReady delivers the preparation report.
    iUtility->PrepareToPlayTone(1000, aDuration);
    RunReady();
  }

  TRecordingObserver iObserver;
  CMdaAudioToneUtility* iUtility = nullptr;
};

struct TPrepareCase {
  const char* iName;
  TInt iError;
  TMdaAudioToneUtilityState iStateLeft;
  const char* iReport;
};

class PrepareOutcomeTest : public ToneUtilityTest, public ::testing::WithParamInterface<TPrepareCase> {};

TEST_P(PrepareOutcomeTest, ReportsOnTheNextRunAndLeavesTheState) {
  const TPrepareCase& row = GetParam();
  // Only failing rows are scripted; Succeeds relies on the default outcome.
  if (row.iError != KErrNone) {
    TToneTestHook::FailNextPrepare(row.iError, row.iStateLeft);
  }
  iUtility->PrepareToPlayTone(1000, KSecond);
  // PrepareToPlayTone itself never reports; the report waits for the scheduler.
  EXPECT_TRUE(iObserver.iReports.empty());
  RunReady();
  EXPECT_EQ(iObserver.iReports, std::vector<std::string>{row.iReport});
  // The script is used up: the next preparation succeeds.
  PrepareAndRun();
  EXPECT_EQ(iObserver.iReports.back(), "prepare 0 state 1");
}

// FailsPrepared reports -14 yet leaves state 1, because a failure leaves the scripted state.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PrepareOutcomeTest,
    ::testing::Values(TPrepareCase{"Succeeds", KErrNone, EMdaAudioToneUtilityPrepared, "prepare 0 state 1"},
                      TPrepareCase{"FailsNotReady", KErrNotSupported, EMdaAudioToneUtilityNotReady,
                                   "prepare -5 state 0"},
                      TPrepareCase{"FailsPrepared", KErrInUse, EMdaAudioToneUtilityPrepared, "prepare -14 state 1"}),
    [](const ::testing::TestParamInfo<TPrepareCase>& aInfo) { return aInfo.param.iName; });

struct TPlayCase {
  const char* iName;
  TInt64 iDuration;
};

class PlayDurationTest : public ToneUtilityTest, public ::testing::WithParamInterface<TPlayCase> {};

// Longer than the 32-bit interval of one timer step, the play still lasts
// exactly its duration.
TEST_P(PlayDurationTest, CompletesWhenTheWholeDurationHasPassed) {
  const TInt64 duration = GetParam().iDuration;
  PrepareAndRun(duration);
  iUtility->Play();
  EXPECT_EQ(iUtility->State(), EMdaAudioToneUtilityPlaying);
  // The scheduler runs at least once in every timer step, as it would on
  // the real clock.
  for (TInt64 left = duration - 1; left > 0; left -= KMaxTInt) {
    // Each advance is at most KMaxTInt. For BeyondOneTimerStep, duration − 1 is passed as
    // KMaxTInt, KMaxTInt and 4, which leaves 1 µs of the final 5 µs timer step.
    VirtualClock::Advance(std::min<TInt64>(left, KMaxTInt));
    RunReady();
  }
  // Only the preparation report so far: one microsecond is still to wait.
  EXPECT_EQ(iObserver.iReports.size(), 1u);
  VirtualClock::Advance(1);
  RunReady();
  // The play report sees state 1 because RunL restores Prepared before calling the observer.
  EXPECT_EQ(iObserver.iReports, (std::vector<std::string>{"prepare 0 state 1", "play 0 state 1"}));
  ASSERT_EQ(TToneTestHook::Played().size(), 1u);
  EXPECT_EQ(TToneTestHook::Played()[0].iFrequency, 1000);
  EXPECT_EQ(TToneTestHook::Played()[0].iDuration, duration);
}

INSTANTIATE_TEST_SUITE_P(Durations, PlayDurationTest,
                         ::testing::Values(TPlayCase{"OneSecond", KSecond},
                                           TPlayCase{"BeyondOneTimerStep", 2LL * KMaxTInt + 5}),
                         [](const ::testing::TestParamInfo<TPlayCase>& aInfo) { return aInfo.param.iName; });

TEST_F(ToneUtilityTest, TonesPlayedInTurnAreRecordedWithTheirStartTimes) {
  for (int tone = 0; tone < 2; ++tone) {
    PrepareAndRun();
    iUtility->Play();
    // Each one-second play completes, so the second tone starts exactly KSecond after the first.
    VirtualClock::Advance(KSecond);
    RunReady();
  }
  const std::vector<TTonePlayed>& played = TToneTestHook::Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].iStarted - played[0].iStarted, KSecond);
}

TEST_F(ToneUtilityTest, AScriptedPlayFailureReportsAtOnceAndPlaysNothing) {
  TToneTestHook::FailNextPlay(KErrDied);
  PrepareAndRun();
  iUtility->Play();
  RunReady();
  // -13 is KErrDied; the state stays 1 and nothing is recorded as played.
  EXPECT_EQ(iObserver.iReports.back(), "play -13 state 1");
  EXPECT_TRUE(TToneTestHook::Played().empty());
}

TEST_F(ToneUtilityTest, PlayWithNothingPreparedReportsNotReady) {
  iUtility->Play();
  RunReady();
  // -18 is KErrNotReady, and the state stays 0.
  EXPECT_EQ(iObserver.iReports, std::vector<std::string>{"play -18 state 0"});
  EXPECT_TRUE(TToneTestHook::Played().empty());
}

TEST_F(ToneUtilityTest, PlayDuringAPlayIsIgnored) {
  PrepareAndRun();
  iUtility->Play();
  VirtualClock::Advance(KSecond / 2);
  // The second Play arrives while the first is still timing, so it is ignored and gets no report.
  iUtility->Play();
  VirtualClock::Advance(KSecond / 2);
  RunReady();
  EXPECT_EQ(iObserver.iReports, (std::vector<std::string>{"prepare 0 state 1", "play 0 state 1"}));
  EXPECT_EQ(TToneTestHook::Played().size(), 1u);
}

TEST_F(ToneUtilityTest, CancelPrepareDropsThePreparationWithoutAReport) {
  iUtility->PrepareToPlayTone(1000, KSecond);
  // Cancelled before the scheduler runs, so no report ever arrives.
  iUtility->CancelPrepare();
  RunReady();
  EXPECT_TRUE(iObserver.iReports.empty());
  EXPECT_EQ(iUtility->State(), EMdaAudioToneUtilityNotReady);
  PrepareAndRun();
  // A completed preparation is dropped as well: Prepared goes back to NotReady.
  iUtility->CancelPrepare();
  EXPECT_EQ(iUtility->State(), EMdaAudioToneUtilityNotReady);
}

TEST_F(ToneUtilityTest, PreparingDuringAPlayStopsItWithoutAReport) {
  PrepareAndRun();
  iUtility->Play();
  // The new preparation cancels the running play. Only its own prepare report follows, and the
  // second of clock that follows adds nothing.
  iUtility->PrepareToPlayTone(440, KSecond);
  RunReady();
  VirtualClock::Advance(KSecond);
  RunReady();
  EXPECT_EQ(iObserver.iReports, (std::vector<std::string>{"prepare 0 state 1", "prepare 0 state 1"}));
}

TEST_F(ToneUtilityTest, DeletingDuringAPlayReportsNothing) {
  PrepareAndRun();
  iUtility->Play();
  // Deleting the utility cancels its timer, so only the earlier prepare report remains.
  delete iUtility;
  iUtility = nullptr;
  VirtualClock::Advance(KSecond);
  RunReady();
  EXPECT_EQ(iObserver.iReports.size(), 1u);
}

}  // namespace
