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
  // KErrNoMemory when the pixels cannot be allocated or take more than
  // KMaxBitmapBytes. New pixels are all 0xFF bytes (white, and opaque in a
  // mask). An earlier bitmap is released first.
  TInt Create(const TSize& aSizeInPixels, TDisplayMode aDisplayMode);
  static const TInt KMaxBitmapBytes = 64 << 20;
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
  // The aLength pixels of a row from aPixel, converted into aDispMode's
  // layout: ScanLineLength(aLength, aDispMode) bytes, cut to the buffer's
  // maximum length. Pixels outside the bitmap and the padding are 0 bytes.
  void GetScanLine(TDes8& aBuf, const TPoint& aPixel, TInt aLength, TDisplayMode aDispMode) const;
  // Copies the buffer's bytes unchanged into row aY, as far as the row
  // holds them; nothing for a row outside the bitmap.
  void SetScanLine(TDes8& aBuf, TInt aY) const;

private:
  TSize iSize;
  TDisplayMode iMode;
  TInt iStride;
  TUint32* iData;
  TInt iHandle;
};

// Raw pixel values of a bitmap at a current position: palette indices,
// 5:6:5 words, 0xRRGGBB. Outside the bitmap a pixel reads as 0 and a
// write is dropped.
class TBitmapUtil {
public:
  explicit TBitmapUtil(CFbsBitmap* aBitmap) : iBitmap(aBitmap) {}
  void Begin(const TPoint& aPosition) { SetPos(aPosition); }
  void Begin(const TPoint& aPosition, const TBitmapUtil&) { SetPos(aPosition); }
  void End() {}
  void SetPos(const TPoint& aPosition) { iPosition = aPosition; }
  TUint32 GetPixel() const;
  // The value is cut to the pixel's bits.
  void SetPixel(TUint32 aValue);
  void SetPixel(const TBitmapUtil& aSource) { SetPixel(aSource.GetPixel()); }
  void IncXPos() { ++iPosition.iX; }
  void DecXPos() { --iPosition.iX; }
  void IncYPos() { ++iPosition.iY; }
  void DecYPos() { --iPosition.iY; }

private:
  TBool Inside() const;
  CFbsBitmap* iBitmap;
  TPoint iPosition;
};

#endif
