// The graphics peer: the Graphics requests carried out on a platform
// context, with the stored colours, pen style and XOR state.
#include "graphicspeer.h"

#include "colorpeer.h"
#include "fontpeer.h"
#include "graphicsutils.h"
#include "imagepeer.h"

#include <bitdev.h>
#include <bitstd.h>
#include <coemain.h>
#include <e32math.h>

#include <memory>

namespace {

// Clamps a 64-bit sum to the TInt range instead of letting it wrap: KMaxTInt + 1 becomes KMaxTInt
// and KMinTInt - 1 becomes KMinTInt. Coordinate arithmetic below is done in TInt64 and then passed
// through here.
TInt Saturate(TInt64 aValue) { return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue); }

// Pi divided by 180, so 90 degrees becomes about 1.5708 radians.
const double KDegreesToRadians = 0.017453292519943295;

// Rounded as the ellipse points are: the integer part, plus 1 from a half
// up.
TInt64 RoundCoordinate(double aValue) {
  // The cast truncates toward zero. So 3.5 gives 4 and 3.49 gives 3, while -2.7 gives -2 because
  // its fraction is negative.
  const TInt64 whole = TInt64(aValue);
  return aValue - double(whole) >= 0.5 ? whole + 1 : whole;
}

// Each corner is shifted separately and clamped. A corner at KMinTInt moved by -5 stays at
// KMinTInt.
TRect Moved(const TRect& aRect, const TPoint& aOffset) {
  return TRect(Saturate(TInt64(aRect.iTl.iX) + aOffset.iX), Saturate(TInt64(aRect.iTl.iY) + aOffset.iY),
               Saturate(TInt64(aRect.iBr.iX) + aOffset.iX), Saturate(TInt64(aRect.iBr.iY) + aOffset.iY));
}

}  // namespace

// The whole coordinate range, so with this answer visiblePart limits a rectangle by the clip
// alone.
TRect CGraphicsContextManager::getTargetRect(const CBitmapContext*) const {
  return TRect(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt);
}

CGraphicsPeer::CGraphicsPeer(CGraphicsContextManager* aManager, CBitmapContext* aGc) {
  // The environment's normal font when there is an environment, else no font; drawString draws
  // nothing without a font.
  Init(aManager, aGc, CCoeEnv::Static() ? CCoeEnv::Static()->NormalFont() : nullptr);
}

CGraphicsPeer::CGraphicsPeer(CGraphicsContextManager* aManager, CBitmapContext* aGc, const CFont* aFont) {
  Init(aManager, aGc, aFont);
}

// The stored colours start as the platform's default, opaque white, and
// are not pushed to the context.
void CGraphicsPeer::Init(CGraphicsContextManager* aManager, CBitmapContext* aGc, const CFont* aFont) {
  fGcManager = aManager;
  fGc = aGc;
  fFont = aFont;
  fXor = 0;
  fPenStyle = CGraphicsContext::ESolidPen;
  // Registers this peer as the context's user; the destructor's deactivateGc is its pair.
  fGcManager->activateGc(this, fGc);
  fGc->UseFont(fFont);
}

CGraphicsPeer::~CGraphicsPeer() {
  fGcManager->deactivateGc(this, fGc);
  fGc = nullptr;
}

// The origin is kept so that visiblePart can move the manager's target rectangle into this peer's
// coordinates.
void CGraphicsPeer::setOrigin(const TPoint& aOrigin) {
  fOrigin = aOrigin;
  fGc->SetOrigin(aOrigin);
}

TRect CGraphicsPeer::visiblePart(const TRect& aRect) const {
  TRect visible = aRect;
  // With origin (10,20), a target of (0,0,100,100) becomes (-10,-20,90,80) in drawing coordinates.
  const TRect target = Moved(fGcManager->getTargetRect(fGc), TPoint(-fOrigin.iX, -fOrigin.iY));
  // The clip is applied only while clipping is on, then the target. A bound that misses the
  // rectangle answers an empty TRect at once.
  for (const TRect* bound : {fClipping ? &fClip : nullptr, &target}) {
    if (!bound) continue;
    if (!visible.Intersects(*bound)) return TRect();
    visible.Intersection(*bound);
  }
  return visible;
}

