// CImagePeer: the image, its creation from a size and colour, as a copy and
// from raw pixels, its graphics contexts and its destruction.
#include "imagepeer.h"

#include <bitdev.h>
#include <bitstd.h>

#include <new>

#include "convertcallback.h"

namespace {

_LIT(KErrorCreatingBitmap, "Error creating bitmap, platform error code=");
_LIT(KErrorCreatingMask, "Error creating mask bitmap, platform error code=");

// Every pixel of the bitmap set to the raw value.
void Fill(CFbsBitmap& aBitmap, TUint32 aValue) {
  TBitmapUtil util(&aBitmap);
  const TSize size = aBitmap.SizeInPixels();
  for (TInt y = 0; y < size.iHeight; ++y) {
    for (TInt x = 0; x < size.iWidth; ++x) {
      util.SetPos(TPoint(x, y));
      util.SetPixel(aValue);
    }
  }
}

// A new bitmap, or null with the platform error in aError.
CFbsBitmap* NewBitmap(const TSize& aSize, TDisplayMode aMode, TInt& aError) {
  CFbsBitmap* bitmap = new CFbsBitmap;
  aError = bitmap ? bitmap->Create(aSize, aMode) : KErrNoMemory;
  if (aError != KErrNone) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

// Copies every row of aSource over the size of aTarget, in their mode;
// rows or pixels that aSource lacks read as 0.
TInt CopyRows(const CFbsBitmap& aSource, CFbsBitmap& aTarget) {
  const TSize size = aTarget.SizeInPixels();
  const TDisplayMode mode = aTarget.DisplayMode();
  HBufC8* row = HBufC8::New(CFbsBitmap::ScanLineLength(size.iWidth, mode));
  if (!row) return KErrNoMemory;
  TPtr8 line = row->Des();
  for (TInt y = 0; y < size.iHeight; ++y) {
    aSource.GetScanLine(line, TPoint(0, y), size.iWidth, mode);
    aTarget.SetScanLine(line, y);
  }
  delete row;
  return KErrNone;
}

// The bytes of one source row of packed pixels.
TInt64 PackedRowBytes(TInt aWidth, TInt aDepth) { return (TInt64(aWidth) * aDepth + 7) / 8; }

}  // namespace

CImagePeer::CImagePeer() { init(nullptr, nullptr); }

void CImagePeer::init(CFbsBitmap* aBitmap, CFbsBitmap* aMask) {
  fLogger = nullptr;
  bitmap = aBitmap;
  mask = aMask;
  transparentPixel = -2;
  iOverallImageWidth = -1;
  iOverallImageHeight = -1;
  convertCallBack = nullptr;
  isDisposing = 0;
}

CImagePeer::~CImagePeer() {
  isDisposing = 1;
  // A running conversion is cancelled (and its request answered) before
  // the bitmaps it writes into go.
  delete convertCallBack;
  convertCallBack = nullptr;
  graphicsPeerArray.ResetAndDestroy();
  if (bitmap) bitmap->Reset();
  delete bitmap;
  if (mask) mask->Reset();
  delete mask;
  // fLogger is never set: the image logs nothing.
}

void CImagePeer::deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) {
  CFbsBitGc* gc = static_cast<CFbsBitGc*>(aGc);
  delete gc->Device();
  delete gc;
  if (isDisposing) return;
  const TInt index = graphicsPeerArray.FindInAddressOrder(aPeer);
  if (index >= 0) graphicsPeerArray.Remove(index);
}

TRect CImagePeer::getTargetRect(const CBitmapContext* aGc) const {
  return TRect(static_cast<const CFbsBitGc*>(aGc)->Device()->SizeInPixels());
}

CGraphicsPeer* CImagePeer::newGraphicsPeer(KIV_ErrorStruct* aError) {
  CFbsBitmapDevice* device = nullptr;
  TRAPD(error, device = CFbsBitmapDevice::NewL(bitmap));
  CFbsBitGc* gc = nullptr;
  if (error == KErrNone) error = device->CreateContext(gc);
  if (error != KErrNone) {
    delete device;
    KIV_SetError(aError, KErrNoMemory);
    return nullptr;
  }
  CGraphicsPeer* peer = new (std::nothrow) CGraphicsPeer(this, gc);
  if (!peer) {
    delete device;
    delete gc;
    KIV_SetError(aError, KErrNoMemory);
    return nullptr;
  }
  if (graphicsPeerArray.InsertInAddressOrder(peer) != KErrNone) {
    delete peer;  // hands its context back
    KIV_SetError(aError, KErrNoMemory);
    return nullptr;
  }
  return peer;
}

