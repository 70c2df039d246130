// The configuration API over a configuration engine; in the emulator the
// engine is always the in-memory CWlanCfgEngineStub.
#ifndef WLANCONFIGAPIWRAPPER_H
#define WLANCONFIGAPIWRAPPER_H

#include <wlanconfigapi.h>
#include "wlancfgcoreapi.h"

namespace Brevik {

class CWlanConfigApiWrapper : public CWlanConfigApi {
public:
  IMPORT_C static CWlanConfigApi* NewL();
  // Takes ownership of aConfigEngine; with none, ConfigEngineL creates the
  // emulator engine. Tests give their own engine here.
  explicit CWlanConfigApiWrapper(MWlanCfgCoreApi* aConfigEngine = nullptr);
  ~CWlanConfigApiWrapper() override;

  TVersion ApiVersion() override;
  void EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) override;
  void ProfileInfo(const TBuf16<50>& aProfileName, TBuf8<32>& aSsid,
                   TWlanNetworkAttrib::TWlanNetworkMode& aNetworkMode) override;

private:
  void ConstructL();
  MWlanCfgCoreApi* ConfigEngineL();

private:
  MWlanCfgCoreApi* iConfigEngine;
  // An engine library of a device build; the emulator never opens it.
  RLibrary iConfEngLib;
};

}  // namespace Brevik

#endif
