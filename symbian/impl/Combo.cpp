// C interface: the combo family.
#include "request.h"

KIV_COMBO_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

const TInt KComboGetText = 0x250006;
const TInt KComboGetTextLength = 0x250007;

}  // namespace

extern "C" TDesC16* Combo_GetText(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  if (!CanSend(aHandle)) {
    return nullptr;
  }
  const TInt length = KivRequest(aError, KComboGetTextLength, aHandle);
  return FilledString(length, aShouldFreeResult,
                      [&](TInt aView) { KivRequest(aError, KComboGetText, aHandle, aView); });
}