// ---- images

void CGraphicsPeer::drawImage(CImagePeer* aImage, const TPoint& aPoint) {
  if (!aImage->Mask()) {
    fGc->BitBlt(aPoint, aImage->Bitmap());
  } else {
    TRect bounds;
    aImage->getBounds(&bounds);
    // The mask covers the image's whole bounds; EFalse draws the mask as it stands, not inverted.
    fGc->BitBltMasked(aPoint, aImage->Bitmap(), bounds, aImage->Mask(), EFalse);
  }
}

// An empty or inverted rectangle draws nothing (it would ask for a scaled
// bitmap of a negative size). A masked image is scaled into copies of the
// destination's visible part only, each pixel sampled as in a copy of the
// whole destination: a huge zoom costs what shows.
void CGraphicsPeer::drawImage(CImagePeer* aImage, const TRect& aSource, const TRect& aDestination) {
  if (aSource.IsEmpty() || aDestination.IsEmpty()) return;
  if (!aImage->Mask()) {
    fGc->DrawBitmap(aDestination, aImage->Bitmap(), aSource);
    return;
  }
  // The size is computed in 64 bits first: a width from KMinTInt to KMaxTInt would overflow the
  // TInt in aDestination.Size() below.
  if (TInt64(aDestination.iBr.iX) - aDestination.iTl.iX > KMaxTInt ||
      TInt64(aDestination.iBr.iY) - aDestination.iTl.iY > KMaxTInt) {
    User::Leave(KErrArgument);
  }
  const TRect visible = visiblePart(aDestination);
  if (visible.IsEmpty()) return;
  // The whole destination as seen from the visible part's corner.
  const TRect whole(aDestination.iTl - visible.iTl, aDestination.Size());
  const TSize size = visible.Size();
  std::unique_ptr<CFbsBitmap> bitmap(getScaledBitmap(aImage->Bitmap(), aSource, whole, size));
  std::unique_ptr<CFbsBitmap> mask(getScaledBitmap(aImage->Mask(), aSource, whole, size));
  fGc->BitBltMasked(visible.iTl, bitmap.get(), TRect(size), mask.get(), EFalse);
}

// Makes a bitmap of aSize in the source's display mode and stretches aSourceRect into aDestination
// on it; whatever falls outside aSize is dropped. The caller owns the result, and the unique_ptr
// frees it if any step leaves.
CFbsBitmap* CGraphicsPeer::getScaledBitmap(const CFbsBitmap* aSource, const TRect& aSourceRect,
                                           const TRect& aDestination, const TSize& aSize) {
  std::unique_ptr<CFbsBitmap> scaled(new (ELeave) CFbsBitmap);
  User::LeaveIfError(scaled->Create(aSize, aSource->DisplayMode()));
  std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(scaled.get()));
  CFbsBitGc* gc = nullptr;
  User::LeaveIfError(device->CreateContext(gc));
  gc->DrawBitmap(aDestination, aSource, aSourceRect);
  delete gc;
  return scaled.release();
}

// ---- lines and outlines

// The platform line leaves out its end point; a second, one-pixel line
// paints it.
void CGraphicsPeer::drawLine(const TPoint& aPoint1, const TPoint& aPoint2) {
  fGc->DrawLine(aPoint1, aPoint2);
  // A line from aPoint2 to aPoint2 + (1,1), with its own end left out, paints aPoint2 alone.
  fGc->DrawLine(aPoint2, TPoint(Saturate(TInt64(aPoint2.iX) + 1), Saturate(TInt64(aPoint2.iY) + 1)));
}

void CGraphicsPeer::drawRectangle(const TRect& aRect) { fGc->DrawRect(aRect); }

void CGraphicsPeer::drawOval(const TRect& aRect) { fGc->DrawEllipse(aRect); }

