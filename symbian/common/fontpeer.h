// A Java font. So far its creation from the platform's normal font and
// the platform font it stands for.
#ifndef FONTPEER_H
#define FONTPEER_H

#include <gdi.h>

class CDisplay;

class CFontPeer : public CBase {
public:
  explicit CFontPeer(CDisplay* aDisplay, CFont* aFont = nullptr) : fDisplay(aDisplay), fFont(aFont) {}
  void ConstructFromNormalFontL() {}
  // The platform font; not owned.
  CFont* getFont() const { return fFont; }

private:
  CDisplay* fDisplay;
  CFont* fFont;
};

#endif
