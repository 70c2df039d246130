// Row readers, writers and converters between display modes.
#include "rowconvert.h"

#include "vector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace gdi {

namespace {

// Colours go through a buffer of this many pixels at a time.
const TInt KChunk = 256;

TUint32 Channel(TUint32 aColour, TInt aShift) { return aColour >> aShift & 0xFF; }

// The nearest 5- and 6-bit levels of an 8-bit channel, the lower on a tie:
// what the EColor64K tables hold, worked out.
inline TUint32 Level5(TUint32 aChannel) { return (aChannel * 31 + 131) >> 8; }
inline TUint32 Level6(TUint32 aChannel) { return (aChannel * 63 + 129) >> 8; }
// And back: a level widened to 8 bits by repeating its top bits.
inline TUint32 Widen5(TUint32 aLevel) { return aLevel << 3 | aLevel >> 2; }
inline TUint32 Widen6(TUint32 aLevel) { return aLevel << 2 | aLevel >> 4; }

// The same as tables of each channel's bits in the pixel: one look-up a
// channel is quicker than the sums where pixels go one by one.
struct TLevels64K {
  TLevels64K() {
    for (TUint32 level = 0; level < 256; ++level) {
      iRed[level] = TUint16(Level5(level) << 11);
      iGreen[level] = TUint16(Level6(level) << 5);
      iBlue[level] = TUint16(Level5(level));
    }
  }
  TUint16 iRed[256], iGreen[256], iBlue[256];
};

const TLevels64K KLevels64K;

inline TUint32 Pixel64K(TUint32 aRed, TUint32 aGreen, TUint32 aBlue) {
  return KLevels64K.iRed[aRed] | KLevels64K.iGreen[aGreen] | KLevels64K.iBlue[aBlue];
}

TUint32 Gray256Of(TUint32 aColour) {
  return (2 * Channel(aColour, 16) + 5 * Channel(aColour, 8) + (aColour & 0xFF)) / 8;
}

// The EColor256 rule, its tables worked out once: each channel rounded to
// the nearest of the cube's six levels (51 apart, never a tie), the nearest
// of the 40 grays by the channel sum, and the gray only when strictly
// nearer than the cube colour; the same index as TRgb::Color256. The
// EColor16 table's channels for the nearest of its 16 entries.
struct TIndexed {
  TIndexed() {
    for (TInt c = 0; c < 256; ++c) iLevel[c] = TUint8((c + 25) / 51);
    const TInt grays = 40;
    TInt level[grays];
    for (TInt i = 0; i < grays; ++i) level[i] = TRgb::Color256(216 + i).Red();
    for (TInt sum = 0; sum <= 3 * 255; ++sum) {
      TInt best = 0;
      for (TInt i = 1; i < grays; ++i) {
        if (std::abs(3 * level[i] - sum) < std::abs(3 * level[best] - sum)) best = i;
      }
      iGray[sum] = TUint16((216 + best) << 8 | level[best]);
    }
    for (TInt i = 0; i < 16; ++i) {
      const TRgb entry = TRgb::Color16(i);
      iRed16[i] = entry.Red();
      iGreen16[i] = entry.Green();
      iBlue16[i] = entry.Blue();
    }
  }
  TUint8 iLevel[256];
  TUint16 iGray[3 * 255 + 1];  // index << 8 | level
  TInt iRed16[16], iGreen16[16], iBlue16[16];
};

const TIndexed KIndexed;

inline TUint32 Pixel256(TUint32 aColour) {
  const TInt r = TInt(Channel(aColour, 16)), g = TInt(Channel(aColour, 8)), b = TInt(aColour & 0xFF);
  const TInt lr = KIndexed.iLevel[r], lg = KIndexed.iLevel[g], lb = KIndexed.iLevel[b];
  const TInt cr = r - 51 * lr, cg = g - 51 * lg, cb = b - 51 * lb;
  const TUint32 gray = KIndexed.iGray[r + g + b];
  const TInt v = TInt(gray & 0xFF);
  const TInt gr = r - v, gg = g - v, gb = b - v;
  return gr * gr + gg * gg + gb * gb < cr * cr + cg * cg + cb * cb ? gray >> 8 : TUint32(lr * 36 + lg * 6 + lb);
}

inline TUint32 Pixel16(TUint32 aColour) {
  const TInt r = TInt(Channel(aColour, 16)), g = TInt(Channel(aColour, 8)), b = TInt(aColour & 0xFF);
  TUint32 best = 0;
  TInt nearest = KMaxTInt;
  for (TInt i = 0; i < 16; ++i) {
    const TInt dr = r - KIndexed.iRed16[i], dg = g - KIndexed.iGreen16[i], db = b - KIndexed.iBlue16[i];
    const TInt distance = dr * dr + dg * dg + db * db;
    if (distance < nearest) {
      nearest = distance;
      best = TUint32(i);
    }
  }
  return best;
}

// Each display mode's formulas, in one place: Colour, the colour of pixel
// aX of a row (the modes of 12 bits or more); Pixel, the pixel value of a
// colour, as TDisplayModeUtils::PixelValue gives it; KBits, the bits a
// pixel takes in memory.
template <TDisplayMode KMode> struct TFormula;

template <> struct TFormula<EColor64K> {
  static const TInt KBits = 16;
  static TUint32 Of(TUint32 aValue) {
    return 0xFF000000u | Widen5(aValue >> 11 & 0x1F) << 16 | Widen6(aValue >> 5 & 0x3F) << 8 | Widen5(aValue & 0x1F);
  }
  static TUint32 Colour(const TUint8* aRow, TInt aX) { return Of(reinterpret_cast<const TUint16*>(aRow)[aX]); }
  static TUint32 Pixel(TUint32 aColour) { return Pixel64K(aColour >> 16 & 0xFF, aColour >> 8 & 0xFF, aColour & 0xFF); }
};

template <> struct TFormula<EColor4K> {
  static const TInt KBits = 16;
  static TUint32 Of(TUint32 aValue) {
    return 0xFF000000u | (aValue >> 8 & 15) * 17 << 16 | (aValue >> 4 & 15) * 17 << 8 | (aValue & 15) * 17;
  }
  static TUint32 Colour(const TUint8* aRow, TInt aX) { return Of(reinterpret_cast<const TUint16*>(aRow)[aX]); }
  static TUint32 Pixel(TUint32 aColour) {
    return (Channel(aColour, 16) + 8) / 17 << 8 | (Channel(aColour, 8) + 8) / 17 << 4 | ((aColour & 0xFF) + 8) / 17;
  }
};

template <> struct TFormula<EColor16M> {
  static const TInt KBits = 24;
  static TUint32 Colour(const TUint8* aRow, TInt aX) {
    const TUint8* p = aRow + 3 * aX;
    return 0xFF000000u | TUint32(p[2]) << 16 | TUint32(p[1]) << 8 | p[0];
  }
  static TUint32 Pixel(TUint32 aColour) { return aColour & 0xFFFFFF; }
};

template <> struct TFormula<EColor16MU> {
  static const TInt KBits = 32;
  static TUint32 Colour(const TUint8* aRow, TInt aX) {
    return reinterpret_cast<const TUint32*>(aRow)[aX] | 0xFF000000u;
  }
  static TUint32 Pixel(TUint32 aColour) { return aColour | 0xFF000000u; }
};

template <> struct TFormula<EColor16MA> {
  static const TInt KBits = 32;
  static TUint32 Colour(const TUint8* aRow, TInt aX) { return reinterpret_cast<const TUint32*>(aRow)[aX]; }
  static TUint32 Pixel(TUint32 aColour) { return aColour; }
};

template <> struct TFormula<EGray256> {
  static const TInt KBits = 8;
  static TUint32 Pixel(TUint32 aColour) { return Gray256Of(aColour); }
};

template <> struct TFormula<EGray16> {
  static const TInt KBits = 4;
  static TUint32 Pixel(TUint32 aColour) { return (Gray256Of(aColour) + 8) / 17; }
};

template <> struct TFormula<EGray4> {
  static const TInt KBits = 2;
  static TUint32 Pixel(TUint32 aColour) { return (Gray256Of(aColour) + 42) / 85; }
};

template <> struct TFormula<EGray2> {
  static const TInt KBits = 1;
  static TUint32 Pixel(TUint32 aColour) { return Gray256Of(aColour) >= 128 ? 1 : 0; }
};

template <> struct TFormula<EColor256> {
  static const TInt KBits = 8;
  static TUint32 Pixel(TUint32 aColour) { return Pixel256(aColour); }
};

template <> struct TFormula<EColor16> {
  static const TInt KBits = 4;
  static TUint32 Pixel(TUint32 aColour) { return Pixel16(aColour); }
};

// aFn(TFormula<mode>()) for a mode of 12 bits or more; EFalse for others.
template <class TFn> TBool WithDirect(TDisplayMode aMode, TFn&& aFn) {
  switch (aMode) {
    case EColor4K:
      aFn(TFormula<EColor4K>());
      return ETrue;
    case EColor64K:
      aFn(TFormula<EColor64K>());
      return ETrue;
    case EColor16M:
      aFn(TFormula<EColor16M>());
      return ETrue;
    case EColor16MU:
      aFn(TFormula<EColor16MU>());
      return ETrue;
    case EColor16MA:
      aFn(TFormula<EColor16MA>());
      return ETrue;
    default:
      return EFalse;
  }
}

// The same for every mode; EFalse for none.
template <class TFn> TBool WithMode(TDisplayMode aMode, TFn&& aFn) {
  switch (aMode) {
    case EGray2:
      aFn(TFormula<EGray2>());
      return ETrue;
    case EGray4:
      aFn(TFormula<EGray4>());
      return ETrue;
    case EGray16:
      aFn(TFormula<EGray16>());
      return ETrue;
    case EGray256:
      aFn(TFormula<EGray256>());
      return ETrue;
    case EColor16:
      aFn(TFormula<EColor16>());
      return ETrue;
    case EColor256:
      aFn(TFormula<EColor256>());
      return ETrue;
    default:
      return WithDirect(aMode, aFn);
  }
}

// The value of pixel aX of a row of aBits (8 or fewer) bits a pixel.
inline TUint32 SmallValue(const TUint8* aRow, TInt aBits, TInt aX) {
  if (aBits == 8) return aRow[aX];
  const TInt bit = aX * aBits;
  return (aRow[bit / 8] >> (bit % 8)) & ((1u << aBits) - 1);
}

// Whether writing a pixel's colour back gives the pixel unchanged for every
// value the mode stores in whole bytes.
TBool RoundTrips(TDisplayMode aMode) {
  switch (aMode) {
    case EGray256:
    case EColor256:
    case EColor64K:
    case EColor16M:
    case EColor16MA:
      return ETrue;
    default:
      return EFalse;
  }
}

// aCount pixel values under 8 bits each stored from pixel aX of a row of
// aBits (1, 2 or 4) bits a pixel: the pixels of each whole byte put
// together before the byte is stored.
void PutSmall(TUint8* aRow, TInt aBits, TInt aX, const TUint8* aValues, TInt aCount) {
  // Pixels a byte: 1 << shift.
  const TInt shift = aBits == 1 ? 3 : aBits == 2 ? 2 : 1;
  const TInt within = (1 << shift) - 1;
  const TInt head = std::min(aCount, (within + 1 - (aX & within)) & within);
  for (TInt i = 0; i < head; ++i) PutRaw(aRow, aBits, aX + i, aValues[i]);
  const TInt bytes = (aCount - head) >> shift;
  TUint8* out = aRow + ((aX + head) >> shift);
  const TUint8* in = aValues + head;
  switch (aBits) {
    case 1:
      for (TInt b = 0; b < bytes; ++b, in += 8)
        out[b] =
            TUint8(in[0] | in[1] << 1 | in[2] << 2 | in[3] << 3 | in[4] << 4 | in[5] << 5 | in[6] << 6 | in[7] << 7);
      break;
    case 2:
      for (TInt b = 0; b < bytes; ++b, in += 4) out[b] = TUint8(in[0] | in[1] << 2 | in[2] << 4 | in[3] << 6);
      break;
    default:
      for (TInt b = 0; b < bytes; ++b, in += 2) out[b] = TUint8(in[0] | in[1] << 4);
      break;
  }
  for (TInt i = head + (bytes << shift); i < aCount; ++i) PutRaw(aRow, aBits, aX + i, aValues[i]);
}

// aCount pixels aPixel(0), aPixel(1), ... stored from pixel aX of a row of
// aBits bits a pixel.
template <class TPixel> void StoreAll(TUint8* aRow, TInt aX, TInt aCount, TInt aBits, TPixel aPixel) {
  switch (aBits) {
    case 8:
      for (TInt i = 0; i < aCount; ++i) aRow[aX + i] = TUint8(aPixel(i));
      return;
    case 16: {
      TUint16* out = reinterpret_cast<TUint16*>(aRow) + aX;
      for (TInt i = 0; i < aCount; ++i) out[i] = TUint16(aPixel(i));
      return;
    }
    case 24: {
      TUint8* out = aRow + 3 * aX;
      for (TInt i = 0; i < aCount; ++i, out += 3) {
        const TUint32 pixel = aPixel(i);
        out[0] = TUint8(pixel);
        out[1] = TUint8(pixel >> 8);
        out[2] = TUint8(pixel >> 16);
      }
      return;
    }
    case 32: {
      TUint32* out = reinterpret_cast<TUint32*>(aRow) + aX;
      for (TInt i = 0; i < aCount; ++i) out[i] = aPixel(i);
      return;
    }
    default: {
      TUint8 values[KChunk];
      for (TInt done = 0; done < aCount; done += KChunk) {
        const TInt count = std::min(KChunk, aCount - done);
        for (TInt i = 0; i < count; ++i) values[i] = TUint8(aPixel(done + i));
        PutSmall(aRow, aBits, aX + done, values, count);
      }
      return;
    }
  }
}

struct TAtRun {
  TInt iX;
  TInt operator()(TInt aI) const { return iX + aI; }
};

struct TAtList {
  const TInt* iXs;
  TInt operator()(TInt aI) const { return iXs[aI]; }
};

TUint32 BlendChannel(TUint32 aSource, TUint32 aDest, TUint32 aAlpha) {
  return (aSource * aAlpha + aDest * (255 - aAlpha) + 127) / 255;
}

// ---- wide steps: the formulas above, eight pixels at a time

#ifdef GDI_VECTOR
const TBool KHasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));

