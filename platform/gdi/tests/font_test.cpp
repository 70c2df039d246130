#include <bitdev.h>
#include <fontstore.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// A device to ask for fonts; every device answers alike.
class Fonts : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    iDevice.reset(CFbsBitmapDevice::NewL(&iBitmap));
  }
  void TearDown() override {
    FontStore::UseTestFont(EFalse);
    FontStore::ResetTypefaces();
  }
  // The font for a name, a height in points and a style; released by the
  // fixture's holder.
  CFont* Font(const TDesC& aName, TInt aPoints, TFontStrokeWeight aWeight = EStrokeWeightNormal,
              TFontPosture aPosture = EPostureUpright) {
    TFontSpec spec(aName, aPoints * 20);
    spec.iFontStyle = TFontStyle(aPosture, aWeight, EPrintPosNormal);
    CFont* font = nullptr;
    EXPECT_EQ(iDevice->GetNearestFontInTwips(font, spec), KErrNone);
    iHeld.push_back(font);
    return font;
  }
  ~Fonts() {
    for (CFont* font : iHeld) iDevice->ReleaseFont(font);
  }

  static TInt Ink(const CFont& aFont, TUint aCode) {
    TOpenFontCharMetrics metrics;
    const TUint8* bitmap;
    TSize size;
    aFont.GetCharacterData(aCode, metrics, bitmap, size);
    TInt ink = 0;
    for (TInt i = 0; i < size.iWidth * size.iHeight; ++i) ink += bitmap[i] == 255;
    return ink;
  }

  CFbsBitmap iBitmap;
  std::unique_ptr<CFbsBitmapDevice> iDevice;
  std::vector<CFont*> iHeld;
};

// The platform's names, in device order, each listed as scalable with the
// same heights.
TEST_F(Fonts, DevicesListThePlatformTypefaces) {
  const TPtrC names[] = {TPtrC(u"System"), TPtrC(u"Arial"), TPtrC(u"SwissA"), TPtrC(u"NewTimes"), TPtrC(u"NewCourier")};
  ASSERT_EQ(iDevice->NumTypefaces(), 5);
  for (TInt i = 0; i < 5; ++i) {
    TTypefaceSupport support;
    iDevice->TypefaceSupport(support, i);
    EXPECT_TRUE(support.iTypeface.iName == names[i]) << i;
    EXPECT_TRUE(support.iIsScalable);
    ASSERT_GT(support.iNumHeights, 0);
    EXPECT_EQ(iDevice->FontHeightInTwips(i, 0), support.iMinHeightInTwips);
    EXPECT_EQ(iDevice->FontHeightInTwips(i, support.iNumHeights - 1), support.iMaxHeightInTwips);
    EXPECT_EQ(iDevice->FontHeightInTwips(i, support.iNumHeights), 0);
  }
  TTypefaceSupport none;
  iDevice->TypefaceSupport(none, 5);
  EXPECT_EQ(none.iNumHeights, 0);
  EXPECT_EQ(none.iTypeface.iName.Length(), 0);
  EXPECT_EQ(iDevice->FontHeightInTwips(-1, 0), 0);
}

struct AliasRow {
  const TText16* iName;
  TInt iPoints;
  TFontStrokeWeight iWeight;
  TFontPosture iPosture;
};

class FontAliases : public Fonts, public ::testing::WithParamInterface<AliasRow> {};

// Every platform name loads a face of the machine, sized by its cell: the
// ascent and descent add up to the pixel height, and the height in twips
// gives back the points asked for.
TEST_P(FontAliases, LoadsAFaceSizedByItsCell) {
  const AliasRow& row = GetParam();
  CFont* font = Font(TPtrC(row.iName), row.iPoints, row.iWeight, row.iPosture);
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font, &FontStore::TestFont()) << "no face found on the machine";
  EXPECT_EQ(font->HeightInPixels(), row.iPoints);
  EXPECT_EQ(font->AscentInPixels() + font->DescentInPixels(), row.iPoints);
  EXPECT_GT(font->AscentInPixels(), font->DescentInPixels());
  EXPECT_EQ(font->BaselineOffsetInPixels(), 0);
  const TFontSpec spec = font->FontSpecInTwips();
  EXPECT_TRUE(spec.iTypeface.iName == TPtrC(row.iName));
  EXPECT_EQ(spec.iHeight / 20, row.iPoints);
  EXPECT_EQ(spec.iFontStyle.StrokeWeight(), row.iWeight);
  EXPECT_EQ(spec.iFontStyle.Posture(), row.iPosture);
  EXPECT_GT(font->WidthZeroInPixels(), 0);
  EXPECT_GE(font->MaxCharWidthInPixels(), font->WidthZeroInPixels());
  EXPECT_GT(Ink(*font, 'H'), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, FontAliases,
                         ::testing::Values(AliasRow{u"System", 12, EStrokeWeightNormal, EPostureUpright},
                                           AliasRow{u"Arial", 10, EStrokeWeightNormal, EPostureUpright},
                                           AliasRow{u"SwissA", 10, EStrokeWeightBold, EPostureUpright},
                                           AliasRow{u"NewTimes", 16, EStrokeWeightNormal, EPostureItalic},
                                           AliasRow{u"NewCourier", 9, EStrokeWeightBold, EPostureItalic},
                                           AliasRow{u"System", 2, EStrokeWeightNormal, EPostureUpright},
                                           AliasRow{u"Arial", 72, EStrokeWeightBold, EPostureItalic}));

