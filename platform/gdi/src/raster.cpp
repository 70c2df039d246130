// The rasteriser's spans, shapes, sectors, wide segments and polygons.
#include "raster.h"

#include "vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#ifdef GDI_VECTOR
#include <immintrin.h>
#endif

namespace gdi {

namespace {

TInt64 Max(TInt64 aA, TInt64 aB) { return aA > aB ? aA : aB; }
TInt64 Min(TInt64 aA, TInt64 aB) { return aA < aB ? aA : aB; }

// A double held within [aLo, aHi] before it becomes an integer.
TInt64 Floor(double aValue, TInt64 aLo, TInt64 aHi) {
  if (!(aValue >= double(aLo))) return aLo;  // NaN too
  if (aValue >= double(aHi)) return aHi;
  return TInt64(std::floor(aValue));
}

}  // namespace

TPainter::TPainter(CFbsBitmap& aTarget, const TRect& aVisible, const TBox& aBounds, TBool aXor, const TRgb& aPen,
                   const TRgb& aBrush)
    : iTarget(aTarget), iXor(aXor), iBits(StorageBits(aTarget.DisplayMode())) {
  iArea = {Max(aVisible.iTl.iX, aBounds.iL), Max(aVisible.iTl.iY, aBounds.iT), Min(aVisible.iBr.iX, aBounds.iR),
           Min(aVisible.iBr.iY, aBounds.iB)};
  if (iArea.IsEmpty()) iArea = {0, 0, 0, 0};
  iValue[0] = 0;
  iValue[EBrush] = ToPixel(aTarget.DisplayMode(), aBrush);
  iValue[EPen] = ToPixel(aTarget.DisplayMode(), aPen);
  if (iXor && !iArea.IsEmpty()) iCoverage.assign(size_t((iArea.iR - iArea.iL) * (iArea.iB - iArea.iT)), 0);
}

void TPainter::Span(TInt aSlot, TInt64 aY, TInt64 aX0, TInt64 aX1) {
  if (aY < iArea.iT || aY >= iArea.iB) return;
  // Clipped in 64 bits: only a span inside the area has ends that are pixels.
  const TInt64 from = Max(aX0, iArea.iL), to = Min(aX1, iArea.iR);
  if (from >= to) return;
  const TInt x0 = TInt(from), x1 = TInt(to);
  if (iXor) {
    TUint8* cell = &iCoverage[(aY - iArea.iT) * (iArea.iR - iArea.iL) + (x0 - iArea.iL)];
    for (TInt x = x0; x < x1; ++x, ++cell)
      if (*cell < aSlot) *cell = TUint8(aSlot);
    return;
  }
  const TUint32 value = iValue[aSlot];
  TUint8* row = Row(iTarget, TInt(aY));
  const TInt bits = gdi::StorageBits(iTarget.DisplayMode());
  if (bits < 8) {
    FillSmall(row, bits, x0, x1, value);
  } else {
    FillPixels(row + x0 * (bits / 8), bits / 8, value, size_t(x1 - x0));
  }
}

// Pixels x0 to x1 of a row of aBits (1, 2 or 4) bits a pixel, the first
// pixel of a byte in its low bits: the whole bytes between set at once.
void TPainter::FillSmall(TUint8* aRow, TInt aBits, TInt aX0, TInt aX1, TUint32 aValue) {
  const TInt perByte = 8 / aBits;
  const TUint32 value = aValue & ((1u << aBits) - 1);
  TUint32 pattern = 0;
  for (TInt i = 0; i < perByte; ++i) pattern |= value << (i * aBits);
  const auto put = [&](TInt aX) {
    const TInt bit = aX * aBits % 8;
    TUint8& byte = aRow[aX / perByte];
    byte = TUint8((byte & ~(((1u << aBits) - 1) << bit)) | value << bit);
  };
  TInt x = aX0;
  for (; x < aX1 && x % perByte != 0; ++x) put(x);
  const TInt bytes = (aX1 - x) / perByte;
  std::memset(aRow + x / perByte, TUint8(pattern), size_t(bytes));
  for (x += bytes * perByte; x < aX1; ++x) put(x);
}

namespace {

#ifdef GDI_VECTOR
const TBool KHasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));