// The channels of eight EColor64K pixels widened to 8 bits, in 16-bit
// lanes.
inline void Channels64K(__m128i aPixels, __m128i& aRed, __m128i& aGreen, __m128i& aBlue) {
  const __m128i k31 = _mm_set1_epi16(31), k63 = _mm_set1_epi16(63);
  const __m128i r5 = _mm_srli_epi16(aPixels, 11);
  const __m128i g6 = _mm_and_si128(_mm_srli_epi16(aPixels, 5), k63);
  const __m128i b5 = _mm_and_si128(aPixels, k31);
  aRed = _mm_or_si128(_mm_slli_epi16(r5, 3), _mm_srli_epi16(r5, 2));
  aGreen = _mm_or_si128(_mm_slli_epi16(g6, 2), _mm_srli_epi16(g6, 4));
  aBlue = _mm_or_si128(_mm_slli_epi16(b5, 3), _mm_srli_epi16(b5, 2));
}

// And of eight EColor4K pixels.
inline void Channels4K(__m128i aPixels, __m128i& aRed, __m128i& aGreen, __m128i& aBlue) {
  const __m128i k15 = _mm_set1_epi16(15);
  const __m128i r = _mm_and_si128(_mm_srli_epi16(aPixels, 8), k15);
  const __m128i g = _mm_and_si128(_mm_srli_epi16(aPixels, 4), k15);
  const __m128i b = _mm_and_si128(aPixels, k15);
  aRed = _mm_or_si128(_mm_slli_epi16(r, 4), r);
  aGreen = _mm_or_si128(_mm_slli_epi16(g, 4), g);
  aBlue = _mm_or_si128(_mm_slli_epi16(b, 4), b);
}

// Eight EColor64K and EColor4K pixels of channels in 16-bit lanes: the
// nearest levels, (c * 31 + 131) >> 8 and (c * 63 + 129) >> 8; (c + 8) / 17
// as ((c + 8) * 3856) >> 16, which is the same for every channel.
inline __m128i Pixels64KOf(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i k31 = _mm_set1_epi16(31), k63 = _mm_set1_epi16(63);
  const __m128i k131 = _mm_set1_epi16(131), k129 = _mm_set1_epi16(129);
  const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(aRed, k31), k131), 8);
  const __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(aGreen, k63), k129), 8);
  const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(aBlue, k31), k131), 8);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

inline __m128i Pixels4KOf(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i k8 = _mm_set1_epi16(8), kDivide = _mm_set1_epi16(3856);
  const __m128i r = _mm_mulhi_epu16(_mm_add_epi16(aRed, k8), kDivide);
  const __m128i g = _mm_mulhi_epu16(_mm_add_epi16(aGreen, k8), kDivide);
  const __m128i b = _mm_mulhi_epu16(_mm_add_epi16(aBlue, k8), kDivide);
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 8), _mm_slli_epi16(g, 4)), b);
}

// The 8-bit gray of eight pixels' channels in 16-bit lanes, packed to the
// low eight bytes.
inline __m128i Grays(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i k5 = _mm_set1_epi16(5);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(aRed, 1), _mm_mullo_epi16(aGreen, k5)), aBlue);
  return _mm_packus_epi16(_mm_srli_epi16(sum, 3), _mm_setzero_si128());
}

