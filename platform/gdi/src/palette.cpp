// The palettes of the indexed colour modes, EColor16 and EColor256.
#include <gdi.h>

#include <array>

namespace {

// Black, the dark and the full primaries and secondaries, two grays, white.
const TUint32 KColor16[16] = {
    0x000000, 0x555555, 0x800000, 0x808000, 0x008000, 0xFF0000, 0xFFFF00, 0x00FF00,
    0xFF00FF, 0x0000FF, 0x00FFFF, 0x800080, 0x000080, 0x008080, 0xAAAAAA, 0xFFFFFF,
};

// A 6 x 6 x 6 colour cube (index red * 36 + green * 6 + blue, levels in steps
// of 51) followed by 40 grays that lie between the cube's grays.
const std::array<TUint32, 256> KColor256 = [] {
  std::array<TUint32, 256> palette{};
  for (TInt i = 0; i < 216; ++i) {
    palette[i] = TUint32(i / 36 * 51) << 16 | TUint32(i / 6 % 6 * 51) << 8 | TUint32(i % 6 * 51);
  }
  for (TInt i = 216; i < 256; ++i) {
    const TUint32 gray = TUint32((i - 215) * 255 / 41);
    palette[i] = gray << 16 | gray << 8 | gray;
  }
  return palette;
}();

TInt Distance(const TRgb& aColor, TUint32 aEntry) {
  const TInt red = aColor.Red() - TInt(aEntry >> 16 & 0xFF);
  const TInt green = aColor.Green() - TInt(aEntry >> 8 & 0xFF);
  const TInt blue = aColor.Blue() - TInt(aEntry & 0xFF);
  return red * red + green * green + blue * blue;
}

// The first entry nearest to the colour.
TInt Nearest(const TRgb& aColor, const TUint32* aPalette, TInt aCount) {
  TInt best = 0;
  TInt bestDistance = KMaxTInt;
  for (TInt i = 0; i < aCount && bestDistance > 0; ++i) {
    const TInt distance = Distance(aColor, aPalette[i]);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

TInt TRgb::Color16() const { return Nearest(*this, KColor16, 16); }

TInt TRgb::Color256() const {
  // A colour on the cube's levels is its own entry.
  if (Red() % 51 == 0 && Green() % 51 == 0 && Blue() % 51 == 0) {
    return Red() / 51 * 36 + Green() / 51 * 6 + Blue() / 51;
  }
  return Nearest(*this, KColor256.data(), 256);
}

TRgb TRgb::Color16(TInt aIndex) { return TRgb(KColor16[aIndex & 15] | 0xFF000000u); }

TRgb TRgb::Color256(TInt aIndex) { return TRgb(KColor256[aIndex & 255] | 0xFF000000u); }
