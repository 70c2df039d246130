// CFbsBitGc: the integer rasteriser over a bitmap.
#include <bitdev.h>
#include <bitstd.h>
#include <fontstore.h>

#include "raster.h"
#include "rowconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TInt Clamp(TInt64 aValue) { return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue); }

// aRect moved by aOffset, each coordinate held within the TInt range.
TRect Moved(const TRect& aRect, const TPoint& aOffset) {
  return TRect(Clamp(TInt64(aRect.iTl.iX) + aOffset.iX), Clamp(TInt64(aRect.iTl.iY) + aOffset.iY),
               Clamp(TInt64(aRect.iBr.iX) + aOffset.iX), Clamp(TInt64(aRect.iBr.iY) + aOffset.iY));
}

// A blit's rows, for a source that may be the target's own pixels (the
// same bitmap, or one sharing them): the target rows in the order that reads
// each source row before it is overwritten (bottom-up when the source lies
// above), and a source row that is also the target row taken from a copy.
class TOwnRows {
public:
  // Target row y shows source row y + aDy.
  TOwnRows(const CFbsBitmap& aSource, const CFbsBitmap& aTarget, TInt64 aDy)
      : iSource(aSource), iOwn(aSource.DataAddress() == aTarget.DataAddress()), iUp(iOwn && aDy < 0) {
    if (iOwn && aDy == 0) iCopy.resize(static_cast<size_t>(aSource.DataStride()));
  }
  // The target row of step aI of the rows of aDest.
  TInt Y(const TRect& aDest, TInt aI) const { return iUp ? aDest.iBr.iY - 1 - aI : aDest.iTl.iY + aI; }
  // Source row aY, as it is before the row drawn from it.
  const TUint8* From(TInt aY) {
    const TUint8* row = gdi::Row(iSource, aY);
    if (iCopy.empty()) return row;
    std::memcpy(iCopy.data(), row, iCopy.size());
    return iCopy.data();
  }

private:
  const CFbsBitmap& iSource;
  TBool iOwn;
  TBool iUp;
  std::vector<TUint8> iCopy;
};

// Whether a blit into aDest of source pixels aDx to the right covers whole
// rows of two bitmaps of whole bytes a pixel whose rows follow each other
// in memory, so that its rows are one run in each (the bitmaps' pixels
// apart).
TBool WholeRows(const CFbsBitmap& aSource, const CFbsBitmap& aTarget, const TRect& aDest, TInt aDx) {
  const TInt width = aTarget.SizeInPixels().iWidth;
  const TInt fromBits = gdi::StorageBits(aSource.DisplayMode()), toBits = gdi::StorageBits(aTarget.DisplayMode());
  return aSource.DataAddress() != aTarget.DataAddress() && aDx == 0 && aDest.iTl.iX == 0 && aDest.Width() == width &&
         aSource.SizeInPixels().iWidth == width && fromBits >= 8 && toBits >= 8 &&
         aSource.DataStride() * 8 == width * fromBits && aTarget.DataStride() * 8 == width * toBits;
}

}  // namespace

CFbsBitGc::CFbsBitGc() : iTarget(nullptr), iFont(nullptr) { Reset(); }

CFbsBitGc* CFbsBitGc::NewL() { return new (ELeave) CFbsBitGc; }

CFbsBitGc::~CFbsBitGc() { DiscardFont(); }

// The new font is shared before the old one goes, which may be the same.
void CFbsBitGc::UseFont(const CFont* aFont) {
  FontStore::ShareFont(aFont);
  DiscardFont();
  iFont = aFont;
}

void CFbsBitGc::DiscardFont() {
  FontStore::ReleaseFont(const_cast<CFont*>(iFont));
  iFont = nullptr;
}

void CFbsBitGc::Reset() {
  iOrigin = TPoint();
  iClipping = EFalse;
  iClip = TRect();
  iLimit = iTarget ? TRect(iTarget->SizeInPixels()) : TRect();
  iPenColor = KRgbBlack;
  iPenStyle = ESolidPen;
  iBrushColor = KRgbWhite;
  iBrushStyle = ENullBrush;
  iPenSize = TSize(1, 1);
  iDrawMode = EDrawModePEN;
}

void CFbsBitGc::Activate(CFbsBitmapDevice* aDevice) {
  ActivateBitmap(aDevice->Bitmap());
  iDevice = aDevice;
}

void CFbsBitGc::ActivateBitmap(CFbsBitmap* aBitmap) {
  iTarget = aBitmap;
  Reset();
}

void CFbsBitGc::SetOrigin(const TPoint& aPos) { iOrigin = aPos; }

void CFbsBitGc::SetClippingRect(const TRect& aRect) {
  iClip = Moved(aRect, iOrigin);
  iClipping = ETrue;
}

void CFbsBitGc::CancelClippingRect() { iClipping = EFalse; }

void CFbsBitGc::SetDrawLimit(const TRect& aRect) { iLimit = aRect; }

