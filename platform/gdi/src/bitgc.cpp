// CFbsBitGc: the integer rasteriser over a bitmap.
#include <bitdev.h>
#include <bitstd.h>

#include "pixels.h"

#include <cstring>

namespace {

TInt Clamp(TInt64 aValue) { return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue); }

// aRect moved by aOffset, each coordinate held within the TInt range.
TRect Moved(const TRect& aRect, const TPoint& aOffset) {
  return TRect(Clamp(TInt64(aRect.iTl.iX) + aOffset.iX), Clamp(TInt64(aRect.iTl.iY) + aOffset.iY),
               Clamp(TInt64(aRect.iBr.iX) + aOffset.iX), Clamp(TInt64(aRect.iBr.iY) + aOffset.iY));
}

TUint8 Blend(TInt aSource, TInt aDest, TInt aAlpha) {
  return TUint8((aSource * aAlpha + aDest * (255 - aAlpha) + 127) / 255);
}

// The mask value at a source pixel as an opacity; a pixel the mask does not
// cover is transparent.
TInt Opacity(const CFbsBitmap& aMask, TInt aX, TInt aY, TBool aInvert) {
  TRgb value;
  aMask.GetPixel(value, TPoint(aX, aY));
  return aInvert ? 255 - value.Gray256() : value.Gray256();
}

void BlendPixel(CFbsBitmap& aTarget, TInt aX, TInt aY, const TRgb& aSource, TInt aAlpha) {
  if (aAlpha == 255) {
    gdi::Write(aTarget, aX, aY, aSource);
  } else if (aAlpha > 0) {
    const TRgb dest = gdi::Read(aTarget, aX, aY);
    gdi::Write(aTarget, aX, aY,
               TRgb(Blend(aSource.Red(), dest.Red(), aAlpha), Blend(aSource.Green(), dest.Green(), aAlpha),
                    Blend(aSource.Blue(), dest.Blue(), aAlpha)));
  }
}

}  // namespace

CFbsBitGc::CFbsBitGc() : iTarget(nullptr) { Reset(); }

CFbsBitGc* CFbsBitGc::NewL() { return new (ELeave) CFbsBitGc; }

void CFbsBitGc::Reset() {
  iOrigin = TPoint();
  iClipping = EFalse;
  iClip = TRect();
  iLimit = iTarget ? TRect(iTarget->SizeInPixels()) : TRect();
  iPenColor = KRgbBlack;
  iPenStyle = ESolidPen;
  iBrushColor = KRgbWhite;
  iBrushStyle = ENullBrush;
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

// Fills target pixels; 16-bit rows, the screen's format, are filled a word
// at a time.
void CFbsBitGc::Fill(const TRect& aRect, const TRgb& aColor) {
  if (aRect.IsEmpty()) return;
  const TUint32 pixel = gdi::ToPixel(iTarget->DisplayMode(), aColor);
  for (TInt y = aRect.iTl.iY; y < aRect.iBr.iY; ++y) {
    if (iTarget->DisplayMode() == EColor64K) {
      TUint16* row = reinterpret_cast<TUint16*>(gdi::Row(*iTarget, y));
      for (TInt x = aRect.iTl.iX; x < aRect.iBr.iX; ++x) row[x] = TUint16(pixel);
    } else {
      for (TInt x = aRect.iTl.iX; x < aRect.iBr.iX; ++x) gdi::WriteRaw(*iTarget, x, y, pixel);
    }
  }
}

void CFbsBitGc::Clear() {
  if (iTarget) Fill(Visible(Moved(TRect(iTarget->SizeInPixels()), TPoint(-iOrigin.iX, -iOrigin.iY))), iBrushColor);
}

void CFbsBitGc::Clear(const TRect& aRect) { Fill(Visible(aRect), iBrushColor); }

void CFbsBitGc::DrawRect(const TRect& aRect) {
  if (aRect.IsEmpty()) return;
  TRect inside = aRect;
  if (iPenStyle == ESolidPen) {
    const TRect edges[] = {
        TRect(aRect.iTl.iX, aRect.iTl.iY, aRect.iBr.iX, aRect.iTl.iY + 1),
        TRect(aRect.iTl.iX, aRect.iBr.iY - 1, aRect.iBr.iX, aRect.iBr.iY),
        TRect(aRect.iTl.iX, aRect.iTl.iY, aRect.iTl.iX + 1, aRect.iBr.iY),
        TRect(aRect.iBr.iX - 1, aRect.iTl.iY, aRect.iBr.iX, aRect.iBr.iY),
    };
    for (const TRect& edge : edges) Fill(Visible(edge), iPenColor);
    inside = TRect(aRect.iTl.iX + 1, aRect.iTl.iY + 1, aRect.iBr.iX - 1, aRect.iBr.iY - 1);
  }
  if (iBrushStyle == ESolidBrush && !inside.IsEmpty()) Fill(Visible(inside), iBrushColor);
}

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
  const TInt bits = gdi::StorageBits(iTarget->DisplayMode());
  const TBool sameRows = aBitmap->DisplayMode() == iTarget->DisplayMode() && bits >= 8;
  for (TInt y = dest.iTl.iY; y < dest.iBr.iY; ++y) {
    if (sameRows) {
      std::memcpy(gdi::Row(*iTarget, y) + dest.iTl.iX * bits / 8,
                  gdi::Row(*aBitmap, y + dy) + (dest.iTl.iX + dx) * bits / 8, dest.Width() * bits / 8);
      continue;
    }
    for (TInt x = dest.iTl.iX; x < dest.iBr.iX; ++x) {
      gdi::Write(*iTarget, x, y, gdi::Read(*aBitmap, x + dx, y + dy));
    }
  }
}

void CFbsBitGc::BitBltMasked(const TPoint& aPoint, const CFbsBitmap* aBitmap, const TRect& aSourceRect,
                             const CFbsBitmap* aMask, TBool aInvertMask) {
  if (!aMask) {
    BitBlt(aPoint, aBitmap, aSourceRect);
    return;
  }
  DrawBitmapMasked(TRect(aPoint, aSourceRect.Size()), aBitmap, aSourceRect, aMask, aInvertMask);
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

// Nearest-neighbour sampling: each destination pixel takes the source
// pixel under its top-left corner; source pixels outside the bitmap draw
// nothing.
void CFbsBitGc::Scale(const TRect& aDestRect, const CFbsBitmap* aSource, const TRect& aSourceRect,
                      const CFbsBitmap* aMask, TBool aInvertMask) {
  if (!aSource || !aSource->DataAddress() || aDestRect.IsEmpty() || aSourceRect.IsEmpty()) return;
  const TRect dest = Visible(aDestRect);
  const TRect destInTarget = Moved(aDestRect, iOrigin);
  const TRect sourceArea(aSource->SizeInPixels());
  for (TInt y = dest.iTl.iY; y < dest.iBr.iY; ++y) {
    const TInt sy =
        TInt(aSourceRect.iTl.iY + (TInt64(y) - destInTarget.iTl.iY) * aSourceRect.Height() / destInTarget.Height());
    for (TInt x = dest.iTl.iX; x < dest.iBr.iX; ++x) {
      const TInt sx =
          TInt(aSourceRect.iTl.iX + (TInt64(x) - destInTarget.iTl.iX) * aSourceRect.Width() / destInTarget.Width());
      if (!sourceArea.Contains(TPoint(sx, sy))) continue;
      BlendPixel(*iTarget, x, y, gdi::Read(*aSource, sx, sy), aMask ? Opacity(*aMask, sx, sy, aInvertMask) : 255);
    }
  }
}
