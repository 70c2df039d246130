// The decoder's formats behind one interface, and the writer that turns
// decoded rows into bitmap pixels. Shared by the formats and by the test
// support's scripted decoder.
#ifndef ICL_CODEC_H
#define ICL_CODEC_H

#include <imageconversion.h>

namespace icl {

// The layouts in which a format hands over a row: bytes per pixel.
enum TRowFormat { EGray = 1, EGrayAlpha = 2, ERgb = 3, ERgba = 4 };

// Writes decoded rows into a bitmap and its optional mask, each in its own
// display mode; rows and pixels outside them are dropped.
class TRowWriter {
public:
  TRowWriter(CFbsBitmap& aBitmap, CFbsBitmap* aMask) : iBitmap(aBitmap), iMask(aMask) {}
  // aCount pixels from (aX, aY).
  void Write(TInt aX, TInt aY, const TUint8* aPixels, TInt aCount, TRowFormat aFormat);
  // Fully transparent pixels in the mask (the area of a GIF screen that
  // its image leaves uncovered).
  void Clear(const TRect& aRect);

private:
  CFbsBitmap& iBitmap;
  CFbsBitmap* iMask;
};

// One image format over encoded bytes that stay the caller's.
class MCodec {
public:
  virtual ~MCodec() = default;
  // Decodes up to aRows more rows through aWriter: KErrNone with aDone set
  // once the frame is complete, KErrUnderflow or KErrCorrupt. KRequestPending
  // holds the conversion: aResume completes when it may go on.
  virtual TInt Decode(TRowWriter& aWriter, TInt aRows, TBool& aDone, TRequestStatus& aResume) = 0;
  // Gives up a held conversion: ETrue when aResume was still held, which
  // the caller then completes itself.
  virtual TBool Release() { return EFalse; }
};

// Makes the codec for the data and reads its header into aInfo:
// KErrNotFound when the format is not this one, KErrCorrupt for a bad
// header, KErrNoMemory.
typedef TInt (*TCodecFactory)(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo);

TInt NewPngCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo);
TInt NewJpegCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo);
TInt NewGifCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo);

// Tests put a factory of their own before the formats; null removes it.
IMPORT_C void SetCodecOverride(TCodecFactory aFactory);

// Rows a decoding pass handles: about 16K pixels.
inline TInt BandRows(TInt aWidth) { return aWidth > 16384 ? 1 : 16384 / (aWidth > 0 ? aWidth : 1); }

}  // namespace icl

#endif
