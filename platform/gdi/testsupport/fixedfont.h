// A font of round metrics for layout tests: every character 10 pixels
// wide, lines 12 high (ascent 10, descent 2), glyphs without ink.
#ifndef GDI_FIXEDFONT_H
#define GDI_FIXEDFONT_H

#include <gdi.h>

class TFixedFont : public CFont {
public:
  TInt HeightInPixels() const override { return 12; }
  TInt AscentInPixels() const override { return 10; }
  TInt DescentInPixels() const override { return 2; }
  TInt CharWidthInPixels(TChar) const override { return 10; }
  TInt MaxCharWidthInPixels() const override { return 10; }
  TFontSpec FontSpecInTwips() const override { return TFontSpec(); }
  TCharacterDataAvailability GetCharacterData(TUint, TOpenFontCharMetrics& aMetrics, const TUint8*& aBitmap,
                                              TSize& aBitmapSize) const override {
    aMetrics = TOpenFontCharMetrics(0, 0, 0, 0, 10);
    aBitmap = nullptr;
    aBitmapSize = TSize();
    return EAllCharacterData;
  }
};

#endif
