// The decoder's formats behind one interface, and the writer that turns
// decoded rows into bitmap pixels. Shared by the formats and by the test
// support's scripted decoder.
#ifndef ICL_CODEC_H
#define ICL_CODEC_H

#include <imageconversion.h>

namespace icl {

// The layouts in which a format hands over a row: bytes per pixel. Colours
// without alpha come in the bitmaps' own byte order, blue first, so that
// they can be decoded straight into an EColor16M bitmap; those with alpha
// in the libraries' order, parted into bitmap and mask in one pass.
enum TRowFormat { EGray = 1, EGrayAlpha = 2, EBgr = 3, ERgba = 4 };

// The colours of an indexed image as one bitmap and its mask store them:
// the raw pixel and mask value of each index, and for EColor16M the
// pixel's bytes in memory order (and a fourth, overwritten by the next
// pixel).
struct TPalette {
  TUint32 iPixel[256];
  TUint8 iBytes[256][4];
  TUint32 iMask[256];
};

// Writes decoded rows into a bitmap and its optional mask, each in its own
// display mode; rows and pixels outside them are dropped. What a row needs
// is chosen once per row, not per pixel.
class TRowWriter {
public:
  TRowWriter(CFbsBitmap& aBitmap, CFbsBitmap* aMask);
  // The bitmap's own row aY, for a row of aCount pixels in aFormat from
  // x = 0 to be decoded straight into: only where the bitmap stores that
  // layout and is exactly that wide. The mask's row, if any, is made
  // opaque. Null otherwise: the row goes through Write.
  TUint8* Direct(TInt aY, TInt aCount, TRowFormat aFormat);
  // aCount pixels from (aX, aY).
  void Write(TInt aX, TInt aY, const TUint8* aPixels, TInt aCount, TRowFormat aFormat);
  // Sets aPalette up from 256 colours, each with its alpha for the mask.
  void Prepare(TPalette& aPalette, const TRgb* aColors) const;
  // aCount indices through a palette that Prepare set up, from (aX, aY).
  // aIndices may be the place that IndexRow gave for the row.
  void WriteIndexed(TInt aX, TInt aY, const TUint8* aIndices, TInt aCount, const TPalette& aPalette);
  // Where in the bitmap's own row aY the indices of a row of aCount pixels
  // from x = 0 can be decoded, to be written in place by WriteIndexed: the
  // row's last aCount bytes, which each pixel has been read from before
  // the pixels written in front of it reach them. Only for EColor16M and
  // EGray256 bitmaps exactly that wide; null otherwise.
  TUint8* IndexRow(TInt aY, TInt aCount);
  // Fully transparent pixels in the mask (the area of a GIF screen that
  // its image leaves uncovered, where the image has transparency).
  void Clear(const TRect& aRect);
  // Opaque pixels of aColor (that area where it has none).
  void Fill(const TRect& aRect, const TRgb& aColor);

private:
  // The pixels [aFirst, aLast) of a row of aCount from (aX, aY) that fall
  // inside the bitmap; EFalse when none does.
  TBool Span(TInt aX, TInt aY, TInt aCount, TInt& aFirst, TInt& aLast) const;
  void Opaque(TInt aY, TInt aFrom, TInt aTo);

  CFbsBitmap& iBitmap;
  CFbsBitmap* iMask;     // as given
  CFbsBitmap* iRowMask;  // the mask rows go to: null unless it matches the bitmap
  TBool iGrayMask;       // the row mask stores EGray256
  TUint32 iOpaque;       // the mask's value for alpha 255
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
