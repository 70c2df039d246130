/*
 * Tests CWlanCfgEngineStub through a fixture that makes a fresh engine for each test and deletes
 * it afterwards. Profiles are tagged: the SSID and the security record's user name carry the same
 * text, so CurrentTag can tell whether profile i and security record i still belong together after
 * creates and deletes. Parameterised suites walk tables of deletions, setters and allocation
 * failure points; the heap-failure tests fail each allocation in turn until the call succeeds,
 * checking after each failure that nothing changed. Selection matters throughout, because most
 * engine calls act on the current profile.
 */
#include <gtest/gtest.h>

#include <cleanup_fixture.h>
#include <e32base.h>

#include <cstring>
#include <string>
#include <vector>

#include "wlancfgenginestub.h"

using namespace NetworkAttrib;

namespace {

// Widens each byte of the ASCII text to one 16-bit unit.
TBuf16<50> Name(const char* aText) {
  TBuf16<50> name;
  name.Copy(TPtrC8(reinterpret_cast<const TUint8*>(aText), TInt(strlen(aText))));
  return name;
}

// The text is copied into a 32-byte buffer, the size of an SSID or a key.
TBuf8<32> Bytes(const char* aText) {
  return TBuf8<32>(TPtrC8(reinterpret_cast<const TUint8*>(aText), TInt(strlen(aText))));
}

// CleanupStackTest provides the cleanup stack that NewL and the leaving calls need.
class WlanCfgEngine : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    // NewL can leave, so it runs under TRAPD; the ASSERT stops the test if creation failed.
    TRAPD(error, iEngine = CWlanCfgEngineStub::NewL());
    ASSERT_EQ(error, KErrNone);
  }

  void TearDown() override {
    // Deleting a null engine does nothing, so teardown still works after a failed SetUp.
    delete iEngine;
    CleanupStackTest::TearDown();
  }

  // Creates a profile whose SSID is aTag and, when aTagSecurity is set,
  // whose security record carries aTag as its user name, which tells
  // whether profile i and security record i still belong together. Tagging
  // selects the profile.
  void Create(const char* aName, const char* aTag, TBool aTagSecurity = ETrue) {
    TWlanProfileInfo profile;
    profile.iProfileName = Name(aName);
    profile.iSSID = Bytes(aTag);
    TRAPD(error, iEngine->CreateProfileL(profile));
    ASSERT_EQ(error, KErrNone);
    if (aTagSecurity) {
      // Selecting by name reaches only the first of equal names.
      ASSERT_EQ(iEngine->SetCurrentProfile(Name(aName)), KErrNone);
      TWlanSecurityInfo security;
      security.iUserName = Name(aTag);
      TRAP(error, iEngine->SetSecurityInfoL(security));
      ASSERT_EQ(error, KErrNone);
    }
  }

  // Only deleting the current profile ends the selection.
  void ClearCurrent() {
    // Scratch is tagged, so Create selects it; being last, its deletion shifts no other profile
    // and resets the selection to none.
    Create("Scratch", "Scratch");
    ASSERT_EQ(iEngine->DeleteProfile(Name("Scratch")), KErrNone);
  }

  // A fresh array each time keeps earlier names out; the error is checked with EXPECT so the
  // caller still gets what was read.
  std::vector<TBuf16<50>> Names() {
    CArrayFixFlat<TBuf16<50>> names(4);
    TRAPD(error, iEngine->EnumerateProfilesL(&names));
    EXPECT_EQ(error, KErrNone);
    std::vector<TBuf16<50>> result;
    for (TInt i = 0; i < names.Count(); ++i) {
      result.push_back(names[i]);
    }
    return result;
  }

  // The SSID of the current profile, and checks that its security record
  // is its own.
  TBuf8<32> CurrentTag() {
    TWlanProfileInfo profile;
    TWlanSecurityInfo security;
    EXPECT_EQ(iEngine->ProfileInfo(profile), KErrNone);
    EXPECT_EQ(iEngine->SecurityInfo(security), KErrNone);
    TBuf16<50> tag;
    tag.Copy(profile.iSSID);
    // The user name is 16-bit and the SSID 8-bit, so the SSID is widened before the comparison.
    EXPECT_TRUE(security.iUserName == tag);
    return profile.iSSID;
  }

  CWlanCfgEngineStub* iEngine = nullptr;
};

