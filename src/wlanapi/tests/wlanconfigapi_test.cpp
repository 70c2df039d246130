/*
 * Tests the configuration API wrapper in two ways. The first runs it over an engine stub that the
 * fixture fills with profiles. The second loads the library and creates the API through ordinal 1,
 * as a client would. The WlanConfigApi fixture builds the stub and hands it to a new wrapper that
 * takes ownership, so only the wrapper is deleted. Profiles go in through the stub's
 * CreateProfileL and come back through the wrapper's ProfileInfo and EnumerateProfilesL, and the
 * tests compare their results, leave codes and trace lines. Out-of-memory cases use
 * __UHEAP_FAILNEXT to fail one chosen heap allocation.
 */
#include <gtest/gtest.h>

#include <cleanup_fixture.h>
#include <e32base.h>

#include <cstring>
#include <string>
#include <vector>

#include "tracecapture.h"
#include "wlancfgenginestub.h"
#include "wlanconfigapiwrapper.h"

using Brevik::CWlanConfigApi;
using Brevik::CWlanConfigApiWrapper;
using Brevik::TWlanNetworkAttrib;

namespace {

typedef TBuf16<50> TProfileName;
typedef CArrayFixFlat<TProfileName> CNameArray;

// Widens each byte of the C string into a 16-bit character through Copy, so only text of at most
// 50 characters fits TProfileName.
TProfileName Name(const char* aText) {
  TProfileName name;
  name.Copy(TPtrC8(reinterpret_cast<const TUint8*>(aText), TInt(strlen(aText))));
  return name;
}

// Views the string's bytes up to, but not including, the terminating zero; the view points into
// the caller's text and copies nothing.
TPtrC8 Bytes(const char* aText) { return TPtrC8(reinterpret_cast<const TUint8*>(aText), TInt(strlen(aText))); }

// Lets the API append into aNames, then converts every entry to std::string through TraceText,
// including any entry held before the call, so a test can compare the whole array in one
// expectation.
std::vector<std::string> EnumerateL(CWlanConfigApi& aApi, CNameArray& aNames) {
  aApi.EnumerateProfilesL(&aNames);
  std::vector<std::string> names;
  for (TInt i = 0; i < aNames.Count(); ++i) {
    names.push_back(TraceText(aNames[i]));
  }
  return names;
}

// A wrapper over an engine that the test fills with profiles, which the
// public API itself cannot create.
class WlanConfigApi : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    // NewL can leave, so it runs inside a trap and a failure becomes a test assertion instead of
    // an unhandled leave.
    TRAPD(error, iEngine = CWlanCfgEngineStub::NewL());
    ASSERT_EQ(error, KErrNone);
    iApi = new CWlanConfigApiWrapper(iEngine);
    ASSERT_NE(iApi, nullptr);
    // Cleared after construction so each test sees only the trace lines its own calls write.
    iTrace.Clear();
  }

  void TearDown() override {
    delete iApi;
    CleanupStackTest::TearDown();
  }

  // Writes straight into the engine stub, bypassing the API; aMode is cast without checks so a
  // test can store values such as 255.
  void AddProfile(const char* aName, const TDesC8& aSsid, TInt aMode = NetworkAttrib::EInfrastucture) {
    TWlanProfileInfo profile;
    profile.iProfileName = Name(aName);
    profile.iSSID = aSsid;
    profile.iNetworkMode = NetworkAttrib::TWlanNetworkMode(aMode);
    TRAPD(error, iEngine->CreateProfileL(profile));
    ASSERT_EQ(error, KErrNone);
  }

  // Runs ProfileInfo; outputs start as "untouched" and ad hoc.
  TInt ProfileInfo(const char* aName) {
    iSsid = Bytes("untouched");
    iMode = TWlanNetworkAttrib::EAdHoc;
    // The trap turns a leave into the return value, for example KErrNotFound for an unknown name,
    // and KErrNone on success.
    TRAPD(error, iApi->ProfileInfo(Name(aName), iSsid, iMode));
    return error;
  }

  CWlanCfgEngineStub* iEngine = nullptr;  // owned by iApi
  CWlanConfigApiWrapper* iApi = nullptr;
  TBuf8<32> iSsid;
  TWlanNetworkAttrib::TWlanNetworkMode iMode = TWlanNetworkAttrib::EAdHoc;
  TTraceCapture iTrace;
};

// Pairs a raw mode value stored in the engine with the mode ProfileInfo has to report for it.
struct TModeCase {
  TInt iStored;
  TWlanNetworkAttrib::TWlanNetworkMode iReported;
};

class WlanConfigApiMode : public WlanConfigApi, public ::testing::WithParamInterface<TModeCase> {};

TEST_P(WlanConfigApiMode, OnlyAdHocIsReportedAsAdHoc) {
  AddProfile("Net", Bytes("ssid"), GetParam().iStored);
  ASSERT_EQ(ProfileInfo("Net"), KErrNone);
  EXPECT_EQ(iMode, GetParam().iReported);
  EXPECT_TRUE(iSsid == Bytes("ssid"));
}

