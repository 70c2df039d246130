/*
 * Keeps WLAN profiles in memory for the engine's lifetime, as two arrays kept in step: profile i
 * and security record i belong together, and every create or delete touches both at the same
 * position. FindProfile turns a name into that position, and iIndexToCurrentProfile remembers the
 * selected one. Setters and readers of the current profile first check that a profile is selected
 * and answer KErrNotFound when none is; ClearPasswordL instead does nothing and succeeds. Objects
 * are made through NewL, whose ConstructL creates both arrays before any other method can run.
 * Operations that would need a radio return KErrNone and touch neither the engine nor their
 * arguments.
 */
#include "wlancfgenginestub.h"

using namespace NetworkAttrib;

namespace {
// Both arrays grow by five records at a time, so the sixth profile is the first that needs new
// room after the first allocation.
const TInt KProfileArrayGranularity = 5;
}

// Two-phase construction: the cleanup stack holds the object while ConstructL may leave, and Pop
// hands ownership to the caller.
CWlanCfgEngineStub* CWlanCfgEngineStub::NewL() {
  CWlanCfgEngineStub* self = new (ELeave) CWlanCfgEngineStub;
  // Not a CBase: the cleanup item deletes it through its own type, which
  // also frees an array made before ConstructL failed.
  CleanupDeletePushL(self);
  self->ConstructL();
  CleanupStack::Pop(self);
  return self;
}

// Starting at KErrNotFound means no profile is current until SetCurrentProfile succeeds; the null
// arrays let the destructor run even if ConstructL leaves before both exist.
CWlanCfgEngineStub::CWlanCfgEngineStub()
    : iIndexToCurrentProfile(KErrNotFound), iProfileInfoArray(nullptr), iSecurityInfoArray(nullptr) {}

// If the second allocation leaves, the first array is already in its member and is freed by the
// destructor when NewL's cleanup item deletes the object.
void CWlanCfgEngineStub::ConstructL() {
  iProfileInfoArray = new (ELeave) CArrayFixFlat<TWlanProfileInfo>(KProfileArrayGranularity);
  iSecurityInfoArray = new (ELeave) CArrayFixFlat<TWlanSecurityInfo>(KProfileArrayGranularity);
}

CWlanCfgEngineStub::~CWlanCfgEngineStub() {
  delete iProfileInfoArray;
  delete iSecurityInfoArray;
}

// Linear scan from the front; descriptor equality needs equal length and equal units, so "home"
// and "Home " miss "Home". When names repeat, the first match is returned.
TInt CWlanCfgEngineStub::FindProfile(const TDesC16& aProfileName) const {
  for (TInt i = 0; i < iProfileInfoArray->Count(); ++i) {
    if ((*iProfileInfoArray)[i].iProfileName == aProfileName) {
      return i;
    }
  }
  return KErrNotFound;
}

// aField is a pointer to member, so one body serves every field type; the value is written into
// the selected record inside the array itself.
template <typename T> TInt CWlanCfgEngineStub::SetCurrentProfileField(T TWlanProfileInfo::*aField, const T& aValue) {
  if (iIndexToCurrentProfile == KErrNotFound) {
    return KErrNotFound;
  }
  (*iProfileInfoArray)[iIndexToCurrentProfile].*aField = aValue;
  return KErrNone;
}

// Profile store and current profile

TInt CWlanCfgEngineStub::EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) {
  // Names are appended after any entries aNames already holds, in creation order; a leave from
  // AppendL can leave some names already appended.
  for (TInt i = 0; i < iProfileInfoArray->Count(); ++i) {
    aNames->AppendL((*iProfileInfoArray)[i].iProfileName);
  }
  return KErrNone;
}