// The EColor256 indices of eight pixels' channels: the rule of Pixel256,
// the distances in 16 bits (the cube's at most 3 * 25^2, the gray's
// saturating, which keeps every comparison with the cube's). No gray is
// nearer than the channels' spread, sum (c - mean)^2, and three times that
// is (r - g)^2 + (g - b)^2 + (b - r)^2: where it reaches three times the
// cube's distance the cube's index holds without looking the gray up.
inline __m128i Indices256(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i k25 = _mm_set1_epi16(25), kDivide = _mm_set1_epi16(1286), k51 = _mm_set1_epi16(51);
  const __m128i lr = _mm_mulhi_epu16(_mm_add_epi16(aRed, k25), kDivide);
  const __m128i lg = _mm_mulhi_epu16(_mm_add_epi16(aGreen, k25), kDivide);
  const __m128i lb = _mm_mulhi_epu16(_mm_add_epi16(aBlue, k25), kDivide);
  const __m128i cube =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(lr, _mm_set1_epi16(36)), _mm_mullo_epi16(lg, _mm_set1_epi16(6))), lb);
  const __m128i cr = _mm_sub_epi16(aRed, _mm_mullo_epi16(lr, k51));
  const __m128i cg = _mm_sub_epi16(aGreen, _mm_mullo_epi16(lg, k51));
  const __m128i cb = _mm_sub_epi16(aBlue, _mm_mullo_epi16(lb, k51));
  const __m128i toCube =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(cr, cr), _mm_mullo_epi16(cg, cg)), _mm_mullo_epi16(cb, cb));
  const __m128i rg = _mm_sub_epi16(aRed, aGreen), gb = _mm_sub_epi16(aGreen, aBlue), br = _mm_sub_epi16(aBlue, aRed);
  const __m128i spread =
      _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(rg, rg), _mm_mullo_epi16(gb, gb)), _mm_mullo_epi16(br, br));
  const __m128i cubeOnly = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_add_epi16(toCube, _mm_add_epi16(toCube, toCube)), spread),
                                           _mm_setzero_si128());
  if (_mm_movemask_epi8(cubeOnly) == 0xFFFF) return cube;
  const __m128i sums = _mm_add_epi16(_mm_add_epi16(aRed, aGreen), aBlue);
  const TUint16* grays = KIndexed.iGray;
  const __m128i entry = _mm_setr_epi16(grays[_mm_extract_epi16(sums, 0)], grays[_mm_extract_epi16(sums, 1)],
                                       grays[_mm_extract_epi16(sums, 2)], grays[_mm_extract_epi16(sums, 3)],
                                       grays[_mm_extract_epi16(sums, 4)], grays[_mm_extract_epi16(sums, 5)],
                                       grays[_mm_extract_epi16(sums, 6)], grays[_mm_extract_epi16(sums, 7)]);
  const __m128i level = _mm_and_si128(entry, _mm_set1_epi16(0xFF));
  const __m128i gray = _mm_srli_epi16(entry, 8);
  const __m128i gr = _mm_sub_epi16(aRed, level), gg = _mm_sub_epi16(aGreen, level), gbl = _mm_sub_epi16(aBlue, level);
  const __m128i toGray =
      _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(gr, gr), _mm_mullo_epi16(gg, gg)), _mm_mullo_epi16(gbl, gbl));
  // The cube unless the gray is strictly nearer.
  const __m128i cubeWins = _mm_cmpeq_epi16(_mm_subs_epu16(toCube, toGray), _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(cubeWins, cube), _mm_andnot_si128(cubeWins, gray));
}

// The EColor16 index of the colours of each cell of 8 x 8 x 8 colours (the
// top five bits of each channel) where they are all one entry's; the
// colours nearest to an entry (the lower on a tie) lie on one side of a
// plane for each other entry, so a cell whose eight corners share their
// entry is that entry's throughout. The other cells are split in eight of
// 4 x 4 x 4, each one entry's by the same test or 16, which the search
// decides. Worked out on first use.
struct TCells16 {
  TCells16() {
    for (TUint32 cell = 0; cell < 32 * 32 * 32; ++cell) {
      const TUint32 r = cell >> 10, g = cell >> 5 & 31, b = cell & 31;
      const TUint32 whole = Uniform(r * 8, g * 8, b * 8, 7);
      if (whole < 16) {
        iCell[cell] = TUint16(whole);
        continue;
      }
      iCell[cell] = TUint16(16 + iSplit.size());
      std::array<TUint8, 8> parts;
      for (TUint32 k = 0; k < 8; ++k)
        parts[k] = TUint8(Uniform(r * 8 + (k >> 2) * 4, g * 8 + (k >> 1 & 1) * 4, b * 8 + (k & 1) * 4, 3));
      iSplit.push_back(parts);
    }
  }
  // The entry of the cube from (aR, aG, aB) aSide + 1 wide when all of it is
  // one entry's, else 16.
  static TUint32 Uniform(TUint32 aR, TUint32 aG, TUint32 aB, TUint32 aSide) {
    const TUint32 first = Pixel16(aR << 16 | aG << 8 | aB);
    for (TUint32 k = 1; k < 8; ++k) {
      const TUint32 r = aR + (k >> 2) * aSide, g = aG + (k >> 1 & 1) * aSide, b = aB + (k & 1) * aSide;
      if (Pixel16(r << 16 | g << 8 | b) != first) return 16;
    }
    return first;
  }
  // The index of a colour, 16 where only the search tells.
  TUint32 Index(TUint32 aColour) const {
    const TUint32 entry = iCell[(aColour >> 9 & 0x7C00) | (aColour >> 6 & 0x3E0) | (aColour >> 3 & 0x1F)];
    if (entry < 16) return entry;
    return iSplit[entry - 16][(aColour >> 18 & 1) << 2 | (aColour >> 10 & 1) << 1 | (aColour >> 2 & 1)];
  }
  TUint16 iCell[32 * 32 * 32];  // the entry, or 16 + the cell's place in iSplit
  std::vector<std::array<TUint8, 8>> iSplit;
};

const TCells16& Cells16() {
  static const TCells16 cells;
  return cells;
}

// The EColor16 indices of eight pixels' channels: the nearest entry, the
// lower on a tie; distances saturate at 65535, past the nearest entry's of
// any colour.
inline __m128i Indices16(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  __m128i nearest = _mm_set1_epi16(-1);
  __m128i index = _mm_setzero_si128();
  for (TInt i = 0; i < 16; ++i) {
    const __m128i dr = _mm_sub_epi16(aRed, _mm_set1_epi16(short(KIndexed.iRed16[i])));
    const __m128i dg = _mm_sub_epi16(aGreen, _mm_set1_epi16(short(KIndexed.iGreen16[i])));
    const __m128i db = _mm_sub_epi16(aBlue, _mm_set1_epi16(short(KIndexed.iBlue16[i])));
    const __m128i distance =
        _mm_adds_epu16(_mm_adds_epu16(_mm_mullo_epi16(dr, dr), _mm_mullo_epi16(dg, dg)), _mm_mullo_epi16(db, db));
    const __m128i over = _mm_subs_epu16(nearest, distance);  // not 0 where strictly nearer
    const __m128i nearer = _mm_xor_si128(_mm_cmpeq_epi16(over, _mm_setzero_si128()), _mm_set1_epi16(-1));
    nearest = _mm_subs_epu16(nearest, over);
    index = _mm_or_si128(_mm_and_si128(nearer, _mm_set1_epi16(short(i))), _mm_andnot_si128(nearer, index));
  }
  return index;
}

// Eight channels in 16-bit lanes laid over eight others at the opacities
// at aOpacities, where t / 255 is (t * 0x8081) >> 23 for every t the sum
// reaches: at opacity 0 the channel under, at 255 the one laid over.
inline __m128i BlendLanes(__m128i aSource, __m128i aDest, const TUint8* aOpacities) {
  const __m128i k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127), kDivide = _mm_set1_epi16(short(0x8081));
  const __m128i a =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(aOpacities)), _mm_setzero_si128());
  const __m128i t =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(aSource, a), _mm_mullo_epi16(aDest, _mm_sub_epi16(k255, a))), k127);
  return _mm_srli_epi16(_mm_mulhi_epu16(t, kDivide), 7);
}

// The channels of eight colours in 16-bit lanes.
inline void ColourChannels(const TUint32* aColours, __m128i& aRed, __m128i& aGreen, __m128i& aBlue) {
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aColours));
  const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aColours + 4));
  aRed = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c0, 16), byte), _mm_and_si128(_mm_srli_epi32(c1, 16), byte));
  aGreen = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(c0, 8), byte), _mm_and_si128(_mm_srli_epi32(c1, 8), byte));
  aBlue = _mm_packs_epi32(_mm_and_si128(c0, byte), _mm_and_si128(c1, byte));
}

// And back: eight opaque colours of channels in 16-bit lanes, the first
// four and the last four.
inline void ColoursOf(__m128i aRed, __m128i aGreen, __m128i aBlue, __m128i& aLow, __m128i& aHigh) {
  const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(aGreen, 8), aBlue);
  const __m128i alphaRed = _mm_or_si128(aRed, _mm_set1_epi16(short(0xFF00)));
  aLow = _mm_unpacklo_epi16(greenBlue, alphaRed);
  aHigh = _mm_unpackhi_epi16(greenBlue, alphaRed);
}

inline void PutColours(TUint32* aOut, __m128i aRed, __m128i aGreen, __m128i aBlue) {
  __m128i low, high;
  ColoursOf(aRed, aGreen, aBlue, low, high);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + 4), high);
}

// Eight EColor64K pixels at aPixels with source channels in 16-bit lanes
// laid over them at the opacities at aOpacities.
inline void Blend8Of64K(TUint16* aPixels, __m128i aRed, __m128i aGreen, __m128i aBlue, const TUint8* aOpacities) {
  __m128i dr, dg, db;
  Channels64K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aPixels)), dr, dg, db);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aPixels),
                   Pixels64KOf(BlendLanes(aRed, dr, aOpacities), BlendLanes(aGreen, dg, aOpacities),
                               BlendLanes(aBlue, db, aOpacities)));
}