// aBytes bytes of the pattern at aPattern (96 of them) stored 96 at a time
// in 32-byte stores from aOut; answers the bytes done.
__attribute__((target("avx"))) size_t Store96(TUint8* aOut, size_t aBytes, const TUint8* aPattern) {
  const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aPattern));
  const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aPattern + 32));
  const __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(aPattern + 64));
  size_t i = 0;
  for (; i + 96 <= aBytes; i += 96) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aOut + i), v0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aOut + i + 32), v1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(aOut + i + 64), v2);
  }
  return i;
}
#endif

}  // namespace

// aCount pixels of aBytes (1 to 4) bytes each: memset when the pixel's
// bytes are all the same; otherwise the pixel's pattern (48 bytes are a
// whole number of pixels of every size) stored with the widest stores the
// processor has, from where they line up with 32 bytes, so that nothing is
// read back of what is filled.
void TPainter::FillPixels(TUint8* aOut, TInt aBytes, TUint32 aPixel, size_t aCount) {
  const size_t bytes = aCount * size_t(aBytes);
  // Three times 48: 96 bytes from any place in the first 48.
  TUint8 pattern[144];
  TBool same = ETrue;
  for (TInt i = 0; i < 144; ++i) {
    pattern[i] = TUint8(aPixel >> (8 * (i % aBytes)));
    same = same && pattern[i] == pattern[0];
  }
  if (same) {
    std::memset(aOut, pattern[0], bytes);
    return;
  }
  size_t i = 0;
#ifdef GDI_VECTOR
  if (KHasAvx && bytes >= 128) {
    TAny* aligned = aOut;
    size_t space = bytes;
    std::align(32, 96, aligned, space);
    i = bytes - space;
    std::memcpy(aOut, pattern, i);
    i += Store96(aOut + i, bytes - i, pattern + i % 48);
  }
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + i % 48));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + i % 48 + 16));
  const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + i % 48 + 32));
  for (; i + 48 <= bytes; i += 48) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i), v0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i + 16), v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(aOut + i + 32), v2);
  }
#endif
  // The rest, less than 48 bytes, from where the pattern stands.
  for (; i < bytes; i += 16) std::memcpy(aOut + i, pattern + i % 48, std::min<size_t>(16, bytes - i));
}

namespace {

// A row of whole pixels of one size: each pixel whose coverage is 128 or
// more takes the value. Every pixel is written back, covered or not, so that
// the steps need no branch: eight, or four, pixels at a time in vectors
// while that many remain, the rest one by one.
template <class TPixel> void CoverPixels(TPixel* aPixels, const TUint8* aCoverage, TInt aCount, TPixel aValue) {
  TInt i = 0;
#ifdef __SSE2__
  // Coverage of 128 or more is a negative byte: its lane of the mask is
  // all ones, widened to the pixel's size.
  const __m128i zero = _mm_setzero_si128();
  if constexpr (sizeof(TPixel) == 1) {
    const __m128i value = _mm_set1_epi8(char(aValue));
    for (; i + 8 <= aCount; i += 8) {
      const __m128i mask = _mm_cmplt_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(aCoverage + i)), zero);
      const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(aPixels + i));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(aPixels + i),
                       _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
    }
  } else if constexpr (sizeof(TPixel) == 2) {
    const __m128i value = _mm_set1_epi16(short(aValue));
    for (; i + 8 <= aCount; i += 8) {
      __m128i mask = _mm_cmplt_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(aCoverage + i)), zero);
      mask = _mm_unpacklo_epi8(mask, mask);
      const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aPixels + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(aPixels + i),
                       _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
    }
    if (i + 4 <= aCount) {
      TInt32 four;
      std::memcpy(&four, aCoverage + i, 4);
      __m128i mask = _mm_cmplt_epi8(_mm_cvtsi32_si128(four), zero);
      mask = _mm_unpacklo_epi8(mask, mask);
      const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(aPixels + i));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(aPixels + i),
                       _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
      i += 4;
    }
  } else {
    const __m128i value = _mm_set1_epi32(TInt32(aValue));
    for (; i + 4 <= aCount; i += 4) {
      TInt32 four;
      std::memcpy(&four, aCoverage + i, 4);
      __m128i mask = _mm_cmplt_epi8(_mm_cvtsi32_si128(four), zero);
      mask = _mm_unpacklo_epi8(mask, mask);
      mask = _mm_unpacklo_epi16(mask, mask);
      const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(aPixels + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(aPixels + i),
                       _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old)));
    }
  }
