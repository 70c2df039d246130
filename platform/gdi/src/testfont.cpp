// The test font: metrics from a fixed table, each glyph its ink box, so
// that tests of text layout can derive every pixel by hand.
#include "font.h"

namespace {

const TInt KAscent = 8;
const TInt KDescent = 2;

// One row of the table: a character's advance and ink box (left of it from
// the pen position, top of it above the baseline, size).
struct TTestChar {
  TUint iCode;
  TInt iAdvance;
  TInt iLeft, iTop, iWidth, iHeight;
};

// Every character not in the table (notdef, controls and TAB included) is
// the first row's.
const TTestChar KChars[] = {
    {0, 5, 0, 7, 4, 7},   {' ', 4, 0, 0, 0, 0}, {'0', 6, 0, 7, 5, 7}, {'i', 2, 0, 7, 1, 7},
    {'l', 2, 0, 7, 1, 7}, {'m', 8, 0, 7, 7, 7}, {'W', 8, 0, 7, 7, 7}, {'g', 5, 0, 7, 4, 9},
    {'j', 3, 0, 7, 2, 9}, {'p', 5, 0, 7, 4, 9}, {'q', 5, 0, 7, 4, 9}, {'y', 5, 0, 7, 4, 9},
};

const TInt KMaxAdvance = 8;

const TTestChar& Row(TUint aCode) {
  for (const TTestChar& row : KChars) {
    if (row.iCode == aCode) return row;
  }
  return KChars[0];
}

class CTestFont : public gdi::CStoreFont {
public:
  CTestFont()
      : CStoreFont(TFontSpec(KTestTypefaceName, (KAscent + KDescent) * KTwipsPerPixel), KAscent, KDescent,
                   KMaxAdvance) {}

protected:
  void Render(TUint aCode, gdi::TGlyph& aGlyph) const override {
    const TTestChar& row = Row(aCode);
    aGlyph.iMetrics = TOpenFontCharMetrics(row.iWidth, row.iHeight, row.iLeft, row.iTop, row.iAdvance);
    aGlyph.iBitmap.assign(std::size_t(row.iWidth) * row.iHeight, 255);
  }
};

}  // namespace

const gdi::CStoreFont& gdi::TheTestFont() {
  static const CTestFont font;
  return font;
}