// The channels of eight EColor16M pixels shuffled into 16-bit lanes from
// two loads of four pixels each. Each load reads 16 bytes for 12: the two
// read 28 bytes, 4 past the pixels, which the loops below leave to two
// more pixels.
__attribute__((target("ssse3"))) inline void Channels16M(const TUint8* aIn, __m128i& aRed, __m128i& aGreen,
                                                         __m128i& aBlue) {
  const __m128i blueLow = _mm_setr_epi8(0, -1, 3, -1, 6, -1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i greenLow = _mm_setr_epi8(1, -1, 4, -1, 7, -1, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i redLow = _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i blueHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, -1, 3, -1, 6, -1, 9, -1);
  const __m128i greenHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1, -1, 4, -1, 7, -1, 10, -1);
  const __m128i redHigh = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 2, -1, 5, -1, 8, -1, 11, -1);
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + 12));
  aBlue = _mm_or_si128(_mm_shuffle_epi8(low, blueLow), _mm_shuffle_epi8(high, blueHigh));
  aGreen = _mm_or_si128(_mm_shuffle_epi8(low, greenLow), _mm_shuffle_epi8(high, greenHigh));
  aRed = _mm_or_si128(_mm_shuffle_epi8(low, redLow), _mm_shuffle_epi8(high, redHigh));
}

// Eight pixels' channels in 16-bit lanes stored as the 24 bytes of eight
// EColor16M pixels: packed to bytes and shuffled into place.
__attribute__((target("ssse3"))) inline void Store16M(TUint8* aOut, __m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i fromBlueGreenLow = _mm_setr_epi8(0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9, -1, 10);
  const __m128i fromBlueRedLow = _mm_setr_epi8(-1, -1, 8, -1, -1, 9, -1, -1, 10, -1, -1, 11, -1, -1, 12, -1);
  const __m128i fromBlueGreenHigh = _mm_setr_epi8(11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i fromBlueRedHigh = _mm_setr_epi8(-1, 13, -1, -1, 14, -1, -1, 15, -1, -1, -1, -1, -1, -1, -1, -1);
  const __m128i blueRed = _mm_packus_epi16(aBlue, aRed);  // eight blues, then eight reds
  const __m128i blueGreen = _mm_unpacklo_epi8(blueRed, _mm_packus_epi16(aGreen, aGreen));
  const __m128i low =
      _mm_or_si128(_mm_shuffle_epi8(blueGreen, fromBlueGreenLow), _mm_shuffle_epi8(blueRed, fromBlueRedLow));
  const __m128i high =
      _mm_or_si128(_mm_shuffle_epi8(blueGreen, fromBlueGreenHigh), _mm_shuffle_epi8(blueRed, fromBlueRedHigh));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut), low);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(aOut + 16), high);
}

// 32-bit pixels with their top byte set, sixteen a step (all four loads
// before the stores); answers the pixels done.
TInt Opaque32(const TUint32* aIn, TUint32* aOut, TInt aCount) {
  const __m128i opaque = _mm_set1_epi32(TInt(0xFF000000u));
  TInt i = 0;
  for (; i + 16 <= aCount; i += 16) {
    const __m128i* in = reinterpret_cast<const __m128i*>(aIn + i);
    const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1), c = _mm_loadu_si128(in + 2),
                  d = _mm_loadu_si128(in + 3);
    __m128i* out = reinterpret_cast<__m128i*>(aOut + i);
    _mm_storeu_si128(out, _mm_or_si128(a, opaque));
    _mm_storeu_si128(out + 1, _mm_or_si128(b, opaque));
    _mm_storeu_si128(out + 2, _mm_or_si128(c, opaque));
    _mm_storeu_si128(out + 3, _mm_or_si128(d, opaque));
  }
  for (; i + 4 <= aCount; i += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i),
                     _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + i)), opaque));
  }
  return i;
}

__attribute__((target("ssse3"))) TInt Read16MSsse3(const TUint8* aIn, TInt aCount, TUint32* aColours) {
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i r, g, b;
    Channels16M(aIn + 3 * i, r, g, b);
    PutColours(aColours + i, r, g, b);
  }
  return i;
}

__attribute__((target("ssse3"))) TInt Write16MSsse3(TUint8* aOut, const TUint32* aColours, TInt aCount) {
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    __m128i r, g, b;
    ColourChannels(aColours + i, r, g, b);
    Store16M(aOut + 3 * i, r, g, b);
  }
  return i;
}

// Eight colours into EColor64K pixels: their channels shuffled into 16-bit
// lanes, then the levels of Level5 and Level6 as a rounding multiply-high,
// (c * K + 2^14) >> 15 with K = 3971 and 8066 (the same levels for every
// channel value, as the blit tests check).
__attribute__((target("ssse3"))) inline __m128i Eight64K(__m128i aLow, __m128i aHigh) {
  const char z = -1;
  const __m128i blueGreen = _mm_setr_epi8(0, z, 4, z, 8, z, 12, z, 1, z, 5, z, 9, z, 13, z);
  const __m128i redLow = _mm_setr_epi8(2, z, 6, z, 10, z, 14, z, z, z, z, z, z, z, z, z);
  const __m128i redHigh = _mm_setr_epi8(z, z, z, z, z, z, z, z, 2, z, 6, z, 10, z, 14, z);
  const __m128i level5 = _mm_set1_epi16(3971), level6 = _mm_set1_epi16(8066);
  const __m128i low = _mm_shuffle_epi8(aLow, blueGreen), high = _mm_shuffle_epi8(aHigh, blueGreen);
  const __m128i blue = _mm_mulhrs_epi16(_mm_unpacklo_epi64(low, high), level5);
  const __m128i green = _mm_mulhrs_epi16(_mm_unpackhi_epi64(low, high), level6);
  const __m128i red =
      _mm_mulhrs_epi16(_mm_or_si128(_mm_shuffle_epi8(aLow, redLow), _mm_shuffle_epi8(aHigh, redHigh)), level5);
  return _mm_or_si128(_mm_or_si128(blue, _mm_slli_epi16(green, 5)), _mm_slli_epi16(red, 11));
}

__attribute__((target("ssse3"))) TInt Write64KSsse3(const TUint32* aColours, TUint16* aOut, TInt aCount) {
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i),
                     Eight64K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aColours + i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(aColours + i + 4))));
  }
  return i;
}

// The colours of pixels aX to aX + aCount - 1 of a row of a direct-colour
// mode, eight at a time; answers the pixels done, the rest left to the
// formulas.
TInt ReadWide(TDisplayMode aMode, const TUint8* aRow, TInt aX, TInt aCount, TUint32* aColours) {
  TInt i = 0;
  const TUint16* in16 = reinterpret_cast<const TUint16*>(aRow) + aX;
  const TUint32* in32 = reinterpret_cast<const TUint32*>(aRow) + aX;
  __m128i r, g, b;
  switch (aMode) {
    case EColor64K:
      for (; i + 8 <= aCount; i += 8) {
        Channels64K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in16 + i)), r, g, b);
        PutColours(aColours + i, r, g, b);
      }
      return i;
    case EColor4K:
      for (; i + 8 <= aCount; i += 8) {
        Channels4K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in16 + i)), r, g, b);
        PutColours(aColours + i, r, g, b);
      }
      return i;
    case EColor16M:
      return KHasSsse3 ? Read16MSsse3(aRow + 3 * aX, aCount, aColours) : 0;
    case EColor16MU:
      return Opaque32(in32, aColours, aCount);
    case EColor16MA:
      std::memcpy(aColours, in32, size_t(aCount) * 4);
      return aCount;
    default:
      return 0;
  }
}

