// An image over bitmaps that the test keeps: they are taken back before the
// image goes, which otherwise deletes its bitmap and mask.
#ifndef BORROWEDIMAGE_H
#define BORROWEDIMAGE_H

#include "imagepeer.h"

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

#endif
