// The sound peer over the audio player, on the virtual clock: a 0.05 s
// 8 kHz mono WAV of 400 frames.
#include <active_helpers.h>
#include <euser/heapfail.h>
#include <kiverror.h>
#include <mdaaudiosampleplayer.h>
#include <wav_helpers.h>

#include <gtest/gtest.h>

#include <string>

#include "soundpeer.h"

namespace {

// Microseconds per millisecond. 400 frames at 8 kHz last 50 ms, the play time every test advances
// by.
const TInt64 KMilli = 1000;
const TInt KFrames = 400;

class SoundTest : public VirtualClockTest {
protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    // The hook is reset before the peer exists and again after it is deleted, so counts never leak
    // between tests.
    TAudioPlayerTestHook::Reset();
    iPeer = new CSoundPeer;
  }
  void TearDown() override {
    delete iPeer;
    TAudioPlayerTestHook::Reset();
    VirtualClockTest::TearDown();
  }
  // writeChunk with a fresh error record, then the scheduler's pass that
  // initialises the player; answers the record's code.
  TInt Write(const std::string& aBytes, int aLoopCount) {
    // The record starts clear. writeChunk itself returns 0; failures come back only through
    // error_code.
    KIV_ErrorStruct error = {0, nullptr, 0};
    const TPtrC8 data(reinterpret_cast<const TUint8*>(aBytes.data()), TInt(aBytes.size()));
    EXPECT_EQ(iPeer->writeChunk(data, aLoopCount, &error), 0);
    EXPECT_EQ(error.error_string, nullptr);
    // Runs the scheduler pass that initialises the player, so the returned code covers
    // initialisation too.
    RunReady();
    return error.error_code;
  }
  void Advance(TInt64 aMicroseconds) {
    VirtualClock::Advance(aMicroseconds);
    RunReady();
  }
  static size_t Played() { return TAudioPlayerTestHook::Samples().size(); }

  CSoundPeer* iPeer = nullptr;
  const std::string iWav = MakeWav(KFrames);
};

// iLasts is the time in microseconds until the peer goes idle; iFrames is the total number of
// samples played by then.
struct TLoopCase {
  const char* iName;
  int iLoopCount;
  TInt64 iLasts;
  size_t iFrames;
};

class LoopTest : public SoundTest, public ::testing::WithParamInterface<TLoopCase> {};

TEST_P(LoopTest, PlaysOutThenIsIdle) {
  ASSERT_EQ(Write(iWav, GetParam().iLoopCount), 0);
  EXPECT_TRUE(iPeer->IsBusy());
  // One microsecond short of the end it is still busy, which pins the end exactly. Loop count 2
  // plays 3 times, 150 ms and 1200 frames; a negative count other than −1 plays once.
  Advance(GetParam().iLasts - 1);
  EXPECT_TRUE(iPeer->IsBusy());
  Advance(1);
  EXPECT_FALSE(iPeer->IsBusy());
  EXPECT_EQ(Played(), GetParam().iFrames);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         ::testing::Values(TLoopCase{"Once", 0, 50 * KMilli, 400},
                                           TLoopCase{"TwoMore", 2, 150 * KMilli, 1200},
                                           TLoopCase{"NegativeIsOnce", -5, 50 * KMilli, 400}),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(SoundTest, ChunksWhileBusyAreIgnored) {
  const TPtrC8 data(reinterpret_cast<const TUint8*>(iWav.data()), TInt(iWav.size()));
  KIV_ErrorStruct error = {0, nullptr, 0};
  // The second chunk arrives while the first is initialising, and the Write arrives while it
  // plays; only the first plays, 400 frames. Ignoring a chunk is not an error, so error_code stays
  // 0.
  iPeer->writeChunk(data, 0, &error);
  iPeer->writeChunk(data, 3, &error);  // initialising
  RunReady();
  ASSERT_EQ(Write(iWav, 3), 0);  // playing
  Advance(50 * KMilli);
  EXPECT_FALSE(iPeer->IsBusy());
  EXPECT_EQ(Played(), 400u);
  EXPECT_EQ(error.error_code, 0);
  ASSERT_EQ(Write(iWav, 0), 0);  // idle again: taken
  Advance(50 * KMilli);
  EXPECT_EQ(Played(), 800u);
}

TEST_F(SoundTest, ForEverUntilStopThenPlaysAgain) {
  ASSERT_EQ(Write(iWav, -1), 0);
  // Loop count −1 repeats until stop: the first play and one more per 50 ms step give 6 × 400
  // samples.
  for (int i = 0; i < 5; ++i) Advance(50 * KMilli);
  EXPECT_TRUE(iPeer->IsBusy());
  EXPECT_EQ(Played(), 6u * 400);
  iPeer->stop();
  EXPECT_FALSE(iPeer->IsBusy());
  // After stop, 500 ms of clock plays nothing more; a new chunk then plays once.
  Advance(KMilli * 500);
  EXPECT_EQ(Played(), 6u * 400);
  ASSERT_EQ(Write(iWav, 0), 0);
  Advance(50 * KMilli);
  EXPECT_EQ(Played(), 7u * 400);
}

// The device in use: the player is started again each time.
TEST_F(SoundTest, DeviceInUseIsRetried) {
  // The next two starts fail as if the device were busy; the two extra passes run the retries, and
  // one play is expected to count.
  TAudioPlayerTestHook::FailNextPlays(2);
  ASSERT_EQ(Write(iWav, 0), 0);
  RunReady();
  RunReady();
  EXPECT_EQ(TAudioPlayerTestHook::Plays(), 1);
  Advance(50 * KMilli);
  EXPECT_FALSE(iPeer->IsBusy());
  EXPECT_EQ(Played(), 400u);
}

// Data the player cannot read, or any failed initialisation, leaves the
// peer idle for the next sound.
TEST_F(SoundTest, AFailedInitialisationLeavesThePeerIdle) {
  // An empty chunk and bytes that are not a WAV both report 0 yet leave the peer idle.
  for (const std::string& bytes : {std::string(), std::string("not a sound at all")}) {
    ASSERT_EQ(Write(bytes, 2), 0);
    EXPECT_FALSE(iPeer->IsBusy());
  }
  TAudioPlayerTestHook::FailNextInit(KErrGeneral);
  ASSERT_EQ(Write(iWav, 0), 0);
  EXPECT_FALSE(iPeer->IsBusy());
  ASSERT_EQ(Write(iWav, 0), 0);
  Advance(50 * KMilli);
  EXPECT_EQ(Played(), 400u);
}

// Neither the copy nor the player made: memory error, nothing kept.
TEST_F(SoundTest, NoMemoryForTheCopyOrThePlayer) {
  for (TInt allocation : {1, 2}) {
    // Failing the first or the second allocation gives −4 in the record and leaves the peer idle;
    // a third write then plays normally.
    __UHEAP_FAILNEXT(allocation);
    EXPECT_EQ(Write(iWav, 0), -4) << allocation;
    __UHEAP_RESET;
    EXPECT_FALSE(iPeer->IsBusy());
  }
  ASSERT_EQ(Write(iWav, 0), 0);
  Advance(50 * KMilli);
  EXPECT_EQ(Played(), 400u);
}

TEST_F(SoundTest, DisposingAPlayingPeerStopsTheSound) {
  ASSERT_EQ(Write(iWav, -1), 0);
  Advance(10 * KMilli);
  // Deleting the peer mid-way through a looping play must stop it: 500 ms more adds no samples
  // beyond the first 400.
  delete iPeer;
  iPeer = nullptr;
  Advance(500 * KMilli);
  EXPECT_EQ(Played(), 400u);
}

}  // namespace
