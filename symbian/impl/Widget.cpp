// C interface: the widget family.
#include <kivinterface.h>

#include "request.h"

namespace {

const TInt KWidgetSetCallbackTarget = 0xB0001;
const TInt KWidgetGetDisplay = 0xB0003;

}  // namespace

extern "C" {

CallbackTarget* Widget_SetCallbackTarget(int aWidgetHandle, CallbackTarget* aTarget) {
  return AddressOf<CallbackTarget>(KivRequest(KWidgetSetCallbackTarget, aWidgetHandle, AddressValue(aTarget)));
}

int Widget_GetDisplay(int aWidgetHandle) { return KivRequest(KWidgetGetDisplay, aWidgetHandle); }
}