TRect CFbsBitGc::Visible(const TRect& aRect) const {
  if (!iTarget || !iTarget->DataAddress()) return TRect();
  TRect rect = gdi::ClipToBitmap(Moved(aRect, iOrigin), *iTarget);
  for (const TRect* bound : {iClipping ? &iClip : nullptr, &iLimit}) {
    if (!bound) continue;
    if (!rect.Intersects(*bound)) return TRect();
    rect.Intersection(*bound);
  }
  return rect;
}

// Fills target pixels as a solid brush fills them.
void CFbsBitGc::Fill(const TRect& aRect, const TRgb& aColor) {
  if (aRect.IsEmpty()) return;
  const gdi::TBox box = {aRect.iTl.iX, aRect.iTl.iY, aRect.iBr.iX, aRect.iBr.iY};
  gdi::TPainter painter(*iTarget, aRect, box, EFalse, iPenColor, aColor);
  painter.Fill(gdi::TPainter::EBrush, box);
}

void CFbsBitGc::Clear() { Fill(Drawable(), iBrushColor); }

void CFbsBitGc::Clear(const TRect& aRect) { Fill(Visible(aRect), iBrushColor); }

void CFbsBitGc::SetPenSize(const TSize& aSize) {
  iPenSize = TSize(aSize.iWidth < 1 ? 1 : aSize.iWidth, aSize.iHeight < 1 ? 1 : aSize.iHeight);
}

TSize CFbsBitGc::PenSize() const { return iPenSize; }

TRect CFbsBitGc::Drawable() const {
  if (!iTarget || !iTarget->DataAddress()) return TRect();
  TRect rect(iTarget->SizeInPixels());
  for (const TRect* bound : {iClipping ? &iClip : nullptr, &iLimit}) {
    if (!bound) continue;
    if (!rect.Intersects(*bound)) return TRect();
    rect.Intersection(*bound);
  }
  return rect;
}

namespace {

// A rectangle of the context in target pixels.
gdi::TBox InTarget(const TRect& aRect, const TPoint& aOrigin) {
  return {TInt64(aRect.iTl.iX) + aOrigin.iX, TInt64(aRect.iTl.iY) + aOrigin.iY, TInt64(aRect.iBr.iX) + aOrigin.iX,
          TInt64(aRect.iBr.iY) + aOrigin.iY};
}

// The box grown on every side by a pen's reach.
gdi::TBox Grown(const gdi::TBox& aBox, const TSize& aPen) {
  const TInt64 reach = TInt64(aPen.iWidth > aPen.iHeight ? aPen.iWidth : aPen.iHeight) + 1;
  return {aBox.iL - reach, aBox.iT - reach, aBox.iR + reach, aBox.iB + reach};
}

// Where a pixel of a closed outline lies along it, for the dash pattern:
// its direction from the centre as a share of the outline's length.
TInt64 OutlineStep(const gdi::TBox& aBox, TInt64 aX, TInt64 aY) {
  const double a = double(aBox.iR - aBox.iL) / 2, b = double(aBox.iB - aBox.iT) / 2;
  const double angle =
      std::atan2(double(aBox.iT + aBox.iB) / 2 - (double(aY) + 0.5), double(aX) + 0.5 - double(aBox.iL + aBox.iR) / 2);
  const double turn = angle < 0 ? angle / (2 * M_PI) + 1 : angle / (2 * M_PI);
  const double perimeter = M_PI * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
  return TInt64(turn * perimeter);
}

}  // namespace

namespace {

// A line in the screen's format, stepped through the bitmap's memory in 32
// bits: aCount pixels from aPixel, each aMajor bytes on from the last and
// aMinor more whenever the error term aRem reaches aTwoN.
void Step64K(TUint8* aPixel, TInt aMajor, TInt aMinor, TInt aRem, TInt aTwoDb, TInt aTwoN, TInt aCount,
             TUint16 aValue) {
  for (TInt i = 0; i < aCount; ++i) {
    *reinterpret_cast<TUint16*>(aPixel) = aValue;
    aPixel += aMajor;
    aRem += aTwoDb;
    if (aRem >= aTwoN) {
      aRem -= aTwoN;
      aPixel += aMinor;
    }
  }
}

}  // namespace

