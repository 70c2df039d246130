// CDevice.
#include "device.h"

int CDevice::getDefaultColorModel() {
  // The mode is read anew on each call; an EColor64K screen, for example, answers 16.
  return TDisplayModeUtils::NumDisplayModeBitsPerPixel(getGraphicsDevice()->DisplayMode());
}

void CDevice::GetDeviceFontL(CFont*& aFont, const TFontSpec& aFontSpec) {
  User::LeaveIfError(getGraphicsDevice()->GetNearestFontInTwips(aFont, aFontSpec));
}