void CGraphicsPeer::drawRoundRectangle(const TRect& aRect, TInt aCornerWidth, TInt aCornerHeight) {
  fGc->DrawRoundRect(aRect, TSize(aCornerWidth, aCornerHeight));
}

void CGraphicsPeer::drawPolyline(const TPoint* aPoints, TInt aCount) { fGc->DrawPolyLine(aPoints, aCount); }

void CGraphicsPeer::drawPolygon(const TPoint* aPoints, TInt aCount) {
  fGc->DrawPolygon(aPoints, aCount, CGraphicsContext::EAlternate);
}

// ---- fills, in the background colour

void CGraphicsPeer::BeginFill() {
  // A fill uses the solid brush in the stored background colour and no pen, so no outline is drawn
  // in the foreground colour. Every fill pairs this with EndFill.
  fGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  fGc->SetPenStyle(CGraphicsContext::ENullPen);
}

void CGraphicsPeer::EndFill() {
  // Restores the stored Java line style and turns the brush off, so outlines drawn next are not
  // filled.
  fGc->SetPenStyle(fPenStyle);
  fGc->SetBrushStyle(CGraphicsContext::ENullBrush);
}

void CGraphicsPeer::fillRectangle(const TRect& aRect) {
  BeginFill();
  fGc->DrawRect(aRect);
  EndFill();
}

void CGraphicsPeer::fillOval(const TRect& aRect) {
  BeginFill();
  fGc->DrawEllipse(aRect);
  EndFill();
}

void CGraphicsPeer::fillRoundRectangle(const TRect& aRect, TInt aCornerWidth, TInt aCornerHeight) {
  BeginFill();
  fGc->DrawRoundRect(aRect, TSize(aCornerWidth, aCornerHeight));
  EndFill();
}

void CGraphicsPeer::fillPolygon(const TPoint* aPoints, TInt aCount) {
  BeginFill();
  fGc->DrawPolygon(aPoints, aCount, CGraphicsContext::EAlternate);
  EndFill();
}

// Filled plainly even in XOR mode, which stays on; pen and brush return to
// the stored colours.
void CGraphicsPeer::fillBackground(CColorPeer* aColor, const TRect& aRect) {
  fGc->SetBrushColor(aColor->getRgb());
  fGc->SetPenColor(aColor->getRgb());
  if (fXor) fGc->SetDrawMode(CGraphicsContext::EDrawModePEN);
  fillRectangle(aRect);
  if (fXor) fGc->SetDrawMode(CGraphicsContext::EDrawModeXOR);
  fGc->SetPenColor(fPlainForegroundRgb);
  fGc->SetBrushColor(fPlainBackgroundRgb);
}

// ---- arcs

void CGraphicsPeer::polarToCartesianCoord(TInt aA, TInt aB, TInt aAngle, double& aX, double& aY) {
  // Gives a point on an ellipse with semi-axes aA and aB, relative to its box's top-left corner.
  // The y axis is flipped so angles run counterclockwise on screen: 0 gives (2a, b) and 90 gives
  // (a, 0).
  const double t = aAngle * KDegreesToRadians;
  double cosine = 0, sine = 0;
  Math::Cos(cosine, t);
  Math::Sin(sine, t);
  aX = aA + aA * cosine;
  aY = aB - aB * sine;
}

TPoint CGraphicsPeer::getEllipseCoordinates(const TRect& aRect, TInt aAngle) {
  // Half the width and height, taken in 64 bits: a box (0,0,101,51) gives a = 50 and b = 25.
  const TInt a = TInt((TInt64(aRect.iBr.iX) - aRect.iTl.iX) / 2);
  const TInt b = TInt((TInt64(aRect.iBr.iY) - aRect.iTl.iY) / 2);
  double x = 0, y = 0;
  polarToCartesianCoord(a, b, aAngle, x, y);
  return TPoint(Saturate(aRect.iTl.iX + RoundCoordinate(x)), Saturate(aRect.iTl.iY + RoundCoordinate(y)));
}