// The screen's usual line needs neither clipping nor a painter: its ends
// lie in what the context may paint, and so does every pixel between.
TBool CFbsBitGc::ScreenLine(const TPoint& aPoint1, const TPoint& aPoint2) const {
  if (iPenSize.iWidth != 1 || iPenSize.iHeight != 1 || iPenStyle != ESolidPen || iDrawMode != EDrawModePEN ||
      iTarget->DisplayMode() != EColor64K) {
    return EFalse;
  }
  const TRect area = Drawable();
  const TInt64 x1 = TInt64(aPoint1.iX) + iOrigin.iX, y1 = TInt64(aPoint1.iY) + iOrigin.iY;
  const TInt64 x2 = TInt64(aPoint2.iX) + iOrigin.iX, y2 = TInt64(aPoint2.iY) + iOrigin.iY;
  auto inside = [&area](TInt64 aX, TInt64 aY) {
    return aX >= area.iTl.iX && aX < area.iBr.iX && aY >= area.iTl.iY && aY < area.iBr.iY;
  };
  if (!inside(x1, y1) || !inside(x2, y2)) return EFalse;
  const TInt dx = TInt(x2 - x1), dy = TInt(y2 - y1);
  const TInt adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const TInt stepX = dx < 0 ? -2 : 2, stepY = dy < 0 ? -iTarget->DataStride() : iTarget->DataStride();
  // From the first pixel, the error term at n: the minor coordinate
  // rounds half up, as ClipLine starts a line that it does not cut.
  const TBool xMajor = adx >= ady;
  const TInt n = xMajor ? adx : ady;
  Step64K(gdi::Row(*iTarget, TInt(y1)) + 2 * x1, xMajor ? stepX : stepY, xMajor ? stepY : stepX, n,
          2 * (xMajor ? ady : adx), 2 * n, n, TUint16(gdi::ToPixel(EColor64K, iPenColor)));
  return ETrue;
}

void CFbsBitGc::Segment(gdi::TPainter& aPainter, const TPoint& aFrom, const TPoint& aTo, TInt64& aStep) const {
  const TInt64 x1 = TInt64(aFrom.iX) + iOrigin.iX, y1 = TInt64(aFrom.iY) + iOrigin.iY;
  const TInt64 x2 = TInt64(aTo.iX) + iOrigin.iX, y2 = TInt64(aTo.iY) + iOrigin.iY;
  const TInt64 steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  const gdi::TDash dash(iPenStyle, std::max(iPenSize.iWidth, iPenSize.iHeight));
  if (iPenSize.iWidth == 1 && iPenSize.iHeight == 1) {
    const TInt64 first = aStep;
    gdi::TLineRun run;
    const TBool screen = dash.Solid() && !aPainter.Xor() && iTarget->DisplayMode() == EColor64K;
    if (screen && !gdi::ClipLine(x1, y1, x2, y2, aPainter.Area(), run)) {
      // Nothing to paint.
    } else if (screen && run.iTwoN < (TInt64(1) << 30)) {
      const TInt stride = iTarget->DataStride();
      const TInt x = TInt(run.iXMajor ? run.iA : run.iB), y = TInt(run.iXMajor ? run.iB : run.iA);
      const TInt major = run.iXMajor ? TInt(run.iStepA) * 2 : TInt(run.iStepA) * stride;
      const TInt minor = run.iXMajor ? TInt(run.iStepB) * stride : TInt(run.iStepB) * 2;
      Step64K(gdi::Row(*iTarget, y) + 2 * x, major, minor, TInt(run.iRem), TInt(run.iTwoDb), TInt(run.iTwoN),
              TInt(run.iCount), TUint16(aPainter.Value(gdi::TPainter::EPen)));
    } else {
      gdi::StepLine(x1, y1, x2, y2, aPainter.Area(), [&](auto aX, auto aY, TInt64 aK) {
        if (dash.On(first + aK)) aPainter.PlotInside(gdi::TPainter::EPen, aX, aY);
      });
    }
  } else if (dash.Solid()) {
    gdi::WideSegment(aPainter, gdi::TPainter::EPen, x1, y1, x2, y2, iPenSize.iWidth, iPenSize.iHeight);
  } else if (steps > 0) {
    // Each painted element of the pattern as a wide segment of its own;
    // only the elements near the painted area are visited.
    const gdi::TBox& area = aPainter.Area();
    const TInt64 reach = TInt64(std::max(iPenSize.iWidth, iPenSize.iHeight)) + 1;
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const TInt64 a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2;
    const TInt64 lo = (xMajor ? area.iL : area.iT) - reach, hi = (xMajor ? area.iR : area.iB) + reach;
    TInt64 kFirst = a2 > a1 ? lo - a1 : a1 - hi, kLast = a2 > a1 ? hi - a1 : a1 - lo;
    kFirst = std::max<TInt64>(kFirst, 0);
    kLast = std::min(kLast, steps);
    const TInt64 unit = dash.Unit();
    for (TInt64 cell = kFirst / unit; cell * unit < kLast; ++cell) {
      if (!dash.On(aStep + cell * unit)) continue;
      const TInt64 k0 = cell * unit, k1 = std::min(steps, k0 + unit - 1);
      auto at = [&](TInt64 aK, TInt64 aFromValue, TInt64 aToValue) {
        return aFromValue + TInt64(std::llround(double(aToValue - aFromValue) * double(aK) / double(steps)));
      };
      gdi::WideSegment(aPainter, gdi::TPainter::EPen, at(k0, x1, x2), at(k0, y1, y2), at(k1, x1, x2), at(k1, y1, y2),
                       iPenSize.iWidth, iPenSize.iHeight);
    }
  }
  aStep += steps;
}

