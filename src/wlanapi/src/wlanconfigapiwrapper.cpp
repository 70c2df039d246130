/*
 * Builds the configuration API over an MWlanCfgCoreApi engine that it owns. NewL constructs with
 * no engine, so ConstructL, through ConfigEngineL, creates the in-memory CWlanCfgEngineStub; an
 * engine given to the constructor is kept instead. The public calls forward to the engine and turn
 * its error codes into leaves, tracing entry, result and exit through RDebug.
 */
#include "wlanconfigapiwrapper.h"

#include <e32debug.h>
#include "wlancfgenginestub.h"

namespace Brevik {

namespace {
_LIT(KLineTrace, "CWlanConfigApiWrapper::  (%d)");
_LIT(KConfigEngineTrace, "CWlanConfigApiWrapper::ConfigEngineL");
_LIT(KEnumerateEnterTrace, ">>> CWlanConfigApiWrapper::EnumerateProfilesL");
_LIT(KEnumerateArgErrorTrace, "CWlanConfigApiWrapper::EnumerateProfilesL - arg error");
_LIT(KEnumerateResultTrace, "CWlanConfigApiWrapper::EnumerateProfilesL - ret = %d");
_LIT(KEnumerateExitTrace, "<<< CWlanConfigApiWrapper::EnumerateProfilesL");
_LIT(KProfileInfoEnterTrace, ">>> CWlanConfigApiWrapper::ProfileInfo (name, ssid)");
_LIT(KProfileInfoResultTrace, "CWlanConfigApiWrapper::ProfileInfoL - ret = %d");
_LIT(KProfileInfoExitTrace, "<<< CWlanConfigApiWrapper::ProfileInfoL (name, ssid)");

const TInt KVersionMajor = 1;
const TInt KVersionMinor = 2;
const TInt KVersionBuild = 0;
}  // namespace

// Pushes the new object so that a leave in ConstructL deletes it, and with it any engine already
// made.
EXPORT_C CWlanConfigApi* CWlanConfigApiWrapper::NewL() {
  RDebug::Print(KLineTrace, 97);
  CWlanConfigApiWrapper* self = new (ELeave) CWlanConfigApiWrapper;
  CleanupStack::PushL(self);
  self->ConstructL();
  CleanupStack::Pop(self);
  return self;
}

CWlanConfigApiWrapper::CWlanConfigApiWrapper(MWlanCfgCoreApi* aConfigEngine) : iConfigEngine(aConfigEngine) {
  RDebug::Print(KLineTrace, 73);
}

void CWlanConfigApiWrapper::ConstructL() {
  RDebug::Print(KLineTrace, 113);
  ConfigEngineL();
}

// The engine is owned in either construction path, so it is deleted here.
CWlanConfigApiWrapper::~CWlanConfigApiWrapper() {
  RDebug::Print(KLineTrace, 82);
  delete iConfigEngine;
  iConfEngLib.Close();
}

// Creates the engine only when none exists, so repeated calls return the same one.
MWlanCfgCoreApi* CWlanConfigApiWrapper::ConfigEngineL() {
  RDebug::Print(KConfigEngineTrace);
  if (!iConfigEngine) {
    iConfigEngine = CWlanCfgEngineStub::NewL();
  }
  RDebug::Print(KConfigEngineTrace);
  return iConfigEngine;
}

TVersion CWlanConfigApiWrapper::ApiVersion() { return TVersion(KVersionMajor, KVersionMinor, KVersionBuild); }

void CWlanConfigApiWrapper::EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) {
  RDebug::Print(KEnumerateEnterTrace);
  if (!aNames) {
    RDebug::Print(KEnumerateArgErrorTrace);
    User::Leave(KErrArgument);
  }
  // The engine appends to aNames; a leave from it passes through without the result trace.
  const TInt result = iConfigEngine->EnumerateProfilesL(aNames);
  RDebug::Print(KEnumerateResultTrace, result);
  User::LeaveIfError(result);
  RDebug::Print(KEnumerateExitTrace);
}

void CWlanConfigApiWrapper::ProfileInfo(const TBuf16<50>& aProfileName, TBuf8<32>& aSsid,
                                        TWlanNetworkAttrib::TWlanNetworkMode& aNetworkMode) {
  RDebug::Print(KProfileInfoEnterTrace);
  // The named profile stays the engine's current profile after the call.
  TInt result = iConfigEngine->SetCurrentProfile(aProfileName);
  RDebug::Print(KProfileInfoResultTrace, result);
  if (result == KErrNone) {
    TWlanProfileInfo info;
    result = iConfigEngine->ProfileInfo(info);
    if (result == KErrNone) {
      aSsid.Copy(info.iSSID);
      // Any stored mode other than EAdHoc, including values outside the enum, is reported as
      // infrastructure.
      aNetworkMode =
          info.iNetworkMode == NetworkAttrib::EAdHoc ? TWlanNetworkAttrib::EAdHoc : TWlanNetworkAttrib::EInfrastructure;
    }
  }
  // On failure aSsid and aNetworkMode keep their values, and the exit trace is skipped.
  User::LeaveIfError(result);
  RDebug::Print(KProfileInfoExitTrace);
}

}  // namespace Brevik