CImagePeer* CImagePeer::createImmutableCopy(long aWidth, long aHeight, long aArgb, KIV_ErrorStruct* aError) {
  const TSize size(static_cast<TInt>(aWidth), static_cast<TInt>(aHeight));
  CImagePeer* image = new CImagePeer;
  TInt error = KErrNoMemory;
  CFbsBitmap* bitmap = image ? NewBitmap(size, EColor64K, error) : nullptr;
  if (!bitmap) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, error);
    delete image;
    return nullptr;
  }
  image->SetBitmap(bitmap);
  const TUint32 argb = TUint32(aArgb);
  const TInt alpha = TInt(argb >> 24);
  if (alpha != 255) {
    CFbsBitmap* mask = NewBitmap(size, EGray256, error);
    if (!mask) {
      KIV_SetError(aError, KErrNoMemory, KErrorCreatingMask, error);
      delete image;
      return nullptr;
    }
    Fill(*mask, TUint32(alpha));
    image->SetMask(mask);
  }
  CGraphicsPeer* graphics = image->newGraphicsPeer(aError);
  if (!graphics) {
    delete image;
    return nullptr;
  }
  CBitmapContext* gc = graphics->getGc();
  gc->SetBrushColor(TRgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
  gc->Clear(TRect(size));
  delete graphics;
  return image;
}

CImagePeer* CImagePeer::createMutableCopy(CImagePeer* aSource, KIV_ErrorStruct* aError) {
  CImagePeer* image = new CImagePeer;
  TRect bounds;
  aSource->getBounds(&bounds);
  const CFbsBitmap* source = aSource->bitmap;
  TInt error = KErrNoMemory;
  CFbsBitmap* bitmap = image ? NewBitmap(bounds.Size(), source ? source->DisplayMode() : ENone, error) : nullptr;
  if (bitmap) {
    image->SetBitmap(bitmap);
    error = CopyRows(*source, *bitmap);
  }
  if (error != KErrNone) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, error);
    delete image;
    return nullptr;
  }
  image->iOverallImageWidth = aSource->iOverallImageWidth;
  image->iOverallImageHeight = aSource->iOverallImageHeight;
  if (aSource->mask) {
    CFbsBitmap* mask = NewBitmap(bounds.Size(), aSource->mask->DisplayMode(), error);
    if (mask) {
      image->SetMask(mask);
      error = CopyRows(*aSource->mask, *mask);
    }
    if (error != KErrNone) {
      KIV_SetError(aError, KErrNoMemory, KErrorCreatingMask, error);
      delete image;
      return nullptr;
    }
  }
  return image;
}

// Raw pixels

TBool CImagePeer::isGrayscale(const IndexedPalette* aPalette) {
  for (TInt i = 0; i < aPalette->size; ++i) {
    if (aPalette->red[i] != aPalette->green[i] || aPalette->green[i] != aPalette->blue[i]) return EFalse;
  }
  return ETrue;
}

TBool CImagePeer::isSystemPalette(TDisplayMode aMode, const IndexedPalette* aPalette) {
  if (!aPalette) return ETrue;
  for (TInt i = 0; i < aPalette->size; ++i) {
    if (getPaletteIndex(aMode, TRgb(aPalette->red[i], aPalette->green[i], aPalette->blue[i])) != i) return EFalse;
  }
  return ETrue;
}

// The platform's pixel value, but none for the direct-colour modes.
int CImagePeer::getPaletteIndex(TDisplayMode aMode, const TRgb& aColor) {
  const TBool direct = aMode == EColor16M || aMode == EColor16MU || aMode == EColor16MA;
  return direct ? 0 : int(TDisplayModeUtils::PixelValue(aMode, aColor));
}

int CImagePeer::getPaletteIndex(const TRgb& aColor) const { return getPaletteIndex(bitmap->DisplayMode(), aColor); }

