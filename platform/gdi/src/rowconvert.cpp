// Row readers, writers and converters between display modes.
#include "rowconvert.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
#include <tmmintrin.h>
#endif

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
inline TUint32 Pixel64K(TUint32 aColour) { return Pixel64K(aColour >> 16 & 0xFF, aColour >> 8 & 0xFF, aColour & 0xFF); }

TUint32 Pixel4K(TUint32 aColour) {
  return (Channel(aColour, 16) + 8) / 17 << 8 | (Channel(aColour, 8) + 8) / 17 << 4 | ((aColour & 0xFF) + 8) / 17;
}

TUint32 Gray256Of(TUint32 aColour) {
  return (2 * Channel(aColour, 16) + 5 * Channel(aColour, 8) + (aColour & 0xFF)) / 8;
}

// One pixel value stored at pixel aX of a row of aBits bits a pixel, as
// WriteRaw stores it.
inline void Put(TUint8* aRow, TInt aBits, TInt aX, TUint32 aPixel) {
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
  for (TInt i = 0; i < head; ++i) Put(aRow, aBits, aX + i, aValues[i]);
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
  for (TInt i = head + (bytes << shift); i < aCount; ++i) Put(aRow, aBits, aX + i, aValues[i]);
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

}  // namespace

// ---- reader

TRowReader::TRowReader(TDisplayMode aMode) : iMode(aMode), iBits(StorageBits(aMode)) {
  if (iBits > 0 && iBits <= 8) {
    for (TUint32 value = 0; value < (1u << iBits); ++value) iPalette[value] = FromPixel(aMode, value).Value();
  }
}

template <class TAt> void TRowReader::Pixels(const TUint8* aRow, TAt aAt, TInt aCount, TUint32* aColours) const {
  switch (iMode) {
    case EColor64K: {
      const TUint16* row = reinterpret_cast<const TUint16*>(aRow);
      for (TInt i = 0; i < aCount; ++i) {
        const TUint32 v = row[aAt(i)];
        aColours[i] = 0xFF000000u | Widen5(v >> 11 & 0x1F) << 16 | Widen6(v >> 5 & 0x3F) << 8 | Widen5(v & 0x1F);
      }
      return;
    }
    case EColor16M:
      for (TInt i = 0; i < aCount; ++i) {
        const TUint8* p = aRow + 3 * aAt(i);
        aColours[i] = 0xFF000000u | TUint32(p[2]) << 16 | TUint32(p[1]) << 8 | p[0];
      }
      return;
    case EColor16MU:
    case EColor16MA: {
      const TUint32* row = reinterpret_cast<const TUint32*>(aRow);
      const TUint32 opaque = iMode == EColor16MU ? 0xFF000000u : 0;
      for (TInt i = 0; i < aCount; ++i) aColours[i] = row[aAt(i)] | opaque;
      return;
    }
    case EColor4K: {
      const TUint16* row = reinterpret_cast<const TUint16*>(aRow);
      for (TInt i = 0; i < aCount; ++i) {
        const TUint32 v = row[aAt(i)];
        aColours[i] = 0xFF000000u | (v >> 8 & 15) * 17 << 16 | (v >> 4 & 15) * 17 << 8 | (v & 15) * 17;
      }
      return;
    }
    default:
      if (iBits == 8) {
        for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[aRow[aAt(i)]];
      } else if (iBits > 0 && iBits < 8) {
        for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[SmallValue(aRow, iBits, aAt(i))];
      } else {
        std::fill(aColours, aColours + aCount, KRgbBlack.Value());
      }
      return;
  }
}

void TRowReader::Read(const TUint8* aRow, TInt aX, TInt aCount, TUint32* aColours) const {
  Pixels(aRow, TAtRun{aX}, aCount, aColours);
}

void TRowReader::Gather(const TUint8* aRow, const TInt* aXs, TInt aCount, TUint32* aColours) const {
  Pixels(aRow, TAtList{aXs}, aCount, aColours);
}

// ---- writer

// The last colours met and their pixels, by a hash of the colour: the
// nearest entry of a colour table is a search.
struct TRowWriter::TNearest {
  static const TInt KSize = 1024;
  TUint32 iColour[KSize];
  TUint32 iPixel[KSize];
};