// Colours into pixels aX to aX + aCount - 1 of a row, eight at a time;
// answers the pixels done.
TInt WriteWide(TDisplayMode aMode, TUint8* aRow, TInt aX, const TUint32* aColours, TInt aCount) {
  TInt i = 0;
  TUint16* out16 = reinterpret_cast<TUint16*>(aRow) + aX;
  TUint32* out32 = reinterpret_cast<TUint32*>(aRow) + aX;
  __m128i r, g, b;
  switch (aMode) {
    case EColor64K:
      if (KHasSsse3) return Write64KSsse3(aColours, out16, aCount);
      for (; i + 8 <= aCount; i += 8) {
        ColourChannels(aColours + i, r, g, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out16 + i), Pixels64KOf(r, g, b));
      }
      return i;
    case EColor4K:
      for (; i + 8 <= aCount; i += 8) {
        ColourChannels(aColours + i, r, g, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out16 + i), Pixels4KOf(r, g, b));
      }
      return i;
    case EColor16M:
      return KHasSsse3 ? Write16MSsse3(aRow + 3 * aX, aColours, aCount) : 0;
    case EColor16MU:
      return Opaque32(aColours, out32, aCount);
    case EColor16MA:
      std::memmove(out32, aColours, size_t(aCount) * 4);
      return aCount;
    case EGray256:
      for (; i + 8 <= aCount; i += 8) {
        ColourChannels(aColours + i, r, g, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(aRow + aX + i), Grays(r, g, b));
      }
      return i;
    case EColor256:
      for (; i + 8 <= aCount; i += 8) {
        ColourChannels(aColours + i, r, g, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(aRow + aX + i),
                         _mm_packus_epi16(Indices256(r, g, b), _mm_setzero_si128()));
      }
      return i;
    case EColor16: {
      // The indices from the cells, the search where eight pixels' cells do
      // not tell them all; then put together two a byte.
      const TCells16& cells = Cells16();
      const __m128i k16 = _mm_set1_epi16(16);
      alignas(16) TUint8 indices[KChunk];
      for (TInt done = 0; done + 8 <= aCount; done += i) {
        const TInt count = std::min(KChunk, aCount - done) & ~7;
        for (i = 0; i < count; i += 8) {
          const TUint32* colours = aColours + done + i;
          const __m128i index = _mm_setr_epi16(short(cells.Index(colours[0])), short(cells.Index(colours[1])),
                                               short(cells.Index(colours[2])), short(cells.Index(colours[3])),
                                               short(cells.Index(colours[4])), short(cells.Index(colours[5])),
                                               short(cells.Index(colours[6])), short(cells.Index(colours[7])));
          if (_mm_movemask_epi8(_mm_cmpeq_epi16(index, k16)) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(indices + i), _mm_packus_epi16(index, _mm_setzero_si128()));
          } else {
            ColourChannels(colours, r, g, b);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(indices + i),
                             _mm_packus_epi16(Indices16(r, g, b), _mm_setzero_si128()));
          }
        }
        PutSmall(aRow, 4, aX + done, indices, count);
      }
      return aCount & ~7;
    }
    default:
      return 0;
  }
}

// Four 32-bit colours laid over four others in the pixels' own byte order:
// blue and red in the 16-bit lanes of the 0x00FF00FF half, green and alpha
// in those of the 0xFF00FF00 half shifted down, each half two multiplies.
// The opacity of each pixel is in both 16-bit lanes of its 32 bits, and t /
// 255 is (t * 0x8081) >> 23 as in BlendLanes; the results opaque.
inline __m128i Blend4Of32(__m128i aSource, __m128i aDest, __m128i aAlpha) {
  const __m128i k255 = _mm_set1_epi16(255), k127 = _mm_set1_epi16(127), kDivide = _mm_set1_epi16(short(0x8081));
  const __m128i under = _mm_sub_epi16(k255, aAlpha);
  const auto half = [&](__m128i aS, __m128i aD) {
    const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(aS, aAlpha), _mm_mullo_epi16(aD, under)), k127);
    return _mm_srli_epi16(_mm_mulhi_epu16(t, kDivide), 7);
  };
  const __m128i blueRed = half(_mm_and_si128(aSource, k255), _mm_and_si128(aDest, k255));
  const __m128i greenAlpha = half(_mm_srli_epi16(aSource, 8), _mm_srli_epi16(aDest, 8));
  return _mm_or_si128(_mm_or_si128(blueRed, _mm_slli_epi16(greenAlpha, 8)), _mm_set1_epi32(TInt(0xFF000000u)));
}

// Eight opacities, each in both 16-bit lanes of a pixel's 32 bits: the
// first four pixels' and the last four's.
inline void PixelOpacities(const TUint8* aOpacities, __m128i& aLow, __m128i& aHigh) {
  const __m128i a =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(aOpacities)), _mm_setzero_si128());
  aLow = _mm_unpacklo_epi16(a, a);
  aHigh = _mm_unpackhi_epi16(a, a);
}

// Colours laid over others at opacities of 1 to 254 into aOut, eight at a
// time; answers the pixels done, stopping before eight that hold a 255 (the
// colour laid over as it is, alpha and all, left to the formulas).
TInt BlendWide(const TUint32* aColours, const TUint32* aUnder, const TUint8* aOpacities, TInt aCount, TUint32* aOut) {
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    const TUint8* opacities = aOpacities + i;
    const __m128i full =
        _mm_cmpeq_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(opacities)), _mm_set1_epi8(-1));
    if (_mm_movemask_epi8(full) != 0) break;
    __m128i low, high;
    PixelOpacities(opacities, low, high);
    const __m128i* colours = reinterpret_cast<const __m128i*>(aColours + i);
    const __m128i* under = reinterpret_cast<const __m128i*>(aUnder + i);
    __m128i* out = reinterpret_cast<__m128i*>(aOut + i);
    _mm_storeu_si128(out, Blend4Of32(_mm_loadu_si128(colours), _mm_loadu_si128(under), low));
    _mm_storeu_si128(out + 1, Blend4Of32(_mm_loadu_si128(colours + 1), _mm_loadu_si128(under + 1), high));
  }
  return i;
}

// Four colours laid over four 32-bit pixels whatever their opacities: a
// pixel at opacity 0 kept as it is, at 255 the colour with aOpaque's bits
// set (0xFF000000 for an opaque result, 0 for the colour as it is).
inline __m128i Blend4Of32Ends(__m128i aSource, __m128i aDest, __m128i aAlpha, __m128i aOpaque) {
  const __m128i blended = Blend4Of32(aSource, aDest, aAlpha);
  const __m128i none = _mm_cmpeq_epi32(aAlpha, _mm_setzero_si128());
  const __m128i full = _mm_cmpeq_epi32(aAlpha, _mm_set1_epi32(0x00FF00FF));
  const __m128i result = _mm_or_si128(_mm_andnot_si128(none, blended), _mm_and_si128(none, aDest));
  return _mm_or_si128(_mm_andnot_si128(full, result), _mm_and_si128(full, _mm_or_si128(aSource, aOpaque)));
}

// Colours laid over 32-bit pixels in one pass, eight a step, whatever their
// opacities: at 0 the pixel kept, at 255 the colour written as the target
// takes it (opaque where aOpaque: into EColor16MU, or from it into
// EColor16MA; else as it is), between them the blend, opaque. Answers the
// pixels done: all of them.
TInt Blend32(TUint32* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount, TBool aOpaque) {
  const __m128i opaque = _mm_set1_epi32(aOpaque ? TInt(0xFF000000u) : 0);
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    const TUint8* opacities = aOpacities + i;
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(opacities));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(a, _mm_setzero_si128()), _mm_cmpeq_epi8(a, _mm_set1_epi8(-1)));
    __m128i low, high;
    PixelOpacities(opacities, low, high);
    const __m128i* colours = reinterpret_cast<const __m128i*>(aColours + i);
    __m128i* pixels = reinterpret_cast<__m128i*>(aPixels + i);
    const __m128i s0 = _mm_loadu_si128(colours), s1 = _mm_loadu_si128(colours + 1);
    const __m128i d0 = _mm_loadu_si128(pixels), d1 = _mm_loadu_si128(pixels + 1);
    if ((_mm_movemask_epi8(ends) & 0xFF) == 0) {
      _mm_storeu_si128(pixels, Blend4Of32(s0, d0, low));
      _mm_storeu_si128(pixels + 1, Blend4Of32(s1, d1, high));
    } else {
      _mm_storeu_si128(pixels, Blend4Of32Ends(s0, d0, low, opaque));
      _mm_storeu_si128(pixels + 1, Blend4Of32Ends(s1, d1, high, opaque));
    }
  }
  if (i < aCount) {
    // The last few through eight in the lanes, those past them at opacity 0.
    alignas(16) TUint32 pixels[8] = {}, colours[8] = {};
    TUint8 opacities[8] = {};
    const TInt rest = aCount - i;
    std::memcpy(pixels, aPixels + i, size_t(rest) * 4);
    std::memcpy(colours, aColours + i, size_t(rest) * 4);
    std::memcpy(opacities, aOpacities + i, size_t(rest));
    __m128i low, high;
    PixelOpacities(opacities, low, high);
    const __m128i* in = reinterpret_cast<const __m128i*>(colours);
    __m128i* out = reinterpret_cast<__m128i*>(pixels);
    _mm_store_si128(out, Blend4Of32Ends(_mm_load_si128(in), _mm_load_si128(out), low, opaque));
    _mm_store_si128(out + 1, Blend4Of32Ends(_mm_load_si128(in + 1), _mm_load_si128(out + 1), high, opaque));
    std::memcpy(aPixels + i, pixels, size_t(rest) * 4);
    i = aCount;
  }
  return i;
}
#else
TInt Blend32(TUint32*, const TUint32*, const TUint8*, TInt, TBool) { return 0; }
TInt Opaque32(const TUint32*, TUint32*, TInt) { return 0; }
TInt ReadWide(TDisplayMode, const TUint8*, TInt, TInt, TUint32*) { return 0; }
TInt WriteWide(TDisplayMode, TUint8*, TInt, const TUint32*, TInt) { return 0; }
TInt BlendWide(const TUint32*, const TUint32*, const TUint8*, TInt, TUint32*) { return 0; }
#endif

}  // namespace

// ---- reader

TRowReader::TRowReader(TDisplayMode aMode) : iMode(aMode), iBits(StorageBits(aMode)) {
  if (iBits > 0 && iBits <= 8) {
    for (TUint32 value = 0; value < (1u << iBits); ++value) iPalette[value] = FromPixel(aMode, value).Value();
  }
}

