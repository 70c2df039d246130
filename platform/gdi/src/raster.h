// The rasteriser behind the bitmap graphics context: primitives become
// horizontal spans in target coordinates (64-bit, so that a coordinate plus
// the origin never overflows), cut to the pixels the context may touch
// before anything is stepped through.
#ifndef GDI_RASTER_H
#define GDI_RASTER_H

#include "pixels.h"

#include <vector>

namespace gdi {

struct TBox {
  TInt64 iL, iT, iR, iB;  // [iL, iR) x [iT, iB)
  TBool IsEmpty() const { return iL >= iR || iT >= iB; }
};

// Where and how a primitive paints. Plain drawing writes each span at once,
// the pen after the brush. XOR drawing collects the primitive's pixels first
// (the pen's over the brush's) and flips each one once.
class TPainter {
public:
  enum TSlot { EBrush = 1, EPen = 2 };
  // aVisible is in target pixels and inside the bitmap; aBounds is where
  // the primitive can paint at most, which limits what XOR collects.
  TPainter(CFbsBitmap& aTarget, const TRect& aVisible, const TBox& aBounds, TBool aXor, const TRgb& aPen,
           const TRgb& aBrush);
  // Flips the collected pixels in XOR drawing.
  void Flush();

  const TBox& Area() const { return iArea; }
  TBool IsEmpty() const { return iArea.IsEmpty(); }
  void Span(TInt aSlot, TInt64 aY, TInt64 aX0, TInt64 aX1);
  // A pixel the caller has kept inside Area().
  void PlotInside(TInt aSlot, TInt64 aX, TInt64 aY) {
    if (iXor) {
      TUint8& cell = iCoverage[(aY - iArea.iT) * (iArea.iR - iArea.iL) + (aX - iArea.iL)];
      if (cell < aSlot) cell = TUint8(aSlot);
    } else {
      WriteRaw(iTarget, TInt(aX), TInt(aY), iValue[aSlot]);
    }
  }
  void Plot(TInt aSlot, TInt64 aX, TInt64 aY) {
    if (aX >= iArea.iL && aX < iArea.iR && aY >= iArea.iT && aY < iArea.iB) PlotInside(aSlot, aX, aY);
  }
  TBool Xor() const { return iXor; }
  TUint32 Value(TInt aSlot) const { return iValue[aSlot]; }

private:
  CFbsBitmap& iTarget;
  TBox iArea;
  TBool iXor;
  TUint32 iValue[3];
  std::vector<TUint8> iCoverage;
};

// The pixels of the line from (aX1, aY1) to (aX2, aY2), end point left out,
// that lie in aArea: aPlot(x, y, k) for step k from the start. Bresenham
// pixels (the minor coordinate rounded half up), stepped only through the
// steps that land in aArea.
template <class TPlot> void StepLine(TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, const TBox& aArea, TPlot&& aPlot);

// A dash pattern of a pen style: whether step k of a line is painted, with
// each element of the pattern aUnit steps long.
class TDash {
public:
  TDash(TInt aPenStyle, TInt64 aUnit);
  TBool Solid() const { return iPattern == nullptr; }
  TBool On(TInt64 aStep) const;
  TInt64 Unit() const { return iUnit; }
  TInt64 Length() const { return iLength; }

private:
  const char* iPattern;  // 'x' painted, '.' not; null for solid
  TInt64 iLength;
  TInt64 iUnit;
};

// A convex shape given row by row: Row(y) answers the pixels [x0, x1) of row
// y whose centres lie inside.
class TRowShape {
public:
  virtual ~TRowShape() = default;
  virtual void Row(TInt64 aY, TInt64& aX0, TInt64& aX1) const = 0;
  TBox iBox;  // the rectangle the shape is inscribed in
};

class TEllipseShape : public TRowShape {
public:
  explicit TEllipseShape(const TBox& aBox) { iBox = aBox; }
  void Row(TInt64 aY, TInt64& aX0, TInt64& aX1) const override;
  static void EllipseRow(const TBox& aBox, TInt64 aY, TInt64& aX0, TInt64& aX1);
};

class TRoundRectShape : public TRowShape {
public:
  // The corner size is held within the rectangle's size.
  TRoundRectShape(const TBox& aBox, TInt64 aCornerWidth, TInt64 aCornerHeight);
  void Row(TInt64 aY, TInt64& aX0, TInt64& aX1) const override;

private:
  TInt64 iCornerWidth, iCornerHeight;
};

// Which pixels of a shape a pen of size (aPenWidth, aPenHeight) paints: a
// pixel of the shape is outline when the pen, laid on it, would reach
// outside. The brush paints the rest.
struct TOutline {
  // The inside of row aY; [aX0, aX1) with aX0 >= aX1 when there is none.
  static void Inside(const TRowShape& aShape, TInt64 aY, TInt64 aPenWidth, TInt64 aPenHeight, TInt64& aX0, TInt64& aX1);
};

// The directions from the centre of a rectangle that run counter-clockwise
// (on screen) from the ray through aStart to the ray through aEnd, both rays
// included; equal directions mean the whole turn.
class TSector {
public:
  TSector(const TBox& aBox, TInt64 aStartX, TInt64 aStartY, TInt64 aEndX, TInt64 aEndY);
  // Whether the pixel's centre lies in the sector or one of its corners
  // strictly inside.
  TBool Touches(TInt64 aX, TInt64 aY) const;
  TBool ContainsCentre(TInt64 aX, TInt64 aY) const;
  TBool Full() const { return iFull; }
  // Where the ray through a point leaves the ellipse of the box, as a
  // pixel.
  static void OnEllipse(const TBox& aBox, TInt64 aX, TInt64 aY, TInt64& aPixelX, TInt64& aPixelY);

private:
  TBool Contains(long double aX2, long double aY2, TBool aStrict) const;  // doubled coordinates
  long double iCx2, iCy2;                                                 // the centre, doubled
  long double iStartX, iStartY, iEndX, iEndY;                             // directions, y up
  TBool iFull;
  TBool iWide;  // more than half a turn
};

// The pixels whose centres lie within the pen's ellipse (aWidth x aHeight)
// laid along the segment between two pixels; the end pixels included.
void WideSegment(TPainter& aPainter, TInt aSlot, TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, TInt64 aWidth,
                 TInt64 aHeight);

// The pixels whose centres lie inside the polygon, by the even-odd rule or
// by the winding number.
void FillPolygon(TPainter& aPainter, TInt aSlot, const std::vector<TInt64>& aPoints, TBool aWinding);

// ---- StepLine

struct TQuotient {
  TUint64 iQuotient, iRemainder;
};

// (aA * aB + aC) / aD for aA, aD < 2^36, aB < 2^35, aC < 2^36 without a
// 128-bit type: aB is split at 16 bits.
inline TQuotient MulDiv(TUint64 aA, TUint64 aB, TUint64 aC, TUint64 aD) {
  const TUint64 high = aA * (aB >> 16);
  const TUint64 low = (high % aD << 16) + aA * (aB & 0xFFFF) + aC;
  return {(high / aD << 16) + low / aD, low % aD};
}

template <class TPlot> void StepLine(TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, const TBox& aArea, TPlot&& aPlot) {
  const TInt64 dx = aX2 - aX1, dy = aY2 - aY1;
  const TInt64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const TBool xMajor = adx >= ady;
  const TInt64 n = xMajor ? adx : ady;
  if (n == 0 || aArea.IsEmpty()) return;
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
    if (mLo > 0 || mHi <= 0) return;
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
  if (kLo >= kHi) return;
  const TQuotient start = MulDiv(TUint64(2 * db), TUint64(kLo), TUint64(n), TUint64(2 * n));
  TInt64 m = TInt64(start.iQuotient), rem = TInt64(start.iRemainder);
  const TInt64 twoN = 2 * n, twoDb = 2 * db;
  for (TInt64 k = kLo; k < kHi; ++k) {
    const TInt64 a = a1 + sa * k, b = b1 + sb * m;
    if (xMajor) {
      aPlot(a, b, k);
    } else {
      aPlot(b, a, k);
    }
    rem += twoDb;
    if (rem >= twoN) {
      rem -= twoN;
      ++m;
    }
  }
}

}  // namespace gdi

#endif
