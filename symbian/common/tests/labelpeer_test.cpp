/*
 * Checks the label peer from Java's side: wrapping at break characters to the label's width,
 * rewrapping on new bounds or a new font, fonts taken from font peers, alignment mapping, dimmed
 * colours, minimum size, a masked image drawn on the screen, clearing old text, and input going to
 * Java. LabelTest makes each label in the fixture's visible container at (10, 20) with a fixed
 * font whose characters are 10 pixels wide and whose lines are 12 high, as the minimum-size test
 * works out. The parameterized wrap rows and the single tests share that helper. Screen checks
 * copy the screen back after RunReady has run the pending redraws and compare pixels.
 */
#include <bitstd.h>
#include <fixedfont.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <memory>
#include <string>

#include "colorpeer.h"
#include "containerpeer.h"
#include "fontpeer.h"
#include "imagehelpers.h"
#include "labelpeer.h"
#include "peerfixture.h"

namespace {

// Twice as wide.
class TDoubleFont : public TFixedFont {
public:
  // Each character is 20 pixels wide, and GetCharacterData reports the same 20 in the metrics it
  // returns. Measuring and drawing therefore agree on the doubled width.
  TInt CharWidthInPixels(TChar) const override { return 20; }
  TCharacterDataAvailability GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics, const TUint8*& aBitmap,
                                              TSize& aBitmapSize) const override {
    const TCharacterDataAvailability availability = TFixedFont::GetCharacterData(aCode, aMetrics, aBitmap, aBitmapSize);
    aMetrics = TOpenFontCharMetrics(0, 0, 0, 0, 20);
    return availability;
  }
};

// A null descriptor reads as "(none)", so a missing text and an empty one give different failure
// messages. After setText(nullptr), Text() is expected to read back as "", not "(none)".
std::u16string Shown(const TDesC16* aText) {
  return aText ? std::u16string(reinterpret_cast<const char16_t*>(aText->Ptr()), aText->Length()) : u"(none)";
}

// Labels in a visible container at the screen's top-left, at (10, 20).
class LabelTest : public ContainedPeerTest {
protected:
  // Each label goes into iPeers for the fixture to dispose of. It gets the fixed font, so its wrap
  // widths work out in 10-pixel characters.
  CLabelPeer* Label(TInt aStyle, TInt aWidth, TInt aHeight) {
    CLabelPeer* peer = new CLabelPeer(iContainer, aStyle);
    peer->ConstructL();
    iPeers.push_back(peer);
    peer->setFont(&iFont);
    peer->setBounds(10, 20, aWidth, aHeight);
    return peer;
  }
  // The descriptor points into aText's storage without a copy. aText is often a temporary that is
  // gone before Text() is read back, so the expectations rely on the label keeping text of its
  // own.
  static void Set(CLabelPeer* aPeer, const std::u16string& aText) {
    const TPtrC16 text(reinterpret_cast<const TText16*>(aText.data()), TInt(aText.size()));
    aPeer->setText(&text);
  }

  // iFixed is declared before iFont, so it is already built when iFont takes its address.
  TFixedFont iFixed;
  CFontPeer iFont{nullptr, &iFixed};
};

// 0x100 is the style under which the label wraps. The row with style 0 keeps the same text whole.
struct WrapRow {
  const char* iName;
  TInt iStyle;
  TInt iWidth;
  TInt iHeight;
  std::u16string iText;
  std::u16string iShown;
};