// Stores a copy of aProfile at the end; a duplicate of an existing name is accepted, and the new
// profile is not selected.
TInt CWlanCfgEngineStub::CreateProfileL(TWlanProfileInfo& aProfile) {
  iProfileInfoArray->AppendL(aProfile);
  // The profile and its security record are added together or not at all.
  TRAPD(error, iSecurityInfoArray->AppendL(TWlanSecurityInfo()));
  if (error != KErrNone) {
    // The profile just appended is the last element, so removing it restores equal counts in both
    // arrays before the leave propagates.
    iProfileInfoArray->Delete(iProfileInfoArray->Count() - 1);
    User::Leave(error);
  }
  return KErrNone;
}

// Example: profiles A, B, C with C current at 2; deleting A shifts C to 1, so the index is
// decremented, while deleting the current profile itself clears the selection.
TInt CWlanCfgEngineStub::DeleteProfile(const TDesC16& aProfileName) {
  const TInt index = FindProfile(aProfileName);
  if (index == KErrNotFound) {
    return KErrNotFound;
  }
  iProfileInfoArray->Delete(index);
  iSecurityInfoArray->Delete(index);
  if (iIndexToCurrentProfile == index) {
    iIndexToCurrentProfile = KErrNotFound;
  } else if (iIndexToCurrentProfile > index) {
    // The current profile moved down with the records behind the deleted one.
    --iIndexToCurrentProfile;
  }
  return KErrNone;
}

// On a miss nothing changes, so the earlier selection stays.
TInt CWlanCfgEngineStub::SetCurrentProfile(const TDesC16& aProfileName) {
  const TInt index = FindProfile(aProfileName);
  if (index == KErrNotFound) {
    return KErrNotFound;
  }
  iCurrentProfileName = aProfileName;
  iIndexToCurrentProfile = index;
  return KErrNone;
}

// Settings of the current profile

TInt CWlanCfgEngineStub::ProfileInfo(TWlanProfileInfo& aProfile) {
  if (iIndexToCurrentProfile == KErrNotFound) {
    return KErrNotFound;
  }
  // Copies the whole record; on KErrNotFound aProfile is left untouched.
  aProfile = (*iProfileInfoArray)[iIndexToCurrentProfile];
  return KErrNone;
}

// Uses the same index as ProfileInfo, so the record returned is the selected profile's own.
TInt CWlanCfgEngineStub::SecurityInfo(TWlanSecurityInfo& aInfo) {
  if (iIndexToCurrentProfile == KErrNotFound) {
    return KErrNotFound;
  }
  aInfo = (*iSecurityInfoArray)[iIndexToCurrentProfile];
  return KErrNone;
}

// Replaces the whole record, keys and flags included; no field of aInfo is checked.
TInt CWlanCfgEngineStub::SetSecurityInfoL(const TWlanSecurityInfo& aInfo) {
  if (iIndexToCurrentProfile == KErrNotFound) {
    return KErrNotFound;
  }
  (*iSecurityInfoArray)[iIndexToCurrentProfile] = aInfo;
  return KErrNone;
}

TInt CWlanCfgEngineStub::SetNetworkModeL(const TWlanNetworkMode& aMode) {
  return SetCurrentProfileField(&TWlanProfileInfo::iNetworkMode, aMode);
}

TInt CWlanCfgEngineStub::SetChannelL(const TWlanChannel& aChannel) {
  return SetCurrentProfileField(&TWlanProfileInfo::iChannel, aChannel);
}

TInt CWlanCfgEngineStub::SetRTSThresholdL(const TInt16& aThreshold) {
  return SetCurrentProfileField(&TWlanProfileInfo::iRTSThreshold, aThreshold);
}

TInt CWlanCfgEngineStub::SetPowerSaveModeL(const TWlanPowerSave& aMode) {
  return SetCurrentProfileField(&TWlanProfileInfo::iPowerSave, aMode);
}