template <class TAt> void TRowReader::Pixels(const TUint8* aRow, TAt aAt, TInt aCount, TUint32* aColours) const {
  const TBool direct = WithDirect(iMode, [&](auto aFormula) {
    for (TInt i = 0; i < aCount; ++i) aColours[i] = aFormula.Colour(aRow, aAt(i));
  });
  if (direct) return;
  if (iBits == 8) {
    for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[aRow[aAt(i)]];
  } else if (iBits > 0 && iBits < 8) {
    for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[SmallValue(aRow, iBits, aAt(i))];
  } else {
    std::fill(aColours, aColours + aCount, KRgbBlack.Value());
  }
}

void TRowReader::Read(const TUint8* aRow, TInt aX, TInt aCount, TUint32* aColours) const {
  const TInt done = ReadWide(iMode, aRow, aX, aCount, aColours);
  Pixels(aRow, TAtRun{aX + done}, aCount - done, aColours + done);
}

void TRowReader::Gather(const TUint8* aRow, const TInt* aXs, TInt aCount, TUint32* aColours) const {
  Pixels(aRow, TAtList{aXs}, aCount, aColours);
}

// ---- writer

TRowWriter::TRowWriter(TDisplayMode aMode) : iMode(aMode), iBits(StorageBits(aMode)) {}

TUint32 TRowWriter::Pixel(TUint32 aColour) const {
  TUint32 pixel = 0;
  WithMode(iMode, [&](auto aFormula) { pixel = aFormula.Pixel(aColour); });
  return pixel;
}

void TRowWriter::Write(TUint8* aRow, TInt aX, const TUint32* aColours, TInt aCount) const {
  const TInt done = WriteWide(iMode, aRow, aX, aColours, aCount);
  aX += done;
  aColours += done;
  aCount -= done;
  WithMode(iMode, [&](auto aFormula) {
    StoreAll(aRow, aX, aCount, aFormula.KBits, [&](TInt aI) { return aFormula.Pixel(aColours[aI]); });
  });
}

void TRowWriter::Store(TUint8* aRow, TInt aX, const TUint32* aPixels, TInt aCount) const {
  StoreAll(aRow, aX, aCount, iBits, [aPixels](TInt aI) { return aPixels[aI]; });
}

namespace {

// One colour laid over an EColor64K pixel.
inline void Blend1Of64K(TUint16& aPixel, TUint32 aColour, TUint32 aAlpha) {
  if (aAlpha == 0) return;
  if (aAlpha == 255) {
    aPixel = TUint16(TFormula<EColor64K>::Pixel(aColour));
    return;
  }
  const TUint32 d = TFormula<EColor64K>::Of(aPixel);
  aPixel = TUint16(Pixel64K(BlendChannel(Channel(aColour, 16), Channel(d, 16), aAlpha),
                            BlendChannel(Channel(aColour, 8), Channel(d, 8), aAlpha),
                            BlendChannel(aColour & 0xFF, d & 0xFF, aAlpha)));
}

// Colours laid over EColor64K pixels in one pass, whatever their opacities:
// a pixel's own colour blended at opacity 0 writes the pixel back as it
// was, and a colour at 255 is itself. Eight pixels a step.
void Blend64K(TUint16* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  for (; i + 8 <= aCount; i += 8) {
    __m128i r, g, b;
    ColourChannels(aColours + i, r, g, b);
    Blend8Of64K(aPixels + i, r, g, b, aOpacities + i);
  }
#endif
  for (; i < aCount; ++i) Blend1Of64K(aPixels[i], aColours[i], aOpacities[i]);
}

// Colours laid over EColor16M pixels, eight a step where the processor
// can; answers the pixels done.
TInt Blend16M(TUint8* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount);

}  // namespace

void TRowWriter::Blend(TUint8* aRow, TInt aX, const TUint32* aColours, const TUint8* aOpacities, TInt aCount,
                       const TRowReader& aTarget) const {
  if (iMode == EColor64K) {
    Blend64K(reinterpret_cast<TUint16*>(aRow) + aX, aColours, aOpacities, aCount);
    return;
  }
  if (iMode == EColor16M || iMode == EColor16MU || iMode == EColor16MA) {
    // What the wide steps leave goes as every other mode's pixels do.
    const TInt done = iMode == EColor16M ? Blend16M(aRow + 3 * aX, aColours, aOpacities, aCount)
                                         : Blend32(reinterpret_cast<TUint32*>(aRow) + aX, aColours, aOpacities, aCount,
                                                   iMode == EColor16MU);
    aX += done;
    aColours += done;
    aOpacities += done;
    aCount -= done;
  }
  TUint32 under[KChunk];
  TUint32 result[KChunk];
  for (TInt i = 0; i < aCount;) {
    if (aOpacities[i] == 0) {
      ++i;
      continue;
    }
    // A run of pixels that change: what lies under them read, each laid
    // over, the run written.
    TInt end = i + 1;
    while (end < aCount && end - i < KChunk && aOpacities[end] != 0) ++end;
    const TInt count = end - i;
    aTarget.Read(aRow, aX + i, count, under);
    for (TInt k = BlendWide(aColours + i, under, aOpacities + i, count, result); k < count; ++k) {
      const TUint32 alpha = aOpacities[i + k];
      const TUint32 source = aColours[i + k];
      const TUint32 dest = under[k];
      result[k] = alpha == 255 ? source
                               : 0xFF000000u | BlendChannel(Channel(source, 16), Channel(dest, 16), alpha) << 16 |
                                     BlendChannel(Channel(source, 8), Channel(dest, 8), alpha) << 8 |
                                     BlendChannel(source & 0xFF, dest & 0xFF, alpha);
    }
    Write(aRow, aX + i, result, count);
    i = end;
  }
}

// ---- converter

namespace {

#ifdef GDI_VECTOR
// EColor16M into EColor64K, eight pixels a step where the processor has
// SSSE3. Answers the pixels done; the rest are left for the formulas.
__attribute__((target("ssse3"))) TInt Pixels16MTo64KSsse3(const TUint8* aIn, TUint16* aOut, TInt aCount) {
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i red, green, blue;
    Channels16M(aIn + 3 * i, red, green, blue);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), Pixels64KOf(red, green, blue));
  }
  return i;
}

// And back: eight EColor64K pixels a step widened to 24 bits.
__attribute__((target("ssse3"))) TInt Pixels64KTo16MSsse3(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    __m128i r, g, b;
    Channels64K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + i)), r, g, b);
    Store16M(aOut + 3 * i, r, g, b);
  }
  return i;
}

// Colours laid over EColor16M pixels eight a step, what lies under read as
// the conversions read it.
__attribute__((target("ssse3"))) TInt Blend16MSsse3(TUint8* aPixels, const TUint32* aColours, const TUint8* aOpacities,
                                                    TInt aCount) {
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i sr, sg, sb, dr, dg, db;
    ColourChannels(aColours + i, sr, sg, sb);
    Channels16M(aPixels + 3 * i, dr, dg, db);
    const TUint8* opacities = aOpacities + i;
    Store16M(aPixels + 3 * i, BlendLanes(sr, dr, opacities), BlendLanes(sg, dg, opacities),
             BlendLanes(sb, db, opacities));
  }
  return i;
}

__attribute__((target("ssse3"))) TInt Pixels16MToGray256Ssse3(const TUint8* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i red, green, blue;
    Channels16M(aIn + 3 * i, red, green, blue);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(aOut + i), Grays(red, green, blue));
  }
  return i;
}

TInt Pixels64KToGray256Sse2(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
  for (; i + 8 <= aCount; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + i));
    __m128i r, g, b;
    Channels64K(v, r, g, b);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(aOut + i), Grays(r, g, b));
  }
  return i;
}

// EColor16M pixels laid over EColor64K ones, eight a step, read as the
// conversion above reads them.
__attribute__((target("ssse3"))) TInt Blend16MTo64KSsse3(const TUint8* aIn, TUint16* aPixels, const TUint8* aOpacities,
                                                         TInt aCount) {
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i red, green, blue;
    Channels16M(aIn + 3 * i, red, green, blue);
    Blend8Of64K(aPixels + i, red, green, blue, aOpacities + i);
  }
  return i;
}
#endif

void Convert16MTo64K(const TUint8* aIn, TUint16* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  if (KHasSsse3) i = Pixels16MTo64KSsse3(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) aOut[i] = TUint16(TFormula<EColor64K>::Pixel(TFormula<EColor16M>::Colour(aIn, i)));
}

void Convert64KTo16M(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  if (KHasSsse3) i = Pixels64KTo16MSsse3(aIn, aOut, aCount);
#endif
  StoreAll(aOut, i, aCount - i, 24, [aIn, i](TInt aI) { return TFormula<EColor64K>::Of(aIn[i + aI]); });
}

// EColor16M and EColor64K into EGray256, eight pixels a step where the
// processor can.
void Convert16MToGray256(const TUint8* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  if (KHasSsse3) i = Pixels16MToGray256Ssse3(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) aOut[i] = TUint8(Gray256Of(TFormula<EColor16M>::Colour(aIn, i)));
}

void Convert64KToGray256(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  i = Pixels64KToGray256Sse2(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) aOut[i] = TUint8(Gray256Of(TFormula<EColor64K>::Of(aIn[i])));
}

