/*
 * Tests the survey API wrapper on a virtual clock. A passive or active scan is started, RunUntil
 * advances time, and a recording observer captures each notification with the table size and the
 * time it arrived. Each accepted scan reports one emulated site once, three virtual seconds after
 * it started, replacing what the client's table held. A second scan while one is running leaves
 * with KErrInUse. Other tests cover null arguments, deleting the API during a scan or inside the
 * notification, rescanning from the notification, out of memory while creating or reporting, a
 * leaving observer, and use through the loaded library.
 */
#include <gtest/gtest.h>

#include <active_helpers.h>
#include <e32base.h>

#include <string>
#include <vector>

#include "tracecapture.h"
#include "wlansurveyapiwrapper.h"

#ifdef __SANITIZE_ADDRESS__
// LeakSanitizer cannot stop the world under qemu-user. The platform's
// new (ELeave) takes its memory from User::Alloc, which plain delete gives
// back, and that pairing is the platform's own: only use after free and
// overruns are looked for here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:alloc_dealloc_mismatch=0"; }
#endif

using Brevik::CWlanSurveyApi;
using Brevik::CWlanSurveyApiWrapper;
using Brevik::MWlanObserver;
using Brevik::TWlanNetworkAttrib;
using Brevik::TWlanSiteEntry;

namespace {

// The client's result table; every scan is given one of these to fill.
typedef CArrayFixFlat<TWlanSiteEntry> CSiteTable;

// One second in microseconds, the unit of the virtual clock and of RunUntil.
const TInt KSecond = 1000000;

TPtrC8 Bytes(const char* aText) { return TPtrC8(reinterpret_cast<const TUint8*>(aText), TInt(strlen(aText))); }

// Records every notification with what the client's table held then.
class TRecordingObserver : public MWlanObserver {
public:
  // iEntries is -1 when the observer has no table to look at.
  struct TNotification {
    MSurveyEngObserver::_TWlanSurveyEvent iEvent;
    TInt iError;
    TInt iEntries;
    TInt64 iAt;  // virtual microseconds since the scan started
  };

  void SurveyNotificationL(MSurveyEngObserver::_TWlanSurveyEvent aEvent, TInt aError) override {
    // Recorded before any deletion or leave, so the notification is on record even when the
    // observer then deletes the API or leaves.
    iNotifications.push_back({aEvent, aError, iTable ? iTable->Count() : -1, *iNow});
    if (iDeleteApi) {
      // Nulling the fixture's pointer after the delete makes TearDown's delete do nothing.
      delete *iDeleteApi;
      *iDeleteApi = nullptr;
    }
    // A non-KErrNone iLeaveWith makes the notification leave; the death test expects this to end
    // in a panic.
    if (iLeaveWith != KErrNone) {
      User::Leave(iLeaveWith);
    }
  }

  CSiteTable* iTable = nullptr;
  const TInt64* iNow = nullptr;
  CWlanSurveyApi** iDeleteApi = nullptr;  // deletes the API in the notification
  TInt iLeaveWith = KErrNone;
  std::vector<TNotification> iNotifications;
};

class WlanSurveyApi : public VirtualClockTest {
protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    TRAPD(error, iApi = CWlanSurveyApiWrapper::NewL());
    ASSERT_EQ(error, KErrNone);
    // Both tables start with two "stale" entries, so a count of 1 shows a scan replaced them and a
    // count of 2 shows nothing touched them.
    for (CSiteTable* table : {&iTable, &iOtherTable}) {
      // Earlier content, which a scan replaces.
      TWlanSiteEntry stale;
      stale.iSSID = Bytes("stale");
      TRAP(error, table->AppendL(stale); table->AppendL(stale));
      ASSERT_EQ(error, KErrNone);
    }
    for (TRecordingObserver* observer : {&iObserver, &iOtherObserver}) {
      // Each observer reads the fixture's clock, so every record carries the virtual time of its
      // notification.
      observer->iNow = &iNow;
    }
    iObserver.iTable = &iTable;
    iOtherObserver.iTable = &iOtherTable;
    iTrace.Clear();
  }

  void TearDown() override {
    delete iApi;
    VirtualClockTest::TearDown();
  }

  // Moves the virtual clock to aTime microseconds after the start of the
  // test and runs what fell due.
  void RunUntil(TInt64 aTime) {
    // Advance takes a distance, not a time: going from iNow = 1 s to aTime = 3 s advances 2 s,
    // after which RunReady runs whatever fell due.
    VirtualClock::Advance(aTime - iNow);
    iNow = aTime;
    RunReady();
  }