// Only stored value 1 is reported as EAdHoc; 0, 2 and 255 all come back as EInfrastructure.
INSTANTIATE_TEST_SUITE_P(StoredModes, WlanConfigApiMode,
                         ::testing::Values(TModeCase{0, TWlanNetworkAttrib::EInfrastructure},
                                           TModeCase{1, TWlanNetworkAttrib::EAdHoc},
                                           TModeCase{2, TWlanNetworkAttrib::EInfrastructure},
                                           TModeCase{255, TWlanNetworkAttrib::EInfrastructure}));

// SSIDs are compared as raw bytes. One holds embedded zeros and 0xFF, one fills all 32 bytes, and
// one is empty.
TEST_F(WlanConfigApi, SsidIsCopiedByteForByte) {
  const TUint8 withZero[] = {'a', 0x00, 'b', 0xFF, 0x00};
  TBuf8<32> full;
  for (TInt i = 0; i < full.MaxLength(); ++i) {
    // Appends 0x80 through 0x9F, 32 bytes in all, none of them plain ASCII.
    full.Append(TUint8(0x80 + i));
  }
  AddProfile("Zero", TPtrC8(withZero, sizeof(withZero)));
  AddProfile("Full", full);
  AddProfile("Empty", TPtrC8());

  ASSERT_EQ(ProfileInfo("Zero"), KErrNone);
  EXPECT_EQ(iSsid.Length(), TInt(sizeof(withZero)));
  // memcmp is used because the embedded zero would end any C-string comparison after 'a'.
  EXPECT_EQ(std::memcmp(iSsid.Ptr(), withZero, sizeof(withZero)), 0);
  ASSERT_EQ(ProfileInfo("Full"), KErrNone);
  EXPECT_TRUE(iSsid == full);
  ASSERT_EQ(ProfileInfo("Empty"), KErrNone);
  EXPECT_EQ(iSsid.Length(), 0);
}

TEST_F(WlanConfigApi, NameMustMatchWholeAndCaseSensitive) {
  AddProfile("Home", Bytes("home-ssid"));
  // Each miss differs from "Home" by case, length, a leading or trailing space or a suffix, or is
  // empty. Every one must leave with KErrNotFound and leave the preset outputs unwritten.
  for (const char* miss : {"home", "HOME", "Hom", "Home ", " Home", "Home2", ""}) {
    SCOPED_TRACE(miss);
    iTrace.Clear();
    EXPECT_EQ(ProfileInfo(miss), KErrNotFound);
    EXPECT_TRUE(iSsid == Bytes("untouched"));
    EXPECT_EQ(iMode, TWlanNetworkAttrib::EAdHoc);
    // The closing trace is not written when the call leaves.
    EXPECT_EQ(iTrace.Lines(), (std::vector<std::string>{">>> CWlanConfigApiWrapper::ProfileInfo (name, ssid)",
                                                        "CWlanConfigApiWrapper::ProfileInfoL - ret = -1"}));
  }
  iTrace.Clear();
  EXPECT_EQ(ProfileInfo("Home"), KErrNone);
  EXPECT_TRUE(iSsid == Bytes("home-ssid"));
  EXPECT_EQ(iMode, TWlanNetworkAttrib::EInfrastructure);
  // A successful call writes a third, closing trace line after "ret = 0".
  EXPECT_EQ(iTrace.Lines(), (std::vector<std::string>{">>> CWlanConfigApiWrapper::ProfileInfo (name, ssid)",
                                                      "CWlanConfigApiWrapper::ProfileInfoL - ret = 0",
                                                      "<<< CWlanConfigApiWrapper::ProfileInfoL (name, ssid)"}));
}

// After a hit on B and a miss on C, the engine still reports B as its current profile, so a failed
// lookup does not change it.
TEST_F(WlanConfigApi, ProfileReadStaysTheEnginesCurrentProfile) {
  AddProfile("A", Bytes("a"));
  AddProfile("B", Bytes("b"));
  ASSERT_EQ(ProfileInfo("B"), KErrNone);
  ASSERT_EQ(ProfileInfo("C"), KErrNotFound);
  TWlanProfileInfo current;
  ASSERT_EQ(iEngine->ProfileInfo(current), KErrNone);
  EXPECT_TRUE(current.iProfileName == Name("B"));
}

TEST_F(WlanConfigApi, EnumerationAppendsBehindWhatTheArrayHolds) {
  AddProfile("One", Bytes("1"));
  AddProfile("Two", Bytes("2"));
  // The array already holds "kept" before enumeration, and the names are appended behind it,
  // giving kept, One, Two.
  CNameArray names(2);
  std::vector<std::string> read;
  // Both steps can leave, so they share one trap.
  TRAPD(error, names.AppendL(Name("kept")); read = EnumerateL(*iApi, names));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(read, (std::vector<std::string>{"kept", "One", "Two"}));
  EXPECT_EQ(iTrace.Lines(), (std::vector<std::string>{">>> CWlanConfigApiWrapper::EnumerateProfilesL",
                                                      "CWlanConfigApiWrapper::EnumerateProfilesL - ret = 0",
                                                      "<<< CWlanConfigApiWrapper::EnumerateProfilesL"}));
}

