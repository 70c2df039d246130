// A Java colour: one platform colour, fixed when it is made. Java threads
// read its components directly, without a request.
#ifndef COLORPEER_H
#define COLORPEER_H

#include <gdi.h>

class CDevice;

class CColorPeer : public CBase {
public:
  // The platform's default colour (opaque white) with the three
  // components set; the alpha stays opaque. The device is not used.
  CColorPeer(CDevice* aDevice, long aRed, long aGreen, long aBlue);
  // A colour of the toolkit's own making.
  explicit CColorPeer(const TRgb& aRgb) : fRgb(aRgb) {}

  int getRed() const { return fRgb.Red(); }
  int getGreen() const { return fRgb.Green(); }
  int getBlue() const { return fRgb.Blue(); }
  TRgb getRgb() const { return fRgb; }

private:
  TRgb fRgb;
};

#endif
