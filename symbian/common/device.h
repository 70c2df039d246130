// The toolkit's device: what fonts, graphics and the Java device object
// need of the screen. The display is the one device.
#ifndef DEVICE_H
#define DEVICE_H

#include <badesca.h>
#include <e32base.h>
#include <gdi.h>

class CFontPeer;
class CImagePeer;
class RFileLogger;

class CDevice : public CBase {
public:
  // The names of the typefaces whose scalable flag is aScalable, in name
  // order; the caller owns the array.
  virtual CDesC16Array* getTypefaces(int aScalable) = 0;
  // "1|<name>|<points>|<style>|" for each height of the typeface and the
  // styles 0, 2, 4 and 6; none for a name of none, empty for a name that is
  // not listed with that flag.
  virtual CDesC16Array* getTypefaceVariants(TDesC16* aName, int aScalable) = 0;
  virtual TPoint* getDPI() = 0;
  virtual TRect* getBounds() = 0;
  // The screen device.
  virtual CGraphicsDevice* getGraphicsDevice() = 0;
  virtual void copyArea(CImagePeer* aImage, const TRect& aRect) = 0;
  virtual RFileLogger* getLogger() = 0;
  // The listed typeface of that exact name, else the default typeface.
  virtual TTypeface convertToNativeTypefaceL(const TDesC16* aName) = 0;
  // A new font peer of the system font, none when it cannot be made.
  virtual CFontPeer* getSystemFont() = 0;
  virtual int getVerticalPixelsPerInch() = 0;

  // The device's nearest font in twips; leaves with the device's error.
  void GetDeviceFontL(CFont*& aFont, const TFontSpec& aFontSpec);

  // The bits per pixel of the screen device's display mode.
  int getDefaultColorModel();
};

#endif
