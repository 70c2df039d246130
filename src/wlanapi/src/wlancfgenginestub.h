// The emulator's WLAN configuration engine: keeps the profiles in memory for
// its own lifetime. It implements the profile store, the choice of the
// current profile and a few setters; every other operation succeeds without
// effect.
#ifndef WLANCFGENGINESTUB_H
#define WLANCFGENGINESTUB_H

#include "wlancfgcoreapi.h"

class CWlanCfgEngineStub : public MWlanCfgCoreApi {
public:
  static CWlanCfgEngineStub* NewL();
  ~CWlanCfgEngineStub() override;

  TInt EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) override;
  TInt StoreDefaultKeysL(const TDesC8& aKey1, const TDesC8& aKey2, const TDesC8& aKey3, const TDesC8& aKey4,
                         NetworkAttrib::TWlanEncryptionKeyIndex& aKeyIndex, TInt& aKeyLength, TInt& aKeyMask) override;
  TInt SetCurrentProfile(const TDesC16& aProfileName) override;
  TInt GetCurrentProfile(TDes16& aProfileName) override;
  TInt SetEncryptionTypeL(const NetworkAttrib::TWlanEncryptType& aType) override;
  TInt SetAuthenticationTypeL(const NetworkAttrib::TWlanAuthenType& aType) override;
  TInt SetNetworkModeL(const NetworkAttrib::TWlanNetworkMode& aMode) override;
  TInt SetChannelL(const NetworkAttrib::TWlanChannel& aChannel) override;
  TInt SetEncryptionStatusL(const TInt& aStatus) override;
  TInt SetFragThresholdL(const TInt16& aThreshold) override;
  TInt SetRTSThresholdL(const TInt16& aThreshold) override;
  TInt SetTransmitRateL(const NetworkAttrib::TWlanTxRate& aRate) override;
  TInt SetProfileInfoL(const TWlanProfileInfo& aProfile) override;
  TInt SetPowerSaveModeL(const NetworkAttrib::TWlanPowerSave& aMode) override;
  TInt SetRegDomainL(const NetworkAttrib::TWlanRegDomain& aDomain) override;
  TInt ProfileInfo(TWlanProfileInfo& aProfile) override;
  TInt SupportedTxRates(NetworkAttrib::TWlanTxRate& aRates) override;
  TInt CurrentChannel(NetworkAttrib::TWlanChannel& aChannel) override;
  TInt CurrentKeyIndex(NetworkAttrib::TWlanEncryptionKeyIndex& aKeyIndex) override;
  TInt EncryptionStatus(TInt& aStatus) override;
  TInt TransmitRate(NetworkAttrib::TWlanTxRate& aRate) override;
  TInt PowerSaveMode(NetworkAttrib::TWlanPowerSave& aMode) override;
  TInt CreateProfileL(TWlanProfileInfo& aProfile) override;
  TInt DeleteProfile(const TDesC16& aProfileName) override;
  TInt TxPowerLevel(NetworkAttrib::TWlanTXPowerLevel& aLevel) override;
  TInt SetTxPowerLevelL(const NetworkAttrib::TWlanTXPowerLevel& aLevel) override;
  TInt EapPasswordHasBeenSet(TInt& aSet) override;
  TInt PskPassPhraseHasBeenSet(TInt& aSet) override;
  TInt MacAddress(TBuf8<6>& aMacAddress) override;
  TInt SetSecurityInfoL(const TWlanSecurityInfo& aInfo) override;
  TInt SetSecurityInfoL(const TWlanSecurityInfo& aInfo, const TWlanWritableSecurityInfo& aWritable) override;
  TInt SecurityInfo(TWlanSecurityInfo& aInfo) override;
  TInt ValidateSecurityInfoL() override;
  TInt RegDomain(NetworkAttrib::TWlanRegDomain& aDomain) override;
  TInt HWSpecInfoL(MWlanCfgCoreObserver* aObserver) override;
  void NifName(TInt aIndex, TDes8& aName) override;
  TInt ClearWepKeysL(TInt& aKeyMask) override;
  TInt ClearPasswordL() override;

private:
  CWlanCfgEngineStub();
  void ConstructL();

  // Position of the first profile named exactly aProfileName, or KErrNotFound.
  TInt FindProfile(const TDesC16& aProfileName) const;
  // Stores aValue in one field of the current profile.
  template <typename T> TInt SetCurrentProfileField(T TWlanProfileInfo::*aField, const T& aValue);

private:
  // The name given to the last successful SetCurrentProfile.
  TBuf16<50> iCurrentProfileName;
  // Position of the current profile in both arrays, or KErrNotFound.
  TInt iIndexToCurrentProfile;
  // A spare profile record; no operation uses it.
  TWlanProfileInfo iProfile;
  // Profile i owns security record i: both arrays always have equal counts.
  CArrayFixFlat<TWlanProfileInfo>* iProfileInfoArray;
  CArrayFixFlat<TWlanSecurityInfo>* iSecurityInfoArray;
};

#endif
