// CDevice.
#include "device.h"

int CDevice::getDefaultColorModel() {
  return TDisplayModeUtils::NumDisplayModeBitsPerPixel(getGraphicsDevice()->DisplayMode());
}
