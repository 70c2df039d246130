// Colour conversions and the pixel formats of the display modes.
#include "pixels.h"

TRgb TRgb::Color64K(TInt aColor64K) {
  const TInt red = (aColor64K >> 11) & 0x1F;
  const TInt green = (aColor64K >> 5) & 0x3F;
  const TInt blue = aColor64K & 0x1F;
  return TRgb(red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2);
}

TInt TRgb::Color256() const {
  const auto level = [](TInt aComponent) { return (aComponent + 25) / 51; };
  return level(Red()) + 6 * level(Green()) + 36 * level(Blue());
}

TRgb TRgb::Color256(TInt aColor256) {
  if (aColor256 < 0 || aColor256 >= 216) return KRgbBlack;
  return TRgb(aColor256 % 6 * 51, aColor256 / 6 % 6 * 51, aColor256 / 36 * 51);
}

TInt TDisplayModeUtils::NumDisplayModeBitsPerPixel(TDisplayMode aMode) {
  switch (aMode) {
    case EGray2:
      return 1;
    case EGray4:
      return 2;
    case EGray16:
      return 4;
    case EGray256:
    case EColor256:
      return 8;
    case EColor64K:
      return 16;
    case EColor16M:
      return 24;
    case EColor16MU:
    case EColor16MA:
      return 32;
    default:
      return 0;
  }
}

namespace gdi {

TUint32 ToPixel(TDisplayMode aMode, const TRgb& aColor) {
  switch (aMode) {
    case EGray2:
      return aColor.Gray2();
    case EGray4:
      return aColor.Gray4();
    case EGray16:
      return aColor.Gray16();
    case EGray256:
      return aColor.Gray256();
    case EColor256:
      return aColor.Color256();
    case EColor64K:
      return aColor.Color64K();
    case EColor16M:
      return aColor.Color16M();
    case EColor16MU:
      return aColor.Color16MU();
    case EColor16MA:
      return aColor.Color16MA();
    default:
      return 0;
  }
}

TRgb FromPixel(TDisplayMode aMode, TUint32 aPixel) {
  switch (aMode) {
    case EGray2:
      return TRgb::Gray2(aPixel);
    case EGray4:
      return TRgb::Gray4(aPixel);
    case EGray16:
      return TRgb::Gray16(aPixel);
    case EGray256:
      return TRgb::Gray256(aPixel);
    case EColor256:
      return TRgb::Color256(aPixel);
    case EColor64K:
      return TRgb::Color64K(aPixel);
    case EColor16M:
      return TRgb::Color16M(aPixel);
    case EColor16MU:
      return TRgb::Color16MU(aPixel);
    case EColor16MA:
      return TRgb::Color16MA(aPixel);
    default:
      return KRgbBlack;
  }
}

TUint32 ReadRaw(const CFbsBitmap& aBitmap, TInt aX, TInt aY) {
  const TUint8* row = Row(aBitmap, aY);
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(aBitmap.DisplayMode());
  switch (bits) {
    case 16:
      return reinterpret_cast<const TUint16*>(row)[aX];
    case 24: {
      const TUint8* pixel = row + 3 * aX;
      return TUint32(pixel[2]) << 16 | TUint32(pixel[1]) << 8 | pixel[0];
    }
    case 32:
      return reinterpret_cast<const TUint32*>(row)[aX];
    case 8:
      return row[aX];
    default: {
      const TInt bit = aX * bits;
      return (row[bit / 8] >> (bit % 8)) & ((1u << bits) - 1);
    }
  }
}

void WriteRaw(CFbsBitmap& aBitmap, TInt aX, TInt aY, TUint32 aPixel) {
  TUint8* row = Row(aBitmap, aY);
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(aBitmap.DisplayMode());
  switch (bits) {
    case 16:
      reinterpret_cast<TUint16*>(row)[aX] = TUint16(aPixel);
      return;
    case 24: {
      TUint8* pixel = row + 3 * aX;
      pixel[0] = TUint8(aPixel);
      pixel[1] = TUint8(aPixel >> 8);
      pixel[2] = TUint8(aPixel >> 16);
      return;
    }
    case 32:
      reinterpret_cast<TUint32*>(row)[aX] = aPixel;
      return;
    case 8:
      row[aX] = TUint8(aPixel);
      return;
    default: {
      const TInt bit = aX * bits;
      const TUint mask = ((1u << bits) - 1) << (bit % 8);
      row[bit / 8] = TUint8((row[bit / 8] & ~mask) | ((aPixel << (bit % 8)) & mask));
      return;
    }
  }
}

TRect ClipToBitmap(const TRect& aRect, const CFbsBitmap& aBitmap) {
  TRect rect = aRect;
  const TRect area(aBitmap.SizeInPixels());
  if (!rect.Intersects(area)) return TRect();
  rect.Intersection(area);
  return rect;
}

}  // namespace gdi
