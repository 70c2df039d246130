// The process's typefaces and fonts, behind every graphics device: the
// platform's typeface names over the machine's fonts (found by family name
// through fontconfig, drawn with FreeType as hinted monochrome glyphs), and
// the built-in test font, whose metrics come from a fixed table.
#ifndef FONTSTORE_H
#define FONTSTORE_H

#include <gdi.h>

// The typeface of the test font. Fonts asked for by this name are the test
// font, whether the devices list the name or not.
_LIT(KTestTypefaceName, "Test");

// One typeface that a test lists in place of the machine's (see
// FontStore::SetTestTypefacesL); its fonts are the test font.
struct TTestTypeface {
  const TText16* iName;
  TBool iIsScalable;
  const TInt* iHeightsInTwips;
  TInt iNumHeights;
};

class FontStore {
public:
  // The typefaces that the devices list, in device order: "System",
  // "Arial", "SwissA", "NewTimes", "NewCourier", all scalable. A font of
  // any other name is fontconfig's nearest match for it.
  static TInt NumTypefaces();
  static void TypefaceSupport(TTypefaceSupport& aTypefaceSupport, TInt aTypefaceIndex);
  static TInt FontHeightInTwips(TInt aTypefaceIndex, TInt aHeightIndex);

  // The font nearest to aFontSpec, its height in pixels (held within 1 to
  // KMaxFontHeightInPixels): the typeface's face in the weight and posture
  // asked for, sized so that ascent + descent is that height. Fonts are
  // shared and counted: give each back with ReleaseFont. KErrNoMemory with
  // aFont null when it cannot be made; when the machine has no font at
  // all the test font stands in.
  static TInt GetNearestFontInPixels(CFont*& aFont, const TFontSpec& aFontSpec);
  // Nothing for null or a font that is not the store's.
  static void ReleaseFont(CFont* aFont);
  // One more user of a shared font, who gives it back with ReleaseFont as
  // well: graphics contexts keep the font they use this way. Nothing for
  // null or a font that is not the store's (those live on anyway).
  static void ShareFont(const CFont* aFont);

  // The test font: height 10 (ascent 8, descent 2), characters from its
  // table (space 4 wide without ink, '0' 6, most others 5 with a 4 x 7 ink
  // box on the baseline), glyphs that are their ink boxes. It lives as long
  // as the process and needs no ReleaseFont.
  static const CFont& TestFont();

  // Test hooks, for tests that need exact text metrics. While aOn, every
  // font asked for (also the control environment's normal font) is the
  // test font.
  static void UseTestFont(TBool aOn);
  // The devices list these typefaces, in this order, instead of the
  // machine's, until ResetTypefaces; the names and heights are copied.
  static void SetTestTypefacesL(const TTestTypeface* aTypefaces, TInt aCount);
  static void ResetTypefaces();
};

const TInt KMaxFontHeightInPixels = 1000;

#endif
