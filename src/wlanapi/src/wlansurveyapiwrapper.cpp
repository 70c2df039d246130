#include "wlansurveyapiwrapper.h"

#include <e32debug.h>

namespace Brevik {

namespace {
_LIT(KWrapperLineTrace, "CWlanSurveyApiWrapper:: (%d)");
_LIT(KApiLineTrace, "CWlanApi:: (%d)");
_LIT(KNotificationLineTrace, "Brevik::CWlanSurveyApiWrapper:: (%d)");

const TInt KVersionMajor = 1;
const TInt KVersionMinor = 0;
const TInt KVersionBuild = 2;

const TInt KScanDuration = 3000000;  // microseconds

// The one site the emulator finds.
_LIT8(KEmulatedBSSID, "abcdef");
_LIT8(KEmulatedSSID, "Something");
const TUint8 KEmulatedSupportedRates[] = {0x02, 0x04, 0x0B, 0x16};
const TUint8 KEmulatedChannel = 0x01;
const TInt16 KEmulatedRSSI = -75;
}  // namespace

EXPORT_C CWlanSurveyApi* CWlanSurveyApiWrapper::NewL() {
  RDebug::Print(KWrapperLineTrace, 59);
  CWlanSurveyApiWrapper* self = new (ELeave) CWlanSurveyApiWrapper;
  CleanupStack::PushL(self);
  self->ConstructL();
  CleanupStack::Pop(self);
  return self;
}

CWlanSurveyApiWrapper::CWlanSurveyApiWrapper()
    : iTimer(nullptr),
      iSurveyEngine(nullptr),
      iSiteTable(nullptr),
      iClientsObserver(nullptr),
      iClientsSiteTable(nullptr) {}

void CWlanSurveyApiWrapper::ConstructL() {
  RDebug::Print(KApiLineTrace, 73);
  iSiteTable = new (ELeave) CArrayFixFlat<TWlanSiteEntry>(1);
  iTimer = CPeriodic::NewL(CActive::EPriorityStandard);
}

CWlanSurveyApiWrapper::~CWlanSurveyApiWrapper() {
  if (iTimer) {
    // A pending scan ends without notification.
    iTimer->Cancel();
    delete iTimer;
  }
  delete iSiteTable;
}

TVersion CWlanSurveyApiWrapper::ApiVersion() { return TVersion(KVersionMajor, KVersionMinor, KVersionBuild); }

void CWlanSurveyApiWrapper::PassiveScanL(CArrayFixFlat<TWlanSiteEntry>* aSiteTable, MWlanObserver* aObserver) {
  RDebug::Print(KWrapperLineTrace, 94);
  StartScanL(aSiteTable, aObserver);
}

void CWlanSurveyApiWrapper::ActiveScanL(const TBuf8<32>& /*aSsid*/, CArrayFixFlat<TWlanSiteEntry>* aSiteTable,
                                        MWlanObserver* aObserver) {
  RDebug::Print(KWrapperLineTrace, 117);
  StartScanL(aSiteTable, aObserver);
}

void CWlanSurveyApiWrapper::StartScanL(CArrayFixFlat<TWlanSiteEntry>* aSiteTable, MWlanObserver* aObserver) {
  if (!aSiteTable || !aObserver) {
    User::Leave(KErrArgument);
  }
  // One scan at a time: the pending scan keeps its table and observer.
  if (iTimer->IsActive()) {
    User::Leave(KErrInUse);
  }
  iClientsObserver = aObserver;
  iClientsSiteTable = aSiteTable;
  iTimer->Start(KScanDuration, KScanDuration, TCallBack(DummySiteEventCB, this));
}

TInt CWlanSurveyApiWrapper::DummySiteEventCB(TAny* aSelf) {
  RDebug::Print(KWrapperLineTrace, 177);
  static_cast<CWlanSurveyApiWrapper*>(aSelf)->DoDummySiteEventCB();
  return 0;
}

void CWlanSurveyApiWrapper::DoDummySiteEventCB() {
  // Every scan reports once, not at every tick of the timer.
  iTimer->Cancel();
  // The client's observer may delete this object: nothing of it is touched
  // after the notification.
  TRAPD(error, SiteTableNotificationL(ESiteFound, KErrNone));
  if (error != KErrNone) {
    User::Panic(KPanic, error);
  }
}

void CWlanSurveyApiWrapper::SiteTableNotificationL(_TWlanSurveyEvent aEvent, TInt aError) {
  RDebug::Print(KNotificationLineTrace, 138);
  if (!iClientsObserver || !iClientsSiteTable) {
    return;
  }
  TInt error = aError;
  if (aEvent == ESiteFound && aError == KErrNone) {
    // Running out of memory here is the outcome of the scan, not a fault of
    // the client: it is reported to the observer.
    TRAP(error, FillClientsSiteTableL());
  }
  iClientsObserver->SurveyNotificationL(aEvent, error);
}

void CWlanSurveyApiWrapper::FillClientsSiteTableL() {
  // The entry is complete before the client's table is touched.
  TWlanSiteEntry* entry = new (ELeave) TWlanSiteEntry;
  CleanupDeletePushL(entry);
  entry->iBSSID = KEmulatedBSSID;
  entry->iSSID = KEmulatedSSID;
  entry->iSupportedRates = TPtrC8(KEmulatedSupportedRates, sizeof(KEmulatedSupportedRates));
  entry->iChannel.Append(KEmulatedChannel);
  entry->iRSSI = KEmulatedRSSI;
  iClientsSiteTable->Reset();
  iClientsSiteTable->AppendL(*entry);
  CleanupStack::PopAndDestroy(entry);
}

}  // namespace Brevik