#endif
  for (; i < aCount; ++i) aPixels[i] = aCoverage[i] >= 128 ? aValue : aPixels[i];
}

// Each row of a block of whole pixels, the pixel type chosen once.
template <class TPixel>
void CoverRows(TUint8* aRow, TInt aStride, TInt aX, TInt aWidth, TInt aHeight, const TUint8* aCoverage,
               TInt aCoverageStride, TPixel aValue) {
  for (TInt y = 0; y < aHeight; ++y, aRow += aStride, aCoverage += aCoverageStride)
    CoverPixels(reinterpret_cast<TPixel*>(aRow) + aX, aCoverage, aWidth, aValue);
}

}  // namespace

void TPainter::Cover(TInt aSlot, const TBox& aBox, const TUint8* aCoverage, TInt aStride) {
  const TInt x0 = TInt(aBox.iL), width = TInt(aBox.iR - aBox.iL), height = TInt(aBox.iB - aBox.iT);
  if (iXor) {
    const TInt64 cells = iArea.iR - iArea.iL;
    TUint8* cell = &iCoverage[(aBox.iT - iArea.iT) * cells + (x0 - iArea.iL)];
    for (TInt y = 0; y < height; ++y, cell += cells, aCoverage += aStride)
      for (TInt i = 0; i < width; ++i)
        if (aCoverage[i] >= 128 && cell[i] < aSlot) cell[i] = TUint8(aSlot);
    return;
  }
  const TUint32 value = iValue[aSlot];
  const TInt stride = iTarget.DataStride();
  TUint8* row = Row(iTarget, TInt(aBox.iT));
  switch (iBits) {
    case 8:
      CoverRows(row, stride, x0, width, height, aCoverage, aStride, TUint8(value));
      return;
    case 16:
      CoverRows(row, stride, x0, width, height, aCoverage, aStride, TUint16(value));
      return;
    case 32:
      CoverRows(row, stride, x0, width, height, aCoverage, aStride, value);
      return;
    case 24:
      for (TInt y = 0; y < height; ++y, row += stride, aCoverage += aStride) {
        TUint8* pixel = row + 3 * x0;
        for (TInt i = 0; i < width; ++i, pixel += 3) {
          if (aCoverage[i] < 128) continue;
          pixel[0] = TUint8(value);
          pixel[1] = TUint8(value >> 8);
          pixel[2] = TUint8(value >> 16);
        }
      }
      return;
    default: {
      // 1, 2 or 4 bits, the first pixel of a byte in its low bits.
      const TUint32 ones = (1u << iBits) - 1, bits = value & ones;
      for (TInt y = 0; y < height; ++y, row += stride, aCoverage += aStride) {
        for (TInt i = 0; i < width; ++i) {
          if (aCoverage[i] < 128) continue;
          const TInt bit = (x0 + i) * iBits;
          TUint8& byte = row[bit / 8];
          byte = TUint8((byte & ~(ones << bit % 8)) | bits << bit % 8);
        }
      }
    }
  }
}

void TPainter::Fill(TInt aSlot, const TBox& aBox) {
  const TBox box = {Max(aBox.iL, iArea.iL), Max(aBox.iT, iArea.iT), Min(aBox.iR, iArea.iR), Min(aBox.iB, iArea.iB)};
  if (box.IsEmpty()) return;
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(iTarget.DisplayMode());
  if (iXor) {
    for (TInt64 y = box.iT; y < box.iB; ++y) Span(aSlot, y, box.iL, box.iR);
    return;
  }
  const TInt stride = iTarget.DataStride();
  if (bits < 8 && (box.iR - box.iL) * bits == stride * 8) {
    // Whole rows that follow each other: one run.
    FillSmall(Row(iTarget, TInt(box.iT)), bits, 0, TInt((box.iR - box.iL) * (box.iB - box.iT)), iValue[aSlot]);
    return;
  }
  if (bits < 8) {
    TUint8* row = Row(iTarget, TInt(box.iT));
    for (TInt64 y = box.iT; y < box.iB; ++y, row += stride)
      FillSmall(row, StorageBits(iTarget.DisplayMode()), TInt(box.iL), TInt(box.iR), iValue[aSlot]);
    return;
  }
  // Rows that follow each other in memory are filled as one run; others
  // one by one.
  const TInt bytes = StorageBits(iTarget.DisplayMode()) / 8;
  if ((box.iR - box.iL) * bytes == stride) {
    FillPixels(Row(iTarget, TInt(box.iT)), bytes, iValue[aSlot], size_t((box.iR - box.iL) * (box.iB - box.iT)));
    return;
  }
  for (TInt64 y = box.iT; y < box.iB; ++y) Span(aSlot, y, box.iL, box.iR);
}