  // Checks the fields of the single site the emulation reports. An active scan gets this same site
  // whatever SSID it asked for.
  static void ExpectEmulatedSite(const TWlanSiteEntry& aEntry) {
    const TUint8 rates[] = {0x02, 0x04, 0x0B, 0x16};
    EXPECT_TRUE(aEntry.iBSSID == Bytes("abcdef"));
    EXPECT_TRUE(aEntry.iSSID == Bytes("Something"));
    EXPECT_TRUE(aEntry.iSupportedRates == TPtrC8(rates, sizeof(rates)));
    EXPECT_EQ(aEntry.iNetworkType, TWlanNetworkAttrib::EInfrastructure);
    EXPECT_EQ(aEntry.iAuthenticated, 0);
    EXPECT_EQ(aEntry.iEncrypt, 0);
    EXPECT_EQ(aEntry.iAPEncryptionType, TWlanNetworkAttrib::EAPEncryptTypeNone);
    EXPECT_EQ(aEntry.iAssociated, 0);
    ASSERT_EQ(aEntry.iChannel.Length(), 1);
    EXPECT_EQ(aEntry.iChannel[0], 0x01);
    EXPECT_EQ(aEntry.iRSSI, -75);
  }

  CWlanSurveyApi* iApi = nullptr;
  TInt64 iNow = 0;
  CSiteTable iTable{1};
  CSiteTable iOtherTable{1};
  TRecordingObserver iObserver;
  TRecordingObserver iOtherObserver;
  TTraceCapture iTrace;
};

// Both scans behave alike; the SSID of an active scan is not used.
enum TScanKind { EPassiveScan, EActiveScan };

class WlanSurveyApiScan : public WlanSurveyApi, public ::testing::WithParamInterface<TScanKind> {
protected:
  // Returns the leave code of the scan kind chosen by the test parameter; the active scan asks for
  // "Elsewhere".
  TInt Scan(CSiteTable* aTable, MWlanObserver* aObserver) {
    TBuf8<32> ssid(Bytes("Elsewhere"));
    TRAPD(error, GetParam() == EPassiveScan ? iApi->PassiveScanL(aTable, aObserver)
                                            : iApi->ActiveScanL(ssid, aTable, aObserver));
    return error;
  }

  // Each scan kind writes one trace line of its own when it starts.
  const char* ScanTrace() const {
    return GetParam() == EPassiveScan ? "CWlanSurveyApiWrapper:: (94)" : "CWlanSurveyApiWrapper:: (117)";
  }
};

TEST_P(WlanSurveyApiScan, ReportsTheEmulatedSiteOnceAfterThreeSeconds) {
  ASSERT_EQ(Scan(&iTable, &iObserver), KErrNone);
  EXPECT_EQ(iTrace.Lines(), std::vector<std::string>{ScanTrace()});

  // One microsecond before the 3 s mark nothing has arrived yet.
  RunUntil(3 * KSecond - 1);
  EXPECT_TRUE(iObserver.iNotifications.empty());
  iTrace.Clear();
  RunUntil(3 * KSecond);
  // At exactly 3 s one ESiteFound arrives. The observer already sees one entry, so the table is
  // filled before it is notified.
  ASSERT_EQ(iObserver.iNotifications.size(), 1u);
  const TRecordingObserver::TNotification& notification = iObserver.iNotifications[0];
  EXPECT_EQ(notification.iEvent, MSurveyEngObserver::ESiteFound);
  EXPECT_EQ(notification.iError, KErrNone);
  EXPECT_EQ(notification.iAt, 3 * KSecond);
  EXPECT_EQ(notification.iEntries, 1);
  ASSERT_EQ(iTable.Count(), 1);
  ExpectEmulatedSite(iTable[0]);
  EXPECT_EQ(iTrace.Lines(),
            (std::vector<std::string>{"CWlanSurveyApiWrapper:: (177)", "Brevik::CWlanSurveyApiWrapper:: (138)"}));

  // No further notification arrives by 9 s, so a scan reports only once.
  RunUntil(6 * KSecond);
  RunUntil(9 * KSecond);
  EXPECT_EQ(iObserver.iNotifications.size(), 1u);
}

// Any null argument leaves with KErrArgument before a scan starts: by 10 s nothing has been
// reported and both stale entries remain.
TEST_P(WlanSurveyApiScan, NoTableOrNoObserverLeavesWithArgumentAndStartsNothing) {
  EXPECT_EQ(Scan(nullptr, &iObserver), KErrArgument);
  EXPECT_EQ(Scan(&iTable, nullptr), KErrArgument);
  EXPECT_EQ(Scan(nullptr, nullptr), KErrArgument);
  RunUntil(10 * KSecond);
  EXPECT_TRUE(iObserver.iNotifications.empty());
  EXPECT_EQ(iTable.Count(), 2);
}

