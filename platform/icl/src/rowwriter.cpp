// TRowWriter: decoded rows into a bitmap and mask. The bitmaps the decoder
// is normally given (EColor16M or EGray256 with an EGray256 mask) take
// whole rows in one pass; every other mode goes pixel by pixel through the
// mode's pixel value.
#include "codec.h"

#include <cstring>

#include "pixels.h"

namespace icl {

namespace {

// The colour of pixel aIndex of a row in aFormat.
TRgb ColourAt(const TUint8* aPixels, TInt aIndex, TRowFormat aFormat) {
  const TUint8* pixel = aPixels + aIndex * aFormat;
  switch (aFormat) {
    case EGray:
    case EGrayAlpha:
      return TRgb(pixel[0], pixel[0], pixel[0]);
    case EBgr:
      return TRgb(pixel[2], pixel[1], pixel[0]);
    default:
      return TRgb(pixel[0], pixel[1], pixel[2]);
  }
}

// The row layout that a bitmap mode stores without conversion: BGR for
// EColor16M, one gray byte for EGray256; 0 for any other mode.
TInt OwnLayout(TDisplayMode aMode) {
  switch (aMode) {
    case EColor16M:
      return EBgr;
    case EGray256:
      return EGray;
    default:
      return 0;
  }
}

}  // namespace

TRowWriter::TRowWriter(CFbsBitmap& aBitmap, CFbsBitmap* aMask)
    : iBitmap(aBitmap),
      iMask(aMask),
      iRowMask(aMask && aMask->DataAddress() && aMask->SizeInPixels() == aBitmap.SizeInPixels() ? aMask : nullptr),
      iGrayMask(iRowMask && iRowMask->DisplayMode() == EGray256),
      iOpaque(iRowMask ? gdi::ToPixel(iRowMask->DisplayMode(), TRgb::Gray256(255)) : 0) {}

TBool TRowWriter::Span(TInt aX, TInt aY, TInt aCount, TInt& aFirst, TInt& aLast) const {
  const TSize size = iBitmap.SizeInPixels();
  if (aY < 0 || aY >= size.iHeight || !iBitmap.DataAddress()) return EFalse;
  aFirst = aX < 0 ? -aX : 0;
  aLast = TInt64(aX) + aCount > size.iWidth ? size.iWidth - aX : aCount;
  return aFirst < aLast;
}

void TRowWriter::Opaque(TInt aY, TInt aFrom, TInt aTo) {
  if (!iRowMask) return;
  if (iGrayMask) {
    std::memset(gdi::Row(*iRowMask, aY) + aFrom, 0xFF, size_t(aTo - aFrom));
  } else {
    for (TInt x = aFrom; x < aTo; ++x) gdi::WriteRaw(*iRowMask, x, aY, iOpaque);
  }
}

TUint8* TRowWriter::Direct(TInt aY, TInt aCount, TRowFormat aFormat) {
  const TSize size = iBitmap.SizeInPixels();
  if (aY < 0 || aY >= size.iHeight || !iBitmap.DataAddress() || aCount != size.iWidth ||
      OwnLayout(iBitmap.DisplayMode()) != aFormat) {
    return nullptr;
  }
  Opaque(aY, 0, aCount);
  return gdi::Row(iBitmap, aY);
}

void TRowWriter::Write(TInt aX, TInt aY, const TUint8* aPixels, TInt aCount, TRowFormat aFormat) {
  TInt first = 0;
  TInt last = 0;
  if (!Span(aX, aY, aCount, first, last)) return;
  const TDisplayMode mode = iBitmap.DisplayMode();
  TUint8* row = gdi::Row(iBitmap, aY);
  const TUint8* in = aPixels + first * aFormat;
  const TInt count = last - first;
  const TInt x0 = aX + first;
  if (OwnLayout(mode) == aFormat) {
    std::memcpy(row + x0 * aFormat, in, size_t(count) * size_t(aFormat));
    Opaque(aY, x0, x0 + count);
    return;
  }
  // Colour into the bitmap, alpha into the mask, in one pass.
  TUint8* alpha = iGrayMask ? gdi::Row(*iRowMask, aY) + x0 : nullptr;
  if ((iGrayMask || !iRowMask) && mode == EColor16M && aFormat == ERgba) {
    TUint8* out = row + 3 * x0;
    for (TInt i = 0; i < count; ++i, in += 4, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      if (alpha) alpha[i] = in[3];
    }
    return;
  }
  if ((iGrayMask || !iRowMask) && mode == EGray256 && aFormat == EGrayAlpha) {
    TUint8* out = row + x0;
    for (TInt i = 0; i < count; ++i, in += 2) {
      out[i] = in[0];
      if (alpha) alpha[i] = in[1];
    }
    return;
  }
  const TBool hasAlpha = aFormat == EGrayAlpha || aFormat == ERgba;
  for (TInt i = first; i < last; ++i) {
    const TInt x = aX + i;
    gdi::Write(iBitmap, x, aY, ColourAt(aPixels, i, aFormat));
    if (iRowMask) {
      const TUint8 value = hasAlpha ? aPixels[i * aFormat + aFormat - 1] : 255;
      gdi::Write(*iRowMask, x, aY, TRgb::Gray256(value));
    }
  }
}

void TRowWriter::Prepare(TPalette& aPalette, const TRgb* aColors) const {
  const TDisplayMode mode = iBitmap.DisplayMode();
  const TDisplayMode maskMode = iRowMask ? iRowMask->DisplayMode() : ENone;
  for (TInt i = 0; i < 256; ++i) {
    const TRgb& colour = aColors[i];
    aPalette.iPixel[i] = gdi::ToPixel(mode, TRgb(colour.Red(), colour.Green(), colour.Blue()));
    aPalette.iBytes[i][0] = TUint8(colour.Blue());
    aPalette.iBytes[i][1] = TUint8(colour.Green());
    aPalette.iBytes[i][2] = TUint8(colour.Red());
    aPalette.iBytes[i][3] = 0;
    aPalette.iMask[i] = gdi::ToPixel(maskMode, TRgb::Gray256(colour.Alpha()));
  }
}

TUint8* TRowWriter::IndexRow(TInt aY, TInt aCount) {
  const TSize size = iBitmap.SizeInPixels();
  const TDisplayMode mode = iBitmap.DisplayMode();
  if (aY < 0 || aY >= size.iHeight || !iBitmap.DataAddress() || aCount != size.iWidth || aCount <= 0 ||
      (mode != EColor16M && mode != EGray256)) {
    return nullptr;
  }
  return gdi::Row(iBitmap, aY) + (mode == EColor16M ? 2 * aCount : 0);
}

// The mask first: the indices may lie in the bitmap row that the pixels
// overwrite.
void TRowWriter::WriteIndexed(TInt aX, TInt aY, const TUint8* aIndices, TInt aCount, const TPalette& aPalette) {
  TInt first = 0;
  TInt last = 0;
  if (!Span(aX, aY, aCount, first, last)) return;
  const TUint8* in = aIndices + first;
  const TInt count = last - first;
  const TInt x0 = aX + first;
  if (iGrayMask) {
    TUint8* alpha = gdi::Row(*iRowMask, aY) + x0;
    for (TInt i = 0; i < count; ++i) alpha[i] = TUint8(aPalette.iMask[in[i]]);
  } else if (iRowMask) {
    for (TInt i = 0; i < count; ++i) gdi::WriteRaw(*iRowMask, x0 + i, aY, aPalette.iMask[in[i]]);
  }
  TUint8* row = gdi::Row(iBitmap, aY);
  switch (iBitmap.DisplayMode()) {
    case EColor16M: {
      // Four bytes a pixel, the fourth overwritten by the next pixel; the
      // last pixel three, so that nothing past the row is touched. Each
      // pixel's index is read before anything is written over it.
      TUint8* out = row + 3 * x0;
      TInt i = 0;
      for (; i + 4 < count; i += 4, out += 12) {
        std::memcpy(out, aPalette.iBytes[in[i]], 4);
        std::memcpy(out + 3, aPalette.iBytes[in[i + 1]], 4);
        std::memcpy(out + 6, aPalette.iBytes[in[i + 2]], 4);
        std::memcpy(out + 9, aPalette.iBytes[in[i + 3]], 4);
      }
      for (; i < count - 1; ++i, out += 3) std::memcpy(out, aPalette.iBytes[in[i]], 4);
      std::memcpy(out, aPalette.iBytes[in[count - 1]], 3);
      break;
    }
    case EGray256:
      for (TInt i = 0; i < count; ++i) row[x0 + i] = TUint8(aPalette.iPixel[in[i]]);
      break;
    default:
      for (TInt i = 0; i < count; ++i) gdi::WriteRaw(iBitmap, x0 + i, aY, aPalette.iPixel[in[i]]);
      break;
  }
}

void TRowWriter::Clear(const TRect& aRect) {
  if (!iMask || !iMask->DataAddress()) return;
  const TRect rect = gdi::ClipToBitmap(aRect, *iMask);
  for (TInt y = rect.iTl.iY; y < rect.iBr.iY; ++y) {
    for (TInt x = rect.iTl.iX; x < rect.iBr.iX; ++x) gdi::Write(*iMask, x, y, KRgbBlack);
  }
}

void TRowWriter::Fill(const TRect& aRect, const TRgb& aColor) {
  if (!iBitmap.DataAddress()) return;
  const TRect rect = gdi::ClipToBitmap(aRect, iBitmap);
  for (TInt y = rect.iTl.iY; y < rect.iBr.iY; ++y) {
    for (TInt x = rect.iTl.iX; x < rect.iBr.iX; ++x) gdi::Write(iBitmap, x, y, aColor);
    Opaque(y, rect.iTl.iX, rect.iBr.iX);
  }
}

}  // namespace icl