TBool CGraphicsPeer::ArcPoints(const TRect& aRect, TInt aStartAngle, TInt aArcAngle, TPoint& aStart, TPoint& aEnd) {
  // A zero arc draws nothing.
  if (aArcAngle == 0) return EFalse;
  // Whole degrees kept within one turn so that the sums cannot overflow.
  TInt64 start = aStartAngle % 360;
  TInt64 arc = aArcAngle;
  // A turn or more becomes a whole ellipse, with the end equal to the start. A negative arc is
  // turned around so it ends where it began: start 30 with arc -90 becomes start -60 with arc 90,
  // ending at 30.
  if (arc <= -360 || arc >= 360) {
    arc = 360;
  } else if (arc < 0) {
    start += arc;
    arc = -arc;
  }
  aStart = getEllipseCoordinates(aRect, TInt(start));
  aEnd = arc == 360 ? aStart : getEllipseCoordinates(aRect, TInt(start + arc));
  return ETrue;
}

void CGraphicsPeer::drawArc(const TRect& aRect, TInt aStartAngle, TInt aArcAngle) {
  TPoint start, end;
  if (ArcPoints(aRect, aStartAngle, aArcAngle, start, end)) fGc->DrawArc(aRect, start, end);
}

void CGraphicsPeer::fillArc(const TRect& aRect, TInt aStartAngle, TInt aArcAngle) {
  TPoint start, end;
  if (!ArcPoints(aRect, aStartAngle, aArcAngle, start, end)) return;
  BeginFill();
  fGc->DrawPie(aRect, start, end);
  EndFill();
}

// ---- copying and state

void CGraphicsPeer::copyArea(const TRect& aRect, TInt aX, TInt aY) {
  // CopyRect takes an offset, while aX and aY give the destination's top-left. A rectangle at
  // (10,10) copied to (30,5) moves by (20,-5).
  fGc->CopyRect(TPoint(Saturate(TInt64(aX) - aRect.iTl.iX), Saturate(TInt64(aY) - aRect.iTl.iY)), aRect);
}

void CGraphicsPeer::setClipping(const TRect* aRect) {
  // The flag and rectangle are kept for visiblePart, which clips scaled images by them.
  fClipping = aRect != nullptr;
  if (aRect) {
    fClip = *aRect;
    fGc->SetClippingRect(*aRect);
  } else {
    fGc->CancelClippingRect();
  }
}

void CGraphicsPeer::setForeground(CColorPeer* aColor) {
  // The stored colours are what fillBackground restores after painting.
  fPlainForegroundRgb = aColor->getRgb();
  fGc->SetPenColor(fPlainForegroundRgb);
}

void CGraphicsPeer::setBackground(CColorPeer* aColor) {
  fPlainBackgroundRgb = aColor->getRgb();
  fGc->SetBrushColor(fPlainBackgroundRgb);
}

void CGraphicsPeer::setLineStyle(TInt aStyle) {
  // Java's style values 2, 4, 8 and 16 pick dashed, dotted, dot-dash and dot-dot-dash; any other
  // value is solid. The choice is kept so EndFill and fillTabStop can restore it.
  switch (aStyle) {
    case 2:
      fPenStyle = CGraphicsContext::EDashedPen;
      break;
    case 4:
      fPenStyle = CGraphicsContext::EDottedPen;
      break;
    case 8:
      fPenStyle = CGraphicsContext::EDotDashPen;
      break;
    case 16:
      fPenStyle = CGraphicsContext::EDotDotDashPen;
      break;
    default:
      fPenStyle = CGraphicsContext::ESolidPen;
      break;
  }
  fGc->SetPenStyle(fPenStyle);
}

void CGraphicsPeer::setLineWidth(TInt aWidth) { fGc->SetPenSize(TSize(aWidth, aWidth)); }

void CGraphicsPeer::setXorMode(TInt aXor) {
  // Kept so that fillBackground can leave XOR mode and return to it.
  fXor = aXor;
  fGc->SetDrawMode(aXor ? CGraphicsContext::EDrawModeXOR : CGraphicsContext::EDrawModePEN);
}