// aKeyMask is neither read nor written, and iValidKeyMask, iWepIndex and iWepMask keep their
// values; only the four keys are emptied.
TInt CWlanCfgEngineStub::ClearWepKeysL(TInt& /*aKeyMask*/) {
  if (iIndexToCurrentProfile == KErrNotFound) {
    return KErrNotFound;
  }
  TWlanSecurityInfo& info = (*iSecurityInfoArray)[iIndexToCurrentProfile];
  info.iKey1.Zero();
  info.iKey2.Zero();
  info.iKey3.Zero();
  info.iKey4.Zero();
  return KErrNone;
}

// Unlike ClearWepKeysL, this returns KErrNone even when no profile is current, and then changes
// nothing.
TInt CWlanCfgEngineStub::ClearPasswordL() {
  if (iIndexToCurrentProfile != KErrNotFound) {
    TWlanSecurityInfo& info = (*iSecurityInfoArray)[iIndexToCurrentProfile];
    info.iPassword.Zero();
    info.iPassPhrase.Zero();
    info.iPasswordHasBeenSet = EFalse;
    info.iPassPhraseHasBeenSet = EFalse;
  }
  return KErrNone;
}

// Always leaves with KErrNotReady, so callers get no address from this engine.
TInt CWlanCfgEngineStub::MacAddress(TBuf8<6>& /*aMacAddress*/) { User::Leave(KErrNotReady); }

// The emulator has no radio: these succeed and change nothing.

TInt CWlanCfgEngineStub::StoreDefaultKeysL(const TDesC8&, const TDesC8&, const TDesC8&, const TDesC8&,
                                           TWlanEncryptionKeyIndex&, TInt&, TInt&) {
  return KErrNone;
}

// aProfileName is not written, even when a profile is current.
TInt CWlanCfgEngineStub::GetCurrentProfile(TDes16&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetEncryptionTypeL(const TWlanEncryptType&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetAuthenticationTypeL(const TWlanAuthenType&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetEncryptionStatusL(const TInt&) { return KErrNone; }
// The threshold given at creation stays, because this setter stores nothing.
TInt CWlanCfgEngineStub::SetFragThresholdL(const TInt16&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetTransmitRateL(const TWlanTxRate&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetProfileInfoL(const TWlanProfileInfo&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetRegDomainL(const TWlanRegDomain&) { return KErrNone; }
TInt CWlanCfgEngineStub::SupportedTxRates(TWlanTxRate&) { return KErrNone; }
TInt CWlanCfgEngineStub::CurrentChannel(TWlanChannel&) { return KErrNone; }
TInt CWlanCfgEngineStub::CurrentKeyIndex(TWlanEncryptionKeyIndex&) { return KErrNone; }
TInt CWlanCfgEngineStub::EncryptionStatus(TInt&) { return KErrNone; }
TInt CWlanCfgEngineStub::TransmitRate(TWlanTxRate&) { return KErrNone; }
TInt CWlanCfgEngineStub::PowerSaveMode(TWlanPowerSave&) { return KErrNone; }
TInt CWlanCfgEngineStub::TxPowerLevel(TWlanTXPowerLevel&) { return KErrNone; }
TInt CWlanCfgEngineStub::SetTxPowerLevelL(const TWlanTXPowerLevel&) { return KErrNone; }
TInt CWlanCfgEngineStub::EapPasswordHasBeenSet(TInt&) { return KErrNone; }
TInt CWlanCfgEngineStub::PskPassPhraseHasBeenSet(TInt&) { return KErrNone; }
// Unlike the one-argument overload, this changes nothing, whatever bits the writable mask holds.
TInt CWlanCfgEngineStub::SetSecurityInfoL(const TWlanSecurityInfo&, const TWlanWritableSecurityInfo&) {
  return KErrNone;
}
TInt CWlanCfgEngineStub::ValidateSecurityInfoL() { return KErrNone; }
TInt CWlanCfgEngineStub::RegDomain(TWlanRegDomain&) { return KErrNone; }
TInt CWlanCfgEngineStub::HWSpecInfoL(MWlanCfgCoreObserver*) { return KErrNone; }
void CWlanCfgEngineStub::NifName(TInt, TDes8&) {}
