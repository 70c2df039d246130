// A Java image. So far only its bitmap, which copying an area fills.
#ifndef IMAGEPEER_H
#define IMAGEPEER_H

#include <fbs.h>

class CImagePeer : public CBase {
public:
  explicit CImagePeer(CFbsBitmap* aBitmap) : fBitmap(aBitmap) {}
  CFbsBitmap* Bitmap() const { return fBitmap; }

private:
  CFbsBitmap* fBitmap;  // borrowed
};

#endif