TEST_P(WlanSurveyApiScan, RefusedScanKeepsTheEarlierOne) {
  ASSERT_EQ(Scan(&iTable, &iObserver), KErrNone);
  RunUntil(1 * KSecond);
  // The refused scan does not disturb the running one, which still reports at 3 s, while the other
  // table keeps its two stale entries.
  EXPECT_EQ(Scan(&iOtherTable, &iOtherObserver), KErrInUse);
  // While a scan is running, a null table still gives KErrArgument, not KErrInUse.
  EXPECT_EQ(Scan(nullptr, &iOtherObserver), KErrArgument);

  RunUntil(3 * KSecond);
  ASSERT_EQ(iObserver.iNotifications.size(), 1u);
  EXPECT_EQ(iObserver.iNotifications[0].iAt, 3 * KSecond);
  EXPECT_EQ(iTable.Count(), 1);
  EXPECT_TRUE(iOtherObserver.iNotifications.empty());
  EXPECT_EQ(iOtherTable.Count(), 2);
}

TEST_P(WlanSurveyApiScan, NextScanMayStartOnceTheLastHasReported) {
  ASSERT_EQ(Scan(&iTable, &iObserver), KErrNone);
  RunUntil(3 * KSecond);
  // Started at 3 s, just after the first scan reported, this one reports at 6 s: the three seconds
  // count from each scan's own start.
  ASSERT_EQ(Scan(&iOtherTable, &iOtherObserver), KErrNone);
  RunUntil(6 * KSecond - 1);
  EXPECT_TRUE(iOtherObserver.iNotifications.empty());
  RunUntil(6 * KSecond);
  ASSERT_EQ(iOtherObserver.iNotifications.size(), 1u);
  EXPECT_EQ(iOtherTable.Count(), 1);
  EXPECT_EQ(iObserver.iNotifications.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WlanSurveyApiScan, ::testing::Values(EPassiveScan, EActiveScan),
                         [](const ::testing::TestParamInfo<TScanKind>& aInfo) {
                           // Names the instances Passive and Active instead of by index.
                           return std::string(aInfo.param == EPassiveScan ? "Passive" : "Active");
                         });

TEST_F(WlanSurveyApi, VersionIsOneZeroTwo) {
  TVersion version = iApi->ApiVersion();
  EXPECT_EQ(version.iMajor, 1);
  EXPECT_EQ(version.iMinor, 0);
  EXPECT_EQ(version.iBuild, 2);
}

TEST_F(WlanSurveyApi, DeletingTheApiDuringAScanCancelsIt) {
  TRAPD(error, iApi->PassiveScanL(&iTable, &iObserver));
  ASSERT_EQ(error, KErrNone);
  // The API is deleted at 1 s, two seconds before its report, and nothing arrives by 10 s.
  RunUntil(1 * KSecond);
  delete iApi;
  iApi = nullptr;
  RunUntil(10 * KSecond);
  EXPECT_TRUE(iObserver.iNotifications.empty());
  EXPECT_EQ(iTable.Count(), 2);
}

TEST_F(WlanSurveyApi, ObserverMayDeleteTheApiInItsNotification) {
  // The observer deletes the API while handling its notification. This must cause no second
  // notification, and it leaves iApi null for TearDown.
  iObserver.iDeleteApi = &iApi;
  TRAPD(error, iApi->PassiveScanL(&iTable, &iObserver));
  ASSERT_EQ(error, KErrNone);
  RunUntil(3 * KSecond);
  EXPECT_EQ(iApi, nullptr);
  ASSERT_EQ(iObserver.iNotifications.size(), 1u);
  RunUntil(9 * KSecond);
  EXPECT_EQ(iObserver.iNotifications.size(), 1u);
}

TEST_F(WlanSurveyApi, ObserverMayStartTheNextScanInItsNotification) {
  struct TRescanningObserver : public MWlanObserver {
    void SurveyNotificationL(MSurveyEngObserver::_TWlanSurveyEvent, TInt) override {
      // Only the first notification starts another scan; that scan counts from 3 s and reports at
      // 6 s, after which the count stays at 2.
      if (++iCount == 1) {
        iApi->PassiveScanL(iTable, this);
      }
    }
    CWlanSurveyApi* iApi;
    CSiteTable* iTable;
    TInt iCount = 0;
  } observer;
  observer.iApi = iApi;
  observer.iTable = &iTable;
  TRAPD(error, iApi->PassiveScanL(&iTable, &observer));
  ASSERT_EQ(error, KErrNone);
  RunUntil(3 * KSecond);
  EXPECT_EQ(observer.iCount, 1);
  RunUntil(6 * KSecond);
  EXPECT_EQ(observer.iCount, 2);
  RunUntil(12 * KSecond);
  EXPECT_EQ(observer.iCount, 2);
}

// Running out of memory while the entry is made or stored is reported to
// the observer: the table keeps its earlier content when the entry could not
// be made, and is empty when it could not be stored.
TEST_F(WlanSurveyApi, OutOfMemoryIsReportedToTheObserver) {
  // Both flags have to end up true: the loop must meet a failure that keeps the table and a
  // failure that empties it.
  TBool tableKept = EFalse;
  TBool tableEmptied = EFalse;
  // Each round starts a scan and runs to one microsecond before its report. It then fails
  // allocation number failAt only while the report runs, and goes on with failAt + 1 until a
  // report succeeds.
  for (TInt failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    iObserver.iNotifications.clear();
    const TInt entriesBefore = iTable.Count();
    TRAPD(error, iApi->PassiveScanL(&iTable, &iObserver));
    ASSERT_EQ(error, KErrNone);
    // Times are relative to iNow because the clock keeps running from one round to the next.
    RunUntil(iNow + 3 * KSecond - 1);
    __UHEAP_FAILNEXT(failAt);
    RunUntil(iNow + 1);
    __UHEAP_RESET;
    ASSERT_EQ(iObserver.iNotifications.size(), 1u);
    const TRecordingObserver::TNotification& notification = iObserver.iNotifications[0];
    EXPECT_EQ(notification.iEvent, MSurveyEngObserver::ESiteFound);
    if (notification.iError == KErrNone) {
      ASSERT_EQ(iTable.Count(), 1);
      ExpectEmulatedSite(iTable[0]);
      break;
    }
    EXPECT_EQ(notification.iError, KErrNoMemory);
    if (iTable.Count() == 0) {
      tableEmptied = ETrue;
    } else {
      EXPECT_EQ(iTable.Count(), entriesBefore);
      EXPECT_TRUE(iTable[0].iSSID == Bytes("stale"));
      tableKept = ETrue;
    }
    // Give the next round earlier content again.
    TWlanSiteEntry stale;
    stale.iSSID = Bytes("stale");
    // Leaves one stale entry, so later rounds start with one entry rather than two; entriesBefore
    // reads this count.
    TRAP(error, iTable.Reset(); iTable.AppendL(stale));
    ASSERT_EQ(error, KErrNone);
  }
  EXPECT_TRUE(tableKept);
  EXPECT_TRUE(tableEmptied);
}

TEST_F(WlanSurveyApi, ConstructionTraces) {
  iTrace.Clear();
  CWlanSurveyApi* api = nullptr;
  TRAPD(error, api = CWlanSurveyApiWrapper::NewL());
  ASSERT_EQ(error, KErrNone);
  delete api;
  // Creating and deleting the API writes exactly these two lines.
  EXPECT_EQ(iTrace.Lines(), (std::vector<std::string>{"CWlanSurveyApiWrapper:: (59)", "CWlanApi:: (73)"}));
}

TEST_F(WlanSurveyApi, CreationOutOfMemoryLeavesWithNoMemory) {
  // Fails each allocation in turn until NewL succeeds; every earlier round must leave with
  // KErrNoMemory.
  for (TInt failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    CWlanSurveyApi* api = nullptr;
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, api = CWlanSurveyApiWrapper::NewL());
    __UHEAP_RESET;
    if (error == KErrNone) {
      delete api;
      break;
    }
    EXPECT_EQ(error, KErrNoMemory);
  }
}

