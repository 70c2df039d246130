/*
 * Tests the vibration library the way a client uses it: loaded by name, created through ordinals 1
 * and 2, with a recording observer that notes whether each response arrived while VibrationOn was
 * still running. The tests pin down the version, one synchronous success per switch-on, silent
 * switch-off, and creation under leaves and allocation failure.
 */
#include <gtest/gtest.h>

#include <cleanup_fixture.h>
#include <e32base.h>

#include <vector>

#include <vibration.h>

using Brevik::CVibration;
using Brevik::MVibrationObserver;

namespace {

_LIT(KVibrationLibrary, "Vibration.dll");

// Records every response and whether it came inside VibrationOn.
class TRecordingObserver : public MVibrationObserver {
public:
  struct TResponse {
    CVibration* iVibration;
    TInt iStatus;
    TBool iInsideCall;
  };

  void VibrationStateChanged(CVibration*, TBool) override { ++iStateChanges; }

  void VibrationResponse(CVibration* aVibration, TInt aStatus) override {
    // iInsideCall is read at callback time, so a response delivered later by the scheduler would
    // be recorded as EFalse.
    iResponses.push_back({aVibration, aStatus, iInsideCall});
    if (iDeleteInCallback) {
      // After this the caller must not use aVibration again;
      // ObserverMayDeleteTheObjectInTheResponse relies on this and skips its own delete.
      delete aVibration;
    }
  }

  TBool iInsideCall = EFalse;
  TBool iDeleteInCallback = EFalse;
  TInt iStateChanges = 0;
  std::vector<TResponse> iResponses;
};

// The library as a client program uses it: loaded by name, created through
// ordinal 1 (NewL) or 2 (NewLC).
class Vibration : public CleanupStackTest {
protected:
  typedef CVibration* (*TFactory)(MVibrationObserver*);

  void SetUp() override {
    CleanupStackTest::SetUp();
    ASSERT_EQ(iLibrary.Load(KVibrationLibrary), KErrNone);
    iNewL = LibraryFunctionCast<TFactory>(iLibrary.Lookup(1));
    iNewLC = LibraryFunctionCast<TFactory>(iLibrary.Lookup(2));
    ASSERT_NE(iNewL, nullptr);
    ASSERT_NE(iNewLC, nullptr);
  }

  void TearDown() override {
    iLibrary.Close();
    CleanupStackTest::TearDown();
  }

  CVibration* NewL(MVibrationObserver* aObserver) {
    CVibration* vibration = nullptr;
    // If the factory leaves, vibration stays null, so the caller's ASSERT_NE ends the test.
    TRAPD(error, vibration = iNewL(aObserver));
    EXPECT_EQ(error, KErrNone);
    return vibration;
  }

  void VibrationOn(CVibration* aVibration, TUint8 aIntensity, TUint8 aDuration) {
    // Brackets the call so the observer can tell a synchronous response from one delivered
    // afterwards.
    iObserver.iInsideCall = ETrue;
    aVibration->VibrationOn(aIntensity, aDuration);
    iObserver.iInsideCall = EFalse;
  }