// A null array leaves with KErrArgument; the trace stops at the arg error line, with no ret or
// closing line.
TEST_F(WlanConfigApi, EnumerationIntoNoArrayLeavesWithArgument) {
  AddProfile("One", Bytes("1"));
  TRAPD(error, iApi->EnumerateProfilesL(nullptr));
  EXPECT_EQ(error, KErrArgument);
  EXPECT_EQ(iTrace.Lines(), (std::vector<std::string>{">>> CWlanConfigApiWrapper::EnumerateProfilesL",
                                                      "CWlanConfigApiWrapper::EnumerateProfilesL - arg error"}));
}

TEST_F(WlanConfigApi, EnumerationOutOfMemoryKeepsTheNamesAppendedBefore) {
  for (const char* name : {"P0", "P1", "P2"}) {
    AddProfile(name, Bytes(name));
  }
  // Granularity 1: every name needs new room.
  CNameArray names(1);
  // Fails the third allocation from here on. The test expects P0 and P1 to stay in the array, so
  // names appended before the failure are not taken back.
  __UHEAP_FAILNEXT(3);
  TRAPD(error, iApi->EnumerateProfilesL(&names));
  // Reset before the checks so that allocations made by the assertions themselves do not fail.
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_TRUE(names[1] == Name("P1"));
}

// The library as a client program uses it: loaded by name, created through
// ordinal 1.
class WlanConfigApiLibrary : public CleanupStackTest {
protected:
  // Signature expected at ordinal 1: a factory that returns a new API object or leaves.
  typedef CWlanConfigApi* (*TNewL)();

  void SetUp() override {
    CleanupStackTest::SetUp();
    ASSERT_EQ(iLibrary.Load(KWlanConfigApiName), KErrNone);
    // The export is looked up by ordinal, not by name; null means the library has no such ordinal.
    iNewL = LibraryFunctionCast<TNewL>(iLibrary.Lookup(1));
    ASSERT_NE(iNewL, nullptr);
  }

  void TearDown() override {
    // Tests delete their API object before this Close, so the library's code stays loaded while
    // its objects exist.
    iLibrary.Close();
    CleanupStackTest::TearDown();
  }

  RLibrary iLibrary;
  TNewL iNewL = nullptr;
  TTraceCapture iTrace;
};

// Through the library the API starts with no profiles: enumeration adds nothing behind "kept", and
// any lookup leaves with KErrNotFound.
TEST_F(WlanConfigApiLibrary, FreshApiHasNoProfiles) {
  CWlanConfigApi* api = nullptr;
  TRAPD(error, api = iNewL());
  ASSERT_EQ(error, KErrNone);
  // Construction writes exactly these five lines in this order, with ConfigEngineL appearing
  // twice.
  EXPECT_EQ(iTrace.Lines(),
            (std::vector<std::string>{"CWlanConfigApiWrapper::  (97)", "CWlanConfigApiWrapper::  (73)",
                                      "CWlanConfigApiWrapper::  (113)", "CWlanConfigApiWrapper::ConfigEngineL",
                                      "CWlanConfigApiWrapper::ConfigEngineL"}));

  TVersion version = api->ApiVersion();
  EXPECT_EQ(version.iMajor, 1);
  EXPECT_EQ(version.iMinor, 2);
  EXPECT_EQ(version.iBuild, 0);

  CNameArray names(2);
  std::vector<std::string> read;
  TRAP(error, names.AppendL(Name("kept")); read = EnumerateL(*api, names));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(read, std::vector<std::string>{"kept"});

  TBuf8<32> ssid;
  TWlanNetworkAttrib::TWlanNetworkMode mode = TWlanNetworkAttrib::EAdHoc;
  TRAP(error, api->ProfileInfo(Name("any"), ssid, mode));
  EXPECT_EQ(error, KErrNotFound);

  iTrace.Clear();
  delete api;
  // Deletion writes one trace line.
  EXPECT_EQ(iTrace.Lines(), std::vector<std::string>{"CWlanConfigApiWrapper::  (82)"});
}

TEST_F(WlanConfigApiLibrary, CreationOutOfMemoryLeavesWithNoMemory) {
  // Fails the first, then the second, then the third allocation and so on until creation succeeds.
  // Every failing round must leave with KErrNoMemory and leave api null, so no half-built object
  // reaches the caller.
  for (TInt failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    CWlanConfigApi* api = nullptr;
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, api = iNewL());
    __UHEAP_RESET;
    if (error == KErrNone) {
      ASSERT_NE(api, nullptr);
      delete api;
      break;
    }
    EXPECT_EQ(error, KErrNoMemory);
    EXPECT_EQ(api, nullptr);
  }
}

}  // namespace