// The weight asked for is the face's: a bold H has more ink.
TEST_F(Fonts, BoldIsTheBoldFace) {
  CFont* plain = Font(TPtrC(u"Arial"), 20);
  CFont* bold = Font(TPtrC(u"Arial"), 20, EStrokeWeightBold);
  EXPECT_GT(Ink(*bold, 'H'), Ink(*plain, 'H'));
}

// The monospaced alias has one advance for every character.
TEST_F(Fonts, NewCourierIsMonospaced) {
  CFont* font = Font(TPtrC(u"NewCourier"), 12);
  EXPECT_EQ(font->CharWidthInPixels('i'), font->CharWidthInPixels('W'));
  EXPECT_EQ(font->TextWidthInPixels(TPtrC(u"iiii")), 4 * font->CharWidthInPixels('W'));
}

// Fonts of one font spec are one shared font, until its last user
// gives it back.
TEST_F(Fonts, FontsAreSharedAndCounted) {
  CFont* first = nullptr;
  CFont* second = nullptr;
  const TFontSpec spec(TPtrC(u"System"), 240);
  ASSERT_EQ(iDevice->GetNearestFontInTwips(first, spec), KErrNone);
  ASSERT_EQ(iDevice->GetNearestFontInTwips(second, spec), KErrNone);
  EXPECT_EQ(first, second);
  iDevice->ReleaseFont(second);
  EXPECT_EQ(first->HeightInPixels(), 12);  // still alive
  iDevice->ReleaseFont(first);
  iDevice->ReleaseFont(nullptr);
}

// A character the face lacks draws its notdef glyph, with ink and an
// advance.
TEST_F(Fonts, MissingCharacterIsNotdef) {
  CFont* font = Font(TPtrC(u"System"), 20);
  EXPECT_GT(font->CharWidthInPixels(0xFFFF), 0);
  EXPECT_GT(Ink(*font, 0xFFFF), 0);
}

// Glyphs are made once: the same bitmap comes back.
TEST_F(Fonts, GlyphsAreCached) {
  CFont* font = Font(TPtrC(u"Arial"), 14);
  TOpenFontCharMetrics metrics;
  const TUint8* first;
  const TUint8* second;
  TSize size;
  EXPECT_EQ(font->GetCharacterData('A', metrics, first, size), CFont::EAllCharacterData);
  font->GetCharacterData('A', metrics, second, size);
  EXPECT_EQ(first, second);
  EXPECT_EQ(size, TSize(metrics.Width(), metrics.Height()));
}

// Heights are held within 1 to 1000 pixels.
TEST_F(Fonts, HeightsAreHeldInRange) {
  CFont* font = nullptr;
  ASSERT_EQ(iDevice->GetNearestFontInTwips(font, TFontSpec(TPtrC(u"Arial"), -400)), KErrNone);
  EXPECT_EQ(font->HeightInPixels(), 1);
  iDevice->ReleaseFont(font);
  ASSERT_EQ(iDevice->GetNearestFontInTwips(font, TFontSpec(TPtrC(u"Arial"), KMaxTInt)), KErrNone);
  EXPECT_EQ(font->HeightInPixels(), KMaxFontHeightInPixels);
  iDevice->ReleaseFont(font);
}

