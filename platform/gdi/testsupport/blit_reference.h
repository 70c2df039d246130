// The bitmap context's blits done the slow way, one pixel at a time through
// the bitmaps' public pixel access, as the reference that the row-at-a-time
// blits must match byte for byte: each target pixel is the colour of its
// source pixel written in the target's mode, or that colour blended by the
// mask's gray level; rows of one mode and whole bytes copied by BitBlt are
// copied as stored. The context's origin is (0, 0); aClip is the part of
// the target that may change (the clipping rectangle cut to the target).
#ifndef BLIT_REFERENCE_H
#define BLIT_REFERENCE_H

#include <fbs.h>

#include <cstring>

namespace blitreference {

inline TRect Intersection(const TRect& aA, const TRect& aB) {
  if (!aA.Intersects(aB)) return TRect();
  TRect rect = aA;
  rect.Intersection(aB);
  return rect;
}

inline void WritePixel(CFbsBitmap& aTarget, TInt aX, TInt aY, const TRgb& aColor) {
  TBitmapUtil util(&aTarget);
  util.Begin(TPoint(aX, aY));
  util.SetPixel(TDisplayModeUtils::PixelValue(aTarget.DisplayMode(), aColor));
  util.End();
}

inline TInt BlendChannel(TInt aSource, TInt aDest, TInt aAlpha) {
  return (aSource * aAlpha + aDest * (255 - aAlpha) + 127) / 255;
}

// BitBlt of aSourceRect of aSource at aPoint.
inline void BitBlt(CFbsBitmap& aTarget, const TRect& aClip, const TPoint& aPoint, const CFbsBitmap& aSource,
                   const TRect& aSourceRect) {
  const TRect source = Intersection(aSourceRect, TRect(aSource.SizeInPixels()));
  if (source.IsEmpty()) return;
  const TPoint shift = aSourceRect.iTl - aPoint;  // target pixel p shows source pixel p + shift
  const TRect dest =
      Intersection(Intersection(TRect(source.iTl - shift, source.Size()), aClip), TRect(aTarget.SizeInPixels()));
  const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(aTarget.DisplayMode());
  const TInt bytes = (bits == 12 ? 16 : bits) / 8;
  const TBool asStored = aSource.DisplayMode() == aTarget.DisplayMode() && bits >= 8;
  for (TInt y = dest.iTl.iY; y < dest.iBr.iY; ++y) {
    for (TInt x = dest.iTl.iX; x < dest.iBr.iX; ++x) {
      if (asStored) {
        std::memcpy(reinterpret_cast<TUint8*>(aTarget.DataAddress()) + y * aTarget.DataStride() + x * bytes,
                    reinterpret_cast<const TUint8*>(aSource.DataAddress()) + (y + shift.iY) * aSource.DataStride() +
                        (x + shift.iX) * bytes,
                    size_t(bytes));
        continue;
      }
      TRgb color;
      aSource.GetPixel(color, TPoint(x + shift.iX, y + shift.iY));
      WritePixel(aTarget, x, y, color);
    }
  }
}

// DrawBitmap and DrawBitmapMasked: nearest-neighbour sampling, each target
// pixel taking the source pixel under its top-left corner.
inline void Scale(CFbsBitmap& aTarget, const TRect& aClip, const TRect& aDestRect, const CFbsBitmap& aSource,
                  const TRect& aSourceRect, const CFbsBitmap* aMask, TBool aInvertMask) {
  if (aDestRect.IsEmpty() || aSourceRect.IsEmpty()) return;
  const TRect dest = Intersection(Intersection(aDestRect, aClip), TRect(aTarget.SizeInPixels()));
  const TSize size = aSource.SizeInPixels();
  for (TInt y = dest.iTl.iY; y < dest.iBr.iY; ++y) {
    const TInt sy = aSourceRect.iTl.iY + (y - aDestRect.iTl.iY) * aSourceRect.Height() / aDestRect.Height();
    for (TInt x = dest.iTl.iX; x < dest.iBr.iX; ++x) {
      const TInt sx = aSourceRect.iTl.iX + (x - aDestRect.iTl.iX) * aSourceRect.Width() / aDestRect.Width();
      if (sx < 0 || sy < 0 || sx >= size.iWidth || sy >= size.iHeight) continue;
      TRgb color;
      aSource.GetPixel(color, TPoint(sx, sy));
      TInt alpha = 255;
      if (aMask) {
        TRgb level;
        aMask->GetPixel(level, TPoint(sx, sy));  // black outside the mask
        alpha = aInvertMask ? 255 - level.Gray256() : level.Gray256();
      }
      if (alpha == 255) {
        WritePixel(aTarget, x, y, color);
      } else if (alpha > 0) {
        TRgb under;
        aTarget.GetPixel(under, TPoint(x, y));
        WritePixel(
            aTarget, x, y,
            TRgb(BlendChannel(color.Red(), under.Red(), alpha), BlendChannel(color.Green(), under.Green(), alpha),
                 BlendChannel(color.Blue(), under.Blue(), alpha)));
      }
    }
  }
}

// BitBltMasked: the part of the source rectangle inside the source, one to
// one at the point.
inline void BitBltMasked(CFbsBitmap& aTarget, const TRect& aClip, const TPoint& aPoint, const CFbsBitmap& aSource,
                         const TRect& aSourceRect, const CFbsBitmap& aMask, TBool aInvertMask) {
  const TRect source = Intersection(aSourceRect, TRect(aSource.SizeInPixels()));
  if (source.IsEmpty()) return;
  const TPoint at = aPoint + source.iTl - aSourceRect.iTl;
  Scale(aTarget, aClip, TRect(at, source.Size()), aSource, source, &aMask, aInvertMask);
}

}  // namespace blitreference

#endif