int CImagePeer::convertToSystemPalette(int aIndex, const PaletteData* aPaletteData) const {
  // An index past the palette reads as black.
  const IndexedPalette* palette = aPaletteData->palette;
  const TRgb color = palette && aIndex >= 0 && aIndex < palette->size
                         ? TRgb(palette->red[aIndex], palette->green[aIndex], palette->blue[aIndex])
                         : KRgbBlack;
  // A 24-bit image stores the colour itself, any other mode its index
  // (a gray image its gray level).
  if (bitmap->DisplayMode() == EColor16M) return TInt(color.Color16M());
  return getPaletteIndex(color);
}

TBool CImagePeer::mayHaveAlpha(const PaletteData* aPaletteData) {
  return aPaletteData->transparentPixel != -1 || aPaletteData->globalAlpha != -1 || aPaletteData->alphaData ||
         aPaletteData->depth == 32;
}

TBool CImagePeer::createRawBitmaps(const TSize& aSize, TDisplayMode aMode, const PaletteData* aPaletteData,
                                   KIV_ErrorStruct* aError) {
  TInt error = KErrNone;
  bitmap = NewBitmap(aSize, aMode, error);
  if (!bitmap) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, error);
    return EFalse;
  }
  // The mask is made before loading and kept only if some pixel is not
  // opaque; data that cannot have such a pixel needs none.
  if (!mayHaveAlpha(aPaletteData)) return ETrue;
  mask = NewBitmap(aSize, EGray256, error);
  if (!mask) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingMask, error);
    return EFalse;
  }
  return ETrue;
}

void CImagePeer::writeMask(TInt aX, TInt aY, TUint32 aSource, const TSize& aSize, const PaletteData* aPaletteData,
                           TBitmapUtil& aMaskUtil, TBool& aMaskUsed) {
  TInt alpha = 255;
  // The transparent pixel names a source value, not the converted one (a
  // converted index 5 would otherwise hide the colour 0x000005).
  if (aPaletteData->transparentPixel != -1) {
    alpha = aSource == TUint32(aPaletteData->transparentPixel) ? 0 : 255;
  } else if (aPaletteData->globalAlpha != -1) {
    alpha = aPaletteData->globalAlpha;
  } else if (aPaletteData->alphaData) {
    alpha = aPaletteData->alphaData[TInt64(aY) * aSize.iWidth + aX];
  } else if (aPaletteData->depth == 32) {
    alpha = TInt(aSource >> 24);
  }
  alpha &= 0xFF;
  // The mask starts all opaque (new bitmap pixels are 0xFF): only the
  // pixels that are not need writing.
  if (alpha == 255) return;
  aMaskUsed = ETrue;
  aMaskUtil.SetPos(TPoint(aX, aY));
  aMaskUtil.SetPixel(TUint32(alpha));
}

void CImagePeer::keepMask(TBool aMaskUsed) {
  if (aMaskUsed) return;
  delete mask;
  mask = nullptr;
}