// The failing reads must leave the "kept" values in their arguments, showing nothing is copied
// without a current profile.
TEST_F(WlanCfgEngine, FreshEngineHasNoProfileAndNoCurrentProfile) {
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNotFound);
  TWlanProfileInfo profile;
  profile.iSSID = Bytes("kept");
  EXPECT_EQ(iEngine->ProfileInfo(profile), KErrNotFound);
  EXPECT_TRUE(profile.iSSID == Bytes("kept"));
  TWlanSecurityInfo security;
  security.iUserName = Name("kept");
  EXPECT_EQ(iEngine->SecurityInfo(security), KErrNotFound);
  EXPECT_TRUE(security.iUserName == Name("kept"));
}

// "old", placed beforehand, must stay first: the engine appends B then A in creation order, not
// sorted.
TEST_F(WlanCfgEngine, EnumerationAppendsBehindExistingNamesInCreationOrder) {
  Create("B", "1");
  Create("A", "2");
  CArrayFixFlat<TBuf16<50>> names(4);
  TRAPD(error, names.AppendL(Name("old")));
  ASSERT_EQ(error, KErrNone);
  // EnumerateProfilesL may leave, so its return is checked inside TRAP and the leave code after
  // it.
  TRAP(error, EXPECT_EQ(iEngine->EnumerateProfilesL(&names), KErrNone));
  ASSERT_EQ(error, KErrNone);
  ASSERT_EQ(names.Count(), 3);
  EXPECT_TRUE(names[0] == Name("old"));
  EXPECT_TRUE(names[1] == Name("B"));
  EXPECT_TRUE(names[2] == Name("A"));
}

TEST_F(WlanCfgEngine, NamesMatchWholeAndCaseSensitive) {
  Create("Home", "1");
  // The empty name misses too, as does each name differing only in case, length or a trailing
  // space.
  for (const char* miss : {"home", "Hom", "Home ", "HomeX", ""}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(iEngine->SetCurrentProfile(Name(miss)), KErrNotFound);
    EXPECT_EQ(iEngine->DeleteProfile(Name(miss)), KErrNotFound);
  }
  // The failed deletions left the one profile in place.
  EXPECT_EQ(Names().size(), 1u);
}

TEST_F(WlanCfgEngine, FailedSelectionKeepsTheCurrentProfile) {
  Create("A", "1");
  Create("B", "2");
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("B")), KErrNone);
  // A miss must not disturb the earlier selection, so B with tag 2 is still read below.
  EXPECT_EQ(iEngine->SetCurrentProfile(Name("C")), KErrNotFound);
  EXPECT_TRUE(CurrentTag() == Bytes("2"));
}

TEST_F(WlanCfgEngine, CreatingAProfileDoesNotSelectIt) {
  Create("A", "1");
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  // Untagged creation skips SetCurrentProfile, so A must remain current with tag 1.
  Create("B", "2", EFalse);
  EXPECT_TRUE(CurrentTag() == Bytes("1"));
}

// One row of the deletion table: the profile current before, the one deleted, the result expected,
// the one current afterwards and the remaining names in order.
struct TDeleteCase {
  const char* iCurrent;  // null: no profile current before
  const char* iDeleted;
  TInt iResult;
  const char* iCurrentAfter;  // null: no profile current after
  std::vector<const char*> iNamesAfter;
};

class WlanCfgEngineDelete : public WlanCfgEngine, public ::testing::WithParamInterface<TDeleteCase> {};