// EColor64K pixels laid over others, eight a step.
void Blend64KTo64K(const TUint16* aIn, TUint16* aPixels, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  for (; i + 8 <= aCount; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + i));
    __m128i r, g, b;
    Channels64K(v, r, g, b);
    Blend8Of64K(aPixels + i, r, g, b, aOpacities + i);
  }
#endif
  for (; i < aCount; ++i) Blend1Of64K(aPixels[i], TFormula<EColor64K>::Of(aIn[i]), aOpacities[i]);
}

TInt Blend16M(TUint8* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount) {
#ifdef GDI_VECTOR
  if (KHasSsse3) return Blend16MSsse3(aPixels, aColours, aOpacities, aCount);
#endif
  return 0;
}

void Blend16MTo64K(const TUint8* aIn, TUint16* aPixels, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  if (KHasSsse3) i = Blend16MTo64KSsse3(aIn, aPixels, aOpacities, aCount);
#endif
  for (; i < aCount; ++i) Blend1Of64K(aPixels[i], TFormula<EColor16M>::Colour(aIn, i), aOpacities[i]);
}

}  // namespace

TRowConverter::TRowConverter(TDisplayMode aFrom, TDisplayMode aTo, TBool aAsStored)
    : iReader(aFrom), iWriter(aTo), iBytes(0), iFromBits(StorageBits(aFrom)), iSmallSame(EFalse) {
  if (aFrom == aTo && iFromBits >= 8 && (aAsStored || RoundTrips(aFrom))) {
    iBytes = iFromBits / 8;
  } else if (iFromBits > 0 && iFromBits <= 8) {
    // Every source value's target pixel at once.
    const size_t values = size_t(1) << iFromBits;
    iValues.reset(new (ELeave) TUint32[values]);
    for (size_t value = 0; value < values; ++value) iValues[value] = iWriter.Pixel(iReader.Colour(TUint32(value)));
    iSmallSame = aFrom == aTo && iFromBits < 8;
    for (size_t value = 0; iSmallSame && value < values; ++value) iSmallSame = iValues[value] == value;
  }
}

TRowConverter::~TRowConverter() = default;

// 32-bit source pixels are their colours but for a top byte that the
// target's formula leaves out, or sets as EColor16MU reading would.
TBool TRowConverter::ColoursAsStored() const {
  return iReader.Mode() == EColor16MA || (iReader.Mode() == EColor16MU && iWriter.Mode() != EColor16MA);
}

void TRowConverter::Copy(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) const {
  std::memmove(aTo + aToX * iBytes, aFrom + aFromX * iBytes, size_t(aCount) * size_t(iBytes));
}

TBool TRowConverter::SmallCopy(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) const {
  if (!iSmallSame) return EFalse;
  // Pixels a byte: 1 << shift.
  const TInt shift = iFromBits == 1 ? 3 : iFromBits == 2 ? 2 : 1;
  const TInt within = (1 << shift) - 1;
  if ((aFromX & within) != (aToX & within)) return EFalse;
  // The pixels before the first whole byte and after the last, one by one.
  const TInt head = std::min(aCount, (within + 1 - (aToX & within)) & within);
  const TInt bytes = (aCount - head) >> shift;
  for (TInt i = 0; i < head; ++i) PutRaw(aTo, iFromBits, aToX + i, SmallValue(aFrom, iFromBits, aFromX + i));
  std::memmove(aTo + ((aToX + head) >> shift), aFrom + ((aFromX + head) >> shift), size_t(bytes));
  for (TInt i = head + (bytes << shift); i < aCount; ++i)
    PutRaw(aTo, iFromBits, aToX + i, SmallValue(aFrom, iFromBits, aFromX + i));
  return ETrue;
}

template <class TAt> void TRowConverter::Values(const TUint8* aFrom, TAt aAt, TUint8* aTo, TInt aToX, TInt aCount) {
  const TInt bits = StorageBits(iWriter.Mode());
  const TUint32* values = iValues.get();
  if (iFromBits == 8) {
    StoreAll(aTo, aToX, aCount, bits, [&](TInt aI) { return values[aFrom[aAt(aI)]]; });
  } else {
    StoreAll(aTo, aToX, aCount, bits, [&](TInt aI) { return values[SmallValue(aFrom, iFromBits, aAt(aI))]; });
  }
}

namespace {

// The pixels of a run of aCount from aFromX in a row of KBits (1, 2 or 4)
// bits a pixel, into target pixels of type TOut: each byte's pixels at once
// through aBytePixels, the target pixels of every byte value; the pixels
// before the run reaches a byte's first through aValues.
template <TInt KBits, class TOut>
void SmallPixels(const TUint8* aFrom, TInt aFromX, TOut* aOut, TInt aCount, const TUint32* aValues,
                 const TUint32* aBytePixels) {
  const TInt perByte = 8 / KBits;
  TInt i = 0;
  for (; i < aCount && (aFromX + i) % perByte != 0; ++i) aOut[i] = TOut(aValues[SmallValue(aFrom, KBits, aFromX + i)]);
  const TUint8* in = aFrom + (aFromX + i) / perByte;
  for (; i + perByte <= aCount; i += perByte, ++in) {
    const TUint32* pixels = aBytePixels + *in * perByte;
    for (TInt k = 0; k < perByte; ++k) aOut[i + k] = TOut(pixels[k]);
  }
  for (; i < aCount; ++i) aOut[i] = TOut(aValues[SmallValue(aFrom, KBits, aFromX + i)]);
}

template <class TOut>
void SmallPixels(TInt aBits, const TUint8* aFrom, TInt aFromX, TOut* aOut, TInt aCount, const TUint32* aValues,
                 const TUint32* aBytePixels) {
  switch (aBits) {
    case 1:
      SmallPixels<1>(aFrom, aFromX, aOut, aCount, aValues, aBytePixels);
      return;
    case 2:
      SmallPixels<2>(aFrom, aFromX, aOut, aCount, aValues, aBytePixels);
      return;
    default:
      SmallPixels<4>(aFrom, aFromX, aOut, aCount, aValues, aBytePixels);
      return;
  }
}

}  // namespace

// Pixels of fewer than 8 bits into a target of whole bytes, a byte at a
// time: the pixels of every byte value worked
// out on the first run.
TBool TRowConverter::SmallRun(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) {
  const TInt bits = StorageBits(iWriter.Mode());
  if (!iValues || iFromBits >= 8 || (bits != 8 && bits != 16 && bits != 32)) return EFalse;
  const TInt perByte = 8 / iFromBits;
  if (!iBytePixels) {
    const TUint32 mask = (1u << iFromBits) - 1;
    iBytePixels.reset(new (ELeave) TUint32[256 * size_t(perByte)]);
    for (TUint32 byte = 0; byte < 256; ++byte) {
      for (TInt k = 0; k < perByte; ++k) iBytePixels[byte * perByte + k] = iValues[byte >> (k * iFromBits) & mask];
    }
  }
  const TUint32* values = iValues.get();
  const TUint32* bytePixels = iBytePixels.get();
  if (bits == 8) {
    SmallPixels(iFromBits, aFrom, aFromX, aTo + aToX, aCount, values, bytePixels);
  } else if (bits == 16) {
    SmallPixels(iFromBits, aFrom, aFromX, reinterpret_cast<TUint16*>(aTo) + aToX, aCount, values, bytePixels);
  } else {
    SmallPixels(iFromBits, aFrom, aFromX, reinterpret_cast<TUint32*>(aTo) + aToX, aCount, values, bytePixels);
  }
  return ETrue;
}

void TRowConverter::Convert(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) {
  if (iBytes > 0) {
    Copy(aFrom, aFromX, aTo, aToX, aCount);
  } else if (iSmallSame && SmallCopy(aFrom, aFromX, aTo, aToX, aCount)) {
    // Whole bytes copied.
  } else if (iReader.Mode() == EColor16M && iWriter.Mode() == EColor64K) {
    Convert16MTo64K(aFrom + 3 * aFromX, reinterpret_cast<TUint16*>(aTo) + aToX, aCount);
  } else if (iReader.Mode() == EColor16M && iWriter.Mode() == EGray256) {
    Convert16MToGray256(aFrom + 3 * aFromX, aTo + aToX, aCount);
  } else if (iReader.Mode() == EColor64K && iWriter.Mode() == EGray256) {
    Convert64KToGray256(reinterpret_cast<const TUint16*>(aFrom) + aFromX, aTo + aToX, aCount);
  } else if (iReader.Mode() == EColor64K && iWriter.Mode() == EColor16M) {
    Convert64KTo16M(reinterpret_cast<const TUint16*>(aFrom) + aFromX, aTo + 3 * aToX, aCount);
  } else if (iReader.Mode() == EColor16MU && iWriter.Mode() == EColor16MA) {
    // Each pixel with its top byte set, as EColor16MU writes its colour.
    const TUint32* in = reinterpret_cast<const TUint32*>(aFrom) + aFromX;
    TUint32* out = reinterpret_cast<TUint32*>(aTo) + aToX;
    for (TInt i = Opaque32(in, out, aCount); i < aCount; ++i) out[i] = in[i] | 0xFF000000u;
  } else if (ColoursAsStored()) {
    iWriter.Write(aTo, aToX, reinterpret_cast<const TUint32*>(aFrom) + aFromX, aCount);
  } else if (iReader.Mode() == EColor4K && iWriter.Mode() == EColor64K) {
    // Each 4-bit channel's bits in the target pixel.
    TUint16 red[16], green[16], blue[16];
    for (TUint32 level = 0; level < 16; ++level) {
      red[level] = KLevels64K.iRed[level * 17];
      green[level] = KLevels64K.iGreen[level * 17];
      blue[level] = KLevels64K.iBlue[level * 17];
    }
    const TUint16* in = reinterpret_cast<const TUint16*>(aFrom) + aFromX;
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i)
      out[i] = TUint16(red[in[i] >> 8 & 15] | green[in[i] >> 4 & 15] | blue[in[i] & 15]);
  } else if (SmallRun(aFrom, aFromX, aTo, aToX, aCount)) {
    // Done a byte at a time.
  } else if (iValues) {
    Values(aFrom, TAtRun{aFromX}, aTo, aToX, aCount);
  } else {
    TUint32 buffer[KChunk];
    for (TInt done = 0; done < aCount; done += KChunk) {
      const TInt count = std::min(KChunk, aCount - done);
      iReader.Read(aFrom, aFromX + done, count, buffer);
      iWriter.Write(aTo, aToX + done, buffer, count);
    }
  }
}