  RLibrary iLibrary;
  TFactory iNewL = nullptr;
  TFactory iNewLC = nullptr;
  TRecordingObserver iObserver;
};

// An ordinal past the two-entry export table looks up as null.
TEST_F(Vibration, ExportsOnlyTheTwoFactories) { EXPECT_EQ(iLibrary.Lookup(3), nullptr); }

TEST_F(Vibration, VersionIsOneZeroZero) {
  CVibration* vibration = NewL(&iObserver);
  ASSERT_NE(vibration, nullptr);
  TVersion version = vibration->Version();
  EXPECT_EQ(version.iMajor, 1);
  EXPECT_EQ(version.iMinor, 0);
  EXPECT_EQ(version.iBuild, 0);
  delete vibration;
}

struct TOnCase {
  TUint8 iIntensity;
  TUint8 iDuration;
};

class VibrationOnArguments : public Vibration, public ::testing::WithParamInterface<TOnCase> {};

TEST_P(VibrationOnArguments, EachSwitchOnGetsOneSynchronousSuccess) {
  CVibration* vibration = NewL(&iObserver);
  ASSERT_NE(vibration, nullptr);
  VibrationOn(vibration, GetParam().iIntensity, GetParam().iDuration);
  // Checked after each call, so a second response cannot hide a missing first one.
  ASSERT_EQ(iObserver.iResponses.size(), 1u);
  VibrationOn(vibration, GetParam().iIntensity, GetParam().iDuration);
  ASSERT_EQ(iObserver.iResponses.size(), 2u);
  for (const TRecordingObserver::TResponse& response : iObserver.iResponses) {
    EXPECT_EQ(response.iVibration, vibration);
    EXPECT_EQ(response.iStatus, KErrNone);
    EXPECT_TRUE(response.iInsideCall);
  }
  EXPECT_EQ(iObserver.iStateChanges, 0);
  delete vibration;
}

// Covers zero, a middle value and the TUint8 maximum; the emulator ignores the arguments, so every
// case must behave alike.
INSTANTIATE_TEST_SUITE_P(Arguments, VibrationOnArguments,
                         ::testing::Values(TOnCase{0, 0}, TOnCase{1, 200}, TOnCase{255, 255}));

TEST_F(Vibration, SwitchOffReportsNothing) {
  CVibration* vibration = NewL(&iObserver);
  ASSERT_NE(vibration, nullptr);
  vibration->VibrationOff();
  VibrationOn(vibration, 10, 10);
  vibration->VibrationOff();
  EXPECT_EQ(iObserver.iResponses.size(), 1u);
  EXPECT_EQ(iObserver.iStateChanges, 0);
  delete vibration;
}

TEST_F(Vibration, NullObserverIsAccepted) {
  CVibration* vibration = NewL(nullptr);
  ASSERT_NE(vibration, nullptr);
  vibration->VibrationOn(50, 50);
  vibration->VibrationOff();
  delete vibration;
}

TEST_F(Vibration, ObserverMayDeleteTheObjectInTheResponse) {
  iObserver.iDeleteInCallback = ETrue;
  CVibration* vibration = NewL(&iObserver);
  ASSERT_NE(vibration, nullptr);
  // No delete follows, because the observer already freed the object in its response.
  VibrationOn(vibration, 1, 1);
  EXPECT_EQ(iObserver.iResponses.size(), 1u);
}

TEST_F(Vibration, NewLCLeavesTheObjectOnTheCleanupStack) {
  CVibration* vibration = nullptr;
  // NewLC returns with the object still pushed, so it is popped inside the same trap before the
  // test takes ownership.
  TRAPD(error, vibration = iNewLC(&iObserver); CleanupStack::Pop(vibration));
  ASSERT_EQ(error, KErrNone);
  ASSERT_NE(vibration, nullptr);
  VibrationOn(vibration, 1, 1);
  EXPECT_EQ(iObserver.iResponses.size(), 1u);
  delete vibration;

  // A leave after NewLC destroys the object through the cleanup stack.
  TRAP(error, iNewLC(&iObserver); User::Leave(KErrGeneral));
  EXPECT_EQ(error, KErrGeneral);
}

TEST_F(Vibration, CreationOutOfMemoryLeavesWithNoMemory) {
  for (TFactory factory : {iNewL, iNewLC}) {
    CVibration* vibration = nullptr;
    // Fails the next heap allocation so that creation leaves. The reset runs before the checks, so
    // later allocations are not affected by the simulated failure.
    __UHEAP_FAILNEXT(1);
    TRAPD(error, vibration = factory(&iObserver));
    __UHEAP_RESET;
    EXPECT_EQ(error, KErrNoMemory);
    EXPECT_EQ(vibration, nullptr);
  }
}

}  // namespace
