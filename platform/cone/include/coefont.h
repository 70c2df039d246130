// A font in the control environment's terms: a logical size or a pixel
// height, and style bits; a font provider turns it into a platform font.
#ifndef COEFONT_H
#define COEFONT_H

#include <e32std.h>

class TCoeFont {
public:
  enum TLogicalSize { EExtraSmall, ESmall, EMedium, ELarge, EExtraLarge };
  enum TStyle { EPlain = 0, EItalic = 1, EBold = 2 };
  enum TFlags { ENoFlags = 0, ENonZooming = 1 };

  TCoeFont(TLogicalSize aSize, TInt aStyle, TInt aFlags = ENoFlags);
  TCoeFont(TInt aHeightInPixels, TInt aStyle, TInt aFlags = ENoFlags);
  // The environment's normal font: medium and plain.
  static TCoeFont NormalFont(TInt aFlags = ENoFlags) { return TCoeFont(EMedium, EPlain, aFlags); }

  // The height asked for, or the one of the logical size (10, 12, 14, 16
  // and 20 pixels from extra small to extra large).
  TInt HeightInPixels() const;
  TInt Style() const { return iStyle; }
  TInt Flags() const { return iFlags; }

private:
  TInt iLogicalSize;  // -1 for a pixel height
  TInt iHeightInPixels;
  TInt iStyle;
  TInt iFlags;
};

#endif