TRowWriter::TRowWriter(TDisplayMode aMode) : iMode(aMode), iBits(StorageBits(aMode)) {
  if (aMode == EColor16 || aMode == EColor256) {
    iNearest.reset(new TNearest);
    // Every entry starts as the colour of all ones, whose pixel it holds.
    std::fill(iNearest->iColour, iNearest->iColour + TNearest::KSize, 0xFFFFFFFFu);
    std::fill(iNearest->iPixel, iNearest->iPixel + TNearest::KSize, ToPixel(aMode, TRgb(0xFFFFFFFFu)));
  }
}

TRowWriter::~TRowWriter() = default;

TUint32 TRowWriter::Pixel(TUint32 aColour) {
  switch (iMode) {
    case EColor64K:
      return Pixel64K(aColour);
    case EColor16M:
      return aColour & 0xFFFFFF;
    case EColor16MU:
      return aColour | 0xFF000000u;
    case EColor16MA:
      return aColour;
    case EColor4K:
      return Pixel4K(aColour);
    case EGray256:
      return Gray256Of(aColour);
    case EGray16:
      return (Gray256Of(aColour) + 8) / 17;
    case EGray4:
      return (Gray256Of(aColour) + 42) / 85;
    case EGray2:
      return Gray256Of(aColour) >= 128 ? 1 : 0;
    case EColor16:
    case EColor256: {
      const TUint32 slot = (aColour * 2654435761u) >> 22;
      if (iNearest->iColour[slot] != aColour) {
        iNearest->iColour[slot] = aColour;
        iNearest->iPixel[slot] = ToPixel(iMode, TRgb(aColour));
      }
      return iNearest->iPixel[slot];
    }
    default:
      return 0;
  }
}

void TRowWriter::Write(TUint8* aRow, TInt aX, const TUint32* aColours, TInt aCount) {
  switch (iMode) {
    case EColor64K:
      StoreAll(aRow, aX, aCount, 16, [aColours](TInt aI) { return Pixel64K(aColours[aI]); });
      return;
    case EColor16M:
      StoreAll(aRow, aX, aCount, 24, [aColours](TInt aI) { return aColours[aI]; });
      return;
    case EColor16MU:
      StoreAll(aRow, aX, aCount, 32, [aColours](TInt aI) { return aColours[aI] | 0xFF000000u; });
      return;
    case EColor16MA:
      StoreAll(aRow, aX, aCount, 32, [aColours](TInt aI) { return aColours[aI]; });
      return;
    case EGray256:
      StoreAll(aRow, aX, aCount, 8, [aColours](TInt aI) { return Gray256Of(aColours[aI]); });
      return;
    case EColor4K:
      StoreAll(aRow, aX, aCount, 16, [aColours](TInt aI) { return Pixel4K(aColours[aI]); });
      return;
    case EGray16:
      StoreAll(aRow, aX, aCount, 4, [aColours](TInt aI) { return (Gray256Of(aColours[aI]) + 8) / 17; });
      return;
    case EGray4:
      StoreAll(aRow, aX, aCount, 2, [aColours](TInt aI) { return (Gray256Of(aColours[aI]) + 42) / 85; });
      return;
    case EGray2:
      StoreAll(aRow, aX, aCount, 1, [aColours](TInt aI) { return Gray256Of(aColours[aI]) >= 128 ? 1 : 0; });
      return;
    default:
      StoreAll(aRow, aX, aCount, iBits, [this, aColours](TInt aI) { return Pixel(aColours[aI]); });
      return;
  }
}

void TRowWriter::Store(TUint8* aRow, TInt aX, const TUint32* aPixels, TInt aCount) const {
  StoreAll(aRow, aX, aCount, iBits, [aPixels](TInt aI) { return aPixels[aI]; });
}

namespace {

TUint32 BlendChannel(TUint32 aSource, TUint32 aDest, TUint32 aAlpha) {
  return (aSource * aAlpha + aDest * (255 - aAlpha) + 127) / 255;
}

#ifdef __SSE2__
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

// Eight EColor64K pixels at aPixels with source channels in 16-bit lanes
// laid over them at the opacities at aOpacities.
inline void Blend8Of64K(TUint16* aPixels, __m128i aRed, __m128i aGreen, __m128i aBlue, const TUint8* aOpacities) {
  const __m128i k31 = _mm_set1_epi16(31), k63 = _mm_set1_epi16(63), k131 = _mm_set1_epi16(131),
                k129 = _mm_set1_epi16(129);
  __m128i dr, dg, db;
  Channels64K(_mm_loadu_si128(reinterpret_cast<const __m128i*>(aPixels)), dr, dg, db);
  const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(BlendLanes(aRed, dr, aOpacities), k31), k131), 8);
  const __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(BlendLanes(aGreen, dg, aOpacities), k63), k129), 8);
  const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(BlendLanes(aBlue, db, aOpacities), k31), k131), 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(aPixels),
                   _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b));
}
#endif