void CFbsBitGc::Lines(gdi::TPainter& aPainter, const TPoint* aPointList, TInt aNumPoints, TBool aClosed) const {
  TInt64 step = 0;
  for (TInt i = 0; i + 1 < aNumPoints; ++i) Segment(aPainter, aPointList[i], aPointList[i + 1], step);
  if (aClosed && aNumPoints > 1) {
    Segment(aPainter, aPointList[aNumPoints - 1], aPointList[0], step);
  } else if (iPenSize.iWidth == 1 && iPenSize.iHeight == 1) {
    const gdi::TDash dash(iPenStyle, 1);
    const TPoint& last = aPointList[aNumPoints - 1];
    if (dash.On(step)) aPainter.Plot(gdi::TPainter::EPen, TInt64(last.iX) + iOrigin.iX, TInt64(last.iY) + iOrigin.iY);
  } else if (aNumPoints == 1) {
    Segment(aPainter, aPointList[0], aPointList[0], step);
  }
}

namespace {

// The points' bounding box in target pixels, one pixel beyond the last.
gdi::TBox PointsBox(const TPoint* aPointList, TInt aNumPoints, const TPoint& aOrigin) {
  gdi::TBox box = {KMaxTInt, KMaxTInt, KMinTInt, KMinTInt};
  for (TInt i = 0; i < aNumPoints; ++i) {
    box.iL = std::min<TInt64>(box.iL, aPointList[i].iX);
    box.iT = std::min<TInt64>(box.iT, aPointList[i].iY);
    box.iR = std::max<TInt64>(box.iR, TInt64(aPointList[i].iX) + 1);
    box.iB = std::max<TInt64>(box.iB, TInt64(aPointList[i].iY) + 1);
  }
  return {box.iL + aOrigin.iX, box.iT + aOrigin.iY, box.iR + aOrigin.iX, box.iB + aOrigin.iY};
}

}  // namespace

void CFbsBitGc::DrawLine(const TPoint& aPoint1, const TPoint& aPoint2) {
  if (!PenVisible() || !iTarget || ScreenLine(aPoint1, aPoint2)) return;
  const TPoint points[] = {aPoint1, aPoint2};
  gdi::TPainter painter(*iTarget, Drawable(), Grown(PointsBox(points, 2, iOrigin), iPenSize), iDrawMode == EDrawModeXOR,
                        iPenColor, iBrushColor);
  TInt64 step = 0;
  Segment(painter, aPoint1, aPoint2, step);
  painter.Flush();
}

void CFbsBitGc::DrawPolyLine(const TPoint* aPointList, TInt aNumPoints) {
  if (!aPointList || aNumPoints <= 0 || !PenVisible() || !iTarget) return;
  gdi::TPainter painter(*iTarget, Drawable(), Grown(PointsBox(aPointList, aNumPoints, iOrigin), iPenSize),
                        iDrawMode == EDrawModeXOR, iPenColor, iBrushColor);
  Lines(painter, aPointList, aNumPoints, EFalse);
  painter.Flush();
}

void CFbsBitGc::DrawPolygon(const TPoint* aPointList, TInt aNumPoints, TFillRule aFillRule) {
  if (!aPointList || aNumPoints <= 0 || !iTarget) return;
  gdi::TPainter painter(*iTarget, Drawable(), Grown(PointsBox(aPointList, aNumPoints, iOrigin), iPenSize),
                        iDrawMode == EDrawModeXOR, iPenColor, iBrushColor);
  if (iBrushStyle == ESolidBrush) {
    std::vector<TInt64> points(size_t(aNumPoints) * 2);
    for (TInt i = 0; i < aNumPoints; ++i) {
      points[2 * i] = TInt64(aPointList[i].iX) + iOrigin.iX;
      points[2 * i + 1] = TInt64(aPointList[i].iY) + iOrigin.iY;
    }
    gdi::FillPolygon(painter, gdi::TPainter::EBrush, points, aFillRule == EWinding);
  }
  if (PenVisible()) Lines(painter, aPointList, aNumPoints, ETrue);
  painter.Flush();
}

void CFbsBitGc::DrawRect(const TRect& aRect) { DrawShape(aRect, EShapeClosed, EFalse, TSize(), TPoint(), TPoint()); }

void CFbsBitGc::DrawEllipse(const TRect& aRect) { DrawShape(aRect, EShapeClosed, ETrue, TSize(), TPoint(), TPoint()); }

void CFbsBitGc::DrawRoundRect(const TRect& aRect, const TSize& aCornerSize) {
  DrawShape(aRect, EShapeClosed, EFalse, aCornerSize, TPoint(), TPoint());
}

void CFbsBitGc::DrawArc(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) {
  DrawShape(aRect, EShapeArc, ETrue, TSize(), aStart, aEnd);
}

void CFbsBitGc::DrawPie(const TRect& aRect, const TPoint& aStart, const TPoint& aEnd) {
  DrawShape(aRect, EShapePie, ETrue, TSize(), aStart, aEnd);
}