void TPainter::Flush() {
  if (!iXor || iArea.IsEmpty()) return;
  const TUint8* cell = iCoverage.data();
  for (TInt64 y = iArea.iT; y < iArea.iB; ++y) {
    for (TInt64 x = iArea.iL; x < iArea.iR; ++x, ++cell) {
      if (!*cell) continue;
      WriteRaw(iTarget, TInt(x), TInt(y), ReadRaw(iTarget, TInt(x), TInt(y)) ^ iValue[*cell]);
    }
  }
  iCoverage.clear();
  iXor = EFalse;
}

// ---- lines

TBool ClipLine(TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, const TBox& aArea, TLineRun& aRun) {
  const TInt64 dx = aX2 - aX1, dy = aY2 - aY1;
  const TInt64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const TBool xMajor = adx >= ady;
  const TInt64 n = xMajor ? adx : ady;
  if (n == 0 || aArea.IsEmpty()) return EFalse;
  const TInt64 a1 = xMajor ? aX1 : aY1, b1 = xMajor ? aY1 : aX1;
  const TInt64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const TInt64 db = xMajor ? ady : adx;
  const TInt64 aMin = xMajor ? aArea.iL : aArea.iT, aMax = xMajor ? aArea.iR : aArea.iB;
  const TInt64 bMin = xMajor ? aArea.iT : aArea.iL, bMax = xMajor ? aArea.iB : aArea.iR;
  // Steps whose major coordinate lies in the area.
  TInt64 kLo = sa > 0 ? aMin - a1 : a1 - aMax + 1;
  TInt64 kHi = sa > 0 ? aMax - a1 : a1 - aMin + 1;
  // Minor offsets m in the area; m(k) = (2 k db + n) / (2 n) grows with k.
  const TInt64 mLo = sb > 0 ? bMin - b1 : b1 - bMax + 1;
  const TInt64 mHi = sb > 0 ? bMax - b1 : b1 - bMin + 1;
  if (db == 0) {
    if (mLo > 0 || mHi <= 0) return EFalse;
  } else {
    // The first step with m >= M is ceil(n (2M - 1) / (2 db)).
    auto firstStep = [&](TInt64 aM) -> TInt64 {
      if (aM <= 0) return 0;
      if (aM > db) return n;
      return TInt64(MulDiv(TUint64(n), TUint64(2 * aM - 1), TUint64(2 * db - 1), TUint64(2 * db)).iQuotient);
    };
    kLo = std::max(kLo, firstStep(mLo));
    kHi = std::min(kHi, firstStep(mHi));
  }
  kLo = std::max<TInt64>(kLo, 0);
  kHi = std::min(kHi, n);
  if (kLo >= kHi) return EFalse;
  const TQuotient start =
      kLo == 0 ? TQuotient{0, TUint64(n)} : MulDiv(TUint64(2 * db), TUint64(kLo), TUint64(n), TUint64(2 * n));
  const TInt64 m = TInt64(start.iQuotient), rem = TInt64(start.iRemainder);
  aRun = {xMajor, a1 + sa * kLo, b1 + sb * m, sa, sb, rem, 2 * db, 2 * n, kLo, kHi - kLo};
  return ETrue;
}

// ---- dash patterns

TDash::TDash(TInt aPenStyle, TInt64 aUnit) : iPattern(nullptr), iLength(0), iUnit(aUnit < 1 ? 1 : aUnit) {
  switch (aPenStyle) {
    case CGraphicsContext::EDottedPen:
      iPattern = "x..";
      break;
    case CGraphicsContext::EDashedPen:
      iPattern = "xxxxx...";
      break;
    case CGraphicsContext::EDotDashPen:
      iPattern = "xxxxx...x...";
      break;
    case CGraphicsContext::EDotDotDashPen:
      iPattern = "xxxxx...x...x...";
      break;
    default:
      return;
  }
  iLength = TInt64(std::strlen(iPattern));
}

