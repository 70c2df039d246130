// A Java image. So far its bitmap, its mask and its bounds, which drawing
// and copying an area use.
#ifndef IMAGEPEER_H
#define IMAGEPEER_H

#include <fbs.h>

class CImagePeer : public CBase {
public:
  explicit CImagePeer(CFbsBitmap* aBitmap, CFbsBitmap* aMask = nullptr) : fBitmap(aBitmap), fMask(aMask) {}
  CFbsBitmap* Bitmap() const { return fBitmap; }
  // An EGray256 bitmap of the image's size, 255 opaque; null when opaque.
  CFbsBitmap* Mask() const { return fMask; }
  TRect getBounds() const { return TRect(fBitmap ? fBitmap->SizeInPixels() : TSize()); }

private:
  CFbsBitmap* fBitmap;  // borrowed
  CFbsBitmap* fMask;    // borrowed
};

#endif