// A null font peer changes nothing.
void CGraphicsPeer::setFont(CFontPeer* aFont) {
  if (!aFont) return;
  fFont = aFont->getFont();
  // The previous font is released before the new one is used.
  fGc->DiscardFont();
  fGc->UseFont(fFont);
}

// ---- text

void CGraphicsPeer::drawString(const TDesC16* aText, const TPoint& aPoint, TInt aFlags) {
  // Without a font, neither line heights nor text widths can be measured.
  if (!fFont) return;
  const TInt lineHeight = fFont->HeightInPixels();
  const TInt ascent = fFont->AscentInPixels();
  const TBool transparent = (aFlags & KTextFlagTransparent) != 0;
  // Tab stops lie KTabStopSpaces space-widths apart, and only when the tab flag is set.
  const TInt tabWidth = aFlags & KTextFlagTab ? KTabStopSpaces * fFont->CharWidthInPixels(' ') : 0;
  CTextLines* lines = CTextLines::NewLC(aText ? *aText : KNullDesC(), aFlags);
  // The brush turns solid only once nothing can leave.
  if (!transparent) fGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  for (TInt i = 0; i < lines->Count(); ++i) {
    const TPoint origin(aPoint.iX, Saturate(aPoint.iY + TInt64(i) * lineHeight));
    drawLine((*lines)[i], origin, lines->Tabs(i), tabWidth, lineHeight, ascent, transparent);
  }
  if (!transparent) fGc->SetBrushStyle(CGraphicsContext::ENullBrush);
  CleanupStack::PopAndDestroy(lines);
}

void CGraphicsPeer::drawLine(const TDesC16& aText, const TPoint& aOrigin, const RArray<TInt>* aTabs, TInt aTabWidth,
                             TInt aLineHeight, TInt aAscent, TBool aTransparent) {
  // Turns an offset along the line into a clamped screen x.
  auto x = [&](TInt64 aOffset) { return Saturate(aOrigin.iX + aOffset); };
  // The first callback draws each piece of text at its offset and answers its width. The second
  // fills the gap from a piece's end to the next stop.
  GraphicsUtils::walkTabStops(
      aText, aTabs, aTabWidth,
      [&](const TDesC16& aSegment, TInt64 aOffset) {
        const TInt width = fFont->TextWidthInPixels(aSegment);
        drawLineSegment(aSegment, TPoint(x(aOffset), aOrigin.iY), width, aLineHeight, aAscent, aTransparent);
        return TInt64(width);
      },
      [&](TInt64 aEnd, TInt64 aNext) {
        fillTabStop(x(aEnd), aOrigin.iY, Saturate(TInt64(x(aNext)) - x(aEnd)), aLineHeight);
      });
}

void CGraphicsPeer::drawLineSegment(const TDesC16& aText, const TPoint& aPoint, TInt aWidth, TInt aLineHeight,
                                    TInt aAscent, TBool aTransparent) {
  // Transparent text is drawn at its baseline, the top plus the ascent, with no box and so no
  // background.
  if (aTransparent) {
    fGc->DrawText(aText, TPoint(aPoint.iX, Saturate(TInt64(aPoint.iY) + aAscent)));
  } else {
    // Opaque text gets a box the segment's width and the line's height, painted by the solid brush
    // behind the text, with the baseline aAscent below the top.
    const TRect box(aPoint.iX, aPoint.iY, Saturate(TInt64(aPoint.iX) + aWidth),
                    Saturate(TInt64(aPoint.iY) + aLineHeight));
    fGc->DrawText(aText, box, aAscent, CGraphicsContext::ELeft, 0);
  }
}

// With the null brush of transparent text this paints nothing.
void CGraphicsPeer::fillTabStop(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  // A null pen makes the rectangle brush-only; the stored style returns afterwards.
  fGc->SetPenStyle(CGraphicsContext::ENullPen);
  fGc->DrawRect(TRect(aX, aY, Saturate(TInt64(aX) + aWidth), Saturate(TInt64(aY) + aHeight)));
  fGc->SetPenStyle(fPenStyle);
}