// Row by row over the painted rows only: the outline's pixels are the
// shape's row less its inside, at most two spans.
void CFbsBitGc::DrawShape(const TRect& aRect, TShapeKind aKind, TBool aEllipse, const TSize& aCornerSize,
                          const TPoint& aStart, const TPoint& aEnd) {
  if (!iTarget) return;
  const gdi::TBox box = InTarget(aRect, iOrigin);
  if (box.IsEmpty()) return;
  const TBool pen = PenVisible();
  const TBool brush = iBrushStyle == ESolidBrush && aKind != EShapeArc;
  if (!pen && !brush) return;
  gdi::TPainter painter(*iTarget, Drawable(), box, iDrawMode == EDrawModeXOR, iPenColor, iBrushColor);
  if (painter.IsEmpty()) return;
  if (!aEllipse && !pen && aKind == EShapeClosed && (aCornerSize.iWidth <= 0 || aCornerSize.iHeight <= 0)) {
    painter.Fill(gdi::TPainter::EBrush, box);
    painter.Flush();
    return;
  }
  const gdi::TEllipseShape ellipse(box);
  const gdi::TRoundRectShape roundRect(box, aCornerSize.iWidth, aCornerSize.iHeight);
  const gdi::TRowShape& shape = aEllipse ? static_cast<const gdi::TRowShape&>(ellipse) : roundRect;
  const TBool sector = aKind != EShapeClosed;
  const TPoint origin = iOrigin;
  const gdi::TSector range(box, TInt64(aStart.iX) + origin.iX, TInt64(aStart.iY) + origin.iY,
                           TInt64(aEnd.iX) + origin.iX, TInt64(aEnd.iY) + origin.iY);
  const gdi::TDash dash(iPenStyle, std::max(iPenSize.iWidth, iPenSize.iHeight));
  const TBool filtered = sector && !range.Full();
  const gdi::TBox& area = painter.Area();
  for (TInt64 y = area.iT; y < area.iB; ++y) {
    TInt64 x0, x1;
    shape.Row(y, x0, x1);
    if (x0 >= x1) continue;
    TInt64 in0 = x0, in1 = x1;
    if (pen) gdi::TOutline::Inside(shape, y, iPenSize.iWidth, iPenSize.iHeight, in0, in1);
    if (in0 >= in1) in0 = in1 = x1;
    x0 = std::max(x0, area.iL);
    x1 = std::min(x1, area.iR);
    if (brush) {
      const TInt64 b0 = std::max(in0, x0), b1 = std::min(in1, x1);
      if (!filtered) {
        painter.Span(gdi::TPainter::EBrush, y, b0, b1);
      } else {
        for (TInt64 x = b0; x < b1; ++x)
          if (range.ContainsCentre(x, y)) painter.PlotInside(gdi::TPainter::EBrush, x, y);
      }
    }
    if (!pen) continue;
    const TInt64 spans[2][2] = {{x0, std::min(in0, x1)}, {std::max(in1, x0), x1}};
    for (const auto& span : spans) {
      if (!filtered && dash.Solid()) {
        painter.Span(gdi::TPainter::EPen, y, span[0], span[1]);
        continue;
      }
      for (TInt64 x = span[0]; x < span[1]; ++x) {
        if (filtered && !range.Touches(x, y)) continue;
        if (!dash.Solid() && !dash.On(OutlineStep(box, x, y))) continue;
        painter.PlotInside(gdi::TPainter::EPen, x, y);
      }
    }
  }
  if (aKind == EShapePie && pen) {
    // The two radii, from the centre to where the rays leave the ellipse.
    const TPoint centre(TInt((box.iL + box.iR) / 2 - origin.iX), TInt((box.iT + box.iB) / 2 - origin.iY));
    for (const TPoint& ray : {aStart, aEnd}) {
      TInt64 px, py;
      gdi::TSector::OnEllipse(box, TInt64(ray.iX) + origin.iX, TInt64(ray.iY) + origin.iY, px, py);
      const TPoint end(TInt(px - origin.iX), TInt(py - origin.iY));
      const TPoint radius[] = {centre, end};
      Lines(painter, radius, 2, EFalse);
    }
  }
  painter.Flush();
}

// ---- text

// Glyph by glyph, only the rows and columns of each that fall in the area,
// each glyph's block of coverage at once.
void CFbsBitGc::Glyphs(gdi::TPainter& aPainter, const TDesC& aText, TInt64 aX, TInt64 aBaseline) const {
  const gdi::TBox& area = aPainter.Area();
  TInt64 pen = aX;
  for (TInt i = 0; i < aText.Length(); ++i) {
    TOpenFontCharMetrics metrics;
    const TUint8* ink = nullptr;
    TSize size;
    iFont->GetCharacterData(aText[i], metrics, ink, size);
    const TInt64 left = pen + metrics.HorizBearingX(), top = aBaseline - metrics.HorizBearingY();
    pen += metrics.HorizAdvance();
    if (!ink) continue;
    const TInt64 x0 = std::max(left, area.iL), x1 = std::min(left + size.iWidth, area.iR);
    const TInt64 y0 = std::max(top, area.iT), y1 = std::min(top + size.iHeight, area.iB);
    if (x0 >= x1 || y0 >= y1) continue;
    aPainter.Cover(gdi::TPainter::EPen, {x0, y0, x1, y1}, ink + (y0 - top) * size.iWidth + (x0 - left), size.iWidth);
  }
}

