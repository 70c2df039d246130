#include <coemain.h>
#include <fontstore.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fontpeer.h"
#include "graphicsutils.h"
#include "peerfixture.h"

namespace {

TPtrC Text(const std::u16string& aText) { return TPtrC(aText.data(), TInt(aText.size())); }

std::u16string Name(const CFontPeer& aFont) {
  TBuf16<KMaxTypefaceNameLength> name;
  aFont.getName(&name);
  return std::u16string(name.Ptr(), name.Ptr() + name.Length());
}

// Font peers on the display, as the font requests make them.
class FontPeerTest : public PeerTest {
protected:
  void TearDown() override { FontStore::UseTestFont(EFalse); }
  std::unique_ptr<CFontPeer> Font(const std::u16string& aName, int aSize, int aStyle) {
    std::unique_ptr<CFontPeer> font(new CFontPeer(iDisplay));
    const TPtrC name = Text(aName);
    font->ConstructL(&name, aSize, aStyle);
    return font;
  }
  std::unique_ptr<CFontPeer> Logical(int aFace, int aSize, int aStyle) {
    std::unique_ptr<CFontPeer> font(new CFontPeer(iDisplay));
    font->ConstructL(aFace, aSize, aStyle);
    return font;
  }
  // A font peer of the test font.
  std::unique_ptr<CFontPeer> TestFont() {
    FontStore::UseTestFont(ETrue);
    return Font(u"System", 10, 0);
  }
};

struct FaceRow {
  int iFace;
  const char16_t* iName;
};

class LogicalFace : public FontPeerTest, public ::testing::WithParamInterface<FaceRow> {};

// Every logical face names a typeface of the platform, and its font is a
// face of the machine.
TEST_P(LogicalFace, NamesItsTypeface) {
  std::unique_ptr<CFontPeer> font = Logical(GetParam().iFace, 12, 0);
  EXPECT_EQ(Name(*font), GetParam().iName);
  EXPECT_NE(font->getFont(), &FontStore::TestFont());
  EXPECT_EQ(font->getFont()->HeightInPixels(), 12);
  EXPECT_TRUE(font->getFont()->FontSpecInTwips().iTypeface.iName == TPtrC(GetParam().iName));
}

INSTANTIATE_TEST_SUITE_P(Faces, LogicalFace,
                         ::testing::Values(FaceRow{-1, u"System"}, FaceRow{0, u"System"}, FaceRow{1, u"Arial"},
                                           FaceRow{2, u"SwissA"}, FaceRow{3, u"NewTimes"}, FaceRow{4, u"NewCourier"},
                                           FaceRow{5, u"Arial"}, FaceRow{6, u"System"}, FaceRow{7, u"System"}));

struct SizeRow {
  int iSize;
  int iPoints;
};

class FontSize : public FontPeerTest, public ::testing::WithParamInterface<SizeRow> {};

// Sizes below 2 points make a 2-point font, sizes above 1000 points a
// 1000-point one (their twips would overflow); the size reported is the
// platform font's.
TEST_P(FontSize, IsHeldWithinTheRange) {
  std::unique_ptr<CFontPeer> font = Font(u"Arial", GetParam().iSize, 0);
  EXPECT_EQ(font->getSizeInPoints(), GetParam().iPoints);
  EXPECT_EQ(font->getFont()->HeightInPixels(), GetParam().iPoints);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FontSize,
                         ::testing::Values(SizeRow{-5, 2}, SizeRow{0, 2}, SizeRow{1, 2}, SizeRow{2, 2}, SizeRow{10, 10},
                                           SizeRow{1000, 1000}, SizeRow{1001, 1000}, SizeRow{KMaxTInt, 1000}));

struct StyleRow {
  int iStyle;
  TFontPosture iPosture;
  TFontStrokeWeight iWeight;
};

class FontStyle : public FontPeerTest, public ::testing::WithParamInterface<StyleRow> {};

// Bold and italic reach the platform font; underline is only recorded.
TEST_P(FontStyle, ReachesThePlatformFont) {
  const StyleRow& row = GetParam();
  std::unique_ptr<CFontPeer> font = Font(u"NewTimes", 12, row.iStyle);
  EXPECT_EQ(font->getStyle(), row.iStyle);
  const TFontStyle style = font->getFont()->FontSpecInTwips().iFontStyle;
  EXPECT_EQ(style.Posture(), row.iPosture);
  EXPECT_EQ(style.StrokeWeight(), row.iWeight);
  EXPECT_EQ(font->getCoeFont()->Style(), (row.iPosture == EPostureItalic ? TCoeFont::EItalic : 0) |
                                             (row.iWeight == EStrokeWeightBold ? TCoeFont::EBold : 0));
}

INSTANTIATE_TEST_SUITE_P(Styles, FontStyle,
                         ::testing::Values(StyleRow{0, EPostureUpright, EStrokeWeightNormal},
                                           StyleRow{2, EPostureUpright, EStrokeWeightBold},
                                           StyleRow{4, EPostureItalic, EStrokeWeightNormal},
                                           StyleRow{6, EPostureItalic, EStrokeWeightBold},
                                           StyleRow{8, EPostureUpright, EStrokeWeightNormal},
                                           StyleRow{14, EPostureItalic, EStrokeWeightBold}));

// A name the display does not list, also one that differs only in case,
// gives the display's default typeface.
TEST_F(FontPeerTest, UnlistedNamesGiveTheDefaultTypeface) {
  EXPECT_EQ(Name(*Font(u"arial", 12, 0)), u"System");
  EXPECT_EQ(Name(*Font(u"Helvetica", 12, 0)), u"System");
  std::unique_ptr<CFontPeer> none(new CFontPeer(iDisplay));
  none->ConstructL(static_cast<const TDesC16*>(nullptr), 12, 0);
  EXPECT_EQ(Name(*none), u"System");
}

// The name goes into the buffer given, and nowhere without one.
TEST_F(FontPeerTest, GetNameCopiesIntoTheBuffer) {
  std::unique_ptr<CFontPeer> font = Font(u"NewCourier", 12, 0);
  TBuf16<4> shortBuffer;
  font->getName(&shortBuffer);
  EXPECT_TRUE(shortBuffer == TPtrC(u"NewC"));
  font->getName(nullptr);
}

TEST_F(FontPeerTest, MetricsOfTheTestFont) {
  std::unique_ptr<CFontPeer> font = TestFont();
  EXPECT_EQ(font->getAscent(), 8);
  EXPECT_EQ(font->getDescent(), 2);
  EXPECT_EQ(font->getAverageCharWidth(), 6);
  EXPECT_EQ(font->getLeading(), 0);
  EXPECT_EQ(font->getSizeInPoints(), 10);
  EXPECT_EQ(font->getAdvanceWidth('a'), 5);
  EXPECT_EQ(font->getAdvanceWidth(' '), 4);
}

// The control environment's normal font, kept by the environment.
TEST_F(FontPeerTest, NormalFont) {
  CFontPeer font(iDisplay);
  font.ConstructFromNormalFontL();
  EXPECT_EQ(font.getFont(), CCoeEnv::Static()->NormalFont());
  EXPECT_EQ(Name(font), u"System");
  EXPECT_EQ(font.getSizeInPoints(), 14);
  EXPECT_EQ(font.getStyle(), 0);
  EXPECT_EQ(font.getFontProvider(), nullptr);
  EXPECT_EQ(font.getCoeFont(), nullptr);
}

// Construction that runs out of memory at any allocation leaves with
// KErrNoMemory and loses nothing (the sanitizer lane sees leaks); when the
// platform font itself cannot be made, the provider's test font stands in.
TEST_F(FontPeerTest, ConstructionOutOfMemoryLeaves) {
  Font(u"Arial", 12, 0);  // the display's typeface list is built
  TInt error = KErrNoMemory;
  for (TInt failAt = 1; error == KErrNoMemory; ++failAt) {
    std::unique_ptr<CFontPeer> font(new CFontPeer(iDisplay));
    const TPtrC name(u"Arial");
    __UHEAP_FAILNEXT(failAt);
    TRAP(error, font->ConstructL(&name, 12, 2));
    __UHEAP_RESET;
    ASSERT_TRUE(error == KErrNone || error == KErrNoMemory) << error;
    if (error == KErrNone && font->getFont() != &FontStore::TestFont()) {
      EXPECT_EQ(font->getFont()->HeightInPixels(), 12);
    }
  }
}

struct ExtentRow {
  const char* iName;
  std::u16string iText;
  int iFlags;
  TSize iExtent;
};

void PrintTo(const ExtentRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class StringExtent : public FontPeerTest, public ::testing::WithParamInterface<ExtentRow> {};

// In the test font a character's ink is 4 wide (5 for '0', 1 for 'i' and
// 'l'), its advance 5 (6, 2), a space's advance 4 without ink, a line 10
// high; tab stops are 20 space advances (80) apart.
TEST_P(StringExtent, MeasuresTheLinesOfTheFlags) {
  std::unique_ptr<CFontPeer> font = TestFont();
  const ExtentRow& row = GetParam();
  const TPtrC text = Text(row.iText);
  TSize extent(-1, -1);
  font->stringExtent(&text, row.iFlags, &extent);
  EXPECT_EQ(extent, row.iExtent);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringExtent,
    ::testing::Values(
        ExtentRow{"EmptyWithDelimiter", u"", 0x1, TSize(0, 0)}, ExtentRow{"EmptyIsOneLine", u"", 0, TSize(0, 10)},
        ExtentRow{"ThreeLines", u"a\r\nb\nccc", 0x1, TSize(14, 30)},
        ExtentRow{"BreakAtTheEnd", u"a\n", 0x1, TSize(4, 10)}, ExtentRow{"TwoEmptyLines", u"\n\n", 0x1, TSize(0, 20)},
        ExtentRow{"JoinedWithoutDelimiter", u"a\r\nb\nc", 0, TSize(14, 10)},
        ExtentRow{"TabToTheFirstStop", u"ab\tc", 0x2, TSize(84, 10)},
        ExtentRow{"SegmentOnAStopMovesOn", u"aaaaaaaaaaaaaaa0\tc", 0x2, TSize(164, 10)},
        ExtentRow{"JoinedKeepsTheFirstLinesTabs", u"a\tb\nc\td", 0x2, TSize(94, 10)},
        ExtentRow{"TabWithoutTheFlagIsAGlyph", u"a\tb", 0, TSize(14, 10)},
        ExtentRow{"Mnemonic", u"&File", 0x5, TSize(13, 10)}, ExtentRow{"DoubleAmpersand", u"a&&b", 0x4, TSize(9, 10)},
        ExtentRow{"AmpersandWithoutTheFlag", u"a&b", 0, TSize(14, 10)},
        // Tabs and '&' at the ends, in runs and mixed.
        ExtentRow{"LeadingTab", u"\tab", 0x2, TSize(89, 10)}, ExtentRow{"TrailingTab", u"ab\t", 0x2, TSize(80, 10)},
        ExtentRow{"TabRun", u"a\t\t\tb", 0x2, TSize(244, 10)}, ExtentRow{"OnlyTabs", u"\t\t", 0x2, TSize(160, 10)},
        ExtentRow{"AmpersandsAtTheEnds", u"&&a&", 0x4, TSize(4, 10)},
        ExtentRow{"OnlyAmpersands", u"&&&", 0x4, TSize(0, 10)},
        ExtentRow{"AmpersandsAroundTabs", u"&\t&&\t&b&", 0x6, TSize(164, 10)},
        ExtentRow{"TabsKeepAmpersandsWithoutMnemonics", u"&\t&", 0x2, TSize(84, 10)},
        ExtentRow{"MnemonicsKeepTabsWithoutTheTabFlag", u"&\t&", 0x4, TSize(4, 10)},
        ExtentRow{"LinesOfTabsAndAmpersands", u"\tx\n&\t", 0x7, TSize(84, 20)},
        ExtentRow{"SpaceHasNoInk", u" ", 0, TSize(0, 10)}),
    [](const ::testing::TestParamInfo<ExtentRow>& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(FontPeerTest, StringExtentWithoutTextOrSize) {
  std::unique_ptr<CFontPeer> font = TestFont();
  TSize extent(-1, -1);
  font->stringExtent(nullptr, 0x1, &extent);
  EXPECT_EQ(extent, TSize(0, 0));
  const TPtrC text(u"ab");
  font->stringExtent(&text, 0, nullptr);
}

// The advance ignores line breaks, tabs and mnemonics.
TEST_F(FontPeerTest, StringAdvanceJoinsTheLines) {
  std::unique_ptr<CFontPeer> font = TestFont();
  const TPtrC broken(u"ab\ncd"), joined(u"abcd"), tabbed(u"a\t&b");
  EXPECT_EQ(font->stringAdvance(&broken), 20);
  EXPECT_EQ(font->stringAdvance(&broken), font->stringAdvance(&joined));
  EXPECT_EQ(font->stringAdvance(&tabbed), 20);
  EXPECT_EQ(font->stringAdvance(nullptr), 0);
}

// With no tab width (a font whose space has neither ink nor advance) the
// segments follow each other without gaps.
TEST_F(FontPeerTest, NoTabWidthLeavesNoGaps) {
  std::unique_ptr<CFontPeer> font = TestFont();
  RArray<TInt> tabs;
  ASSERT_EQ(tabs.Append(1), KErrNone);
  ASSERT_EQ(tabs.Append(1), KErrNone);
  EXPECT_EQ(font->getLineWidth(TPtrC(u"ab"), tabs, 0, ETrue), 10);
  EXPECT_EQ(font->getLineWidth(TPtrC(u"ab"), tabs, 80, ETrue), 165);
  tabs.Close();
}

}  // namespace