namespace {

// The 32-bit pixels at aXs with the bits of aTop set, four stored at once.
void Gather32(const TUint32* aIn, const TInt* aXs, TUint32* aOut, TInt aCount, TUint32 aTop) {
  TInt i = 0;
#ifdef GDI_VECTOR
  const __m128i top = _mm_set1_epi32(TInt(aTop));
  for (; i + 4 <= aCount; i += 4) {
    const __m128i four =
        _mm_setr_epi32(TInt(aIn[aXs[i]]), TInt(aIn[aXs[i + 1]]), TInt(aIn[aXs[i + 2]]), TInt(aIn[aXs[i + 3]]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), _mm_or_si128(four, top));
  }
#endif
  for (; i < aCount; ++i) aOut[i] = aIn[aXs[i]] | aTop;
}

// The 16-bit pixels at aXs, eight stored at once.
void Gather16(const TUint16* aIn, const TInt* aXs, TUint16* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_VECTOR
  for (; i + 8 <= aCount; i += 8) {
    const __m128i eight = _mm_setr_epi16(TInt16(aIn[aXs[i]]), TInt16(aIn[aXs[i + 1]]), TInt16(aIn[aXs[i + 2]]),
                                         TInt16(aIn[aXs[i + 3]]), TInt16(aIn[aXs[i + 4]]), TInt16(aIn[aXs[i + 5]]),
                                         TInt16(aIn[aXs[i + 6]]), TInt16(aIn[aXs[i + 7]]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), eight);
  }
#endif
  for (; i < aCount; ++i) aOut[i] = aIn[aXs[i]];
}

}  // namespace

void TRowConverter::Gather(const TUint8* aFrom, const TInt* aXs, TUint8* aTo, TInt aToX, TInt aCount) {
  if (iReader.Mode() == EColor16M && iWriter.Mode() == EColor64K) {
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i) {
      out[i] = TUint16(TFormula<EColor64K>::Pixel(TFormula<EColor16M>::Colour(aFrom, aXs[i])));
    }
  } else if (iBytes == 2) {
    Gather16(reinterpret_cast<const TUint16*>(aFrom), aXs, reinterpret_cast<TUint16*>(aTo) + aToX, aCount);
  } else if (iFromBits == 32 && StorageBits(iWriter.Mode()) == 32) {
    // As stored, or EColor16MU and 16MA into each other: the pixels with
    // their top byte set, as EColor16MU reads and writes them.
    Gather32(reinterpret_cast<const TUint32*>(aFrom), aXs, reinterpret_cast<TUint32*>(aTo) + aToX, aCount,
             iBytes == 4 ? 0 : 0xFF000000u);
  } else if (iBytes == 1) {
    for (TInt i = 0; i < aCount; ++i) aTo[aToX + i] = aFrom[aXs[i]];
  } else if (iBytes == 3) {
    TUint8* out = aTo + 3 * aToX;
    for (TInt i = 0; i < aCount; ++i, out += 3) {
      const TUint8* in = aFrom + 3 * aXs[i];
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  } else if (iValues) {
    Values(aFrom, TAtList{aXs}, aTo, aToX, aCount);
  } else {
    TUint32 buffer[KChunk];
    for (TInt done = 0; done < aCount; done += KChunk) {
      const TInt count = std::min(KChunk, aCount - done);
      iReader.Gather(aFrom, aXs + done, count, buffer);
      iWriter.Write(aTo, aToX + done, buffer, count);
    }
  }
}

void TRowConverter::Blend(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, const TUint8* aOpacities,
                          TInt aCount, const TRowReader& aTarget) {
  if (iReader.Mode() == EColor16M && iWriter.Mode() == EColor64K) {
    Blend16MTo64K(aFrom + 3 * aFromX, reinterpret_cast<TUint16*>(aTo) + aToX, aOpacities, aCount);
    return;
  }
  if (iReader.Mode() == EColor64K && iWriter.Mode() == EColor64K) {
    Blend64KTo64K(reinterpret_cast<const TUint16*>(aFrom) + aFromX, reinterpret_cast<TUint16*>(aTo) + aToX, aOpacities,
                  aCount);
    return;
  }
  if (ColoursAsStored()) {
    iWriter.Blend(aTo, aToX, reinterpret_cast<const TUint32*>(aFrom) + aFromX, aOpacities, aCount, aTarget);
    return;
  }
  if (iReader.Mode() == EColor16MU && iWriter.Mode() == EColor16MA) {
    // Straight from the pixels, made opaque where laid over whole; what the
    // wide steps leave as below.
    const TInt done = Blend32(reinterpret_cast<TUint32*>(aTo) + aToX, reinterpret_cast<const TUint32*>(aFrom) + aFromX,
                              aOpacities, aCount, ETrue);
    aFromX += done;
    aToX += done;
    aOpacities += done;
    aCount -= done;
  }
  TUint32 colours[KChunk];
  for (TInt done = 0; done < aCount; done += KChunk) {
    const TInt count = std::min(KChunk, aCount - done);
    iReader.Read(aFrom, aFromX + done, count, colours);
    iWriter.Blend(aTo, aToX + done, colours, aOpacities + done, count, aTarget);
  }
}

TInt RunEnd(const TUint8* aOpacities, TInt aFrom, TInt aCount) {
  const TUint8 first = aOpacities[aFrom];
  TInt end = aFrom + 1;
#ifdef GDI_VECTOR
  // Sixteen at a time while all are the first, or none is 0 or 255.
  const __m128i same = _mm_set1_epi8(char(first)), zero = _mm_setzero_si128(), full = _mm_set1_epi8(-1);
  const TBool ends = first == 0 || first == 255;
  for (; end + 16 <= aCount; end += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aOpacities + end));
    const TInt stop =
        ends ? _mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, same)) ^ 0xFFFF
             : _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(sixteen, zero), _mm_cmpeq_epi8(sixteen, full)));
    if (stop != 0) break;
  }
#endif
  if (first == 0 || first == 255) {
    // Eight at a time while all eight are the first.
    const TUint64 eight = first ? ~TUint64(0) : 0;
    for (; end + 8 <= aCount; end += 8) {
      TUint64 word;
      std::memcpy(&word, aOpacities + end, 8);
      if (word != eight) break;
    }
    while (end < aCount && aOpacities[end] == first) ++end;
  } else {
    // Eight at a time while none of the eight is 0 or 255.
    const TUint64 ones = ~TUint64(0) / 255, highs = ones << 7;
    for (; end + 8 <= aCount; end += 8) {
      TUint64 word;
      std::memcpy(&word, aOpacities + end, 8);
      if (((word - ones) & ~word & highs) != 0 || ((~word - ones) & word & highs) != 0) break;
    }
    while (end < aCount && aOpacities[end] != 0 && aOpacities[end] != 255) ++end;
  }
  return end;
}

void MaskOpacities(const CFbsBitmap& aMask, const TRowReader& aReader, TInt aY, const TInt* aXs, TInt aCount,
                   TBool aInvert, TUint8* aOpacities) {
  const TUint8 outside = aInvert ? 255 : 0;
  const TSize size = aMask.SizeInPixels();
  if (!aMask.DataAddress() || aY < 0 || aY >= size.iHeight) {
    std::fill(aOpacities, aOpacities + aCount, outside);
    return;
  }
  const TUint8* row = Row(aMask, aY);
  const TBool gray = aMask.DisplayMode() == EGray256;
  for (TInt i = 0; i < aCount; ++i) {
    const TInt x = aXs[i];
    if (x < 0 || x >= size.iWidth) {
      aOpacities[i] = outside;
      continue;
    }
    TUint32 level;
    if (gray) {
      level = row[x];
    } else {
      TUint32 colour;
      aReader.Read(row, x, 1, &colour);
      level = Gray256Of(colour);
    }
    aOpacities[i] = TUint8(aInvert ? 255 - level : level);
  }
}

}  // namespace gdi
