// C interface: the display's callback registry, read from the display
// without a request. Apart from the rest of the display family, so that a
// test program with a display record of its own can supply the read.
#include <display.h>
#include <kivaddress.h>
#include <kivinterface.h>

extern "C" CallbackLookup* Display_GetCallbacks(int aDisplayHandle) {
  return aDisplayHandle ? AddressOf<CDisplay>(aDisplayHandle)->GetCallbacks() : nullptr;
}
