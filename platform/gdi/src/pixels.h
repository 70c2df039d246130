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
