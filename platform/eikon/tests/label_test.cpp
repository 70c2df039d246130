/*
 * Draws a two-line label in the test font and compares the screen with a pixel pattern. It then
 * checks which font a label resolves for a font given in the environment's terms: from its
 * container's provider if set, otherwise the environment's default. CWindowedLabel and CContainer
 * exist only to reach the protected CreateWindowL. LabelTest builds a CEikonEnv on top of the
 * scheduler fixture and deletes it before that fixture tears down.
 */
#include <active_helpers.h>
#include <coefontprovider.h>
#include <eikenv.h>
#include <eiklabel.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <pixel_golden.h>
#include <screen_helpers.h>

#include <memory>

namespace {

class CWindowedLabel : public CEikLabel {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class CContainer : public CCoeControl {
public:
  void OwnWindowL() { CreateWindowL(); }
};

class LabelTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
  }
  void TearDown() override {
    delete iEnv;
    SchedulerTest::TearDown();
  }
  CEikonEnv* iEnv = nullptr;
};

// Lines drawn in the test font ('a' 5 wide with a 4 x 7 ink box, 'i' 2 wide
// with a 1 x 7 box), each aligned on its own, the lines centred together,
// in the label's text colour.
TEST_F(LabelTest, DrawsItsLinesInTheTextColour) {
  CWindowedLabel label;
  label.OwnWindowL();
  // Two lines of 10 pixels in a height of 22 leave (22 - 20) / 2 = 1 blank row above and one
  // below, so the lines start at rows 1 and 11.
  label.SetExtent(TPoint(0, 0), TSize(12, 22));
  label.SetFont(&FontStore::TestFont());
  label.SetAlignment(EHRightVCenter);
  label.SetTextL(TPtrC(u"ai\ni"));
  label.OverrideColorL(EColorLabelText, KRgbRed);
  label.ActivateL();
  label.DrawNow();
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const TPoint corner = label.PositionRelativeToScreen();
  TRgb background;
  // The corner is blank in the pattern, so reading the background there keeps the check
  // independent of the theme. The ASSERT_NE makes sure the red ink can still be told apart from
  // it.
  screen.GetPixel(background, corner);
  ASSERT_NE(background, KRgbRed);
  // Right alignment: "ai" is 7 wide and ends at column 11, with 'a' ink in columns 5-8 and 'i' ink
  // in column 10. The lone 'i' of the second line lines up at the same column 10. Ink sits in rows
  // 2-8 and 12-18.
  EXPECT_TRUE(golden::Matches(screen, {{'.', background}, {'o', KRgbRed}}, R"(............
                                                                              ............
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              .....oooo.o.
                                                                              ............
                                                                              ............
                                                                              ............
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ..........o.
                                                                              ............
                                                                              ............
                                                                              ............)",
                              "label_lines", corner));
}

// A font in the environment's terms comes from the provider the label
// finds: its container's, else the environment's default.
TEST_F(LabelTest, FontFromTheProviderItFinds) {
  CContainer container;
  container.OwnWindowL();
  CEikLabel label;
  // The label has no window of its own, so it finds the provider through the container.
  label.SetContainerWindowL(container);
  label.SetFont(TCoeFont(12, TCoeFont::EBold));
  const CFont* font = label.Font();
  ASSERT_NE(font, nullptr);
  // No provider is set on the container, so the environment's default resolves the request to
  // System, 12 pixels, bold.
  EXPECT_TRUE(font->FontSpecInTwips().iTypeface.iName == TPtrC(u"System"));
  EXPECT_EQ(font->HeightInPixels(), 12);
  EXPECT_EQ(font->FontSpecInTwips().iFontStyle.StrokeWeight(), EStrokeWeightBold);
  std::unique_ptr<CCoeFontProvider> serif(CCoeFontProvider::NewL(TPtrC(u"NewTimes")));
  container.SetFontProviderL(serif.get());
  // Compared by pointer: once the container has a provider, Font() returns that provider's font
  // for the same request at the default zoom.
  EXPECT_EQ(label.Font(), &serif->Font(TCoeFont(12, TCoeFont::EBold), TZoomFactor()));
  // The cast selects the CFont* overload over the TCoeFont one. A null font then resolves to the
  // environment's NormalFont.
  label.SetFont(static_cast<const CFont*>(nullptr));
  EXPECT_EQ(label.Font(), iEnv->NormalFont());
}

}  // namespace
