// C interface: the font family.
#include "request.h"

KIV_FONT_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

const TInt KFontGetName = 0x8000B;
// The platform's longest typeface name.
const TInt KMaxFontName = 24;

}  // namespace

extern "C" TDesC16* Font_GetName(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct*) {
  *aShouldFreeResult = 0;
  HBufC16* name = aHandle ? HBufC16::New(KMaxFontName) : nullptr;
  if (!name) {
    return nullptr;
  }
  TPtr16 view = name->Des();
  KivRequest(KFontGetName, aHandle, AddressValue(&view));
  *aShouldFreeResult = 1;
  return name;
}
