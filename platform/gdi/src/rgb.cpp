// Colour conversions and the pixel formats of the display modes.
#include "pixels.h"

#include <cstdlib>

namespace {

// The 16-colour table: black, the eight dark colours, light gray, gray and
// the six bright colours, then white.
const TUint32 KColor16[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The 256-colour table: a 6x6x6 cube (index red * 36 + green * 6 + blue, six
// levels 51 apart) and 40 grays, eight between each two gray levels of the
// cube, so that no two entries are the same colour.
const TInt KCubeLevels = 6;
const TInt KCubeStep = 51;
const TInt KCubeSize = KCubeLevels * KCubeLevels * KCubeLevels;
const TInt KGraysBetween = 8;

TInt Color256Gray(TInt aIndex) {
  const TInt gap = aIndex / KGraysBetween;
  const TInt step = aIndex % KGraysBetween + 1;
  return gap * KCubeStep + (step * KCubeStep + (KGraysBetween + 1) / 2) / (KGraysBetween + 1);
}

TUint32 Color256Value(TInt aIndex) {
  if (aIndex >= KCubeSize) {
    const TUint32 gray = Color256Gray(aIndex - KCubeSize);
    return gray << 16 | gray << 8 | gray;
  }
  const TUint32 red = aIndex / 36 * KCubeStep;
  const TUint32 green = aIndex / 6 % 6 * KCubeStep;
  const TUint32 blue = aIndex % 6 * KCubeStep;
  return red << 16 | green << 8 | blue;
}

TInt Distance(const TRgb& aColor, TUint32 aValue) {
  const TInt red = aColor.Red() - TInt(aValue >> 16 & 0xFF);
  const TInt green = aColor.Green() - TInt(aValue >> 8 & 0xFF);
  const TInt blue = aColor.Blue() - TInt(aValue & 0xFF);
  return red * red + green * green + blue * blue;
}

// An n-bit channel widened to 8 bits by repeating its top bits.
TInt Widen(TInt aValue, TInt aBits) { return aValue << (8 - aBits) | aValue >> (2 * aBits - 8); }

// The nearest n-bit channel value of each 8-bit one, the lower on a tie.
struct TChannelTable {
  explicit TChannelTable(TInt aBits) {
    TInt value = 0;
    for (TInt level = 0; level < 256; ++level) {
      while (value + 1 < (1 << aBits) && Widen(value + 1, aBits) - level < level - Widen(value, aBits)) ++value;
      iNearest[level] = TUint8(value);
    }
  }
  TUint8 iNearest[256];
};

const TChannelTable KNearest5(5);
const TChannelTable KNearest6(6);

}  // namespace

TInt TRgb::Color16() const {
  TInt best = 0;
  TInt bestDistance = Distance(*this, KColor16[0]);
  for (TInt i = 1; i < 16; ++i) {
    const TInt distance = Distance(*this, KColor16[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

TRgb TRgb::Color16(TInt aColor16) { return Color16M(KColor16[aColor16 & 15]); }

// The gray entries nearest to the colours whose channels sum to each value
// s: a colour's distance to a gray of level v is 3 (v - s / 3)^2 plus what
// does not depend on v, so the nearest gray is the level nearest to the
// mean, the lower on a tie.
struct TNearestGrays {
  TNearestGrays() {
    const TInt grays = 256 - KCubeSize;
    for (TInt sum = 0; sum <= 3 * 255; ++sum) {
      TInt best = 0;
      for (TInt i = 1; i < grays; ++i) {
        if (std::abs(3 * Color256Gray(i) - sum) < std::abs(3 * Color256Gray(best) - sum)) best = i;
      }
      iIndex[sum] = TUint8(best);
    }
  }
  TUint8 iIndex[3 * 255 + 1];
};

// The nearest cube colour is the nearest level in each channel (a level is
// never exactly between two, they are 51 apart); the nearest gray is nearer
// only when strictly so.
TInt TRgb::Color256() const {
  static const TNearestGrays grays;
  const TInt best = (Red() + KCubeStep / 2) / KCubeStep * 36 + (Green() + KCubeStep / 2) / KCubeStep * 6 +
                    (Blue() + KCubeStep / 2) / KCubeStep;
  const TInt gray = KCubeSize + grays.iIndex[Red() + Green() + Blue()];
  return Distance(*this, Color256Value(gray)) < Distance(*this, Color256Value(best)) ? gray : best;
}

TRgb TRgb::Color256(TInt aColor256) { return Color16M(Color256Value(aColor256 & 255)); }

// 0 to 255 on 0 to 15 steps of 17: x / 17 rounded, never a tie.
TInt TRgb::Color4K() const { return (Red() + 8) / 17 << 8 | (Green() + 8) / 17 << 4 | (Blue() + 8) / 17; }

TRgb TRgb::Color4K(TInt aColor4K) {
  return TRgb((aColor4K >> 8 & 15) * 17, (aColor4K >> 4 & 15) * 17, (aColor4K & 15) * 17);
}

TInt TRgb::Color64K() const {
  return KNearest5.iNearest[Red()] << 11 | KNearest6.iNearest[Green()] << 5 | KNearest5.iNearest[Blue()];
}

TRgb TRgb::Color64K(TInt aColor64K) {
  return TRgb(Widen(aColor64K >> 11 & 0x1F, 5), Widen(aColor64K >> 5 & 0x3F, 6), Widen(aColor64K & 0x1F, 5));
}

TInt TDisplayModeUtils::NumDisplayModeBitsPerPixel(TDisplayMode aMode) {
  switch (aMode) {
    case EGray2:
      return 1;
    case EGray4:
      return 2;
    case EGray16:
    case EColor16:
      return 4;
    case EGray256:
    case EColor256:
      return 8;
    case EColor4K:
      return 12;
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

TUint32 TDisplayModeUtils::PixelValue(TDisplayMode aMode, const TRgb& aColor) {
  switch (aMode) {
    case EGray2:
      return aColor.Gray2();
    case EGray4:
      return aColor.Gray4();
    case EGray16:
      return aColor.Gray16();
    case EGray256:
      return aColor.Gray256();
    case EColor16:
      return aColor.Color16();
    case EColor256:
      return aColor.Color256();
    case EColor4K:
      return aColor.Color4K();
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

namespace gdi {

TInt StorageBits(TDisplayMode aMode) {
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(aMode);
  return bits == 12 ? 16 : bits;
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
    case EColor16:
      return TRgb::Color16(aPixel);
    case EColor256:
      return TRgb::Color256(aPixel);
    case EColor4K:
      return TRgb::Color4K(aPixel);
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
  const TInt bits = StorageBits(aBitmap.DisplayMode());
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
  PutRaw(Row(aBitmap, aY), StorageBits(aBitmap.DisplayMode()), aX, aPixel);
}

TRect ClipToBitmap(const TRect& aRect, const CFbsBitmap& aBitmap) {
  TRect rect = aRect;
  const TRect area(aBitmap.SizeInPixels());
  if (!rect.Intersects(area)) return TRect();
  rect.Intersection(area);
  return rect;
}

}  // namespace gdi