// One colour laid over an EColor64K pixel.
inline void Blend1Of64K(TUint16& aPixel, TUint32 aColour, TUint32 aAlpha) {
  if (aAlpha == 0) return;
  if (aAlpha == 255) {
    aPixel = TUint16(Pixel64K(aColour));
    return;
  }
  const TUint32 d = aPixel;
  aPixel = TUint16(Pixel64K(BlendChannel(Channel(aColour, 16), Widen5(d >> 11 & 31), aAlpha),
                            BlendChannel(Channel(aColour, 8), Widen6(d >> 5 & 63), aAlpha),
                            BlendChannel(aColour & 0xFF, Widen5(d & 31), aAlpha)));
}

// Colours laid over EColor64K pixels in one pass, whatever their opacities:
// a pixel's own colour blended at opacity 0 writes the pixel back as it
// was, and a colour at 255 is itself. Eight pixels a step through SSE2.
void Blend64K(TUint16* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef __SSE2__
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
                       const TRowReader& aTarget) {
  if (iMode == EColor64K) {
    Blend64K(reinterpret_cast<TUint16*>(aRow) + aX, aColours, aOpacities, aCount);
    return;
  }
  if (iMode == EColor16M) {
    // The last few go as every other mode's pixels do.
    const TInt done = Blend16M(aRow + 3 * aX, aColours, aOpacities, aCount);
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
    for (TInt k = 0; k < count; ++k) {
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

// EColor16M into EColor64K, one pixel at a time.
void Pixels16MTo64K(const TUint8* aIn, TUint16* aOut, TInt aCount) {
  for (TInt i = 0; i < aCount; ++i, aIn += 3) aOut[i] = TUint16(Pixel64K(aIn[2], aIn[1], aIn[0]));
}

#if defined(__SSE2__) && (defined(__i386__) || defined(__x86_64__))
#define GDI_SSSE3 1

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

// Eight pixels a step where the processor has SSSE3. Answers the pixels
// done; the rest are left for the plain loop.
__attribute__((target("ssse3"))) TInt Pixels16MTo64KSsse3(const TUint8* aIn, TUint16* aOut, TInt aCount) {
  const __m128i k31 = _mm_set1_epi16(31), k63 = _mm_set1_epi16(63);
  const __m128i k131 = _mm_set1_epi16(131), k129 = _mm_set1_epi16(129);
  TInt i = 0;
  for (; i + 10 <= aCount; i += 8) {
    __m128i red, green, blue;
    Channels16M(aIn + 3 * i, red, green, blue);
    const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(blue, k31), k131), 8);
    const __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(green, k63), k129), 8);
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(red, k31), k131), 8);
    const __m128i pixels = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), pixels);
  }
  return i;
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

// The 8-bit gray of eight pixels' channels in 16-bit lanes, packed to the
// low eight bytes.
inline __m128i Grays(__m128i aRed, __m128i aGreen, __m128i aBlue) {
  const __m128i k5 = _mm_set1_epi16(5);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(aRed, 1), _mm_mullo_epi16(aGreen, k5)), aBlue);
  return _mm_packus_epi16(_mm_srli_epi16(sum, 3), _mm_setzero_si128());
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

const TBool KHasSsse3 = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
#endif

void Convert16MTo64K(const TUint8* aIn, TUint16* aOut, TInt aCount) {
  TInt done = 0;
#ifdef GDI_SSSE3
  if (KHasSsse3) done = Pixels16MTo64KSsse3(aIn, aOut, aCount);
#endif
  Pixels16MTo64K(aIn + 3 * done, aOut + done, aCount - done);
}

void Convert64KTo16M(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_SSSE3
  if (KHasSsse3) i = Pixels64KTo16MSsse3(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) {
    const TUint32 v = aIn[i];
    TUint8* out = aOut + 3 * i;
    out[0] = TUint8(Widen5(v & 0x1F));
    out[1] = TUint8(Widen6(v >> 5 & 0x3F));
    out[2] = TUint8(Widen5(v >> 11));
  }
}

