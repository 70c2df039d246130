// C interface: the display family.
#include <kivinterface.h>

#include "request.h"

namespace {

const TInt KDisplaySetCallbacks = 0x50005;

}  // namespace

extern "C" {

void Display_GetInsets(int, int* aReturnLeft, int* aReturnTop, int* aReturnRight, int* aReturnBottom,
                       KIV_ErrorStruct*) {
  *aReturnLeft = 0;
  *aReturnTop = 0;
  *aReturnRight = 0;
  *aReturnBottom = 0;
}

void Display_SetCallbacks(int aDisplayHandle, CallbackLookup* aCallbacks) {
  KivRequest(KDisplaySetCallbacks, aDisplayHandle, AddressValue(aCallbacks));
}
}
