// C interface: the platform family, answered without a request.
#include <kivinterface.h>

namespace {

// Capability 4: the bits 1, 2, 3, 4, 5, 9 and 11.
const int KCapabilityQuery = 4;
const int KCapabilities = 0xA3E;

const TPtrC16 KPlatformName(u"Uikon", 5);

}  // namespace

extern "C" {

int Platform_GetCapability(int aCapability, KIV_ErrorStruct*) {
  return aCapability == KCapabilityQuery ? KCapabilities : 0;
}

TDesC16* Platform_GetName(int* aShouldFreeResult, KIV_ErrorStruct*) {
  *aShouldFreeResult = 0;
  return const_cast<TPtrC16*>(&KPlatformName);
}
}