// Worked row: with A, B, C and C current at position 2, deleting A moves C to 1; CurrentTag must
// still read "C" together with C's own security record.
TEST_P(WlanCfgEngineDelete, KeepsCurrentProfileAndRecordsTogether) {
  const TDeleteCase& row = GetParam();
  for (const char* name : {"A", "B", "C"}) {
    Create(name, name);
  }
  if (row.iCurrent) {
    ASSERT_EQ(iEngine->SetCurrentProfile(Name(row.iCurrent)), KErrNone);
  } else {
    // ClearCurrent creates and deletes Scratch behind C, so A, B and C keep their positions with
    // nothing selected.
    ClearCurrent();
  }

  EXPECT_EQ(iEngine->DeleteProfile(Name(row.iDeleted)), row.iResult);

  if (row.iCurrentAfter) {
    EXPECT_TRUE(CurrentTag() == Bytes(row.iCurrentAfter));
  } else {
    TWlanProfileInfo profile;
    EXPECT_EQ(iEngine->ProfileInfo(profile), KErrNotFound);
    TWlanSecurityInfo security;
    EXPECT_EQ(iEngine->SecurityInfo(security), KErrNotFound);
  }

  // Every remaining profile still has its own security record.
  std::vector<TBuf16<50>> names = Names();
  ASSERT_EQ(names.size(), row.iNamesAfter.size());
  // Selecting each remaining profile in turn checks that every pair of records still matches, not
  // only the current one.
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(names[i] == Name(row.iNamesAfter[i]));
    ASSERT_EQ(iEngine->SetCurrentProfile(names[i]), KErrNone);
    EXPECT_TRUE(CurrentTag() == Bytes(row.iNamesAfter[i]));
  }
}

// Covers deleting before, at and after the current profile, deleting with none current, and a
// missing name, which must change nothing.
INSTANTIATE_TEST_SUITE_P(Rows, WlanCfgEngineDelete,
                         ::testing::Values(TDeleteCase{"C", "A", KErrNone, "C", {"B", "C"}},
                                           TDeleteCase{"B", "A", KErrNone, "B", {"B", "C"}},
                                           TDeleteCase{"B", "B", KErrNone, nullptr, {"A", "C"}},
                                           TDeleteCase{"A", "A", KErrNone, nullptr, {"B", "C"}},
                                           TDeleteCase{"A", "C", KErrNone, "A", {"A", "B"}},
                                           TDeleteCase{"B", "C", KErrNone, "B", {"A", "B"}},
                                           TDeleteCase{nullptr, "B", KErrNone, nullptr, {"A", "C"}},
                                           TDeleteCase{"B", "D", KErrNotFound, "B", {"A", "B", "C"}}),
                         [](const ::testing::TestParamInfo<TDeleteCase>& aInfo) {
                           const TDeleteCase& row = aInfo.param;
                           // Builds names such as CurrentCDeleteA or CurrentNoneDeleteB; gtest
                           // needs each instance name to be unique and made of letters, digits and
                           // underscores.
                           return std::string("Current") + (row.iCurrent ? row.iCurrent : "None") + "Delete" +
                                  row.iDeleted;
                         });

// The second A is untagged so that its default security record can be told apart from the first
// A's.
TEST_F(WlanCfgEngine, EqualNamesFindTheFirstUntilItIsDeleted) {
  Create("A", "1");
  Create("A", "2", EFalse);
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  EXPECT_TRUE(CurrentTag() == Bytes("1"));

  EXPECT_EQ(iEngine->DeleteProfile(Name("A")), KErrNone);
  // After the first A goes, the scan from the front reaches the second, now at position 0.
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  TWlanProfileInfo profile;
  ASSERT_EQ(iEngine->ProfileInfo(profile), KErrNone);
  EXPECT_TRUE(profile.iSSID == Bytes("2"));
  // The second profile kept its own, default, security record.
  TWlanSecurityInfo security;
  ASSERT_EQ(iEngine->SecurityInfo(security), KErrNone);
  EXPECT_EQ(security.iUserName.Length(), 0);
  EXPECT_EQ(Names().size(), 1u);
}

