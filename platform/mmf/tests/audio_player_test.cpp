/*
 * Tests the audio player utility against a virtual clock. Open builds a player over bytes that the
 * fixture keeps. RunReady runs whatever is ready, and Advance moves the clock and then runs.
 * TRecordingCallback records each report as "init error duration" or "play error", and can delete
 * the utility through the fixture's pointer. The cases check that reports come only through the
 * scheduler, that play time and repeats follow the clock, and that scripted failures and deletion
 * inside a callback behave as shown.
 */
#include <active_helpers.h>
#include <mdaaudiosampleplayer.h>
#include <sndfile.h>
#include <wav_helpers.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const TInt64 KMilli = 1000;
// Example: 400 frames at 8000 Hz is the 50000 µs that the init reports carry.
const TInt KFrames = 400;  // 0.05 s at 8 kHz

// Keeps each report; may delete the utility from inside one.
class TRecordingCallback : public MMdaAudioPlayerCallback {
public:
  void MapcInitComplete(TInt aError, const TTimeIntervalMicroSeconds& aDuration) override {
    iReports.push_back("init " + std::to_string(aError) + " " + std::to_string(aDuration.Int64()));
    // Deleting from inside the report exercises the utility's handling of being destroyed in its
    // own callback.
    if (iDeleteOnReport) Delete();
  }
  void MapcPlayComplete(TInt aError) override {
    iReports.push_back("play " + std::to_string(aError));
    if (iDeleteOnReport) Delete();
  }
  // The fixture's pointer is cleared so that TearDown's delete acts on null.
  void Delete() {
    delete *iUtility;
    *iUtility = nullptr;
  }

  CMdaAudioPlayerUtility** iUtility = nullptr;
  TBool iDeleteOnReport = EFalse;
  std::vector<std::string> iReports;
};

class AudioPlayerTest : public VirtualClockTest {
protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    TAudioPlayerTestHook::Reset();
    // The callback holds the address of the fixture's pointer, so its Delete clears that pointer.
    iCallback.iUtility = &iUtility;
  }
  void TearDown() override {
    delete iUtility;
    TAudioPlayerTestHook::Reset();
    VirtualClockTest::TearDown();
  }
  // A player over the bytes; its initialisation has not run yet.
  void Open(const std::string& aBytes) {
    // iData points into iBytes, so the bytes stay alive in the fixture as long as the player may
    // read them.
    iBytes = aBytes;
    iData.Set(reinterpret_cast<const TUint8*>(iBytes.data()), TInt(iBytes.size()));
    // TRAPD catches a leave from construction; ASSERT_EQ then ends only Open, not the whole test.
    TRAPD(error, iUtility = CMdaAudioPlayerUtility::NewDesPlayerL(iData, iCallback));
    ASSERT_EQ(error, KErrNone);
  }
  void Advance(TInt64 aMicroseconds) {
    VirtualClock::Advance(aMicroseconds);
    RunReady();
  }

  std::string iBytes;
  TPtrC8 iData;
  TRecordingCallback iCallback;
  CMdaAudioPlayerUtility* iUtility = nullptr;
};

struct TInitCase {
  const char* iName;
  std::string iBytes;
  const char* iReport;
};

class InitTest : public AudioPlayerTest, public ::testing::WithParamInterface<TInitCase> {};

// The report comes from the scheduler, never from inside NewDesPlayerL.
TEST_P(InitTest, ReportsThroughTheScheduler) {
  Open(GetParam().iBytes);
  EXPECT_TRUE(iCallback.iReports.empty());
  RunReady();
  EXPECT_EQ(iCallback.iReports, std::vector<std::string>{GetParam().iReport});
}