// A space has an advance but no ink; a text's ink bounds lie on its
// baseline from the pen position.
TEST_F(Fonts, MeasureTextGivesAdvanceAndInk) {
  CFont* font = Font(TPtrC(u"System"), 20);
  TMeasureTextOutput output;
  EXPECT_GT(font->MeasureText(TPtrC(u" "), nullptr, &output), 0);
  EXPECT_TRUE(output.iBounds.IsEmpty());
  const TInt advance = font->MeasureText(TPtrC(u"Hx"), nullptr, &output);
  EXPECT_EQ(advance, font->CharWidthInPixels('H') + font->CharWidthInPixels('x'));
  EXPECT_EQ(output.iChars, 2);
  EXPECT_LT(output.iBounds.iTl.iY, 0);
  EXPECT_GE(output.iBounds.iTl.iX, 0);
  EXPECT_LE(output.iBounds.iBr.iX, advance + 1);
}

// The store serves threads at once: each asks for, measures and gives back
// fonts of the same font specs, and every measure is the one a thread
// alone gets (the sanitizer lane checks the locks as well).
TEST_F(Fonts, ServesThreadsAtOnce) {
  const TInt KSpecs = 3;
  const TPtrC text(u"Threads share glyphs");
  auto spec = [](TInt aIndex) { return TFontSpec(TPtrC(u"Arial"), (10 + aIndex % KSpecs) * 20); };
  TInt alone[KSpecs];
  for (TInt i = 0; i < KSpecs; ++i) {
    CFont* font = nullptr;
    ASSERT_EQ(iDevice->GetNearestFontInTwips(font, spec(i)), KErrNone);
    alone[i] = font->MeasureText(text);
    iDevice->ReleaseFont(font);
  }
  std::atomic<TInt> wrong = 0;
  auto work = [&](TInt aSeed) {
    for (TInt i = 0; i < 20; ++i) {
      CFont* font = nullptr;
      if (iDevice->GetNearestFontInTwips(font, spec(aSeed + i)) != KErrNone) {
        ++wrong;
        continue;
      }
      TMeasureTextOutput output;
      if (font->MeasureText(text, nullptr, &output) != alone[(aSeed + i) % KSpecs]) ++wrong;
      iDevice->ReleaseFont(font);
    }
  };
  std::thread first(work, 0), second(work, 1);
  work(2);
  first.join();
  second.join();
  EXPECT_EQ(wrong, 0);
}

struct TestCharRow {
  TUint iCode;
  TInt iAdvance;
  TRect iInk;  // relative to the pen on the baseline
};

class TestFontChars : public ::testing::TestWithParam<TestCharRow> {};

