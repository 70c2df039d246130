// CFbsBitmap: pixels in one block of padded rows.
#include "pixels.h"

#include <cstdlib>
#include <cstring>

CFbsBitmap::CFbsBitmap() : iMode(ENone), iStride(0), iData(nullptr) {}

CFbsBitmap::~CFbsBitmap() { Reset(); }

TInt CFbsBitmap::ScanLineLength(TInt aLength, TDisplayMode aDisplayMode) {
  const TInt64 bits = TInt64(aLength) * TDisplayModeUtils::NumDisplayModeBitsPerPixel(aDisplayMode);
  const TInt64 bytes = (bits + 31) / 32 * 4;
  return bytes > KMaxTInt ? KMaxTInt : TInt(bytes);
}

TInt CFbsBitmap::Create(const TSize& aSizeInPixels, TDisplayMode aDisplayMode) {
  Reset();
  if (aSizeInPixels.iWidth < 0 || aSizeInPixels.iHeight < 0 ||
      TDisplayModeUtils::NumDisplayModeBitsPerPixel(aDisplayMode) == 0) {
    return KErrArgument;
  }
  const TInt64 stride =
      (TInt64(aSizeInPixels.iWidth) * TDisplayModeUtils::NumDisplayModeBitsPerPixel(aDisplayMode) + 31) / 32 * 4;
  const TInt64 bytes = stride * aSizeInPixels.iHeight;
  if (bytes > KMaxTInt) return KErrNoMemory;
  TUint32* data = static_cast<TUint32*>(std::calloc(bytes > 0 ? size_t(bytes) : 1, 1));
  if (!data) return KErrNoMemory;
  iData = data;
  iStride = TInt(stride);
  iSize = aSizeInPixels;
  iMode = aDisplayMode;
  return KErrNone;
}

void CFbsBitmap::Reset() {
  std::free(iData);
  iData = nullptr;
  iSize = TSize();
  iStride = 0;
  iMode = ENone;
}

void CFbsBitmap::GetPixel(TRgb& aColor, const TPoint& aPixel) const {
  if (!iData || !TRect(iSize).Contains(aPixel)) {
    aColor = KRgbBlack;
    return;
  }
  aColor = gdi::Read(*this, aPixel.iX, aPixel.iY);
}
