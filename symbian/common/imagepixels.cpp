// CImagePeer: reading pixels back, the pixel format, one pixel's change,
// flipped copies and copying an area into another image.
#include "imagepeer.h"

#include <algorithm>

namespace {

// Set as the error text when getDirectPaletteMasks finds no row for the bitmap's mode.
_LIT(KUnsupportedDirect, "Unsupported color depth for direct color");
// Set as the error text when getPalette finds no row for the bitmap's mode.
_LIT(KUnsupportedIndexed, "Unsupported color depth for indexed color");

struct TDirectMasks {
  TDisplayMode iMode;
  int iRed;
  int iGreen;
  int iBlue;
};

// getDirectPaletteMasks picks the row whose mode matches the bitmap's. Any mode not listed here,
// including no bitmap (ENone), sets the error.
const TDirectMasks KDirectMasks[] = {
    {EColor64K, 0xF800, 0x07E0, 0x001F},
    {EColor16M, 0xFF0000, 0xFF00, 0xFF},
    {EColor4K, 0xF00, 0xF0, 0xF},
};

struct TPaletteMode {
  TDisplayMode iMode;
  TInt iEntries;
  TRgb (*iColor)(TInt aIndex);
};

// The colour of each index is computed by the TRgb function, so EColor4K and EColor64K are listed
// too, with the pixel value as the index.
const TPaletteMode KPaletteModes[] = {
    {EGray2, 2, TRgb::Gray2},        {EGray4, 4, TRgb::Gray4},           {EGray16, 16, TRgb::Gray16},
    {EGray256, 256, TRgb::Gray256},  {EColor16, 16, TRgb::Color16},      {EColor256, 256, TRgb::Color256},
    {EColor4K, 4096, TRgb::Color4K}, {EColor64K, 65536, TRgb::Color64K},
};

// A point given in 64 bits, inside the bitmap or not.
TBool Inside(const CFbsBitmap& aBitmap, TInt64 aX, TInt64 aY) {
  const TSize size = aBitmap.SizeInPixels();
  return aX >= 0 && aY >= 0 && aX < size.iWidth && aY < size.iHeight;
}

// The pixel order inside a byte reversed: the platform keeps the first
// pixel in the low bits, Java in the high bits.
TUint8 ReversePixels(TUint8 aByte, TInt aDepth) {
  TUint8 result = 0;
  const TUint8 bits = TUint8((1 << aDepth) - 1);
  // Example for depth 2 and byte 0xE4: the pixels from low to high are 00, 01, 10, 11, and they
  // land high to low to give 0x1B.
  for (TInt i = 0; i < 8; i += aDepth) result |= TUint8(((aByte >> i) & bits) << (8 - aDepth - i));
  return result;
}

// The width and height of a rectangle from outside, without overflow.
TInt64 Width(const TRect& aRect) { return TInt64(aRect.iBr.iX) - aRect.iTl.iX; }
TInt64 Height(const TRect& aRect) { return TInt64(aRect.iBr.iY) - aRect.iTl.iY; }

}  // namespace

// A 24-bit bitmap with a mask is reported as 32 bits, so the alpha is counted. A 16-bit bitmap
// with a mask stays 16; without a bitmap the depth is 0.
int CImagePeer::getDepth() const {
  if (!bitmap) return 0;
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(bitmap->DisplayMode());
  return bits == 24 && mask ? 32 : bits;
}

void CImagePeer::getBounds(TRect* aRect) const {
  // An overall size, when set (not -1), takes the place of the bitmap's own size.
  if (iOverallImageWidth != -1) {
    *aRect = TRect(0, 0, iOverallImageWidth, iOverallImageHeight);
  } else {
    *aRect = TRect(bitmap ? bitmap->SizeInPixels() : TSize());
  }
}

int CImagePeer::getSize() const {
  if (!bitmap) return 0;
  const TInt depth = getDepth();
  const TSize size = bitmap->SizeInPixels();
  // 4 bytes a pixel above 8 bits, else the row's bits rounded up to bytes.
  const TInt64 rowBytes = depth > 8 ? TInt64(size.iWidth) * 4 : (TInt64(size.iWidth) * depth + 7) / 8;
  // Example: a width of 10 at depth 1 gives (10+7)/8 = 2 bytes a row; at depth 16 it gives 40.
  const TInt64 bytes = rowBytes * size.iHeight;
  // The 64-bit product is clamped so that a huge bitmap answers KMaxTInt instead of wrapping.
  return bytes > KMaxTInt ? KMaxTInt : TInt(bytes);
}

