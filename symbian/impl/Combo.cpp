// C interface: the combo family.
#include "request.h"

KIV_COMBO_REQUESTS(KIV_DEFINE_REQUEST)

extern "C" TDesC16* Combo_GetText(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  if (!CanSend(aHandle)) {
    return nullptr;
  }
  // The length comes from a separate request first, so FilledString can size the string before the
  // text request fills its view.
  const TInt length = KivRequest(aError, ECombo_GetTextLength, aHandle);
  return FilledString(length, aShouldFreeResult,
                      [&](TInt aView) { KivRequest(aError, ECombo_GetText, aHandle, aView); });
}
