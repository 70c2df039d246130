// C interface: the image family. Its records live on the caller's stack
// for the request.
#include "request.h"

KIV_IMAGE_REQUESTS(KIV_DEFINE_REQUEST)

namespace {

// More bits per pixel than this: direct colour.
const TInt KMaxIndexedDepth = 8;
// The byte data's palette data has neither global alpha nor alpha data.
const TInt KNoGlobalAlpha = -1;

}  // namespace

extern "C" {

int Image_NewFromByteData(int, int aWidth, int aHeight, TUint8* aImageData, int aScanlineLength, int aDepth,
                          TUint8* aIndexedReds, TUint8* aIndexedGreens, TUint8* aIndexedBlues, int aPaletteSize,
                          int aTransparentPixel, KIV_ErrorStruct* aError) {
  ImageSpec spec = {aWidth, aHeight, aScanlineLength};
  IndexedPalette palette = {Count(aPaletteSize), aIndexedReds, aIndexedGreens, aIndexedBlues};
  PaletteData paletteData = {aDepth, &palette, aTransparentPixel, KNoGlobalAlpha, nullptr};
  return KivRequest(aError, EImage_NewFromByteData, AddressValue(&spec), AddressValue(aImageData),
                    AddressValue(&paletteData), AddressValue(aError));
}

int Image_IsDirect(int aImageHandle, KIV_ErrorStruct* aError) {
  return Image_GetDepth(aImageHandle, aError) > KMaxIndexedDepth ? 1 : 0;
}
}