TInt CImagePeer::alphaAt(const TPoint& aPoint) const {
  if (!mask) return 255;
  TRgb value;
  mask->GetPixel(value, aPoint);
  // The mask is EGray256, so this reads back the pixel's gray level, which is the alpha.
  return TInt(value.Value() & 0xFF);
}

void CImagePeer::getRGB(int aStartX, int aStartY, int aWidth, int aHeight, int aOffset, int aScanLength, int* aArray) {
  for (TInt r = 0; r < aHeight; ++r) {
    for (TInt c = 0; c < aWidth; ++c) {
      // Example: offset 5, scan length 10, r = 1 and c = 2 give index 17. Indexes outside 0 to
      // KMaxTInt are skipped, not written.
      const TInt64 index = TInt64(r) * aScanLength + aOffset + c;
      if (index < 0 || index > KMaxTInt) continue;
      const TInt64 x = TInt64(aStartX) + c;
      const TInt64 y = TInt64(aStartY) + r;
      // Outside the bitmap a pixel reads as opaque black.
      TUint32 argb = 0xFF000000u;
      if (bitmap && Inside(*bitmap, x, y)) {
        const TPoint point(static_cast<TInt>(x), static_cast<TInt>(y));
        TRgb color;
        bitmap->GetPixel(color, point);
        // The mask's alpha goes into the top byte over the 24-bit RGB.
        argb = TUint32(alphaAt(point)) << 24 | color.Color16M();
      }
      aArray[index] = int(argb);
    }
  }
}

void CImagePeer::getPixelsHighColor(int* aArray, int aLength, KIV_ErrorStruct* aError) {
  const TInt depth = getDepth();
  // Depths of 8 or less are answered by getPixelsLowColor. A depth of 0 means no bitmap and lands
  // here as well.
  if (depth <= 8) {
    KIV_SetError(aError, KErrNotSupported);
    return;
  }
  TRect bounds;
  getBounds(&bounds);
  const TInt width = bounds.Width();
  const TInt height = bounds.Height();
  TInt written = 0;
  if (depth == 24 || depth == 32) {
    const TSize size = bitmap->SizeInPixels();
    const TUint8* base = reinterpret_cast<const TUint8*>(bitmap->DataAddress());
    for (TInt y = 0; y < height && written < aLength; ++y) {
      // B, G, R in the row; outside the bitmap black.
      const TUint8* row = y < size.iHeight ? base + TInt64(bitmap->DataStride()) * y : nullptr;
      // The pixels this row takes from the bitmap: the smaller of the bounds width and the bitmap
      // width, 0 below the bitmap's last row, capped by the space left. Example: a width of 100, a
      // bitmap 80 wide and 50 entries left give 50.
      const TInt inside = std::min(row ? std::min(width, size.iWidth) : 0, aLength - written);
      int* out = aArray + written;
      for (TInt x = 0; x < inside; ++x) {
        out[x] = int(TUint32(row[3 * x + 2]) << 16 | TUint32(row[3 * x + 1]) << 8 | row[3 * x]);
      }
      if (mask) {
        for (TInt x = 0; x < inside; ++x) out[x] |= int(TUint32(alphaAt(TPoint(x, y))) << 24);
      }
      written += inside;
      // Columns past the bitmap's width carry only the mask's alpha, or 0 without a mask, so they
      // read as black.
      for (TInt x = inside; x < width && written < aLength; ++x) {
        aArray[written++] = mask ? int(TUint32(alphaAt(TPoint(x, y))) << 24) : 0;
      }
    }
  } else if (depth == 16) {
    // Each row as read in the bitmap's mode, one raw 5:6:5 word a pixel.
    HBufC8* buffer = HBufC8::New(CFbsBitmap::ScanLineLength(width, bitmap->DisplayMode()));
    // The buffer holds one scan line of the bounds width in the bitmap's own mode.
    if (!buffer) {
      KIV_SetError(aError, KErrNoMemory);
      return;
    }
    TPtr8 row = buffer->Des();
    for (TInt y = 0; y < height && written < aLength; ++y) {
      bitmap->GetScanLine(row, TPoint(0, y), width, bitmap->DisplayMode());
      // The two bytes are joined little-endian. Example: 0x1F then 0xF8 give 0xF81F.
      for (TInt x = 0; x < width && written < aLength; ++x) aArray[written++] = row[2 * x] | row[2 * x + 1] << 8;
    }
    delete buffer;
  }
}

