// A Java font. So far only its creation from the platform's normal font.
#ifndef FONTPEER_H
#define FONTPEER_H

#include <e32base.h>

class CDisplay;

class CFontPeer : public CBase {
public:
  explicit CFontPeer(CDisplay* aDisplay) : fDisplay(aDisplay) {}
  void ConstructFromNormalFontL() {}

private:
  CDisplay* fDisplay;
};

#endif