void CFbsBitGc::DrawText(const TDesC& aText, const TPoint& aPosition) {
  if (!iTarget || !iFont || !PenVisible()) return;
  const TInt64 x = TInt64(aPosition.iX) + iOrigin.iX, baseline = TInt64(aPosition.iY) + iOrigin.iY;
  // XOR collects the pixels of the text's ink box; plain drawing needs no
  // bound besides what the context may paint.
  gdi::TBox bounds = {KMinTInt, KMinTInt, KMaxTInt, KMaxTInt};
  if (iDrawMode == EDrawModeXOR) {
    TMeasureTextOutput ink;
    iFont->MeasureText(aText, nullptr, &ink);
    if (ink.iBounds.IsEmpty()) return;
    bounds = {x + ink.iBounds.iTl.iX, baseline + ink.iBounds.iTl.iY, x + ink.iBounds.iBr.iX,
              baseline + ink.iBounds.iBr.iY};
  }
  gdi::TPainter painter(*iTarget, Drawable(), bounds, iDrawMode == EDrawModeXOR, iPenColor, iBrushColor);
  if (painter.IsEmpty()) return;
  Glyphs(painter, aText, x, baseline);
  painter.Flush();
}

void CFbsBitGc::DrawText(const TDesC& aText, const TRect& aBox, TInt aBaselineOffset, TTextAlign aHoriz,
                         TInt aLeftMargin) {
  if (!iTarget) return;
  const gdi::TBox box = InTarget(aBox, iOrigin);
  if (box.IsEmpty()) return;
  gdi::TPainter painter(*iTarget, Drawable(), box, iDrawMode == EDrawModeXOR, iPenColor, iBrushColor);
  if (painter.IsEmpty()) return;
  if (iBrushStyle == ESolidBrush) painter.Fill(gdi::TPainter::EBrush, box);
  if (iFont && PenVisible()) {
    TInt64 x = box.iL + aLeftMargin;
    if (aHoriz != ELeft) {
      const TInt64 width = iFont->TextWidthInPixels(aText);
      x = aHoriz == ERight ? box.iR - width - aLeftMargin : box.iL + (box.iR - box.iL - width) / 2 + aLeftMargin;
    }
    Glyphs(painter, aText, x, box.iT + aBaselineOffset);
  }
  painter.Flush();
}

// ---- bitmaps

void CFbsBitGc::BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap) {
  if (aBitmap) BitBlt(aPoint, aBitmap, TRect(aBitmap->SizeInPixels()));
}

// Copies the part of the source rectangle that lies in the source bitmap;
// rows of the same format are copied whole.
void CFbsBitGc::BitBlt(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect) {
  if (!aBitmap || !aBitmap->DataAddress()) return;
  const TRect source = gdi::ClipToBitmap(aSourceRect, *aBitmap);
  if (source.IsEmpty()) return;
  // Target pixel x shows source pixel x + dx.
  const TInt64 dx64 = TInt64(aSourceRect.iTl.iX) - aPoint.iX - iOrigin.iX;
  const TInt64 dy64 = TInt64(aSourceRect.iTl.iY) - aPoint.iY - iOrigin.iY;
  const TRect inContext = Moved(
      source, TPoint(Clamp(TInt64(aPoint.iX) - aSourceRect.iTl.iX), Clamp(TInt64(aPoint.iY) - aSourceRect.iTl.iY)));
  const TRect dest = Visible(inContext);
  if (dest.IsEmpty()) return;
  const TInt dx = TInt(dx64);
  const TInt dy = TInt(dy64);
  gdi::TRowConverter converter(aBitmap->DisplayMode(), iTarget->DisplayMode(), ETrue);
  if (WholeRows(*aBitmap, *iTarget, dest, dx)) {
    // Rows that follow each other in both bitmaps: one run.
    converter.Convert(gdi::Row(*aBitmap, dest.iTl.iY + dy), 0, gdi::Row(*iTarget, dest.iTl.iY), 0,
                      dest.Width() * dest.Height());
    return;
  }
  TOwnRows own(*aBitmap, *iTarget, dy64);
  for (TInt i = 0; i < dest.Height(); ++i) {
    const TInt y = own.Y(dest, i);
    converter.Convert(own.From(y + dy), dest.iTl.iX + dx, gdi::Row(*iTarget, y), dest.iTl.iX, dest.Width());
  }
}

void CFbsBitGc::BitBltMasked(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect,
                             const CFbsBitmap* aMask, TBool aInvertMask) {
  if (!aMask) {
    BitBlt(aPoint, aBitmap, aSourceRect);
    return;
  }
  if (!aBitmap) return;
  // One to one: only the part inside the source can show, which keeps the
  // destination's size small.
  const TRect source = gdi::ClipToBitmap(aSourceRect, *aBitmap);
  if (source.IsEmpty()) return;
  const TInt x = Clamp(TInt64(aPoint.iX) + source.iTl.iX - aSourceRect.iTl.iX);
  const TInt y = Clamp(TInt64(aPoint.iY) + source.iTl.iY - aSourceRect.iTl.iY);
  DrawBitmapMasked(TRect(x, y, Clamp(TInt64(x) + source.Width()), Clamp(TInt64(y) + source.Height())), aBitmap, source,
                   aMask, aInvertMask);
}