void CImagePeer::getPixelsLowColor(unsigned char* aArray, int aLength, KIV_ErrorStruct* aError) {
  const TInt depth = getDepth();
  // Depth 0 means there is no bitmap.
  if (depth > 8 || depth == 0) {
    KIV_SetError(aError, KErrNotSupported);
    return;
  }
  TRect bounds;
  getBounds(&bounds);
  const TInt width = bounds.Width();
  const TDisplayMode mode = bitmap->DisplayMode();
  HBufC8* buffer = HBufC8::New(CFbsBitmap::ScanLineLength(width, mode));
  if (!buffer) {
    KIV_SetError(aError, KErrNoMemory);
    return;
  }
  TPtr8 row = buffer->Des();
  // A row exports its pixels' bytes only, not the padding to whole words.
  const TInt rowBytes = TInt((TInt64(width) * depth + 7) / 8);
  TInt written = 0;
  for (TInt y = 0; y < bounds.Height() && written < aLength; ++y) {
    bitmap->GetScanLine(row, TPoint(0, y), width, mode);
    for (TInt i = 0; i < rowBytes && i < row.Length() && written < aLength; ++i) {
      // Bytes at depth 8 are copied as they are. Lower depths have their pixels reordered inside
      // each byte.
      aArray[written++] = depth == 8 ? row[i] : ReversePixels(row[i], depth);
    }
  }
  delete buffer;
}

void CImagePeer::getDirectPaletteMasks(int* aRed, int* aGreen, int* aBlue, int* aAlpha, KIV_ErrorStruct* aError) {
  const TDisplayMode mode = bitmap ? bitmap->DisplayMode() : ENone;
  for (const TDirectMasks& masks : KDirectMasks) {
    if (masks.iMode != mode) continue;
    *aRed = masks.iRed;
    *aGreen = masks.iGreen;
    *aBlue = masks.iBlue;
    *aAlpha = mode == EColor16M && mask ? int(0xFF000000u) : 0;
    return;
  }
  KIV_SetError(aError, KErrNotSupported, KUnsupportedDirect);
}

void CImagePeer::getPalette(unsigned char* aRed, unsigned char* aGreen, unsigned char* aBlue, TInt aSize,
                            KIV_ErrorStruct* aError) {
  // Without a bitmap, nothing is written and no error is set.
  if (!bitmap) return;
  for (const TPaletteMode& palette : KPaletteModes) {
    if (palette.iMode != bitmap->DisplayMode()) continue;
    for (TInt i = 0; i < palette.iEntries && i < aSize; ++i) {
      const TRgb color = palette.iColor(i);
      aRed[i] = TUint8(color.Red());
      aGreen[i] = TUint8(color.Green());
      aBlue[i] = TUint8(color.Blue());
    }
    return;
  }
  KIV_SetError(aError, KErrNotSupported, KUnsupportedIndexed);
}

int CImagePeer::getTransparentColor() {
  // The result is cached: -2 means not yet computed, -1 means none.
  if (transparentPixel != -2) return transparentPixel;
  // -1 is stored before the scan, so every early return below caches "none".
  transparentPixel = -1;
  // A 32-bit image has real alpha, so it has no single transparent colour.
  if (!mask || getDepth() == 32) return -1;
  TRect bounds;
  getBounds(&bounds);
  bounds.Intersection(TRect(mask->SizeInPixels()));
  TBitmapUtil maskUtil(mask);
  TBitmapUtil util(bitmap);
  for (TInt y = bounds.iTl.iY; y < bounds.iBr.iY; ++y) {
    for (TInt x = bounds.iTl.iX; x < bounds.iBr.iX; ++x) {
      maskUtil.SetPos(TPoint(x, y));
      // The scan runs row by row inside the bounds cut to the mask. It stops at the first pixel
      // whose mask is 0 (fully transparent) and answers that pixel's raw bitmap value.
      if (maskUtil.GetPixel() != 0) continue;
      util.SetPos(TPoint(x, y));
      transparentPixel = TInt(util.GetPixel());
      return transparentPixel;
    }
  }
  return -1;
}