// Failure messages print the row's name rather than its bytes.
void PrintTo(const WrapRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class LabelWrap : public LabelTest, public ::testing::WithParamInterface<WrapRow> {};

TEST_P(LabelWrap, BreaksAtBreakCharacters) {
  const WrapRow& row = GetParam();
  CLabelPeer* label = Label(row.iStyle, row.iWidth, row.iHeight);
  Set(label, row.iText);
  EXPECT_EQ(Shown(label->Text()), row.iShown);
}

// ThreeLines: at 10 pixels a character, "aaaaaaa bbbbbbb" is 150 pixels, more than 100, so each
// space becomes a break. That leaves 70-pixel lines and a lone "d". All four lines stay, although
// only three lines of 12 fit in 40, so height does not cut text. A word wider than the label is
// kept whole. A zero, negative or 1-pixel width and a zero height all leave the text unbroken.
INSTANTIATE_TEST_SUITE_P(
    Rows, LabelWrap,
    ::testing::Values(
        WrapRow{"ThreeLines", 0x100, 100, 40, u"aaaaaaa bbbbbbb ccccccc d", u"aaaaaaa\nbbbbbbb\nccccccc\nd"},
        WrapRow{"LongWordBreaksAfterIt", 0x100, 100, 40, u"aaaaaaaaaaaaaaa bb", u"aaaaaaaaaaaaaaa\nbb"},
        WrapRow{"NoBreakCharacterNoBreak", 0x100, 100, 40, u"aaaaaaaaaaaaaaaaaaaa", u"aaaaaaaaaaaaaaaaaaaa"},
        WrapRow{"CrAndLfBreakToo", 0x100, 100, 40, u"aaaaaaa\rbbbbbbb\nccccccc", u"aaaaaaa\nbbbbbbb\nccccccc"},
        WrapRow{"FitsUnbroken", 0x100, 100, 40, u"aaa bbb", u"aaa bbb"},
        WrapRow{"WithoutTheStyle", 0, 100, 40, u"aaaaaaa bbbbbbb ccccccc d", u"aaaaaaa bbbbbbb ccccccc d"},
        WrapRow{"ZeroWidth", 0x100, 0, 40, u"aaaaaaa bbbbbbb", u"aaaaaaa bbbbbbb"},
        WrapRow{"NegativeWidth", 0x100, -1, 40, u"aaaaaaa bbbbbbb", u"aaaaaaa bbbbbbb"},
        WrapRow{"ZeroHeight", 0x100, 100, 0, u"aaaaaaa bbbbbbb", u"aaaaaaa bbbbbbb"},
        WrapRow{"MoreLinesThanCharacters", 0x100, 1, 40, u"a b", u"a b"}, WrapRow{"Empty", 0x100, 100, 40, u"", u""}),
    [](const ::testing::TestParamInfo<WrapRow>& aInfo) { return std::string(aInfo.param.iName); });

// Wrapping works on the label's own text, newlines included.
TEST_F(LabelTest, RewrapStartsFromTheWrappedText) {
  CLabelPeer* label = Label(0x100, 100, 40);
  Set(label, u"aaaaaaa bbbbbbb ccccccc d");
  // The inserted newlines stay in the text, so widening to 200 pixels keeps all four lines.
  label->setBounds(10, 20, 200, 40);
  EXPECT_EQ(Shown(label->Text()), u"aaaaaaa\nbbbbbbb\nccccccc\nd");
  // 25 characters at 10 pixels make 250 pixels, which fits in 300 on one line.
  CLabelPeer* wide = Label(0x100, 300, 40);
  Set(wide, u"aaaaaaa bbbbbbb ccccccc d");
  EXPECT_EQ(Shown(wide->Text()), u"aaaaaaa bbbbbbb ccccccc d");  // fits
  TDoubleFont doubled;
  CFontPeer doubledFont(nullptr, &doubled);
  wide->setFont(&doubledFont);  // a new font wraps again: 500 pixels
  EXPECT_EQ(Shown(wide->Text()), u"aaaaaaa\nbbbbbbb\nccccccc d");
  wide->setFont(nullptr);  // ignored
  EXPECT_EQ(wide->Font(), &doubled);
  wide->setText(nullptr);
  EXPECT_EQ(Shown(wide->Text()), u"");
}

// A font peer of a typeface reaches the label through its provider.
TEST_F(LabelTest, TakesTheFontPeersTypeface) {
  // The font peer is built from a typeface name, 11 points and italic. The label then uses the
  // very font the peer holds, with that typeface.
  CLabelPeer* label = Label(0, 100, 40);
  CFontPeer serif(iDisplay);
  const TPtrC name(u"NewTimes");
  serif.ConstructL(&name, 11, KFontStyleItalic);
  label->setFont(&serif);
  EXPECT_EQ(label->Font(), serif.getFont());
  EXPECT_TRUE(label->Font()->FontSpecInTwips().iTypeface.iName == name);
}

TEST_F(LabelTest, AlignmentFromJava) {
  CLabelPeer* label = Label(0, 100, 20);
  const struct {
    long iJava;
    TInt iLabel;
  } rows[] = {{1, 16}, {2, 17}, {4, 18}, {0, 16}, {3, 16}, {-1, 16}};
  for (const auto& row : rows) {
    label->setAlignment(row.iJava);
    EXPECT_EQ(label->Alignment(), row.iLabel) << row.iJava;
  }
}

// A dimmed label shows the dimmed colour; a colour set meanwhile shows
// once it is undimmed.
TEST_F(LabelTest, DimmedColourAndTheRememberedForeground) {
  CLabelPeer* label = Label(0, 100, 20);
  CColorPeer blue(KRgbBlue), red(KRgbRed);
  label->setForeground(&blue);
  EXPECT_EQ(label->TextColor(), KRgbBlue);
  label->setEnabled(0);
  // While disabled the label shows (192, 192, 192) whatever foreground it was given.
  EXPECT_EQ(label->TextColor(), TRgb(192, 192, 192));
  // Red set while disabled is remembered but not shown. It appears on enabling, and
  // getForegroundRGB packs it as 0xRRGGBB, giving 0xFF0000.
  label->setForeground(&red);
  EXPECT_EQ(label->TextColor(), TRgb(192, 192, 192));
  label->setEnabled(1);
  EXPECT_EQ(label->TextColor(), KRgbRed);
  EXPECT_EQ(label->getForegroundRGB(), 0xFF0000);
}

TEST_F(LabelTest, MinimumSizeOfTextAndImage) {
  CLabelPeer* label = Label(0, 100, 20);
  TPoint size(-1, -1);
  label->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(0, 0));
  Set(label, u"ab\nabcd");
  label->getMinimumSize(&size);
  // The widest line "abcd" is 4 × 10 = 40 pixels wide, and two lines of 12 are 24 pixels high.
  EXPECT_EQ(size, TPoint(40, 24));
  auto bitmap = std::make_unique<CFbsBitmap>();
  ASSERT_EQ(bitmap->Create(TSize(7, 5), EColor64K), KErrNone);
  auto image = std::make_unique<TBorrowedImage>(bitmap.get());
  label->setImage(image.get());
  // The image and its bitmap are destroyed at once. The label's minimum size still comes from the
  // image's 7x5 afterwards.
  image.reset();
  bitmap.reset();
  label->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(7, 5));  // kept after the image went
  label->setImage(nullptr);
  label->getMinimumSize(&size);
  EXPECT_EQ(size, TPoint(40, 24));
  // A null output pointer is passed to check that the call tolerates it.
  label->getMinimumSize(nullptr);
}