// Every field is first given a non-default value, so the checks prove that SecurityInfo overwrote
// the whole record.
TEST_F(WlanCfgEngine, NewProfileHasADefaultSecurityRecord) {
  Create("A", "1", EFalse);
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  TWlanSecurityInfo security;
  security.iAuthenType = EWPA2;
  security.iValidKeyMask = 7;
  security.iPassword = Name("x");
  security.iKey1 = Bytes("x");
  security.iLEAPTimeout = 9;
  security.iPassPhraseHasBeenSet = ETrue;
  ASSERT_EQ(iEngine->SecurityInfo(security), KErrNone);
  EXPECT_EQ(security.iAuthenType, EOpenSystem);
  EXPECT_EQ(security.iEncryptType, EEncryptTypeNone);
  EXPECT_EQ(security.iNetworkAuth, ENetworkAuthNone);
  EXPECT_EQ(security.iInnerAuth, EInnerNone);
  EXPECT_EQ(security.iEncryptEnabled, 0);
  EXPECT_EQ(security.iValidKeyMask, 0);
  EXPECT_EQ(security.iWepIndex, 0);
  EXPECT_EQ(security.iWepMask, 0);
  EXPECT_EQ(security.iLEAPTimeout, 0);
  EXPECT_EQ(security.iValidSettings, 0);
  EXPECT_EQ(security.iPasswordHasBeenSet, 0);
  EXPECT_EQ(security.iPassPhraseHasBeenSet, 0);
  for (const TDesC16* text :
       {&security.iUserName, &security.iPassword, &security.iPassPhrase, &security.iCertificateName}) {
    EXPECT_EQ(text->Length(), 0);
  }
  for (const TDesC8* key : {&security.iKey1, &security.iKey2, &security.iKey3, &security.iKey4}) {
    EXPECT_EQ(key->Length(), 0);
  }
}

// A setter, the profile field it may change (read as a number) and that
// field's value before and after the call with a current profile.
struct TSetterCase {
  const char* iName;
  // Calls the setter once with a value that differs from the field's value after SetUp.
  TInt (*iSet)(MWlanCfgCoreApi& aEngine);
  TInt (*iField)(const TWlanProfileInfo& aProfile);
  TInt iBefore;
  TInt iAfter;
  // What the setter returns before any profile is selected: KErrNotFound for setters that store,
  // KErrNone for those without effect.
  TInt iResultWithoutCurrent;
};

// The first four setters store their value; the last three succeed without effect, so iAfter
// equals iBefore, e.g. the RTS and fragment thresholds both start at 100 but only RTS reaches
// 2347.
const TSetterCase KSetterCases[] = {
    {"SetNetworkModeL", [](MWlanCfgCoreApi& e) { return e.SetNetworkModeL(EAdHoc); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iNetworkMode; }, EInfrastucture, EAdHoc, KErrNotFound},
    {"SetChannelL", [](MWlanCfgCoreApi& e) { return e.SetChannelL(EChan11); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iChannel; }, EChan1, EChan11, KErrNotFound},
    {"SetRTSThresholdL", [](MWlanCfgCoreApi& e) { return e.SetRTSThresholdL(TInt16(2347)); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iRTSThreshold; }, 100, 2347, KErrNotFound},
    {"SetPowerSaveModeL", [](MWlanCfgCoreApi& e) { return e.SetPowerSaveModeL(EMaxPower); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iPowerSave; }, ECAM, EMaxPower, KErrNotFound},
    {"SetFragThresholdL", [](MWlanCfgCoreApi& e) { return e.SetFragThresholdL(TInt16(512)); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iFragThreshold; }, 100, 100, KErrNone},
    {"SetTransmitRateL", [](MWlanCfgCoreApi& e) { return e.SetTransmitRateL(ETx11); },
     [](const TWlanProfileInfo& p) -> TInt { return p.iTxRate; }, ETxAuto, ETxAuto, KErrNone},
    {"SetProfileInfoL",
     [](MWlanCfgCoreApi& e) {
       TWlanProfileInfo other;
       other.iSSID = Bytes("other");
       // The SSID written has length 5 while A's SSID "1" has length 1, so the length shows
       // whether anything was stored.
       return e.SetProfileInfoL(other);
     },
     [](const TWlanProfileInfo& p) -> TInt { return p.iSSID.Length(); }, 1, 1, KErrNone},
};

