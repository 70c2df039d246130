// Bitmaps.
#ifndef FBS_H
#define FBS_H

#include <gdi.h>

// A bitmap in the platform's memory layout: rows from the top, each padded
// to a multiple of 32 bits; pixels of fewer than 8 bits packed with the
// first pixel in the low bits of its byte; 16-bit pixels as 5:6:5 words;
// 24-bit pixels as the bytes B, G, R; 32-bit pixels as words 0xAARRGGBB.
class CFbsBitmap : public CBase {
public:
  CFbsBitmap();
  ~CFbsBitmap();

  // KErrArgument for a negative size or a mode without a pixel format,
  // KErrNoMemory when the pixels cannot be allocated or their number of
  // bytes does not fit in a TInt. An earlier bitmap is released first.
  TInt Create(const TSize& aSizeInPixels, TDisplayMode aDisplayMode);
  // Shares the pixels of the bitmap with that handle, which stay while any
  // bitmap shares them; KErrNotFound for a handle of no live pixels. The
  // earlier pixels are released.
  TInt Duplicate(TInt aHandle);
  // Releases the pixels (they go with the last bitmap sharing them).
  void Reset();
  // The handle of the pixels, by which another bitmap may share them; 0
  // without pixels.
  TInt Handle() const { return iHandle; }

  TSize SizeInPixels() const { return iSize; }
  TDisplayMode DisplayMode() const { return iMode; }
  TUint32* DataAddress() const { return iData; }
  TInt DataStride() const { return iStride; }
  // The bytes of one row of aLength pixels in aDisplayMode, padded.
  static TInt ScanLineLength(TInt aLength, TDisplayMode aDisplayMode);
  // A pixel outside the bitmap reads as black.
  void GetPixel(TRgb& aColor, const TPoint& aPixel) const;

private:
  TSize iSize;
  TDisplayMode iMode;
  TInt iStride;
  TUint32* iData;
  TInt iHandle;
};

#endif
