// The toolkit's device: what fonts, graphics and the Java device object
// need of the screen. The display is the one device.
#ifndef DEVICE_H
#define DEVICE_H

#include <e32base.h>
#include <gdi.h>

class CImagePeer;
class RFileLogger;

class CDevice : public CBase {
public:
  virtual TPoint* getDPI() = 0;
  virtual TRect* getBounds() = 0;
  // The screen device.
  virtual CGraphicsDevice* getGraphicsDevice() = 0;
  virtual void copyArea(CImagePeer* aImage, const TRect& aRect) = 0;
  virtual RFileLogger* getLogger() = 0;

  // The bits per pixel of the screen device's display mode.
  int getDefaultColorModel();
};

#endif