class WlanCfgEngineSetter : public WlanCfgEngine, public ::testing::WithParamInterface<TSetterCase> {
protected:
  // A is created but not selected, so the first Set in each test runs without a current profile.
  void SetUp() override {
    WlanCfgEngine::SetUp();
    TWlanProfileInfo profile;
    profile.iProfileName = Name("A");
    profile.iSSID = Bytes("1");
    profile.iRTSThreshold = 100;
    profile.iFragThreshold = 100;
    profile.iTxRate = ETxAuto;
    TRAPD(error, iEngine->CreateProfileL(profile));
    ASSERT_EQ(error, KErrNone);
  }

  // KErrGeneral stays in result if the setter leaves, and the leave itself fails the EXPECT.
  TInt Set() {
    TInt result = KErrGeneral;
    TRAPD(error, result = GetParam().iSet(*iEngine));
    EXPECT_EQ(error, KErrNone);
    return result;
  }

  // Selecting A here is what gives the second Set a current profile.
  TInt Field() {
    EXPECT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
    TWlanProfileInfo profile;
    EXPECT_EQ(iEngine->ProfileInfo(profile), KErrNone);
    return GetParam().iField(profile);
  }
};

TEST_P(WlanCfgEngineSetter, ChangesOnlyTheCurrentProfilesOwnField) {
  EXPECT_EQ(Set(), GetParam().iResultWithoutCurrent);
  EXPECT_EQ(Field(), GetParam().iBefore);  // selects A
  EXPECT_EQ(Set(), KErrNone);
  EXPECT_EQ(Field(), GetParam().iAfter);
}

INSTANTIATE_TEST_SUITE_P(Rows, WlanCfgEngineSetter, ::testing::ValuesIn(KSetterCases),
                         [](const ::testing::TestParamInfo<TSetterCase>& aInfo) {
                           return std::string(aInfo.param.iName);
                         });

// Three steps: without selection the setter fails; the two-argument setter with every writable bit
// set still leaves EOpenSystem; only the one-argument setter stores EWPA2_PSK and the pass phrase.
TEST_F(WlanCfgEngine, SecurityRecordIsReplacedWholeOnlyByTheOneArgumentSetter) {
  Create("A", "1", EFalse);
  TWlanSecurityInfo written;
  written.iAuthenType = EWPA2_PSK;
  written.iPassPhrase = Name("phrase");
  TInt result = KErrGeneral;
  TRAPD(error, result = iEngine->SetSecurityInfoL(written));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(result, KErrNotFound);

  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  TWlanWritableSecurityInfo writable;
  writable.iWritableBitMask = 0xFFFFFFFF;
  TRAP(error, result = iEngine->SetSecurityInfoL(written, writable));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(result, KErrNone);
  TWlanSecurityInfo read;
  ASSERT_EQ(iEngine->SecurityInfo(read), KErrNone);
  EXPECT_EQ(read.iAuthenType, EOpenSystem);

  TRAP(error, result = iEngine->SetSecurityInfoL(written));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(result, KErrNone);
  ASSERT_EQ(iEngine->SecurityInfo(read), KErrNone);
  EXPECT_EQ(read.iAuthenType, EWPA2_PSK);
  EXPECT_TRUE(read.iPassPhrase == Name("phrase"));
}

