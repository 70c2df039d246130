// Helpers of the tests that use images: an image over bitmaps that the test
// keeps, a pixel's raw value, and the text of a message.
#ifndef IMAGEHELPERS_H
#define IMAGEHELPERS_H

#include <string>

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

// A message's characters as bytes (they are all ASCII); "" for none.
inline std::string Narrow(const TDesC16* aText) {
  std::string text;
  for (TInt i = 0; aText && i < aText->Length(); ++i) text += char((*aText)[i]);
  return text;
}

#endif
