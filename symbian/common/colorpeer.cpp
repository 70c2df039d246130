// CColorPeer.
#include "colorpeer.h"

// Each long component narrows to TInt before it is set on fRgb.
CColorPeer::CColorPeer(CDevice*, long aRed, long aGreen, long aBlue) {
  fRgb.SetRed(TInt(aRed));
  fRgb.SetGreen(TInt(aGreen));
  fRgb.SetBlue(TInt(aBlue));
}