// Gives A and B the same secrets; the loop ends with B selected.
class WlanCfgEngineSecrets : public WlanCfgEngine {
protected:
  void SetUp() override {
    WlanCfgEngine::SetUp();
    Create("A", "1", EFalse);
    Create("B", "2", EFalse);
    iSecrets.iUserName = Name("user");
    iSecrets.iPassword = Name("password");
    iSecrets.iPasswordHasBeenSet = ETrue;
    iSecrets.iPassPhrase = Name("phrase");
    iSecrets.iPassPhraseHasBeenSet = ETrue;
    iSecrets.iValidKeyMask = 0xF;
    iSecrets.iKey1 = Bytes("key1");
    iSecrets.iKey2 = Bytes("key2");
    iSecrets.iKey3 = Bytes("key3");
    iSecrets.iKey4 = Bytes("key4");
    for (const char* name : {"A", "B"}) {
      ASSERT_EQ(iEngine->SetCurrentProfile(Name(name)), KErrNone);
      TRAPD(error, iEngine->SetSecurityInfoL(iSecrets));
      ASSERT_EQ(error, KErrNone);
    }
  }

  TWlanSecurityInfo Read(const char* aName) {
    EXPECT_EQ(iEngine->SetCurrentProfile(Name(aName)), KErrNone);
    TWlanSecurityInfo info;
    EXPECT_EQ(iEngine->SecurityInfo(info), KErrNone);
    return info;
  }

  TWlanSecurityInfo iSecrets;
};

TEST_F(WlanCfgEngineSecrets, ClearWepKeysEmptiesTheCurrentProfilesKeysOnly) {
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  // Any value would do here: it must come back unchanged, showing the engine does not write
  // aKeyMask.
  TInt arg = 5;
  TInt result = KErrGeneral;
  TRAPD(error, result = iEngine->ClearWepKeysL(arg));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(result, KErrNone);
  EXPECT_EQ(arg, 5);

  TWlanSecurityInfo a = Read("A");
  for (const TDesC8* key : {&a.iKey1, &a.iKey2, &a.iKey3, &a.iKey4}) {
    EXPECT_EQ(key->Length(), 0);
  }
  EXPECT_TRUE(a.iPassword == iSecrets.iPassword);
  // Reading B checks that only the current profile's keys were emptied.
  EXPECT_TRUE(Read("B").iKey1 == iSecrets.iKey1);
}

TEST_F(WlanCfgEngineSecrets, ClearPasswordEmptiesPasswordPassPhraseAndTheirFlags) {
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("B")), KErrNone);
  TInt result = KErrGeneral;
  TRAPD(error, result = iEngine->ClearPasswordL());
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(result, KErrNone);

  TWlanSecurityInfo b = Read("B");
  EXPECT_EQ(b.iPassword.Length(), 0);
  EXPECT_EQ(b.iPassPhrase.Length(), 0);
  EXPECT_EQ(b.iPasswordHasBeenSet, 0);
  EXPECT_EQ(b.iPassPhraseHasBeenSet, 0);
  EXPECT_TRUE(b.iUserName == iSecrets.iUserName);
  EXPECT_TRUE(b.iKey1 == iSecrets.iKey1);
  // A keeps its password because only B was current.
  EXPECT_TRUE(Read("A").iPassword == iSecrets.iPassword);
}

TEST_F(WlanCfgEngineSecrets, ClearingWithoutACurrentProfileChangesNothing) {
  // B was the selection, so after its deletion no profile is current.
  ASSERT_EQ(iEngine->DeleteProfile(Name("B")), KErrNone);  // B was current
  TInt arg = 0;
  TInt wep = KErrGeneral;
  TInt password = KErrGeneral;
  // Both calls share one TRAPD; a leave from the first would skip the second and fail the ASSERT.
  TRAPD(error, wep = iEngine->ClearWepKeysL(arg); password = iEngine->ClearPasswordL());
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(wep, KErrNotFound);
  // ClearPasswordL succeeds even without a current profile, unlike ClearWepKeysL.
  EXPECT_EQ(password, KErrNone);
  TWlanSecurityInfo a = Read("A");
  EXPECT_TRUE(a.iKey1 == iSecrets.iKey1);
  EXPECT_TRUE(a.iPassword == iSecrets.iPassword);
}