// Error -5 (KErrNotSupported) comes with duration 0. CutShort keeps 56 bytes after the 44-byte
// header, which is 28 frames: 28 × 1000000 / 8000 = 3500 µs. Stereo still reports 50000 µs because
// the frame count is unchanged.
INSTANTIATE_TEST_SUITE_P(Data, InitTest,
                         ::testing::Values(TInitCase{"Wav", MakeWav(KFrames), "init 0 50000"},
                                           TInitCase{"Stereo", MakeWav(KFrames, 8000, 2), "init 0 50000"},
                                           TInitCase{"NoBytes", "", "init -5 0"},
                                           TInitCase{"NotSound", "RIFF and nothing else", "init -5 0"},
                                           TInitCase{"HeaderOnly", MakeWav(0), "init -5 0"},
                                           TInitCase{"CutShort", MakeWav(KFrames).substr(0, 100), "init 0 3500"}),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// libsndfile's own reading of the same file, through a file of its own.
std::vector<TInt16> DecodedByLibsndfile(const std::string& aBytes) {
  // A temporary file makes libsndfile read through its own file access rather than the virtual I/O
  // under test.
  char name[] = "/tmp/player-XXXXXX";
  const int fd = mkstemp(name);
  std::vector<TInt16> samples;
  // An empty result fails the size assertion in PlaysOutOnTheClock.
  if (fd < 0) return samples;
  FILE* out = fdopen(fd, "wb");
  fwrite(aBytes.data(), 1, aBytes.size(), out);
  fclose(out);
  SF_INFO info = {};
  if (SNDFILE* file = sf_open(name, SFM_READ, &info)) {
    // Sized for every frame in the header, then cut back to the frames actually read.
    samples.resize(size_t(info.frames * info.channels));
    samples.resize(size_t(sf_readf_short(file, samples.data(), info.frames) * info.channels));
    sf_close(file);
  }
  remove(name);
  return samples;
}

struct TPlayCase {
  const char* iName;
  TInt iRepeats;
  TInt64 iSilence;
  TInt iRuns;
  // iRuns is the number of times the sound starts, and iLasts is the time from Play to its report.
  TInt64 iLasts;  // microseconds
};

class PlayTest : public AudioPlayerTest, public ::testing::WithParamInterface<TPlayCase> {};

// The sound plays once and then as often as repeated, on the clock, and
// its samples are libsndfile's.
TEST_P(PlayTest, PlaysOutOnTheClock) {
  Open(MakeWav(KFrames));
  iUtility->SetRepeats(GetParam().iRepeats, GetParam().iSilence);
  RunReady();
  iUtility->Play();
  // One microsecond short of the end only the init report is present; the last microsecond brings
  // "play 0".
  Advance(GetParam().iLasts - 1);
  EXPECT_EQ(iCallback.iReports.size(), 1u);
  Advance(1);
  EXPECT_EQ(iCallback.iReports.back(), "play 0");
  EXPECT_EQ(TAudioPlayerTestHook::Plays(), GetParam().iRuns);
  std::vector<TInt16> expected;
  const std::vector<TInt16> once = DecodedByLibsndfile(iBytes);
  ASSERT_EQ(once.size(), size_t(KFrames));
  // The expected output is the once-decoded sound repeated iRuns times.
  for (TInt i = 0; i < GetParam().iRuns; ++i) expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(TAudioPlayerTestHook::Samples(), expected);
}

// TwoRepeats is 3 × 50 ms = 150 ms, and WithSilence is 2 × 50 ms plus 10 ms = 110 ms. A negative
// repeat count plays once.
INSTANTIATE_TEST_SUITE_P(Repeats, PlayTest,
                         ::testing::Values(TPlayCase{"Once", 0, 0, 1, 50 * KMilli},
                                           TPlayCase{"TwoRepeats", 2, 0, 3, 150 * KMilli},
                                           TPlayCase{"WithSilence", 1, 10 * KMilli, 2, 110 * KMilli},
                                           TPlayCase{"NegativeIsNone", -5, 0, 1, 50 * KMilli}),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(AudioPlayerTest, RepeatsForEverUntilStoppedWhichReportsNothing) {
  Open(MakeWav(KFrames));
  iUtility->SetRepeats(KMdaRepeatForever, 0);
  RunReady();
  iUtility->Play();
  // Ten 50 ms steps after the first start give 11 starts in all.
  for (int i = 0; i < 10; ++i) Advance(50 * KMilli);
  EXPECT_EQ(TAudioPlayerTestHook::Plays(), 11);
  iUtility->Stop();
  // 500 ms pass after Stop and still no play report arrives.
  Advance(500 * KMilli);
  EXPECT_EQ(iCallback.iReports, std::vector<std::string>{"init 0 50000"});
  iUtility->Play();  // plays again after a stop
  // Advancing by zero only runs what is already ready, which starts the new play.
  Advance(0);
  EXPECT_EQ(TAudioPlayerTestHook::Plays(), 12);
}

TEST_F(AudioPlayerTest, ScriptedFailures) {
  // The scripted failure is reported as "init -4 0" (KErrNoMemory). The Play that follows reports
  // -18 (KErrNotReady).
  TAudioPlayerTestHook::FailNextInit(KErrNoMemory);
  Open(MakeWav(KFrames));
  RunReady();
  iUtility->Play();  // nothing was read
  RunReady();
  delete iUtility;
  iUtility = nullptr;
  Open(MakeWav(KFrames));
  RunReady();
  // The next two plays report -14 and the third plays. Plays counts only that one, because the
  // failed first utility never played.
  TAudioPlayerTestHook::FailNextPlays(2);
  for (int i = 0; i < 3; ++i) {
    iUtility->Play();
    Advance(50 * KMilli);
  }
  EXPECT_EQ(iCallback.iReports,
            (std::vector<std::string>{"init -4 0", "play -18", "init 0 50000", "play -14", "play -14", "play 0"}));
  EXPECT_EQ(TAudioPlayerTestHook::Plays(), 1);
}

// The callback may delete the utility from inside either report.
TEST_F(AudioPlayerTest, DeletingInACallbackIsSafe) {
  // The utility is deleted inside its init report; the second Open builds a fresh one.
  iCallback.iDeleteOnReport = ETrue;
  Open(MakeWav(KFrames));
  RunReady();
  EXPECT_EQ(iUtility, nullptr);
  iCallback.iDeleteOnReport = EFalse;
  Open(MakeWav(KFrames));
  RunReady();
  iCallback.iDeleteOnReport = ETrue;
  iUtility->Play();
  // This time the deletion happens inside the play report, after "play 0" is recorded.
  Advance(50 * KMilli);
  EXPECT_EQ(iUtility, nullptr);
  EXPECT_EQ(iCallback.iReports.back(), "play 0");
}

}  // namespace
