// WLAN configuration API: a read-only view of the stored WLAN profiles.
//
// The library VoskWlanCfgApi.dll exports one entry, ordinal 1, which creates
// the API object:
//
//   RLibrary lib;
//   User::LeaveIfError(lib.Load(KWlanConfigApiName));
//   typedef Brevik::CWlanConfigApi* (*TNewL)();
//   Brevik::CWlanConfigApi* api = LibraryFunctionCast<TNewL>(lib.Lookup(1))();
#ifndef WLANCONFIGAPI_H
#define WLANCONFIGAPI_H

#include <e32base.h>
#include <wlanapidefs.h>

_LIT(KWlanConfigApiName, "VoskWlanCfgApi.dll");
// The engine library of a device build.
_LIT(KWlanCfgCoreName, "WlanCfgCore.dll");

namespace Brevik {

class CWlanConfigApi : public CBase {
public:
  // The API's version, 1.2.0.
  virtual TVersion ApiVersion() = 0;

  // Appends the name of every stored profile, in stored order, behind what
  // aNames already holds. Leaves with KErrArgument when aNames is null.
  virtual void EnumerateProfilesL(CArrayFixFlat<TBuf16<50>>* aNames) = 0;

  // Reads the SSID and network mode of the profile named exactly aProfileName
  // and makes it the current profile. Leaves with KErrNotFound when no
  // profile has that name; the outputs are then untouched.
  virtual void ProfileInfo(const TBuf16<50>& aProfileName, TBuf8<32>& aSsid,
                           TWlanNetworkAttrib::TWlanNetworkMode& aNetworkMode) = 0;
};

}  // namespace Brevik

#endif
