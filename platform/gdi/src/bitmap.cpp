// CFbsBitmap: pixels in one block of padded rows.
#include "pixels.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// The pixel blocks of the process by handle, with the number of bitmaps
// that share each.
struct TPixels {
  TUint32* iData;
  TSize iSize;
  TDisplayMode iMode;
  TInt iStride;
  TInt iUsers;
};

std::mutex gPixelsLock;
std::map<TInt, TPixels> gPixels;
TInt gLastHandle = 0;

}  // namespace

CFbsBitmap::CFbsBitmap() : iMode(ENone), iStride(0), iData(nullptr), iHandle(0) {}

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
  std::lock_guard lock(gPixelsLock);
  do {
    gLastHandle = gLastHandle == KMaxTInt ? 1 : gLastHandle + 1;
  } while (gPixels.count(gLastHandle));
  iHandle = gLastHandle;
  gPixels[iHandle] = TPixels{iData, iSize, iMode, iStride, 1};
  return KErrNone;
}

// The new pixels are taken before the old ones go, so that a bitmap may
// duplicate its own handle.
TInt CFbsBitmap::Duplicate(TInt aHandle) {
  TPixels pixels;
  {
    std::lock_guard lock(gPixelsLock);
    const auto found = gPixels.find(aHandle);
    if (found == gPixels.end()) {
      Reset();
      return KErrNotFound;
    }
    ++found->second.iUsers;
    pixels = found->second;
  }
  Reset();
  iData = pixels.iData;
  iSize = pixels.iSize;
  iMode = pixels.iMode;
  iStride = pixels.iStride;
  iHandle = aHandle;
  return KErrNone;
}

void CFbsBitmap::Reset() {
  if (iHandle) {
    std::lock_guard lock(gPixelsLock);
    const auto found = gPixels.find(iHandle);
    if (found != gPixels.end() && --found->second.iUsers == 0) {
      std::free(found->second.iData);
      gPixels.erase(found);
    }
  }
  iHandle = 0;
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
