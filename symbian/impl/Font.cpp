// C interface: the font family.
#include "request.h"

KIV_FONT_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// The platform's longest typeface name.
const TInt KMaxFontName = 24;

}  // namespace

extern "C" TDesC16* Font_GetName(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError) {
  if (!CanSend(aHandle)) {
    return nullptr;
  }
  return FilledString(KMaxFontName, aShouldFreeResult,
                      [&](TInt aView) { KivRequest(aError, EFont_GetName, aHandle, aView); });
}