using WlanSurveyApiDeathTest = WlanSurveyApi;

TEST_F(WlanSurveyApiDeathTest, ObserverLeavingPanicsWithItsCode) {
  // The threadsafe style runs the death statement in a fresh run of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The notification leaves with KErrCorrupt, whose value is -20; the process has to die with a
  // message that matches WlanApi followed by that code.
  iObserver.iLeaveWith = KErrCorrupt;
  EXPECT_DEATH(
      {
        TRAPD(error, iApi->PassiveScanL(&iTable, &iObserver));
        if (error == KErrNone) {
          RunUntil(3 * KSecond);
        }
      },
      "WlanApi.*-20");
}

// The library as a client program uses it: loaded by name, created through
// ordinal 1.
TEST_F(WlanSurveyApi, LoadedLibraryScans) {
  RLibrary library;
  ASSERT_EQ(library.Load(KWlanSurveyApiName), KErrNone);
  typedef CWlanSurveyApi* (*TNewL)();
  TNewL newL = LibraryFunctionCast<TNewL>(library.Lookup(1));
  ASSERT_NE(newL, nullptr);
  CWlanSurveyApi* api = nullptr;
  // Creating the API and starting the scan can each leave, so both share one trap.
  TRAPD(error, api = newL(); api->PassiveScanL(&iTable, &iObserver));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(api->ApiVersion().iBuild, 2);
  RunUntil(3 * KSecond);
  ASSERT_EQ(iObserver.iNotifications.size(), 1u);
  ASSERT_EQ(iTable.Count(), 1);
  ExpectEmulatedSite(iTable[0]);
  // The API is deleted before Close, while the library that holds its code is still loaded.
  delete api;
  library.Close();
}

}  // namespace