void CImagePeer::setRgb(TPoint* aPoint, int aArgb) {
  if (!bitmap || !Inside(*bitmap, aPoint->iX, aPoint->iY)) return;  // a write outside is dropped
  const TUint32 argb = TUint32(aArgb);
  // Depths of 24 and above take the ARGB word as it is. Lower depths take the nearest palette
  // index of its RGB.
  const TUint32 value =
      getDepth() >= 24 ? argb : TUint32(getPaletteIndex(TRgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)));
  TBitmapUtil util(bitmap);
  util.Begin(*aPoint);
  util.SetPixel(value);
  util.End();
  const TUint32 alpha = argb >> 24;
  // An opaque write leaves the mask alone; an image with no mask stays without one.
  if (alpha == 255) return;
  if (!mask) {
    // A new mask starts opaque.
    TRect bounds;
    getBounds(&bounds);
    CFbsBitmap* newMask = new CFbsBitmap;
    if (!newMask || newMask->Create(bounds.Size(), EGray256) != KErrNone) {
      delete newMask;
      // If no mask can be made, the colour stays written but the alpha is lost.
      return;
    }
    mask = newMask;
  }
  TBitmapUtil maskUtil(mask);
  maskUtil.Begin(*aPoint);
  // Example: 0x80FF0000 writes 0x80 = 128 into the mask.
  maskUtil.SetPixel(alpha);
  maskUtil.End();
  // The mask changed: the transparent colour is computed anew.
  transparentPixel = -2;
}

CImagePeer* CImagePeer::flip(int aHorizontal, int aVertical, TRect* aRect) {
  const TInt64 width = Width(*aRect);
  const TInt64 height = Height(*aRect);
  // Width and height come from 64-bit arithmetic, so a rectangle that is inverted or wider than
  // KMaxTInt answers null instead of wrapping.
  if (width < 0 || height < 0 || width > KMaxTInt || height > KMaxTInt || !bitmap) return nullptr;
  const TSize size(static_cast<TInt>(width), static_cast<TInt>(height));
  CImagePeer* image = new CImagePeer;
  CFbsBitmap* flipped = image ? new CFbsBitmap : nullptr;
  // The new image holds no bitmap until SetBitmap, so on failure each is deleted on its own. The
  // copy gets no mask, even when the source has one.
  if (!flipped || flipped->Create(size, bitmap->DisplayMode()) != KErrNone) {
    delete flipped;
    delete image;
    return nullptr;
  }
  image->SetBitmap(flipped);
  // Pixel values copied unchanged; without a flag the rectangle as it is.
  // Source pixels outside the bitmap read as 0.
  TBitmapUtil from(bitmap);
  TBitmapUtil to(flipped);
  for (TInt y = 0; y < size.iHeight; ++y) {
    for (TInt x = 0; x < size.iWidth; ++x) {
      const TInt64 sx = TInt64(aRect->iTl.iX) + x;
      const TInt64 sy = TInt64(aRect->iTl.iY) + y;
      // Example: with the horizontal flag and a width of 4, source column 0 lands in column 3.
      to.SetPos(TPoint(aHorizontal ? size.iWidth - 1 - x : x, aVertical ? size.iHeight - 1 - y : y));
      if (Inside(*bitmap, sx, sy)) {
        from.SetPos(TPoint(TInt(sx), TInt(sy)));
        // The raw pixel value is copied, so both bitmaps must share one display mode, which the
        // Create call above ensures.
        to.SetPixel(from);
      } else {
        to.SetPixel(0);
      }
    }
  }
  return image;
}

void CImagePeer::copyArea(CImagePeer* aDestination, const TRect* aRect) {
  CFbsBitmap* target = aDestination->bitmap;
  if (!target || !bitmap) return;
  const TBool direct = aDestination->getDepth() >= 24;
  // Only the destination's pixels can be written: the loop covers them.
  const TSize size = target->SizeInPixels();
  // The area is clamped to the destination's size and always drawn at its origin. A negative width
  // or height makes the loop do nothing.
  const TInt width = TInt(std::min<TInt64>(Width(*aRect), size.iWidth));
  const TInt height = TInt(std::min<TInt64>(Height(*aRect), size.iHeight));
  TBitmapUtil util(target);
  for (TInt y = 0; y < height; ++y) {
    for (TInt x = 0; x < width; ++x) {
      const TInt64 sx = TInt64(aRect->iTl.iX) + x;
      const TInt64 sy = TInt64(aRect->iTl.iY) + y;
      TRgb color = KRgbBlack;
      if (Inside(*bitmap, sx, sy)) bitmap->GetPixel(color, TPoint(TInt(sx), TInt(sy)));
      util.SetPos(TPoint(x, y));
      // A 24-bit or 32-bit destination takes the colour directly; others take the nearest palette
      // index. Source pixels outside the source bitmap come out black, and the mask is not copied.
      util.SetPixel(direct ? color.Color16M() : TUint32(aDestination->getPaletteIndex(color)));
    }
  }
}
