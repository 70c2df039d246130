// Pixel access in the bitmap memory layout, shared by the bitmap and its
// graphics context.
#ifndef GDI_PIXELS_H
#define GDI_PIXELS_H

#include <fbs.h>

namespace gdi {

// The bits a pixel takes in memory: as its mode's bits per pixel, but 16
// for the 12-bit EColor4K, whose pixels are words 0x0RGB.
TInt StorageBits(TDisplayMode aMode);

// The pixel value of a colour in a mode, and the colour of a value.
inline TUint32 ToPixel(TDisplayMode aMode, const TRgb& aColor) { return TDisplayModeUtils::PixelValue(aMode, aColor); }
TRgb FromPixel(TDisplayMode aMode, TUint32 aPixel);

// One pixel value stored at pixel aX of a row of aBits bits a pixel (a
// pixel under 8 bits in its place in its byte, the first in the low bits;
// 24-bit pixels as B, G, R).
inline void PutRaw(TUint8* aRow, TInt aBits, TInt aX, TUint32 aPixel) {
  switch (aBits) {
    case 8:
      aRow[aX] = TUint8(aPixel);
      return;
    case 16:
      reinterpret_cast<TUint16*>(aRow)[aX] = TUint16(aPixel);
      return;
    case 24: {
      TUint8* pixel = aRow + 3 * aX;
      pixel[0] = TUint8(aPixel);
      pixel[1] = TUint8(aPixel >> 8);
      pixel[2] = TUint8(aPixel >> 16);
      return;
    }
    case 32:
      reinterpret_cast<TUint32*>(aRow)[aX] = aPixel;
      return;
    default: {
      const TInt bit = aX * aBits;
      const TUint mask = ((1u << aBits) - 1) << (bit % 8);
      aRow[bit / 8] = TUint8((aRow[bit / 8] & ~mask) | ((aPixel << (bit % 8)) & mask));
      return;
    }
  }
}

// Raw pixels; the caller keeps (aX, aY) inside the bitmap.
TUint32 ReadRaw(const CFbsBitmap& aBitmap, TInt aX, TInt aY);
void WriteRaw(CFbsBitmap& aBitmap, TInt aX, TInt aY, TUint32 aPixel);

inline TRgb Read(const CFbsBitmap& aBitmap, TInt aX, TInt aY) {
  return FromPixel(aBitmap.DisplayMode(), ReadRaw(aBitmap, aX, aY));
}
inline void Write(CFbsBitmap& aBitmap, TInt aX, TInt aY, const TRgb& aColor) {
  WriteRaw(aBitmap, aX, aY, ToPixel(aBitmap.DisplayMode(), aColor));
}

// The first row byte of a bitmap.
inline TUint8* Row(const CFbsBitmap& aBitmap, TInt aY) {
  return reinterpret_cast<TUint8*>(aBitmap.DataAddress()) + aY * aBitmap.DataStride();
}

// aRect cut to the bitmap's area; empty when they share nothing.
TRect ClipToBitmap(const TRect& aRect, const CFbsBitmap& aBitmap);

}  // namespace gdi

#endif