TBool TDash::On(TInt64 aStep) const {
  if (!iPattern) return ETrue;
  const TInt64 cell = (aStep < 0 ? 0 : aStep) / iUnit % iLength;
  return iPattern[cell] == 'x';
}

// ---- shapes

// Row y of the ellipse inscribed in the box holds the pixels whose centres
// satisfy X^2 / A^2 + Y^2 / B^2 <= 1, in doubled coordinates measured from
// the centre (X = 2x + 1 - (l + r), A = r - l). X always has the parity of
// A + 1. Exact in integers for sizes below 2^15, in doubles beyond.
void TEllipseShape::EllipseRow(const TBox& aBox, TInt64 aY, TInt64& aX0, TInt64& aX1) {
  aX0 = aX1 = 0;
  const TInt64 a = aBox.iR - aBox.iL, b = aBox.iB - aBox.iT;
  if (a <= 0 || b <= 0 || aY < aBox.iT || aY >= aBox.iB) return;
  const TInt64 y = 2 * aY + 1 - (aBox.iT + aBox.iB);
  TInt64 xMax;
  if (a < (1 << 15) && b < (1 << 15)) {
    const TInt64 limit = a * a * (b * b - y * y);  // X^2 b^2 <= limit
    xMax = TInt64(std::sqrt(double(limit) / double(b * b)));
    while (xMax > 0 && xMax * xMax * b * b > limit) --xMax;
    while ((xMax + 1) * (xMax + 1) * b * b <= limit) ++xMax;
  } else {
    const double ratio = double(y) / double(b);
    xMax = TInt64(std::floor(double(a) * std::sqrt(std::max(0.0, 1.0 - ratio * ratio))));
  }
  if ((xMax & 1) != ((a + 1) & 1)) --xMax;
  if (xMax < 0) return;
  aX0 = (aBox.iL + aBox.iR - 1 - xMax) / 2;  // even, by the parity of xMax
  aX1 = aX0 + xMax + 1;
}

void TEllipseShape::Row(TInt64 aY, TInt64& aX0, TInt64& aX1) const { EllipseRow(iBox, aY, aX0, aX1); }

TRoundRectShape::TRoundRectShape(const TBox& aBox, TInt64 aCornerWidth, TInt64 aCornerHeight) {
  iBox = aBox;
  iCornerWidth = std::clamp<TInt64>(aCornerWidth, 0, Max(aBox.iR - aBox.iL, 0));
  iCornerHeight = std::clamp<TInt64>(aCornerHeight, 0, Max(aBox.iB - aBox.iT, 0));
}

// Rows above the centres of the top corner ellipses run between those
// ellipses, rows below the bottom ones likewise, the rest across the box.
void TRoundRectShape::Row(TInt64 aY, TInt64& aX0, TInt64& aX1) const {
  aX0 = aX1 = 0;
  if (iBox.IsEmpty() || aY < iBox.iT || aY >= iBox.iB) return;
  aX0 = iBox.iL;
  aX1 = iBox.iR;
  if (iCornerWidth == 0 || iCornerHeight == 0) return;
  TInt64 top;
  if (2 * aY + 1 < 2 * iBox.iT + iCornerHeight) {
    top = iBox.iT;
  } else if (2 * aY + 1 > 2 * iBox.iB - iCornerHeight) {
    top = iBox.iB - iCornerHeight;
  } else {
    return;
  }
  TInt64 l0, l1, r0, r1;
  TEllipseShape::EllipseRow({iBox.iL, top, iBox.iL + iCornerWidth, top + iCornerHeight}, aY, l0, l1);
  TEllipseShape::EllipseRow({iBox.iR - iCornerWidth, top, iBox.iR, top + iCornerHeight}, aY, r0, r1);
  if (l0 >= l1 || r0 >= r1) {
    aX0 = aX1 = 0;
    return;
  }
  aX0 = l0;
  aX1 = r1;
}

// A pixel is inside when the pen's arms, aPenWidth across and aPenHeight up
// and down, stay in the shape; for a 1-pixel pen, when its four neighbours
// are in the shape. A convex shape holds the arms when it holds their ends.
void TOutline::Inside(const TRowShape& aShape, TInt64 aY, TInt64 aPenWidth, TInt64 aPenHeight, TInt64& aX0,
                      TInt64& aX1) {
  TInt64 x0, x1, u0, u1, d0, d1;
  aShape.Row(aY, x0, x1);
  aShape.Row(aY - aPenHeight, u0, u1);
  aShape.Row(aY + aPenHeight, d0, d1);
  aX0 = aX1 = 0;
  if (x0 >= x1 || u0 >= u1 || d0 >= d1) return;
  aX0 = Max(Max(x0 + aPenWidth, u0), d0);
  aX1 = Min(Min(x1 - aPenWidth, u1), d1);
}