void CImagePeer::loadBitmap(const TSize& aSize, const unsigned char* aData, TInt aStride,
                            const PaletteData* aPaletteData, TBool aConvert) {
  const TInt depth = aPaletteData->depth;
  const TInt perByte = 8 / depth;
  const TUint32 bits = (1u << depth) - 1;
  TBitmapUtil util(bitmap);
  TBitmapUtil maskUtil(mask);
  TBool maskUsed = EFalse;
  for (TInt y = 0; y < aSize.iHeight; ++y) {
    const unsigned char* row = aData + TInt64(aStride) * y;
    for (TInt x = 0; x < aSize.iWidth; ++x) {
      // The first pixel of a byte is in its most significant bits.
      const TUint32 source = (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & bits;
      const TUint32 value = aConvert ? TUint32(convertToSystemPalette(TInt(source), aPaletteData)) : source;
      util.SetPos(TPoint(x, y));
      util.SetPixel(value);
      if (mask) writeMask(x, y, source, aSize, aPaletteData, maskUtil, maskUsed);
    }
  }
  keepMask(maskUsed);
}

void CImagePeer::loadBitmap(const TSize& aSize, const int* aData, const PaletteData* aPaletteData) {
  const TDisplayMode mode = bitmap->DisplayMode();
  const TBool convert = !isSystemPalette(mode, aPaletteData->palette);
  const TBool alpha = mask != nullptr;
  TUint8* base = reinterpret_cast<TUint8*>(bitmap->DataAddress());
  TBitmapUtil maskUtil(mask);
  TBool maskUsed = EFalse;
  for (TInt y = 0; y < aSize.iHeight; ++y) {
    const int* source = aData + TInt64(y) * aSize.iWidth;
    TUint8* row = base + TInt64(bitmap->DataStride()) * y;
    if (mode == EColor16M && !convert && !alpha) {
      // The common case in one tight loop: 0xRRGGBB as B, G, R.
      for (TInt x = 0; x < aSize.iWidth; ++x) {
        const TUint32 value = TUint32(source[x]);
        row[3 * x] = TUint8(value);
        row[3 * x + 1] = TUint8(value >> 8);
        row[3 * x + 2] = TUint8(value >> 16);
      }
      continue;
    }
    for (TInt x = 0; x < aSize.iWidth; ++x) {
      const TUint32 value = convert ? TUint32(convertToSystemPalette(source[x], aPaletteData)) : TUint32(source[x]);
      // The layouts of the two modes, written straight into the row.
      if (mode == EColor16M) {
        row[3 * x] = TUint8(value);
        row[3 * x + 1] = TUint8(value >> 8);
        row[3 * x + 2] = TUint8(value >> 16);
      } else {
        row[2 * x] = TUint8(value);
        row[2 * x + 1] = TUint8(value >> 8);
      }
      if (alpha) writeMask(x, y, TUint32(source[x]), aSize, aPaletteData, maskUtil, maskUsed);
    }
  }
  keepMask(maskUsed);
}

CImagePeer* CImagePeer::New(const TSize* aSize, const unsigned char* aData, int aStride,
                            const PaletteData* aPaletteData, KIV_ErrorStruct* aError) {
  const IndexedPalette* palette = aPaletteData ? aPaletteData->palette : nullptr;
  const TInt depth = aPaletteData ? aPaletteData->depth : 0;
  const TBool validPalette = !palette || palette->size <= 0 || (palette->red && palette->green && palette->blue);
  // Shapes that the data cannot have: the rows would be read out of line.
  if (!aSize || aSize->iWidth < 0 || aSize->iHeight < 0 || !validPalette ||
      (depth != 1 && depth != 2 && depth != 4 && depth != 8) ||
      (aSize->iHeight > 0 && aSize->iWidth > 0 && (!aData || aStride < PackedRowBytes(aSize->iWidth, depth)))) {
    KIV_SetError(aError, KErrNotSupported);
    return nullptr;
  }
  const TBool gray = palette && isGrayscale(palette);
  TDisplayMode mode;
  TBool convert;
  switch (depth) {
    case 1:
    case 2:
      mode = gray ? (depth == 1 ? EGray2 : EGray4) : EColor16;
      convert = !isSystemPalette(mode, palette);
      break;
    // A colour palette that is not the indexed mode's own is converted to
    // 24-bit colours: EColor16M has no palette to compare it with.
    case 4:
      mode = gray ? EGray16 : isSystemPalette(EColor16, palette) ? EColor16 : EColor16M;
      convert = mode == EColor16M || !isSystemPalette(mode, palette);
      break;
    default:
      mode = gray ? EGray256 : isSystemPalette(EColor256, palette) ? EColor256 : EColor16M;
      convert = mode == EColor16M || !isSystemPalette(mode, palette);
      break;
  }
  CImagePeer* image = new CImagePeer;
  if (!image) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, KErrNoMemory);
    return nullptr;
  }
  if (!image->createRawBitmaps(*aSize, mode, aPaletteData, aError)) {
    delete image;
    return nullptr;
  }
  image->loadBitmap(*aSize, aData, aStride, aPaletteData, convert);
  return image;
}

CImagePeer* CImagePeer::New(const TSize* aSize, const int* aData, const PaletteData* aPaletteData,
                            KIV_ErrorStruct* aError) {
  const TInt depth = aPaletteData ? aPaletteData->depth : 0;
  if (!aSize || aSize->iWidth < 0 || aSize->iHeight < 0 || (depth != 16 && depth != 24 && depth != 32) ||
      (aSize->iHeight > 0 && aSize->iWidth > 0 && !aData)) {
    KIV_SetError(aError, KErrNotSupported);
    return nullptr;
  }
  CImagePeer* image = new CImagePeer;
  if (!image) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, KErrNoMemory);
    return nullptr;
  }
  if (!image->createRawBitmaps(*aSize, depth == 16 ? EColor64K : EColor16M, aPaletteData, aError)) {
    delete image;
    return nullptr;
  }
  image->loadBitmap(*aSize, aData, aPaletteData);
  return image;
}
