// Helpers of the tests that use images: an image over bitmaps that the test
// keeps, a pixel's raw value, a bitmap's bytes, and the text of a message.
#ifndef IMAGEHELPERS_H
#define IMAGEHELPERS_H

#include <string>
#include <vector>

#include "imagepeer.h"

// The bitmaps are taken back before the image goes, which otherwise
// deletes its bitmap and mask.
class TBorrowedImage : public CImagePeer {
public:
  explicit TBorrowedImage(CFbsBitmap* aBitmap, CFbsBitmap* aMask = nullptr) {
    SetBitmap(aBitmap);
    SetMask(aMask);
  }
  ~TBorrowedImage() override {
    SetBitmap(nullptr);
    SetMask(nullptr);
  }
};

// The pixel value as stored: a palette index, 5:6:5, 0xRRGGBB.
inline TUint32 RawPixel(const CFbsBitmap* aBitmap, TInt aX, TInt aY) {
  TBitmapUtil util(const_cast<CFbsBitmap*>(aBitmap));
  util.Begin(TPoint(aX, aY));
  return util.GetPixel();
}

// The bitmap's pixels as stored, row padding included.
inline std::vector<TUint8> PixelBytes(const CFbsBitmap& aBitmap) {
  const TUint8* data = reinterpret_cast<const TUint8*>(aBitmap.DataAddress());
  return std::vector<TUint8>(data, data + aBitmap.DataStride() * aBitmap.SizeInPixels().iHeight);
}

// A message's characters as bytes (they are all ASCII); "" for none.
inline std::string Narrow(const TDesC16* aText) {
  std::string text;
  for (TInt i = 0; aText && i < aText->Length(); ++i) text += char((*aText)[i]);
  return text;
}

#endif
