// The device of a bitmap.
#ifndef BITDEV_H
#define BITDEV_H

#include <fbs.h>

class CFbsBitGc;

class CFbsBitmapDevice : public CBitmapDevice {
public:
  // Draws into aBitmap, which stays the caller's.
  static CFbsBitmapDevice* NewL(CFbsBitmap* aBitmap);
  TDisplayMode DisplayMode() const override;
  TSize SizeInPixels() const override;
  TInt CreateContext(CGraphicsContext*& aGc) override;
  TInt CreateContext(CFbsBitGc*& aGc);
  CFbsBitmap* Bitmap() const { return iBitmap; }

private:
  CFbsBitmap* iBitmap;
};

#endif
