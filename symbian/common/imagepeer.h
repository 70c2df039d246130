// A Java image. So far its bitmap and mask, which copying an area fills
// and widgets show, and its bounds.
#ifndef IMAGEPEER_H
#define IMAGEPEER_H

#include <fbs.h>

class CImagePeer : public CBase {
public:
  explicit CImagePeer(CFbsBitmap* aBitmap, CFbsBitmap* aMask = nullptr) : fBitmap(aBitmap), fMask(aMask) {}
  CFbsBitmap* Bitmap() const { return fBitmap; }
  CFbsBitmap* Mask() const { return fMask; }
  // (0, 0) to the bitmap's size.
  void getBounds(TRect* aRect) const { *aRect = TRect(fBitmap ? fBitmap->SizeInPixels() : TSize()); }

private:
  CFbsBitmap* fBitmap;  // borrowed
  CFbsBitmap* fMask;    // borrowed
};

#endif