// EColor16M and EColor64K into EGray256, eight pixels a step where the
// processor can.
void Convert16MToGray256(const TUint8* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_SSSE3
  if (KHasSsse3) i = Pixels16MToGray256Ssse3(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) {
    const TUint8* in = aIn + 3 * i;
    aOut[i] = TUint8((2 * in[2] + 5 * in[1] + in[0]) / 8);
  }
}

void Convert64KToGray256(const TUint16* aIn, TUint8* aOut, TInt aCount) {
  TInt i = 0;
#ifdef GDI_SSSE3
  i = Pixels64KToGray256Sse2(aIn, aOut, aCount);
#endif
  for (; i < aCount; ++i) {
    const TUint32 v = aIn[i];
    aOut[i] = TUint8((2 * Widen5(v >> 11) + 5 * Widen6(v >> 5 & 0x3F) + Widen5(v & 0x1F)) / 8);
  }
}

// EColor64K pixels laid over others, eight a step through SSE2.
void Blend64KTo64K(const TUint16* aIn, TUint16* aPixels, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef __SSE2__
  for (; i + 8 <= aCount; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aIn + i));
    __m128i r, g, b;
    Channels64K(v, r, g, b);
    Blend8Of64K(aPixels + i, r, g, b, aOpacities + i);
  }
#endif
  for (; i < aCount; ++i) {
    const TUint32 v = aIn[i];
    Blend1Of64K(aPixels[i], 0xFF000000u | Widen5(v >> 11) << 16 | Widen6(v >> 5 & 0x3F) << 8 | Widen5(v & 0x1F),
                aOpacities[i]);
  }
}

TInt Blend16M(TUint8* aPixels, const TUint32* aColours, const TUint8* aOpacities, TInt aCount) {
#ifdef GDI_SSSE3
  if (KHasSsse3) return Blend16MSsse3(aPixels, aColours, aOpacities, aCount);
#endif
  return 0;
}

void Blend16MTo64K(const TUint8* aIn, TUint16* aPixels, const TUint8* aOpacities, TInt aCount) {
  TInt i = 0;
#ifdef GDI_SSSE3
  if (KHasSsse3) i = Blend16MTo64KSsse3(aIn, aPixels, aOpacities, aCount);
#endif
  for (; i < aCount; ++i) {
    const TUint8* in = aIn + 3 * i;
    Blend1Of64K(aPixels[i], 0xFF000000u | TUint32(in[2]) << 16 | TUint32(in[1]) << 8 | in[0], aOpacities[i]);
  }
}

}  // namespace

TRowConverter::TRowConverter(TDisplayMode aFrom, TDisplayMode aTo, TBool aAsStored)
    : iReader(aFrom), iWriter(aTo), iBytes(0), iFromBits(StorageBits(aFrom)), iSmallSame(EFalse) {
  if (aFrom == aTo && iFromBits >= 8 && (aAsStored || RoundTrips(aFrom))) {
    iBytes = iFromBits / 8;
  } else if (iFromBits > 0 && iFromBits <= 8) {
    // Every source value's target pixel at once.
    const size_t values = size_t(1) << iFromBits;
    iValues.reset(new TUint32[values]);
    for (size_t value = 0; value < values; ++value) iValues[value] = iWriter.Pixel(iReader.Colour(TUint32(value)));
    iSmallSame = aFrom == aTo && iFromBits < 8;
    for (size_t value = 0; iSmallSame && value < values; ++value) iSmallSame = iValues[value] == value;
  }
}

TRowConverter::~TRowConverter() = default;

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
  for (TInt i = 0; i < head; ++i) Put(aTo, iFromBits, aToX + i, SmallValue(aFrom, iFromBits, aFromX + i));
  std::memcpy(aTo + ((aToX + head) >> shift), aFrom + ((aFromX + head) >> shift), size_t(bytes));
  for (TInt i = head + (bytes << shift); i < aCount; ++i)
    Put(aTo, iFromBits, aToX + i, SmallValue(aFrom, iFromBits, aFromX + i));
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

