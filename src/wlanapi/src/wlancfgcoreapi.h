// Interface of the WLAN configuration engine: a store of WLAN profiles with
// one security record each, a current profile, and the settings of the
// current profile.
#ifndef WLANCFGCOREAPI_H
#define WLANCFGCOREAPI_H

#include <e32base.h>

namespace NetworkAttrib {

// Stored as a 32-bit value; an engine may hold values beyond these.
enum TWlanNetworkMode : TInt { EInfrastucture = 0, EAdHoc = 1 };

// Only EChan1 and EChan14 have explicit values; EChan2 to EChan11 count up from 1, so EChanN
// equals N and no names exist for 12 and 13.
enum TWlanChannel {
  EChan1 = 1,
  EChan2,
  EChan3,
  EChan4,
  EChan5,
  EChan6,
  EChan7,
  EChan8,
  EChan9,
  EChan10,
  EChan11,
  EChan14 = 14
};

enum TWlanPowerSave { ECAM = 0, EFasPower = 1, EMaxPower = 2 };

enum TWlanPreambleType { EShort = 0, ELong = 1 };

enum TWlanAuthenType {
  EOpenSystem = 0,
  ESharedKey = 1,
  EWPA = 2,
  EWPA_PSK = 3,
  EOpen_EAP = 4,
  EWPA2 = 5,
  EWPA2_PSK = 6
};

enum TWlanEncryptType { EEncryptTypeNone = 0, EWEP = 1, ETKIP = 2, EAES = 3, EWEPDYNAMIC = 4 };

// The reserved names hold the values 6 to 8, so EEAP_SIM and EEAP_AKA keep the numbers 9 and 10.
enum TWlanNetworkAuth {
  ENetworkAuthNone = 0,
  EEAP_MD5 = 1,
  EEAP_TLS = 2,
  EEAP_TTLS = 3,
  EPEAP = 4,
  ELEAP = 5,
  ERESERVED6 = 6,
  ERESERVED7 = 7,
  ERESERVED8 = 8,
  EEAP_SIM = 9,
  EEAP_AKA = 10
};

// The reserved names fill the gaps, so each named method keeps its fixed number, for example
// EInnerMS_CHAP_V2 at 11.
enum TWlanInnerAuth {
  EInnerNone = 0,
  EInnerEAP_MD5 = 1,
  EInnerReservedDoNotUse2 = 2,
  EInnerReservedDoNotUse3 = 3,
  EInnerReservedDoNotUse4 = 4,
  EInnerReservedDoNotUse5 = 5,
  EEAP_GTC = 6,
  EInnerPAP = 7,
  EInnerEAP_CHAP_V2 = 8,
  EInnerReservedDoNotUse9 = 9,
  EInnerReservedDoNotUse10 = 10,
  EInnerMS_CHAP_V2 = 11
};

enum TWlanEncryptionKeyIndex { EKey1 = 1, EKey2 = 2, EKey3 = 3, EKey4 = 4 };

// A fixed rate is given in units of 500 kbit/s.
enum TWlanTxRate { ETx1 = 2, ETx2 = 4, ETx5 = 11, ETx11 = 22, ETx22 = 44, ETxAuto = 255 };

// The values are explicit and not consecutive: ESPAIN and EFRANCE sit just above EETSI at 49 and
// 50.
enum TWlanRegDomain { EFCC = 16, EIC = 32, EETSI = 48, ESPAIN = 49, EFRANCE = 50, EMKK = 64, EWORLD = 255 };

// Levels count from zero: ETXPower1 is 0 and ETXPower8 is 7.
enum TWlanTXPowerLevel { ETXPower1 = 0, ETXPower2, ETXPower3, ETXPower4, ETXPower5, ETXPower6, ETXPower7, ETXPower8 };

}  // namespace NetworkAttrib

// One WLAN profile; found by its name.
class TWlanProfileInfo {
public:
  // Up to 50 UTF-16 units; profiles are found by comparing this name whole and case-sensitively.
  TBuf16<50> iProfileName;
  // Raw bytes, at most 32.
  TBuf8<32> iSSID;
  TBuf8<6> iMacAddr;
  // These are the values a new profile holds before any setter runs: EInfrastucture and EChan1.
  NetworkAttrib::TWlanNetworkMode iNetworkMode = NetworkAttrib::EInfrastucture;
  NetworkAttrib::TWlanChannel iChannel = NetworkAttrib::EChan1;
  // Both thresholds are signed 16-bit, so values above 32767 do not fit.
  TInt16 iFragThreshold = 0;
  TInt16 iRTSThreshold = 0;
  // A NetworkAttrib::TWlanTxRate value.
  TInt32 iTxRate = 0;
  NetworkAttrib::TWlanPowerSave iPowerSave = NetworkAttrib::ECAM;
  TBool iAllowShortPreamble = EFalse;
  NetworkAttrib::TWlanPreambleType iPreambleType = NetworkAttrib::EShort;
};

// The security settings of one profile. A default record has every number 0
// and every text and key empty.
class TWlanSecurityInfo {
public:
  NetworkAttrib::TWlanAuthenType iAuthenType = NetworkAttrib::EOpenSystem;
  NetworkAttrib::TWlanEncryptType iEncryptType = NetworkAttrib::EEncryptTypeNone;
  NetworkAttrib::TWlanNetworkAuth iNetworkAuth = NetworkAttrib::ENetworkAuthNone;
  NetworkAttrib::TWlanInnerAuth iInnerAuth = NetworkAttrib::EInnerNone;
  TBool iEncryptEnabled = EFalse;
  TInt32 iValidKeyMask = 0;
  TBuf16<63> iUserName;
  TBuf16<63> iPassword;
  TBuf16<63> iPassPhrase;
  TBuf16<63> iCertificateName;
  TInt32 iWepIndex = 0;
  TInt32 iWepMask = 0;
  // Each WEP key holds up to 32 bytes; ClearWepKeysL empties all four but leaves iValidKeyMask,
  // iWepIndex and iWepMask as they are.
  TBuf8<32> iKey1;
  TBuf8<32> iKey2;
  TBuf8<32> iKey3;
  TBuf8<32> iKey4;
  TUint8 iLEAPTimeout = 0;
  TInt32 iValidSettings = 0;
  // ClearPasswordL resets both flags together with iPassword and iPassPhrase.
  TBool iPasswordHasBeenSet = EFalse;
  TBool iPassPhraseHasBeenSet = EFalse;
};

