// Rows of pixels from one display mode into another, a row at a time: what
// a blit needs of its mode pair is chosen once, before its first row. Every
// result is the one that reading each source pixel as a colour and writing
// that colour into the target gives.
#ifndef GDI_ROWCONVERT_H
#define GDI_ROWCONVERT_H

#include "pixels.h"

#include <memory>

namespace gdi {

// The colours (TRgb values) of the pixels of a row in one mode.
class TRowReader {
public:
  explicit TRowReader(TDisplayMode aMode);
  TDisplayMode Mode() const { return iMode; }
  // Pixels aX to aX + aCount - 1.
  void Read(const TUint8* aRow, TInt aX, TInt aCount, TUint32* aColours) const;
  // Pixels aXs[0] to aXs[aCount - 1].
  void Gather(const TUint8* aRow, const TInt* aXs, TInt aCount, TUint32* aColours) const;
  // The colour of a value of a mode of 8 bits or fewer.
  TUint32 Colour(TUint32 aValue) const { return iPalette[aValue & 0xFF]; }

private:
  template <class TAt> void Pixels(const TUint8* aRow, TAt aAt, TInt aCount, TUint32* aColours) const;

  TDisplayMode iMode;
  TInt iBits;
  TUint32 iPalette[256];  // the colour of each value of a mode of 8 bits or fewer
};

// Colours written as the pixels of a row in one mode.
class TRowWriter {
public:
  explicit TRowWriter(TDisplayMode aMode);
  TDisplayMode Mode() const { return iMode; }
  // The pixel value of a colour, as TDisplayModeUtils::PixelValue gives it.
  TUint32 Pixel(TUint32 aColour) const;
  // Colours into pixels aX to aX + aCount - 1.
  void Write(TUint8* aRow, TInt aX, const TUint32* aColours, TInt aCount) const;
  // Pixel values into pixels aX to aX + aCount - 1.
  void Store(TUint8* aRow, TInt aX, const TUint32* aPixels, TInt aCount) const;
  // Each colour laid over its pixel with its opacity (0 leaves the pixel,
  // 255 replaces it, values between blend each channel with the pixel's
  // colour as aTarget reads it, opaque).
  void Blend(TUint8* aRow, TInt aX, const TUint32* aColours, const TUint8* aOpacities, TInt aCount,
             const TRowReader& aTarget) const;

private:
  TDisplayMode iMode;
  TInt iBits;
};

// Rows of one mode copied into another. With aAsStored, rows of the same
// mode are copied as they are stored (as a bitmap copy between bitmaps of
// one format does); else every pixel goes through its colour.
class TRowConverter {
public:
  TRowConverter(TDisplayMode aFrom, TDisplayMode aTo, TBool aAsStored);
  ~TRowConverter();
  // aCount pixels from aFromX of a source row to aToX of a target row.
  void Convert(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount);
  // Source pixels aXs[0] to aXs[aCount - 1] to aToX of a target row.
  void Gather(const TUint8* aFrom, const TInt* aXs, TUint8* aTo, TInt aToX, TInt aCount);
  // aCount pixels from aFromX laid over those from aToX at aOpacities;
  // aTarget reads the target's mode.
  void Blend(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, const TUint8* aOpacities, TInt aCount,
             const TRowReader& aTarget);
  TRowReader& Reader() { return iReader; }
  TRowWriter& Writer() { return iWriter; }

private:
  // Stored pixels copied: the same mode in whole bytes, and a pixel that its
  // colour writes back unchanged (or aAsStored).
  void Copy(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) const;
  // A source of 8 bits or fewer: each pixel through the target pixel of its
  // value.
  template <class TAt> void Values(const TUint8* aFrom, TAt aAt, TUint8* aTo, TInt aToX, TInt aCount);
  // Whether the source's stored pixels can be written as its colours.
  TBool ColoursAsStored() const;
  TBool SmallRun(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount);
  // Pixels under 8 bits that the target stores unchanged, at the same place
  // in their bytes in both rows: the whole bytes between copied as they are.
  TBool SmallCopy(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) const;

  TRowReader iReader;
  TRowWriter iWriter;
  TInt iBytes;                             // bytes a pixel when rows are copied as stored, else 0
  TInt iFromBits;                          // a source of 8 bits or fewer goes through iValues
  TBool iSmallSame;                        // iValues leaves every value of a source under 8 bits as it is
  std::unique_ptr<TUint32[]> iValues;      // the target pixel of each source value
  std::unique_ptr<TUint32[]> iBytePixels;  // the target pixels of each source byte's pixels
};

// The end of the run from aFrom of opacities of one kind: all 0, all 255, or
// all between; no further than aCount.
TInt RunEnd(const TUint8* aOpacities, TInt aFrom, TInt aCount);

// The opacities of a mask's pixels: the gray level of each (255 - it when
// inverted); a pixel outside the mask is transparent (opaque when
// inverted). aY is the mask row; aXs[0] to aXs[aCount - 1] its pixels.
void MaskOpacities(const CFbsBitmap& aMask, const TRowReader& aReader, TInt aY, const TInt* aXs, TInt aCount,
                   TBool aInvert, TUint8* aOpacities);

}  // namespace gdi

#endif