// The colour of the pixel at position aAt(i) of a row of a mode of 12 bits
// or more, worked out where it is used.
template <class TAt> struct TColourOf {
  TDisplayMode iMode;
  const TUint8* iRow;
  TAt iAt;
  TUint32 operator()(TInt aI) const {
    const TInt x = iAt(aI);
    switch (iMode) {
      case EColor64K: {
        const TUint32 v = reinterpret_cast<const TUint16*>(iRow)[x];
        return 0xFF000000u | Widen5(v >> 11 & 0x1F) << 16 | Widen6(v >> 5 & 0x3F) << 8 | Widen5(v & 0x1F);
      }
      case EColor16M: {
        const TUint8* p = iRow + 3 * x;
        return 0xFF000000u | TUint32(p[2]) << 16 | TUint32(p[1]) << 8 | p[0];
      }
      case EColor16MU:
        return reinterpret_cast<const TUint32*>(iRow)[x] | 0xFF000000u;
      case EColor16MA:
        return reinterpret_cast<const TUint32*>(iRow)[x];
      default: {
        const TUint32 v = reinterpret_cast<const TUint16*>(iRow)[x];
        return 0xFF000000u | (v >> 8 & 15) * 17 << 16 | (v >> 4 & 15) * 17 << 8 | (v & 15) * 17;
      }
    }
  }
};

// Pixels of one direct-colour mode into another in one pass, each pixel's
// colour worked out and written at once; EFalse for a pair it does not
// take. The source's mode is fixed per instance so that its switch leaves
// the loop.
template <TDisplayMode KFrom, class TAt>
TBool DirectPixels(TDisplayMode aTo, const TUint8* aFrom, TAt aAt, TUint8* aRow, TInt aX, TInt aCount) {
  const TColourOf<TAt> colour{KFrom, aFrom, aAt};
  switch (aTo) {
    case EColor64K:
      StoreAll(aRow, aX, aCount, 16, [&](TInt aI) { return Pixel64K(colour(aI)); });
      return ETrue;
    case EColor16M:
      StoreAll(aRow, aX, aCount, 24, colour);
      return ETrue;
    case EColor16MU:
      StoreAll(aRow, aX, aCount, 32, [&](TInt aI) { return colour(aI) | 0xFF000000u; });
      return ETrue;
    case EColor16MA:
      StoreAll(aRow, aX, aCount, 32, colour);
      return ETrue;
    case EGray256:
      StoreAll(aRow, aX, aCount, 8, [&](TInt aI) { return Gray256Of(colour(aI)); });
      return ETrue;
    default:
      return EFalse;
  }
}

template <class TAt>
TBool DirectPixels(TDisplayMode aFrom, TDisplayMode aTo, const TUint8* aRow, TAt aAt, TUint8* aOut, TInt aX,
                   TInt aCount) {
  switch (aFrom) {
    case EColor64K:
      return DirectPixels<EColor64K>(aTo, aRow, aAt, aOut, aX, aCount);
    case EColor16M:
      return DirectPixels<EColor16M>(aTo, aRow, aAt, aOut, aX, aCount);
    case EColor16MU:
      return DirectPixels<EColor16MU>(aTo, aRow, aAt, aOut, aX, aCount);
    case EColor16MA:
      return DirectPixels<EColor16MA>(aTo, aRow, aAt, aOut, aX, aCount);
    case EColor4K:
      return DirectPixels<EColor4K>(aTo, aRow, aAt, aOut, aX, aCount);
    default:
      return EFalse;
  }
}

}  // namespace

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
    iBytePixels.reset(new TUint32[256 * size_t(perByte)]);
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
  } else if ((iReader.Mode() == EColor16MU || iReader.Mode() == EColor16MA) && iWriter.Mode() == EColor64K) {
    const TUint32* in = reinterpret_cast<const TUint32*>(aFrom) + aFromX;
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i) out[i] = TUint16(Pixel64K(in[i]));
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
  } else if (DirectPixels(iReader.Mode(), iWriter.Mode(), aFrom, TAtRun{aFromX}, aTo, aToX, aCount)) {
    // Done in one pass.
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

void TRowConverter::Gather(const TUint8* aFrom, const TInt* aXs, TUint8* aTo, TInt aToX, TInt aCount) {
  if (iReader.Mode() == EColor16M && iWriter.Mode() == EColor64K) {
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i) {
      const TUint8* in = aFrom + 3 * aXs[i];
      out[i] = TUint16(Pixel64K(in[2], in[1], in[0]));
    }
  } else if (iBytes == 2) {
    const TUint16* in = reinterpret_cast<const TUint16*>(aFrom);
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i) out[i] = in[aXs[i]];
  } else if (iBytes == 4) {
    const TUint32* in = reinterpret_cast<const TUint32*>(aFrom);
    TUint32* out = reinterpret_cast<TUint32*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i) out[i] = in[aXs[i]];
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
  } else if (DirectPixels(iReader.Mode(), iWriter.Mode(), aFrom, TAtList{aXs}, aTo, aToX, aCount)) {
    // Done in one pass.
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