// ---- sectors

TSector::TSector(const TBox& aBox, TInt64 aStartX, TInt64 aStartY, TInt64 aEndX, TInt64 aEndY) {
  iCx2 = (long double)(aBox.iL + aBox.iR);
  iCy2 = (long double)(aBox.iT + aBox.iB);
  iStartX = 2 * (long double)aStartX - iCx2;
  iStartY = iCy2 - 2 * (long double)aStartY;
  iEndX = 2 * (long double)aEndX - iCx2;
  iEndY = iCy2 - 2 * (long double)aEndY;
  const long double cross = iStartX * iEndY - iStartY * iEndX;
  const long double dot = iStartX * iEndX + iStartY * iEndY;
  const TBool degenerate = (iStartX == 0 && iStartY == 0) || (iEndX == 0 && iEndY == 0);
  iFull = degenerate || (cross == 0 && dot > 0);
  iWide = cross <= 0;
}

TBool TSector::Contains(long double aX2, long double aY2, TBool aStrict) const {
  if (iFull) return ETrue;
  const long double x = aX2 - iCx2, y = iCy2 - aY2;
  if (x == 0 && y == 0) return ETrue;
  const long double fromStart = iStartX * y - iStartY * x;  // > 0: counter-clockwise of the start
  const long double toEnd = x * iEndY - y * iEndX;          // > 0: clockwise of the end
  if (aStrict) {
    if (!iWide) return fromStart > 0 && toEnd > 0;
    return !(fromStart <= 0 && toEnd <= 0);
  }
  if (!iWide) return fromStart >= 0 && toEnd >= 0;
  return !(fromStart < 0 && toEnd < 0);
}

TBool TSector::ContainsCentre(TInt64 aX, TInt64 aY) const {
  return Contains(2 * (long double)aX + 1, 2 * (long double)aY + 1, EFalse);
}

TBool TSector::Touches(TInt64 aX, TInt64 aY) const {
  if (ContainsCentre(aX, aY)) return ETrue;
  const long double x = 2 * (long double)aX, y = 2 * (long double)aY;
  return Contains(x, y, ETrue) || Contains(x + 2, y, ETrue) || Contains(x, y + 2, ETrue) ||
         Contains(x + 2, y + 2, ETrue);
}

void TSector::OnEllipse(const TBox& aBox, TInt64 aX, TInt64 aY, TInt64& aPixelX, TInt64& aPixelY) {
  const double cx2 = double(aBox.iL + aBox.iR), cy2 = double(aBox.iT + aBox.iB);
  const double vx = 2 * double(aX) - cx2, vy = 2 * double(aY) - cy2;
  const double a = double(aBox.iR - aBox.iL), b = double(aBox.iB - aBox.iT);
  const double scale = 1 / std::sqrt((vx / a) * (vx / a) + (vy / b) * (vy / b));
  const double x2 = cx2 + vx * scale, y2 = cy2 + vy * scale;
  aPixelX = std::clamp(Floor(x2 / 2, aBox.iL, aBox.iR), aBox.iL, aBox.iR - 1);
  aPixelY = std::clamp(Floor(y2 / 2, aBox.iT, aBox.iB), aBox.iT, aBox.iB - 1);
}

// ---- wide segments

