// A Java font. So far its creation from the platform's normal font, and
// from a typeface name, size and style, which it keeps; and the platform
// font it stands for.
#ifndef FONTPEER_H
#define FONTPEER_H

#include <gdi.h>

class CDisplay;

class CFontPeer : public CBase {
public:
  explicit CFontPeer(CDisplay* aDisplay, CFont* aFont = nullptr) : fDisplay(aDisplay), fFont(aFont) {}
  void ConstructFromNormalFontL() {}
  // A font of a typeface name, a size in points and Java style bits; so
  // far it only keeps what it was asked for.
  void ConstructL(const TDesC16* aName, int aSize, int aStyle) {
    fName = aName ? aName->Left(fName.MaxLength()) : TPtrC16();
    fSize = aSize;
    fStyle = aStyle;
  }
  const TDesC16& getName() const { return fName; }
  int getSizeInPoints() const { return fSize; }
  int getStyle() const { return fStyle; }
  // The platform font; not owned.
  CFont* getFont() const { return fFont; }

private:
  CDisplay* fDisplay;
  CFont* fFont;
  TBuf16<KMaxTypefaceNameLength> fName;
  int fSize = 0;
  int fStyle = 0;
};

#endif