void CFbsBitGc::DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource) {
  if (aSource) Scale(aDestRect, aSource, TRect(aSource->SizeInPixels()), nullptr, EFalse);
}

void CFbsBitGc::DrawBitmap(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect) {
  Scale(aDestRect, aSource, aSourceRect, nullptr, EFalse);
}

void CFbsBitGc::DrawBitmapMasked(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                                 const CFbsBitmap* aMask, TBool aInvertMask) {
  Scale(aDestRect, aSource, aSourceRect, aMask, aInvertMask);
}

namespace {

// aBase + floor(aOffset * aSource / aDest) for offsets aOffset, aOffset + 1
// and on (aOffset >= 0, sizes > 0): the quotient and remainder stepped, one
// division for the first.
class TNearest {
public:
  TNearest(TInt64 aBase, TInt64 aOffset, TInt64 aSource, TInt64 aDest)
      : iValue(aBase + aOffset * aSource / aDest),
        iRemainder(aOffset * aSource % aDest),
        iWhole(aSource / aDest),
        iPart(aSource % aDest),
        iDest(aDest) {}
  TInt64 Value() const { return iValue; }
  void Next() {
    iValue += iWhole;
    iRemainder += iPart;
    if (iRemainder >= iDest) {
      ++iValue;
      iRemainder -= iDest;
    }
  }

private:
  TInt64 iValue;
  TInt64 iRemainder;
  TInt64 iWhole;
  TInt64 iPart;
  TInt64 iDest;
};

}  // namespace

// Nearest-neighbour sampling: each destination pixel takes the source
// pixel under its top-left corner; source pixels outside the bitmap draw
// nothing. A row at a time: the source columns are worked out once, and a
// mask's transparent pixels cost no reading of the source.
void CFbsBitGc::Scale(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                      const CFbsBitmap* aMask, TBool aInvertMask) {
  if (!aSource || !aSource->DataAddress() || aDestRect.IsEmpty() || aSourceRect.IsEmpty()) return;
  const TRect dest = Visible(aDestRect);
  if (dest.IsEmpty()) return;
  const TRect destInTarget = Moved(aDestRect, iOrigin);
  const TSize sourceSize = aSource->SizeInPixels();
  // Sizes up to 2^32 and offsets up to 2^32: the products fit in 64 bits.
  const TInt64 sourceWidth = TInt64(aSourceRect.iBr.iX) - aSourceRect.iTl.iX;
  const TInt64 sourceHeight = TInt64(aSourceRect.iBr.iY) - aSourceRect.iTl.iY;
  const TInt64 destWidth = TInt64(destInTarget.iBr.iX) - destInTarget.iTl.iX;
  const TInt64 destHeight = TInt64(destInTarget.iBr.iY) - destInTarget.iTl.iY;
  if (destWidth <= 0 || destHeight <= 0) return;
  // The source column of each visible column; they grow with x, so those
  // that lie in the source are one run from target column x0.
  // One to one, source column x plus the shift.
  const TBool oneToOne = sourceWidth == destWidth;
  const TInt64 shift = TInt64(aSourceRect.iTl.iX) - destInTarget.iTl.iX;
  std::vector<TInt> columns;
  TInt x0 = dest.iTl.iX;
  TNearest column(aSourceRect.iTl.iX, TInt64(dest.iTl.iX) - destInTarget.iTl.iX, sourceWidth, destWidth);
  for (TInt x = dest.iTl.iX; x < dest.iBr.iX; ++x) {
    TInt64 sx = x + shift;
    if (!oneToOne) {
      sx = column.Value();
      column.Next();
    }
    if (sx < 0 || sx >= sourceSize.iWidth) continue;
    if (columns.empty()) x0 = x;
    columns.push_back(TInt(sx));
  }
  if (columns.empty()) return;
  const TInt count = TInt(columns.size());
  // Drawn onto its own pixels: one to one, the rows go in the order that
  // reads each before it is overwritten; scaled, no order does for every
  // row, so the source is drawn from a copy.
  const TBool own = aSource->DataAddress() == iTarget->DataAddress();
  CFbsBitmap copy;
  if (own && !(oneToOne && sourceHeight == destHeight)) {
    if (copy.Create(sourceSize, aSource->DisplayMode()) != KErrNone) return;
    std::memcpy(copy.DataAddress(), aSource->DataAddress(), size_t(aSource->DataStride()) * size_t(sourceSize.iHeight));
    aSource = &copy;
  }
  // Target row y shows source row y + dy when one to one.
  const TInt64 dy = TInt64(aSourceRect.iTl.iY) - destInTarget.iTl.iY;
  TOwnRows rows(*aSource, *iTarget, sourceHeight == destHeight ? dy : 1);
  gdi::TRowConverter converter(aSource->DisplayMode(), iTarget->DisplayMode(), EFalse);
  const gdi::TRowReader target(iTarget->DisplayMode());
  const gdi::TRowReader maskReader(aMask ? aMask->DisplayMode() : ENone);
  // A mask of the usual 8-bit gray, one to one over its whole run: its row
  // is the opacities.
  const TBool maskRows = aMask && oneToOne && aMask->DisplayMode() == EGray256 && !aInvertMask &&
                         aMask->DataAddress() && columns.back() < aMask->SizeInPixels().iWidth;
  // The source row of each visible row, from the top (row y + dy when the
  // heights are the same).
  std::vector<TInt64> sourceRows(static_cast<size_t>(dest.Height()));
  if (sourceHeight == destHeight) {
    for (size_t i = 0; i < sourceRows.size(); ++i) sourceRows[i] = dest.iTl.iY + TInt64(i) + dy;
  } else {
    TNearest row(aSourceRect.iTl.iY, TInt64(dest.iTl.iY) - destInTarget.iTl.iY, sourceHeight, destHeight);
    for (TInt64& sy : sourceRows) {
      sy = row.Value();
      row.Next();
    }
  }
  std::vector<TUint32> colours(static_cast<size_t>(count));
  // Rows below a shorter mask take their opacities from here as well.
  std::vector<TUint8> opacities(aMask ? static_cast<size_t>(count) : 0);
  for (TInt i = 0; i < dest.Height(); ++i) {
    const TInt y = rows.Y(dest, i);
    const TInt64 sy = sourceRows[size_t(y - dest.iTl.iY)];
    if (sy < 0 || sy >= sourceSize.iHeight) continue;
    const TUint8* from = rows.From(TInt(sy));
    TUint8* to = gdi::Row(*iTarget, y);
    if (!aMask) {
      if (oneToOne) {
        converter.Convert(from, columns[0], to, x0, count);
      } else {
        converter.Gather(from, columns.data(), to, x0, count);
      }
      continue;
    }
    const TUint8* opacity;
    if (maskRows && sy < aMask->SizeInPixels().iHeight) {
      opacity = gdi::Row(*aMask, TInt(sy)) + columns[0];
    } else {
      gdi::MaskOpacities(*aMask, maskReader, TInt(sy), columns.data(), count, aInvertMask, opacities.data());
      opacity = opacities.data();
    }
    // Transparent runs are passed over, opaque runs converted as unmasked
    // pixels are, and the pixels between blended.
    for (TInt i = 0; i < count;) {
      const TUint8 alpha = opacity[i];
      const TInt end = gdi::RunEnd(opacity, i, count);
      if (alpha == 255 && oneToOne) {
        converter.Convert(from, columns[i], to, x0 + i, end - i);
      } else if (alpha == 255) {
        converter.Gather(from, columns.data() + i, to, x0 + i, end - i);
      } else if (alpha != 0 && oneToOne) {
        converter.Blend(from, columns[i], to, x0 + i, opacity + i, end - i, target);
      } else if (alpha != 0) {
        converter.Reader().Gather(from, columns.data() + i, end - i, colours.data());
        converter.Writer().Blend(to, x0 + i, colours.data(), opacity + i, end - i, target);
      }
      i = end;
    }
  }
}

