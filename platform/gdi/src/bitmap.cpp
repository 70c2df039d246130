// CFbsBitmap: pixels in one block of padded rows.
#include "pixels.h"
#include "raster.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

TInt64 StrideOf(TInt64 aWidth, TDisplayMode aMode) { return (aWidth * gdi::StorageBits(aMode) + 31) / 32 * 4; }

// A new block is touched whole at once (the white it starts as, then a
// decoder's rows): the whole 2 MB pages inside a large one are asked for as
// such, so that the first touch costs the kernel a fault for each of those
// rather than one for every small page.
void AskForLargePages(TAny* aData, size_t aBytes) {
  const size_t KLargePage = size_t(2) << 20;
  if (aBytes < 2 * KLargePage) return;
  TAny* from = aData;
  size_t space = aBytes;
  if (std::align(KLargePage, KLargePage, from, space)) madvise(from, space / KLargePage * KLargePage, MADV_HUGEPAGE);
}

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
  const TInt64 bytes = StrideOf(aLength < 0 ? 0 : aLength, aDisplayMode);
  return bytes > KMaxTInt ? KMaxTInt : TInt(bytes);
}

TInt CFbsBitmap::Create(const TSize& aSizeInPixels, TDisplayMode aDisplayMode) {
  Reset();
  if (aSizeInPixels.iWidth < 0 || aSizeInPixels.iHeight < 0 ||
      TDisplayModeUtils::NumDisplayModeBitsPerPixel(aDisplayMode) == 0) {
    return KErrArgument;
  }
  const TInt64 stride = StrideOf(aSizeInPixels.iWidth, aDisplayMode);
  const TInt64 bytes = stride * aSizeInPixels.iHeight;
  if (stride > KMaxBitmapBytes || bytes > KMaxBitmapBytes) return KErrNoMemory;
  TUint32* data = static_cast<TUint32*>(User::Alloc(bytes > 0 ? TInt(bytes) : 1));
  if (!data) return KErrNoMemory;
  AskForLargePages(data, size_t(bytes));
  std::memset(data, 0xFF, bytes > 0 ? size_t(bytes) : 1);
  iData = data;
  iStride = TInt(stride);
  iSize = aSizeInPixels;
  iMode = aDisplayMode;
  // A new bitmap is white. All bits set are white in most modes, but in
  // EColor256 an index of another colour and in EColor4K bits beyond the
  // pixel's twelve: there the pixels are filled as a white brush fills them.
  const TUint32 white = gdi::ToPixel(aDisplayMode, KRgbWhite);
  const gdi::TBox box = {0, 0, aSizeInPixels.iWidth, aSizeInPixels.iHeight};
  if (white != TUint32(-1) >> (32 - gdi::StorageBits(aDisplayMode)) && !box.IsEmpty()) {
    gdi::TPainter(*this, TRect(aSizeInPixels), box, EFalse, KRgbWhite, KRgbWhite).Fill(gdi::TPainter::EBrush, box);
  }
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
      User::Free(found->second.iData);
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

void CFbsBitmap::GetScanLine(TDes8& aBuf, const TPoint& aPixel, TInt aLength, TDisplayMode aDispMode) const {
  const TInt bits = gdi::StorageBits(aDispMode);
  const TInt length = std::min(ScanLineLength(aLength, aDispMode), aBuf.MaxLength());
  aBuf.SetLength(length);
  TUint8* out = const_cast<TUint8*>(aBuf.Ptr());
  std::memset(out, 0, length);
  if (!iData || bits == 0 || aPixel.iY < 0 || aPixel.iY >= iSize.iHeight) return;
  // The pixels of the row that lie in the bitmap and fit the buffer, as
  // offsets from aPixel.
  const TInt64 first = std::max<TInt64>(0, -TInt64(aPixel.iX));
  const TInt64 last = std::min<TInt64>({aLength, TInt64(iSize.iWidth) - aPixel.iX, TInt64(length) * 8 / bits});
  if (first >= last) return;
  if (aDispMode == iMode && bits >= 8) {
    std::memcpy(out + first * bits / 8, gdi::Row(*this, aPixel.iY) + (aPixel.iX + first) * bits / 8,
                size_t((last - first) * bits / 8));
    return;
  }
  CFbsBitmap view;  // the buffer as a one-row bitmap, to write pixels through
  view.iData = reinterpret_cast<TUint32*>(out);
  view.iMode = aDispMode;
  view.iStride = length;
  view.iSize = TSize(TInt(last), 1);
  for (TInt64 i = first; i < last; ++i) {
    const TUint32 pixel = aDispMode == iMode
                              ? gdi::ReadRaw(*this, TInt(aPixel.iX + i), aPixel.iY)
                              : gdi::ToPixel(aDispMode, gdi::Read(*this, TInt(aPixel.iX + i), aPixel.iY));
    gdi::WriteRaw(view, TInt(i), 0, pixel);
  }
  view.iData = nullptr;  // the buffer stays the caller's
}

void CFbsBitmap::SetScanLine(TDes8& aBuf, TInt aY) const {
  if (!iData || aY < 0 || aY >= iSize.iHeight) return;
  std::memcpy(gdi::Row(*this, aY), aBuf.Ptr(), size_t(std::min(aBuf.Length(), iStride)));
}

TBool TBitmapUtil::Inside() const {
  return iBitmap && iBitmap->DataAddress() && TRect(iBitmap->SizeInPixels()).Contains(iPosition);
}

TUint32 TBitmapUtil::GetPixel() const { return Inside() ? gdi::ReadRaw(*iBitmap, iPosition.iX, iPosition.iY) : 0; }

void TBitmapUtil::SetPixel(TUint32 aValue) {
  if (!Inside()) return;
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(iBitmap->DisplayMode());
  gdi::WriteRaw(*iBitmap, iPosition.iX, iPosition.iY, bits >= 32 ? aValue : aValue & ((1u << bits) - 1));
}
