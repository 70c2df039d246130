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
  // A rectangle of spans.
  void Fill(TInt aSlot, const TBox& aBox);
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
  // A block of coverage, such as a glyph's: of the pixels of aBox, which
  // the caller keeps inside Area(), those whose coverage is 128 or more;
  // pixel (x, y) has aCoverage[(y - aBox.iT) * aStride + x - aBox.iL].
  void Cover(TInt aSlot, const TBox& aBox, const TUint8* aCoverage, TInt aStride);
  TBool Xor() const { return iXor; }
  TUint32 Value(TInt aSlot) const { return iValue[aSlot]; }

private:
  CFbsBitmap& iTarget;
  TBox iArea;
  TBool iXor;
  TInt iBits;  // bits a pixel takes in the target's memory
  TUint32 iValue[3];
  static void FillPixels(TUint8* aOut, TInt aBytes, TUint32 aPixel, size_t aCount);
  static void FillSmall(TUint8* aRow, TInt aBits, TInt aX0, TInt aX1, TUint32 aValue);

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

// aCount steps from the pixel (aA, aB) in major and minor coordinates with
// the error term aRem of 2 n; the axes fixed at compile time keep the loop
// free of branches but the minor step.
template <TBool KXMajor, class TValue, class TPlot>
void StepPixels(TValue aA, TValue aB, TValue aStepA, TValue aStepB, TValue aRem, TValue aTwoDb, TValue aTwoN,
                TInt64 aKLo, TInt aCount, TPlot& aPlot) {
  for (TInt i = 0; i < aCount; ++i) {
    if constexpr (KXMajor) {
      aPlot(aA, aB, aKLo + i);
    } else {
      aPlot(aB, aA, aKLo + i);
    }
    aA += aStepA;
    aRem += aTwoDb;
    if (aRem >= aTwoN) {
      aRem -= aTwoN;
      aB += aStepB;
    }
  }
}

template <class TValue, class TPlot>
void StepPixels(TValue aA, TValue aB, TValue aStepA, TValue aStepB, TValue aRem, TValue aTwoDb, TValue aTwoN,
                TInt64 aKLo, TInt64 aKHi, TBool aXMajor, TPlot& aPlot) {
  const TInt count = TInt(aKHi - aKLo);
  if (aXMajor) {
    StepPixels<ETrue>(aA, aB, aStepA, aStepB, aRem, aTwoDb, aTwoN, aKLo, count, aPlot);
  } else {
    StepPixels<EFalse>(aA, aB, aStepA, aStepB, aRem, aTwoDb, aTwoN, aKLo, count, aPlot);
  }
}

// The part of a line inside an area: iCount steps from step iFirstStep at
// pixel (iA, iB) in major and minor coordinates, each moving iStepA along
// the major axis and, when the error term iRem passes iTwoN, iStepB along
// the minor one.
struct TLineRun {
  TBool iXMajor;
  TInt64 iA, iB, iStepA, iStepB, iRem, iTwoDb, iTwoN, iFirstStep, iCount;
};

// False when nothing of the line lies in the area.
TBool ClipLine(TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, const TBox& aArea, TLineRun& aRun);

template <class TPlot> void StepLine(TInt64 aX1, TInt64 aY1, TInt64 aX2, TInt64 aY2, const TBox& aArea, TPlot&& aPlot) {
  TLineRun run;
  if (!ClipLine(aX1, aY1, aX2, aY2, aArea, run)) return;
  if (run.iTwoN < (TInt64(1) << 30)) {
    // The usual case, stepped in 32 bits.
    StepPixels<TInt>(TInt(run.iA), TInt(run.iB), TInt(run.iStepA), TInt(run.iStepB), TInt(run.iRem), TInt(run.iTwoDb),
                     TInt(run.iTwoN), run.iFirstStep, run.iFirstStep + run.iCount, run.iXMajor, aPlot);
  } else {
    StepPixels<TInt64>(run.iA, run.iB, run.iStepA, run.iStepB, run.iRem, run.iTwoDb, run.iTwoN, run.iFirstStep,
                       run.iFirstStep + run.iCount, run.iXMajor, aPlot);
  }
}

}  // namespace gdi

#endif