// Rows are copied in the order that reads each source row before it is
// overwritten, each through a row buffer.
void CFbsBitGc::CopyRect(const TPoint& aOffset, const TRect& aRect) {
  if (!iTarget || !iTarget->DataAddress() || aRect.IsEmpty()) return;
  // The source in target pixels, inside the bitmap; the destination moved
  // by the offset and clipped.
  const gdi::TBox source = InTarget(aRect, iOrigin);
  const TRect drawable = Drawable();
  const TInt64 l = std::max<TInt64>(std::max<TInt64>(source.iL, 0) + aOffset.iX, drawable.iTl.iX);
  const TInt64 r =
      std::min<TInt64>(std::min<TInt64>(source.iR, iTarget->SizeInPixels().iWidth) + aOffset.iX, drawable.iBr.iX);
  const TInt64 t = std::max<TInt64>(std::max<TInt64>(source.iT, 0) + aOffset.iY, drawable.iTl.iY);
  const TInt64 b =
      std::min<TInt64>(std::min<TInt64>(source.iB, iTarget->SizeInPixels().iHeight) + aOffset.iY, drawable.iBr.iY);
  if (l >= r || t >= b) return;
  const TInt width = TInt(r - l);
  std::vector<TUint32> row(static_cast<size_t>(width));
  const TBool up = aOffset.iY > 0;
  for (TInt64 i = 0; i < b - t; ++i) {
    const TInt y = TInt(up ? b - 1 - i : t + i);
    const TInt sy = TInt(y - aOffset.iY);
    const TInt sx = TInt(l - aOffset.iX);
    for (TInt x = 0; x < width; ++x) row[x] = gdi::ReadRaw(*iTarget, sx + x, sy);
    for (TInt x = 0; x < width; ++x) gdi::WriteRaw(*iTarget, TInt(l) + x, y, row[x]);
  }
}
