/*
 * Checks the fonts a CCoeFontProvider hands out and the environment's normal font. Parameterised
 * rows request a size and style at a zoom factor and check the pixel height, typeface, weight and
 * posture of the result. Another test shows that different requests give different fonts and that
 * the same request gives the same font object. The NormalFont fixture builds a CCoeEnv and checks
 * its normal font, then switches the font store to its test font.
 */
#include <active_helpers.h>
#include <coefontprovider.h>
#include <coemain.h>
#include <fontstore.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A request, the zoom applied, and the pixel height and style expected back.
struct ProvidedRow {
  TCoeFont iFont;
  TInt iZoom;
  TInt iHeight;
  TFontStrokeWeight iWeight;
  TFontPosture iPosture;
};

class ProvidedFont : public ::testing::TestWithParam<ProvidedRow> {};

// The provider's font has the typeface, the height (zoomed unless the font
// does not zoom) and the style bits asked for.
TEST_P(ProvidedFont, HasTheTypefaceHeightAndStyle) {
  const ProvidedRow& row = GetParam();
  std::unique_ptr<CCoeFontProvider> provider(CCoeFontProvider::NewL(TPtrC(u"NewTimes")));
  TZoomFactor zoom;
  zoom.SetZoomFactor(row.iZoom);
  const CFont& font = provider->Font(row.iFont, zoom);
  EXPECT_EQ(font.HeightInPixels(), row.iHeight);
  const TFontSpec spec = font.FontSpecInTwips();
  EXPECT_TRUE(spec.iTypeface.iName == TPtrC(u"NewTimes"));
  EXPECT_EQ(spec.iFontStyle.StrokeWeight(), row.iWeight);
  EXPECT_EQ(spec.iFontStyle.Posture(), row.iPosture);
  // Asking again with the same request and zoom returns the very same font object.
  EXPECT_EQ(&provider->Font(row.iFont, zoom), &font);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProvidedFont,
    ::testing::Values(ProvidedRow{TCoeFont(12, TCoeFont::EPlain), 1000, 12, EStrokeWeightNormal, EPostureUpright},
                      ProvidedRow{TCoeFont(12, TCoeFont::EItalic), 1000, 12, EStrokeWeightNormal, EPostureItalic},
                      ProvidedRow{TCoeFont(12, TCoeFont::EBold), 1000, 12, EStrokeWeightBold, EPostureUpright},
                      ProvidedRow{TCoeFont(9, TCoeFont::EBold | TCoeFont::EItalic), 1000, 9, EStrokeWeightBold,
                                  EPostureItalic},
                      ProvidedRow{TCoeFont(10, TCoeFont::EPlain), 2000, 20, EStrokeWeightNormal, EPostureUpright},
                      ProvidedRow{TCoeFont(10, TCoeFont::EPlain, TCoeFont::ENonZooming), 2000, 10, EStrokeWeightNormal,
                                  EPostureUpright},
                      ProvidedRow{TCoeFont::NormalFont(), 1000, 14, EStrokeWeightNormal, EPostureUpright}));

// Fonts of different requests are different fonts of the provider.
TEST(FontProvider, KeepsOneFontPerRequest) {
  // A provider made without a typeface serves the "System" typeface, with ESmall at 12 pixels and
  // ELarge at 16.
  std::unique_ptr<CCoeFontProvider> provider(CCoeFontProvider::NewL());
  const TZoomFactor zoom;
  const CFont& small = provider->Font(TCoeFont(TCoeFont::ESmall, TCoeFont::EPlain), zoom);
  const CFont& large = provider->Font(TCoeFont(TCoeFont::ELarge, TCoeFont::EPlain), zoom);
  EXPECT_NE(&small, &large);
  EXPECT_EQ(small.HeightInPixels(), 12);
  EXPECT_EQ(large.HeightInPixels(), 16);
  EXPECT_TRUE(small.FontSpecInTwips().iTypeface.iName == TPtrC(u"System"));
}

class NormalFont : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CCoeEnv;
    iEnv->ConstructL();
  }
  void TearDown() override {
    delete iEnv;
    // Resets the test font switch here so later tests get ordinary fonts even if the test stops
    // early.
    FontStore::UseTestFont(EFalse);
    SchedulerTest::TearDown();
  }
  CCoeEnv* iEnv = nullptr;
};

// The environment's normal font is the system typeface's normal font, or
// the test font while tests ask for it.
TEST_F(NormalFont, IsTheSystemTypefacesOrTheTestFont) {
  const CFont* normal = iEnv->NormalFont();
  // The environment's normal font is the default provider's NormalFont() at the default zoom, 14
  // pixels high.
  EXPECT_EQ(normal, &iEnv->DefaultFontProvider().Font(TCoeFont::NormalFont(), TZoomFactor()));
  EXPECT_TRUE(normal->FontSpecInTwips().iTypeface.iName == TPtrC(u"System"));
  EXPECT_EQ(normal->HeightInPixels(), 14);
  FontStore::UseTestFont(ETrue);
  // A provider made while the switch is on returns the font store's test font for the normal font.
  std::unique_ptr<CCoeFontProvider> provider(CCoeFontProvider::NewL());
  EXPECT_EQ(&provider->Font(TCoeFont::NormalFont(), TZoomFactor()), &FontStore::TestFont());
}

}  // namespace
