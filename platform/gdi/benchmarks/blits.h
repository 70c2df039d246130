// What the blit benchmarks share: the kinds of blit, the pictures and masks
// they draw, and one blit set up in a target bitmap.
#ifndef GDI_BENCHMARKS_BLITS_H
#define GDI_BENCHMARKS_BLITS_H

#include <bitstd.h>

#include <memory>

namespace blits {

struct TMode {
  TDisplayMode iMode;
  const char* iName;
};

enum TBlitKind { EPlain, EMasked, EAlpha, EScaled };

// A picture of gradients in the mode, as a decoder would leave it; alpha
// falls down the picture.
inline std::unique_ptr<CFbsBitmap> Picture(TDisplayMode aMode, const TSize& aSize) {
  auto bitmap = std::make_unique<CFbsBitmap>();
  bitmap->Create(aSize, aMode);
  TBitmapUtil util(bitmap.get());
  for (TInt y = 0; y < aSize.iHeight; ++y) {
    for (TInt x = 0; x < aSize.iWidth; ++x) {
      util.Begin(TPoint(x, y));
      const TRgb colour(x & 0xFF, y * 255 / aSize.iHeight, (x + y) & 0xFF, 255 - y * 255 / aSize.iHeight);
      util.SetPixel(TDisplayModeUtils::PixelValue(aMode, colour));
      util.End();
    }
  }
  return bitmap;
}

// Masks: every pixel opaque, or alpha rising across each row.
inline std::unique_ptr<CFbsBitmap> Mask(const TSize& aSize, TBool aPartial) {
  auto mask = std::make_unique<CFbsBitmap>();
  mask->Create(aSize, EGray256);
  for (TInt y = 0; y < aSize.iHeight; ++y) {
    TUint8* row = reinterpret_cast<TUint8*>(mask->DataAddress()) + y * mask->DataStride();
    for (TInt x = 0; x < aSize.iWidth; ++x) row[x] = aPartial ? TUint8(x) : 255;
  }
  return mask;
}

struct TBlit {
  TBlit(TDisplayMode aFrom, TDisplayMode aTo, TBlitKind aKind, const TSize& aSize)
      : iKind(aKind), iSize(aSize), iGc(CFbsBitGc::NewL()) {
    iTarget.Create(aSize, aTo);
    iGc->ActivateBitmap(&iTarget);
    iSource = Picture(aFrom, aKind == EScaled ? TSize(aSize.iWidth * 2 / 3, aSize.iHeight * 2 / 3) : aSize);
    if (aKind == EMasked || aKind == EAlpha) iMask = Mask(aSize, aKind == EAlpha);
  }
  // The blit, drawn by the context.
  void Project() {
    switch (iKind) {
      case EPlain:
        iGc->BitBlt(TPoint(), iSource.get());
        break;
      case EMasked:
      case EAlpha:
        iGc->BitBltMasked(TPoint(), iSource.get(), TRect(iSize), iMask.get(), EFalse);
        break;
      case EScaled:
        iGc->DrawBitmap(TRect(iSize), iSource.get());
        break;
    }
  }
  TBlitKind iKind;
  TSize iSize;
  CFbsBitmap iTarget;
  std::unique_ptr<CFbsBitGc> iGc;
  std::unique_ptr<CFbsBitmap> iSource;
  std::unique_ptr<CFbsBitmap> iMask;
};

}  // namespace blits

#endif