TEST_F(WlanCfgEngine, QueriesWithoutEffectLeaveTheirArgumentsAlone) {
  Create("A", "1");
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("A")), KErrNone);
  // Arguments start with marker values that the engine's calls without effect must leave in place.
  TBuf16<50> current = Name("untouched");
  EXPECT_EQ(iEngine->GetCurrentProfile(current), KErrNone);
  EXPECT_TRUE(current == Name("untouched"));
  TWlanChannel channel = EChan14;
  EXPECT_EQ(iEngine->CurrentChannel(channel), KErrNone);
  EXPECT_EQ(channel, EChan14);
  TBuf8<16> nif = Bytes("nif");
  iEngine->NifName(0, nif);
  EXPECT_TRUE(nif == Bytes("nif"));
}

TEST_F(WlanCfgEngine, MacAddressLeavesNotReady) {
  TBuf8<6> mac;
  // MacAddress always leaves, so its return value is never seen.
  TRAPD(error, iEngine->MacAddress(mac));
  EXPECT_EQ(error, KErrNotReady);
}

// Fills both arrays to their granularity, so that the next profile needs
// new room in each of them.
class WlanCfgEngineCreate : public WlanCfgEngine, public ::testing::WithParamInterface<TInt> {};

// Parameter 0 starts with empty arrays; 5 fills both to their granularity, so the new profile
// needs fresh room in each.
TEST_P(WlanCfgEngineCreate, FailedAllocationChangesNothing) {
  const char* const names[] = {"P0", "P1", "P2", "P3", "P4"};
  for (TInt i = 0; i < GetParam(); ++i) {
    Create(names[i], names[i]);
  }
  TWlanProfileInfo profile;
  profile.iProfileName = Name("New");
  profile.iSSID = Bytes("New");

  TInt failures = 0;
  // failAt counts up until the call succeeds, failing each allocation point in turn: first the
  // profile's room, then the security record's.
  for (TInt failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, iEngine->CreateProfileL(profile));
    // The failure setting is reset before any checks, so the test's own allocations succeed.
    __UHEAP_RESET;
    if (error == KErrNone) {
      break;
    }
    ASSERT_EQ(error, KErrNoMemory);
    ++failures;
    EXPECT_EQ(Names().size(), size_t(GetParam()));
    // After a failed creation "New" must not be findable, so the rolled-back profile is really
    // gone.
    EXPECT_EQ(iEngine->SetCurrentProfile(Name("New")), KErrNotFound);
  }
  // Both the profile and its security record needed memory.
  EXPECT_EQ(failures, 2);
  ASSERT_EQ(iEngine->SetCurrentProfile(Name("New")), KErrNone);
  TWlanSecurityInfo security;
  ASSERT_EQ(iEngine->SecurityInfo(security), KErrNone);
  // The created profile got a default security record of its own, with an empty user name.
  EXPECT_EQ(security.iUserName.Length(), 0);
  EXPECT_EQ(Names().size(), size_t(GetParam() + 1));
}

INSTANTIATE_TEST_SUITE_P(ExistingProfiles, WlanCfgEngineCreate, ::testing::Values(0, 5));

TEST(WlanCfgEngineNewL, LeavesNoMemoryAtEveryFailedAllocation) {
  // This plain TEST has no fixture, so it makes its own cleanup stack for NewL's
  // CleanupDeletePushL.
  CTrapCleanup* cleanup = CTrapCleanup::New();
  for (TInt failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    CWlanCfgEngineStub* engine = nullptr;
    __UHEAP_FAILNEXT(failAt);
    // Each failure point must end in KErrNoMemory; the loop stops at the first run where every
    // allocation succeeds and deletes that engine.
    TRAPD(error, engine = CWlanCfgEngineStub::NewL());
    __UHEAP_RESET;
    if (error == KErrNone) {
      delete engine;
      break;
    }
    EXPECT_EQ(error, KErrNoMemory);
  }
  delete cleanup;
}

}  // namespace
