// C interface: the colour family. The components are read from the colour
// itself, in the calling thread: a colour never changes once made.
#include "request.h"

#include <colorpeer.h>

KIV_COLOR_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

TRgb RgbOf(int aHandle) { return aHandle ? AddressOf<CColorPeer>(aHandle)->getRgb() : TRgb(0u); }

}  // namespace

extern "C" {

int Color_GetRed(int aHandle, KIV_ErrorStruct*) { return RgbOf(aHandle).Red(); }
int Color_GetGreen(int aHandle, KIV_ErrorStruct*) { return RgbOf(aHandle).Green(); }
int Color_GetBlue(int aHandle, KIV_ErrorStruct*) { return RgbOf(aHandle).Blue(); }
}
