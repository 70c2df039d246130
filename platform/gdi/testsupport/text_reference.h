// The bitmap context's text done the slow way, one pixel at a time through
// the bitmap's public pixel access, as the reference that the row-at-a-time
// text must match byte for byte. Each glyph's pixels of coverage 128 or more
// are the pen's, a box's pixels the brush's when it is solid; plain drawing
// writes each pixel in the colour of the last that painted it (the pen over
// the brush), XOR flips each pixel's value once by that colour's value. The
// context's origin is (0, 0); aClip is the part of the target that may
// change (the clipping rectangle cut to the target).
#ifndef TEXT_REFERENCE_H
#define TEXT_REFERENCE_H

#include <fbs.h>

#include <algorithm>
#include <vector>

namespace textreference {

struct TStyle {
  TRgb iPen;
  TRgb iBrush;
  TBool iPenVisible;
  TBool iSolidBrush;
  TBool iXor;
};

// Which colour last painted each pixel of a target: 0 none, 1 the brush, 2
// the pen.
class TPainted {
public:
  TPainted(const CFbsBitmap& aTarget, const TRect& aClip)
      : iSize(aTarget.SizeInPixels()), iClip(aClip), iSlots(size_t(iSize.iWidth) * iSize.iHeight, 0) {}
  void Paint(TInt64 aX, TInt64 aY, const TRect& aWithin, TUint8 aSlot) {
    if (aX < aWithin.iTl.iX || aX >= aWithin.iBr.iX || aY < aWithin.iTl.iY || aY >= aWithin.iBr.iY) return;
    if (aX < iClip.iTl.iX || aX >= iClip.iBr.iX || aY < iClip.iTl.iY || aY >= iClip.iBr.iY) return;
    if (aX < 0 || aY < 0 || aX >= iSize.iWidth || aY >= iSize.iHeight) return;
    TUint8& slot = iSlots[size_t(aY) * iSize.iWidth + size_t(aX)];
    slot = std::max(slot, aSlot);
  }
  // The glyphs' ink, the pen starting at (aX, aBaseline).
  void Glyphs(const CFont& aFont, const TDesC& aText, TInt64 aX, TInt64 aBaseline, const TRect& aWithin) {
    for (TInt i = 0; i < aText.Length(); ++i) {
      TOpenFontCharMetrics metrics;
      const TUint8* ink = nullptr;
      TSize size;
      aFont.GetCharacterData(aText[i], metrics, ink, size);
      const TInt64 left = aX + metrics.HorizBearingX(), top = aBaseline - metrics.HorizBearingY();
      aX += metrics.HorizAdvance();
      for (TInt y = 0; ink && y < size.iHeight; ++y)
        for (TInt x = 0; x < size.iWidth; ++x)
          if (ink[y * size.iWidth + x] >= 128) Paint(left + x, top + y, aWithin, 2);
    }
  }
  void Apply(CFbsBitmap& aTarget, const TStyle& aStyle) const {
    const TUint32 values[] = {0, TDisplayModeUtils::PixelValue(aTarget.DisplayMode(), aStyle.iBrush),
                              TDisplayModeUtils::PixelValue(aTarget.DisplayMode(), aStyle.iPen)};
    TBitmapUtil util(&aTarget);
    for (TInt y = 0; y < iSize.iHeight; ++y)
      for (TInt x = 0; x < iSize.iWidth; ++x) {
        const TUint8 slot = iSlots[size_t(y) * iSize.iWidth + size_t(x)];
        if (!slot) continue;
        util.Begin(TPoint(x, y));
        util.SetPixel(aStyle.iXor ? util.GetPixel() ^ values[slot] : values[slot]);
        util.End();
      }
  }

private:
  TSize iSize;
  TRect iClip;
  std::vector<TUint8> iSlots;
};

const TRect KEverywhere(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt);

// DrawText at a baseline point.
inline void DrawText(CFbsBitmap& aTarget, const TRect& aClip, const TStyle& aStyle, const CFont& aFont,
                     const TDesC& aText, const TPoint& aPosition) {
  if (!aStyle.iPenVisible) return;
  TPainted painted(aTarget, aClip);
  painted.Glyphs(aFont, aText, aPosition.iX, aPosition.iY, KEverywhere);
  painted.Apply(aTarget, aStyle);
}

// DrawText in a box: the brush fills the box, the glyphs are cut to it; the
// text starts at the margin from the left side, or ends at it from the right
// side, or is centred and then moved by it.
inline void DrawText(CFbsBitmap& aTarget, const TRect& aClip, const TStyle& aStyle, const CFont& aFont,
                     const TDesC& aText, const TRect& aBox, TInt aBaselineOffset, CGraphicsContext::TTextAlign aHoriz,
                     TInt aLeftMargin) {
  TPainted painted(aTarget, aClip);
  if (aStyle.iSolidBrush) {
    for (TInt64 y = std::max(aBox.iTl.iY, 0); y < std::min(aBox.iBr.iY, aTarget.SizeInPixels().iHeight); ++y)
      for (TInt64 x = std::max(aBox.iTl.iX, 0); x < std::min(aBox.iBr.iX, aTarget.SizeInPixels().iWidth); ++x)
        painted.Paint(x, y, aBox, 1);
  }
  if (aStyle.iPenVisible) {
    const TInt64 width = aFont.TextWidthInPixels(aText);
    TInt64 x = TInt64(aBox.iTl.iX) + aLeftMargin;
    if (aHoriz == CGraphicsContext::ERight) x = TInt64(aBox.iBr.iX) - width - aLeftMargin;
    if (aHoriz == CGraphicsContext::ECenter) {
      x = aBox.iTl.iX + (TInt64(aBox.iBr.iX) - aBox.iTl.iX - width) / 2 + aLeftMargin;
    }
    painted.Glyphs(aFont, aText, x, TInt64(aBox.iTl.iY) + aBaselineOffset, aBox);
  }
  painted.Apply(aTarget, aStyle);
}

}  // namespace textreference

#endif
