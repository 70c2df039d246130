// A Java colour. So far its value only.
#ifndef COLORPEER_H
#define COLORPEER_H

#include <gdi.h>

class CColorPeer : public CBase {
public:
  explicit CColorPeer(const TRgb& aRgb) : fRgb(aRgb) {}
  TRgb getRgb() const { return fRgb; }

private:
  TRgb fRgb;
};

#endif
