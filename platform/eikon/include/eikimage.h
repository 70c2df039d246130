// An image control: a bitmap, with an optional mask, centred in the
// control.
#ifndef EIKIMAGE_H
#define EIKIMAGE_H

#include <coecntrl.h>
#include <fbs.h>

class CEikImage : public CCoeControl {
public:
  ~CEikImage();
  // Takes over both (either may be null), deleting the earlier ones.
  void SetPicture(const CFbsBitmap* aBitmap, const CFbsBitmap* aMaskBitmap = nullptr);
  const CFbsBitmap* Bitmap() const { return iBitmap; }
  const CFbsBitmap* Mask() const { return iMaskBitmap; }
  TSize MinimumSize() override { return iBitmap ? iBitmap->SizeInPixels() : TSize(); }

protected:
  void Draw(const TRect& aRect) const override;

private:
  const CFbsBitmap* iBitmap = nullptr;
  const CFbsBitmap* iMaskBitmap = nullptr;
};

#endif