// The security fields that a write may change.
class TWlanWritableSecurityInfo {
public:
  // The emulator engine ignores this mask: its two-argument SetSecurityInfoL changes nothing,
  // whatever bits are set.
  TUint32 iWritableBitMask = 0;
};

// Receives the hardware information that HWSpecInfoL asks for.
class MWlanCfgCoreObserver;

// Every method returns a Symbian error code, and those ending in L may also leave. Profile
// settings are read and written on the profile chosen by SetCurrentProfile, so a caller selects a
// profile first. The virtual destructor lets a caller delete an implementation through this
// interface.
class MWlanCfgCoreApi {
public:
  virtual ~MWlanCfgCoreApi() = default;

  // Names are appended behind whatever aNames already holds; the array is not cleared.
  virtual TInt EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) = 0;
  virtual TInt StoreDefaultKeysL(const TDesC8& aKey1, const TDesC8& aKey2, const TDesC8& aKey3, const TDesC8& aKey4,
                                 NetworkAttrib::TWlanEncryptionKeyIndex& aKeyIndex, TInt& aKeyLength,
                                 TInt& aKeyMask) = 0;
  // Selection by name reaches the first profile with that name; on failure the previous selection
  // stays.
  virtual TInt SetCurrentProfile(const TDesC16& aProfileName) = 0;
  virtual TInt GetCurrentProfile(TDes16& aProfileName) = 0;
  virtual TInt SetEncryptionTypeL(const NetworkAttrib::TWlanEncryptType& aType) = 0;
  virtual TInt SetAuthenticationTypeL(const NetworkAttrib::TWlanAuthenType& aType) = 0;
  virtual TInt SetNetworkModeL(const NetworkAttrib::TWlanNetworkMode& aMode) = 0;
  virtual TInt SetChannelL(const NetworkAttrib::TWlanChannel& aChannel) = 0;
  virtual TInt SetEncryptionStatusL(const TInt& aStatus) = 0;
  virtual TInt SetFragThresholdL(const TInt16& aThreshold) = 0;
  virtual TInt SetRTSThresholdL(const TInt16& aThreshold) = 0;
  virtual TInt SetTransmitRateL(const NetworkAttrib::TWlanTxRate& aRate) = 0;
  virtual TInt SetProfileInfoL(const TWlanProfileInfo& aProfile) = 0;
  virtual TInt SetPowerSaveModeL(const NetworkAttrib::TWlanPowerSave& aMode) = 0;
  virtual TInt SetRegDomainL(const NetworkAttrib::TWlanRegDomain& aDomain) = 0;
  virtual TInt ProfileInfo(TWlanProfileInfo& aProfile) = 0;
  virtual TInt SupportedTxRates(NetworkAttrib::TWlanTxRate& aRates) = 0;
  virtual TInt CurrentChannel(NetworkAttrib::TWlanChannel& aChannel) = 0;
  virtual TInt CurrentKeyIndex(NetworkAttrib::TWlanEncryptionKeyIndex& aKeyIndex) = 0;
  virtual TInt EncryptionStatus(TInt& aStatus) = 0;
  virtual TInt TransmitRate(NetworkAttrib::TWlanTxRate& aRate) = 0;
  virtual TInt PowerSaveMode(NetworkAttrib::TWlanPowerSave& aMode) = 0;
  // Creating a profile does not select it, and equal names are not refused.
  virtual TInt CreateProfileL(TWlanProfileInfo& aProfile) = 0;
  virtual TInt DeleteProfile(const TDesC16& aProfileName) = 0;
  virtual TInt TxPowerLevel(NetworkAttrib::TWlanTXPowerLevel& aLevel) = 0;
  virtual TInt SetTxPowerLevelL(const NetworkAttrib::TWlanTXPowerLevel& aLevel) = 0;
  virtual TInt EapPasswordHasBeenSet(TInt& aSet) = 0;
  virtual TInt PskPassPhraseHasBeenSet(TInt& aSet) = 0;
  virtual TInt MacAddress(TBuf8<6>& aMacAddress) = 0;
  virtual TInt SetSecurityInfoL(const TWlanSecurityInfo& aInfo) = 0;
  virtual TInt SetSecurityInfoL(const TWlanSecurityInfo& aInfo, const TWlanWritableSecurityInfo& aWritable) = 0;
  virtual TInt SecurityInfo(TWlanSecurityInfo& aInfo) = 0;
  virtual TInt ValidateSecurityInfoL() = 0;
  virtual TInt RegDomain(NetworkAttrib::TWlanRegDomain& aDomain) = 0;
  virtual TInt HWSpecInfoL(MWlanCfgCoreObserver* aObserver) = 0;
  // Returns nothing, so no failure can be reported.
  virtual void NifName(TInt aIndex, TDes8& aName) = 0;
  // aKeyMask is a reference, but the emulator engine leaves it unchanged.
  virtual TInt ClearWepKeysL(TInt& aKeyMask) = 0;
  virtual TInt ClearPasswordL() = 0;
};

#endif
