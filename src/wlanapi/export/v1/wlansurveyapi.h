// WLAN survey API: scans for WLAN sites and reports them through an observer.
//
// The library VoskWlanSurvApi.dll exports one entry, ordinal 1, which creates
// the API object (see wlanconfigapi.h for the loading pattern). A scan
// completes in the thread that started it, through its active scheduler.
#ifndef WLANSURVEYAPI_H
#define WLANSURVEYAPI_H

#include <e32base.h>
#include <wlanapidefs.h>

_LIT(KWlanSurveyApiName, "VoskWlanSurvApi.dll");
// Panic category of the survey library.
_LIT(KPanic, "WlanApi");

// Observer of a survey engine.
class MSurveyEngObserver {
public:
  enum _TWlanSurveyEvent {
    ENoneFound = 1,
    ESiteFound = 2,
    EServerBusy = 3,
    EServerAborted = 4,
    EServerNoRegDomain = 5
  };

  virtual void SiteTableNotificationL(_TWlanSurveyEvent aEvent, TInt aError) = 0;
};

namespace Brevik {

// One WLAN site (access point) found by a scan.
class TWlanSiteEntry {
public:
  TBuf8<6> iBSSID;
  TBuf8<32> iSSID;
  // One byte per rate, in units of 500 kbit/s.
  TBuf8<8> iSupportedRates;
  TWlanNetworkAttrib::TWlanNetworkMode iNetworkType = TWlanNetworkAttrib::EInfrastructure;
  TBool iAuthenticated = EFalse;
  TBool iEncrypt = EFalse;
  TWlanNetworkAttrib::TWlanAPEncryptionType iAPEncryptionType = TWlanNetworkAttrib::EAPEncryptTypeNone;
  TBool iAssociated = EFalse;
  TBuf8<1> iChannel;
  TInt16 iRSSI = 0;
};

// The client's observer: receives the outcome of a scan.
class MWlanObserver {
public:
  virtual void SurveyNotificationL(MSurveyEngObserver::_TWlanSurveyEvent aEvent, TInt aError) = 0;
};

class CWlanSurveyApi : public CBase {
public:
  // The API's version, 1.0.2.
  virtual TVersion ApiVersion() = 0;

  // Starts a scan. aSiteTable is filled and aObserver notified when the scan
  // completes; both must stay valid until then or until the API object is
  // deleted. Leaves with KErrArgument when either is null and with KErrInUse
  // while an earlier scan is still pending.
  virtual void PassiveScanL(CArrayFixFlat<TWlanSiteEntry>* aSiteTable, MWlanObserver* aObserver) = 0;

  // As PassiveScanL, probing for the network aSsid.
  virtual void ActiveScanL(const TBuf8<32>& aSsid, CArrayFixFlat<TWlanSiteEntry>* aSiteTable,
                           MWlanObserver* aObserver) = 0;
};

}  // namespace Brevik

#endif
