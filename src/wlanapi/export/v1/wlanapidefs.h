// Types and literals shared by the WLAN configuration and survey APIs.
#ifndef WLANAPIDEFS_H
#define WLANAPIDEFS_H

#include <e32std.h>

_LIT(KTRACELogFolder, "wlanapi");
_LIT(KTRACELogFile, "wlanapi_log.txt");
_LIT(KSeparator, "----------------------------------------------------------------------------");

namespace Brevik {

// Attributes of a WLAN network as the APIs report them.
class TWlanNetworkAttrib {
public:
  enum TWlanNetworkMode { EInfrastructure = 0, EAdHoc = 1 };

  enum TWlanAPEncryptionType {
    EAPEncryptTypeNone = 0,
    EAPWEP = 1,
    ESPARE1 = 2,
    ESPARE2 = 3,
    EAPWPA = 4,
    EAPWPA2 = 5,
    EAPWPA_PSK = 6,
    EAPWPA2_PSK = 7
  };
};

}  // namespace Brevik

#endif
