// The survey API of the emulator: no survey engine is loaded; every scan
// completes three seconds after it started and reports one emulated site.
#ifndef WLANSURVEYAPIWRAPPER_H
#define WLANSURVEYAPIWRAPPER_H

#include <wlansurveyapi.h>

// Interface of a device build's survey engine; never present here.
class MWlanSurveyEngineApi;

namespace Brevik {

class CWlanSurveyApiWrapper : public CWlanSurveyApi, public MSurveyEngObserver {
public:
  IMPORT_C static CWlanSurveyApi* NewL();
  ~CWlanSurveyApiWrapper() override;

  TVersion ApiVersion() override;
  void PassiveScanL(CArrayFixFlat<TWlanSiteEntry>* aSiteTable, MWlanObserver* aObserver) override;
  void ActiveScanL(const TBuf8<32>& aSsid, CArrayFixFlat<TWlanSiteEntry>* aSiteTable,
                   MWlanObserver* aObserver) override;

  // From MSurveyEngObserver: fills the client's table on a found site and
  // passes the event on to the client's observer.
  void SiteTableNotificationL(_TWlanSurveyEvent aEvent, TInt aError) override;

private:
  CWlanSurveyApiWrapper();
  void ConstructL();
  void StartScanL(CArrayFixFlat<TWlanSiteEntry>* aSiteTable, MWlanObserver* aObserver);
  void FillClientsSiteTableL();
  static TInt DummySiteEventCB(TAny* aSelf);
  void DoDummySiteEventCB();

private:
  CPeriodic* iTimer;
  // A device build's survey engine; this build has none, so it stays null.
  [[maybe_unused]] MWlanSurveyEngineApi* iSurveyEngine;
  // An engine library of a device build; the emulator never opens it.
  RLibrary iSurvEngLib;
  CArrayFixFlat<TWlanSiteEntry>* iSiteTable;
  // The observer and table of the last scan; not owned.
  MWlanObserver* iClientsObserver;
  CArrayFixFlat<TWlanSiteEntry>* iClientsSiteTable;
};

}  // namespace Brevik

#endif