// A 4x4 red image whose mask hides its first pixel, at the label's
// top-left; the image and its bitmaps go before the label draws.
TEST_F(LabelTest, MaskedImageAtTheTopLeft) {
  // The mask is white everywhere except black at (0, 0). Black hides that pixel, so the corner
  // keeps the label's white background.
  CLabelPeer* label = Label(0, 30, 20);
  Bind(label, "label");
  auto bitmap = std::make_unique<CFbsBitmap>();
  auto mask = std::make_unique<CFbsBitmap>();
  ASSERT_EQ(bitmap->Create(TSize(4, 4), EColor64K), KErrNone);
  ASSERT_EQ(mask->Create(TSize(4, 4), EGray256), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(bitmap.get());
  gc->SetBrushColor(KRgbRed);
  gc->Clear();
  gc->ActivateBitmap(mask.get());
  gc->SetBrushColor(KRgbWhite);
  gc->Clear();
  gc->SetBrushColor(KRgbBlack);
  gc->Clear(TRect(0, 0, 1, 1));
  auto image = std::make_unique<TBorrowedImage>(bitmap.get(), mask.get());
  label->setImage(image.get());
  // All three objects go before the label is shown and drawn. The label must draw from what it
  // took at setImage.
  image.reset();
  bitmap.reset();
  mask.reset();
  label->setVisible(1);
  RunReady();
  // The paint callback gives the rectangle in the label's own coordinates, 0,0 to 30,20.
  EXPECT_EQ(TakeCalls(), "PaintCallback(label,0,0,30,20)");
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  for (TInt y = 0; y < 20; ++y) {
    for (TInt x = 0; x < 30; ++x) {
      TRgb seen;
      // Screen pixels are offset by the label's position (10, 20).
      screen.GetPixel(seen, TPoint(10 + x, 20 + y));
      const bool red = x < 4 && y < 4 && (x > 0 || y > 0);
      ASSERT_EQ(seen, red ? KRgbRed : KRgbWhite) << x << "," << y;
    }
  }
}

// A shorter text replaces a longer one on the screen: past the new
// text's end the label shows only its background, and so does a label
// whose text is emptied.
TEST_F(LabelTest, AShorterTextLeavesNothingOfTheOldOne) {
  // The pixels of the label's rectangle on the screen, from aLeft on, that
  // are not its white background.
  const auto ink = [](TInt aLeft) {
    CFbsBitmap screen;
    // A failed copy returns -1, which fails both the "greater than 0" and the "equal to 0" checks.
    if (CopyScreen(screen) != KErrNone) return -1;
    TInt count = 0;
    for (TInt y = 20; y < 40; ++y) {
      // The scan covers x from aLeft up to 109 and y from 20 to 39, the rest of the label's 100x20
      // rectangle.
      for (TInt x = aLeft; x < 110; ++x) {
        TRgb seen;
        screen.GetPixel(seen, TPoint(x, y));
        count += seen != KRgbWhite;
      }
    }
    return count;
  };
  const struct {
    const char* iName;
    const char16_t* iNew;
  } rows[] = {{"shorter", u"Hi"}, {"empty", u""}};
  // These labels get no setFont. The new text's width is measured in the environment's normal font
  // to find where its ink can end.
  const CFont& font = *CCoeEnv::Static()->NormalFont();  // one with ink
  for (const auto& row : rows) {
    CLabelPeer* label = new CLabelPeer(iContainer, 0);
    label->ConstructL();
    iPeers.push_back(label);
    label->setBounds(10, 20, 100, 20);
    label->setVisible(1);
    Set(label, u"A much longer text");
    RunReady();
    EXPECT_GT(ink(10), 0) << "the long text shows";
    Set(label, row.iNew);
    RunReady();
    // For "Hi", scanning starts one pixel past 10 plus its width, so the end of the last glyph is
    // not counted. For the empty text the width is 0 and the whole label from x = 11 must be
    // white.
    const TInt end = 10 + font.TextWidthInPixels(TPtrC16(reinterpret_cast<const TText16*>(row.iNew)));
    EXPECT_EQ(ink(end + 1), 0) << "old text left beside the " << row.iName << " text";
    // Hiding the label and redrawing keeps it out of the next row's checks on the same rectangle.
    label->setVisible(0);
    RunReady();
  }
}

TEST_F(LabelTest, InputGoesToJava) {
  CLabelPeer* label = Label(0, 30, 20);
  Bind(label, "label");
  label->setVisible(1);
  RunReady();
  TakeCalls();
  // A tap at screen (15, 25) is (5, 5) inside the label at (10, 20). The pointer callback reports
  // the label-relative point after its leading 1.
  Pen(TRawEvent::EButton1Down, 15, 25);
  Pen(TRawEvent::EButton1Up, 15, 25);
  const std::string calls = TakeCalls();
  EXPECT_NE(calls.find("PointerCallback(label,1,5,5"), std::string::npos) << calls;
  const TKeyEvent key = {'a', 'A', 0, 0};
  EXPECT_EQ(label->OfferKeyEventL(key, EEventKey), EKeyWasConsumed);
}

}  // namespace