// The test font's table, as tests of text layout rely on it.
TEST_P(TestFontChars, HaveTheirTableMetrics) {
  const TestCharRow& row = GetParam();
  const CFont& font = FontStore::TestFont();
  TBuf<1> text;
  text.Append(TChar(row.iCode));
  TMeasureTextOutput output;
  EXPECT_EQ(font.MeasureText(text, nullptr, &output), row.iAdvance);
  if (row.iInk.IsEmpty()) {
    EXPECT_TRUE(output.iBounds.IsEmpty());
  } else {
    EXPECT_EQ(output.iBounds, row.iInk);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TestFontChars,
    ::testing::Values(TestCharRow{' ', 4, TRect()}, TestCharRow{'a', 5, TRect(0, -7, 4, 0)},
                      TestCharRow{'b', 5, TRect(0, -7, 4, 0)}, TestCharRow{'0', 6, TRect(0, -7, 5, 0)},
                      TestCharRow{'i', 2, TRect(0, -7, 1, 0)}, TestCharRow{'m', 8, TRect(0, -7, 7, 0)},
                      TestCharRow{'g', 5, TRect(0, -7, 4, 2)}, TestCharRow{'\t', 5, TRect(0, -7, 4, 0)},
                      TestCharRow{0x4E00, 5, TRect(0, -7, 4, 0)}));

TEST_F(Fonts, TestFontMetrics) {
  const CFont& font = FontStore::TestFont();
  EXPECT_EQ(font.AscentInPixels(), 8);
  EXPECT_EQ(font.DescentInPixels(), 2);
  EXPECT_EQ(font.HeightInPixels(), 10);
  EXPECT_EQ(font.WidthZeroInPixels(), 6);
  EXPECT_EQ(font.MaxCharWidthInPixels(), 8);
  EXPECT_EQ(font.TextWidthInPixels(TPtrC(u"ab")), 10);
  EXPECT_TRUE(font.FontSpecInTwips().iTypeface.iName == KTestTypefaceName);
  EXPECT_EQ(font.FontSpecInTwips().iHeight, 200);
  // Its glyphs are their ink boxes.
  EXPECT_EQ(Ink(font, 'a'), 4 * 7);
  TMeasureTextInput part;
  part.iStartInputChar = 1;
  part.iEndInputChar = 3;
  EXPECT_EQ(font.MeasureText(TPtrC(u"a m"), &part), 4 + 8);
}

// The test font by its name, or for every name while the tests ask for it;
// giving it back does nothing.
TEST_F(Fonts, TestFontByNameOrForAll) {
  EXPECT_EQ(Font(KTestTypefaceName, 30), &FontStore::TestFont());
  EXPECT_NE(Font(TPtrC(u"Arial"), 30), &FontStore::TestFont());
  FontStore::UseTestFont(ETrue);
  EXPECT_EQ(Font(TPtrC(u"Arial"), 30), &FontStore::TestFont());
  iDevice->ReleaseFont(const_cast<CFont*>(&FontStore::TestFont()));
  EXPECT_EQ(FontStore::TestFont().HeightInPixels(), 10);
}

// Tests may list typefaces of their own, drawn with the test font, and go
// back to the machine's.
TEST_F(Fonts, TestTypefacesReplaceTheListUntilReset) {
  const TInt heights[] = {160, 200};
  const TTestTypeface typefaces[] = {{u"Sans", ETrue, heights, 2}, {u"Fixed", EFalse, heights, 1}};
  FontStore::SetTestTypefacesL(typefaces, 2);
  ASSERT_EQ(iDevice->NumTypefaces(), 2);
  TTypefaceSupport support;
  iDevice->TypefaceSupport(support, 1);
  EXPECT_TRUE(support.iTypeface.iName == TPtrC(u"Fixed"));
  EXPECT_FALSE(support.iIsScalable);
  EXPECT_EQ(support.iNumHeights, 1);
  EXPECT_EQ(iDevice->FontHeightInTwips(0, 0), 160);
  EXPECT_EQ(iDevice->FontHeightInTwips(0, 1), 200);
  EXPECT_EQ(Font(TPtrC(u"Sans"), 8), &FontStore::TestFont());
  FontStore::ResetTypefaces();
  EXPECT_EQ(iDevice->NumTypefaces(), 5);
}

struct TwipsRow {
  TInt iTwips;
  TInt iPixels;
};

class DeviceTwips : public Fonts, public ::testing::WithParamInterface<TwipsRow> {};

// 20 twips to the pixel, rounded to the nearest; pixels back to twips
// exactly, so points -> pixels -> twips round-trips.
TEST_P(DeviceTwips, ConvertAtTwentyToThePixel) {
  const TwipsRow& row = GetParam();
  EXPECT_EQ(iDevice->VerticalTwipsToPixels(row.iTwips), row.iPixels);
  EXPECT_EQ(iDevice->HorizontalTwipsToPixels(row.iTwips), row.iPixels);
  EXPECT_EQ(iDevice->TwipsToPixels(TPoint(row.iTwips, row.iTwips)), TPoint(row.iPixels, row.iPixels));
  TZoomFactor zoom(iDevice.get());
  EXPECT_EQ(zoom.VerticalTwipsToPixels(row.iTwips), row.iPixels);
  if (row.iTwips % 20 == 0) {
    EXPECT_EQ(iDevice->VerticalPixelsToTwips(row.iPixels), row.iTwips);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceTwips,
                         ::testing::Values(TwipsRow{0, 0}, TwipsRow{9, 0}, TwipsRow{10, 1}, TwipsRow{200, 10},
                                           TwipsRow{1440, 72}, TwipsRow{-10, -1}, TwipsRow{-9, 0},
                                           TwipsRow{KMaxTInt, KMaxTInt / 20}, TwipsRow{KMinTInt, KMinTInt / 20}));

// A zoom scales twips before the device converts them.
TEST_F(Fonts, ZoomScalesTwips) {
  TZoomFactor zoom(iDevice.get());
  EXPECT_EQ(zoom.ZoomFactor(), TZoomFactor::EZoomOneToOne);
  zoom.SetZoomFactor(2000);
  EXPECT_EQ(zoom.VerticalTwipsToPixels(200), 20);
  EXPECT_EQ(zoom.VerticalPixelsToTwips(20), 200);
  CFont* font = nullptr;
  ASSERT_EQ(zoom.GetNearestFontInTwips(font, TFontSpec(TPtrC(u"System"), 200)), KErrNone);
  EXPECT_EQ(font->HeightInPixels(), 20);
  zoom.ReleaseFont(font);
}

}  // namespace