// The pen's ellipse is centred on a pixel's centre for an odd size and on
// its top-left corner for an even one, so that it covers exactly its size.
// With y scaled to make the pen round, a row meets the capsule (the two end
// discs and the band between them) in one interval.
void WideSegment(TPainter& aPainter, TInt aSlot, TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, TInt64 aWidth,
                 TInt64 aHeight) {
  if (aPainter.IsEmpty()) return;
  const TBox& area = aPainter.Area();
  const double rx = double(aWidth) / 2, ry = double(aHeight) / 2;
  const double ox = aWidth & 1 ? 0.5 : 0, oy = aHeight & 1 ? 0.5 : 0;
  // Measured from the first end, in pen-round units (y scaled by rx / ry).
  const double s = rx / ry;
  const double bx = double(aX2 - aX1), by = double(aY2 - aY1) * s;
  const double length = std::sqrt(bx * bx + by * by);
  const double ux = length > 0 ? bx / length : 1, uy = length > 0 ? by / length : 0;
  const double x0 = double(aX1) + ox;  // the first end in target pixels
  const double top = double(Min(aY1, aY2)) + oy - ry, bottom = double(Max(aY1, aY2)) + oy + ry;
  const TInt64 yFirst = Max(area.iT, Floor(top, area.iT, area.iB));
  const TInt64 yLast = Min(area.iB, Floor(bottom, area.iT, area.iB) + 1);
  for (TInt64 y = yFirst; y < yLast; ++y) {
    const double py = (double(y) + 0.5 - double(aY1) - oy) * s;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    auto disc = [&](double aCx, double aCy) {
      const double d = py - aCy;
      if (d * d > rx * rx) return;
      const double half = std::sqrt(rx * rx - d * d);
      lo = std::min(lo, aCx - half);
      hi = std::max(hi, aCx + half);
    };
    disc(0, 0);
    disc(bx, by);
    if (length > 0) {
      // 0 <= (p . u) <= length and |p . n| <= rx with n = (-uy, ux), for
      // p = (x, py): each a range of x.
      double bandLo = -HUGE_VAL, bandHi = HUGE_VAL;
      auto within = [&](double aCoefficient, double aConstant, double aMin, double aMax) {
        if (aCoefficient == 0) {
          if (aConstant < aMin || aConstant > aMax) bandLo = HUGE_VAL;
          return;
        }
        double a = (aMin - aConstant) / aCoefficient, b = (aMax - aConstant) / aCoefficient;
        if (a > b) std::swap(a, b);
        bandLo = std::max(bandLo, a);
        bandHi = std::min(bandHi, b);
      };
      within(ux, py * uy, 0, length);
      within(-uy, py * ux, -rx, rx);
      if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    if (lo > hi) continue;
    // Pixels whose centres x + 0.5 lie in [x0 + lo, x0 + hi].
    const TInt64 first = Floor(std::ceil(x0 + lo - 0.5), area.iL - 1, area.iR + 1);
    const TInt64 last = Floor(std::floor(x0 + hi - 0.5), area.iL - 1, area.iR + 1);
    aPainter.Span(aSlot, y, first, last + 1);
  }
}

// ---- polygons

// Pixel centres on each row, between the crossings of the edges with the
// row's centre line; an edge counts from its upper end, not its lower one.
void FillPolygon(TPainter& aPainter, TInt aSlot, const std::vector<TInt64>& aPoints, TBool aWinding) {
  const size_t count = aPoints.size() / 2;
  if (count < 3 || aPainter.IsEmpty()) return;
  const TBox& area = aPainter.Area();
  TInt64 top = aPoints[1], bottom = aPoints[1];
  for (size_t i = 1; i < count; ++i) {
    top = Min(top, aPoints[2 * i + 1]);
    bottom = Max(bottom, aPoints[2 * i + 1]);
  }
  std::vector<std::pair<double, TInt>> crossings;
  for (TInt64 y = Max(top, area.iT); y < Min(bottom, area.iB); ++y) {
    const double cy = double(y) + 0.5;
    crossings.clear();
    for (size_t i = 0; i < count; ++i) {
      const size_t j = (i + 1) % count;
      const double x0 = double(aPoints[2 * i]), y0 = double(aPoints[2 * i + 1]);
      const double x1 = double(aPoints[2 * j]), y1 = double(aPoints[2 * j + 1]);
      if (y0 == y1) continue;
      const TBool down = y0 < y1;
      if (cy < std::min(y0, y1) || cy >= std::max(y0, y1)) continue;
      crossings.emplace_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0), down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    TInt winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += aWinding ? crossings[i].second : 1;
      const TBool inside = aWinding ? winding != 0 : (winding & 1) != 0;
      if (!inside) continue;
      const TInt64 first = Floor(std::ceil(crossings[i].first - 0.5), area.iL - 1, area.iR + 1);
      const TInt64 end = Floor(std::ceil(crossings[i + 1].first - 0.5), area.iL - 1, area.iR + 1);
      aPainter.Span(aSlot, y, first, end);
    }
  }
}

}  // namespace gdi
