// C interface: the device family. The device is the display; its
// resolution and bounds are records the display keeps, whose address the
// request answers and which are read at once.
#include "request.h"

KIV_DEVICE_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// More bits per pixel than this: direct colour.
const TInt KMaxIndexedDepth = 8;

// A string list the request answers; the caller frees it.
CDesC16Array* List(TInt aResult, int* aShouldFree) {
  CDesC16Array* list = AddressOf<CDesC16Array>(aResult);
  *aShouldFree = list ? 1 : 0;
  return list;
}

}  // namespace

extern "C" {

void Device_GetDPI(int aDeviceHandle, int* aDpiX, int* aDpiY, KIV_ErrorStruct* aError) {
  if (const TPoint* dpi = AddressOf<TPoint>(aDeviceHandle ? KivRequest(aError, EDevice_GetDPI, aDeviceHandle) : 0)) {
    *aDpiX = dpi->iX;
    *aDpiY = dpi->iY;
  }
}

CDesC16Array* Device_GetTypefaces(int aHandle, int aScalable, int* aShouldFree, KIV_ErrorStruct* aError) {
  return List(aHandle ? KivRequest(aError, EDevice_GetTypefaces, aHandle, aScalable) : 0, aShouldFree);
}

void Device_Dispose(int aDeviceHandle, KIV_ErrorStruct* aError) {
  if (aDeviceHandle) {
    KivRequest(aError, EDevice_Dispose, aDeviceHandle);
  }
  ReleaseClientSession();
}

CDesC16Array* Device_GetTypefaceVariants(int aHandle, TDesC16* aFaceName, int aScalable, int* aShouldFree,
                                         KIV_ErrorStruct* aError) {
  return List(
      aHandle ? KivRequest(aError, EDevice_GetTypefaceVariants, aHandle, AddressValue(aFaceName), aScalable) : 0,
      aShouldFree);
}

void Device_GetBounds(int aDeviceHandle, int* aReturnX, int* aReturnY, int* aReturnWidth, int* aReturnHeight,
                      KIV_ErrorStruct* aError) {
  if (const TRect* bounds =
          AddressOf<TRect>(aDeviceHandle ? KivRequest(aError, EDevice_GetBounds, aDeviceHandle) : 0)) {
    TRectOut out(aReturnX, aReturnY, aReturnWidth, aReturnHeight);
    out.iRecord = *bounds;
    out.CopyOut();
  }
}

int Device_IsDirect(int aDeviceHandle, KIV_ErrorStruct* aError) {
  return Device_GetDepth(aDeviceHandle, aError) > KMaxIndexedDepth ? 1 : 0;
}

void Device_GetDirectPaletteMasks(int, int* aRedMask, int* aGreenMask, int* aBlueMask, int* aAlphaMask,
                                  KIV_ErrorStruct*) {
  *aRedMask = 0xF800;
  *aGreenMask = 0x07E0;
  *aBlueMask = 0x001F;
  *aAlphaMask = 0;
}
}
