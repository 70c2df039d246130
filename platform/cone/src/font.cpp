// TCoeFont, CCoeFontProvider and the environment's normal font.
#include <coefontprovider.h>
#include <coemain.h>
#include <fontstore.h>

namespace {

// Indexed by TLogicalSize.
const TInt KLogicalHeights[] = {10, 12, 14, 16, 20};
_LIT(KSystemTypeface, "System");

}  // namespace

TCoeFont::TCoeFont(TLogicalSize aSize, TInt aStyle, TInt aFlags)
    : iLogicalSize(aSize), iHeightInPixels(0), iStyle(aStyle), iFlags(aFlags) {}

TCoeFont::TCoeFont(TInt aHeightInPixels, TInt aStyle, TInt aFlags)
    : iLogicalSize(-1), iHeightInPixels(aHeightInPixels), iStyle(aStyle), iFlags(aFlags) {}

TInt TCoeFont::HeightInPixels() const {
  if (iLogicalSize < 0) return iHeightInPixels;
  // A logical size beyond EExtraLarge takes the medium height, 14.
  return KLogicalHeights[iLogicalSize > EExtraLarge ? TInt(EMedium) : iLogicalSize];
}

// A longer name is cut to the maximum typeface name length.
CCoeFontProvider::CCoeFontProvider(const TDesC& aTypefaceName)
    : iTypefaceName(aTypefaceName.Left(KMaxTypefaceNameLength)) {}

CCoeFontProvider* CCoeFontProvider::NewL() { return NewL(KSystemTypeface); }

CCoeFontProvider* CCoeFontProvider::NewL(const TDesC& aTypefaceName) {
  return new (ELeave) CCoeFontProvider(aTypefaceName);
}

// References that callers still hold become invalid here.
CCoeFontProvider::~CCoeFontProvider() {
  for (const TProvided& provided : iFonts) FontStore::ReleaseFont(provided.iFont);
}

const CFont& CCoeFontProvider::Font(const TCoeFont& aFont, const TZoomFactor& aZoomFactor) const {
  TInt height = aFont.HeightInPixels();
  if (!(aFont.Flags() & TCoeFont::ENonZooming)) {
    // Rounded to the nearest pixel: height 14 at one and a half times one-to-one gives 21.
    height =
        TInt((TInt64(height) * aZoomFactor.ZoomFactor() + TZoomFactor::EZoomOneToOne / 2) / TZoomFactor::EZoomOneToOne);
  }
  // Cached by scaled height and style; flags matter only through the zoom.
  for (const TProvided& provided : iFonts) {
    if (provided.iHeightInPixels == height && provided.iStyle == aFont.Style()) return *provided.iFont;
  }
  TFontSpec spec(iTypefaceName, height);
  spec.iFontStyle.SetPosture(aFont.Style() & TCoeFont::EItalic ? EPostureItalic : EPostureUpright);
  spec.iFontStyle.SetStrokeWeight(aFont.Style() & TCoeFont::EBold ? EStrokeWeightBold : EStrokeWeightNormal);
  CFont* font = nullptr;
  // The test font is not cached, so the next request tries the font store again.
  if (FontStore::GetNearestFontInPixels(font, spec) != KErrNone) return FontStore::TestFont();
  iFonts.push_back(TProvided{height, aFont.Style(), font});
  return *font;
}

const CCoeFontProvider& CCoeEnv::DefaultFontProvider() const { return *iDefaultFontProvider; }

const CFont* CCoeEnv::NormalFont() const {
  // The zoom comes from the screen device; the provider's cache returns the same font each call.
  return &iDefaultFontProvider->Font(TCoeFont::NormalFont(), TZoomFactor(iScreen));
}
