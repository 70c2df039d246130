// The context's text, a row of coverage at a time, against the reference
// that paints one pixel at a time: in every display mode, for the test font
// and FreeType faces, a table of texts (at a baseline and in boxes of each
// alignment, cut by clipping rectangles, the target's edges and the box)
// drawn in each style (plain and XOR, with and without a solid brush, with
// a null pen), the target's bytes must be the reference's.
#include <bitstd.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <noise.h>
#include <text_reference.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef CGraphicsContext G;

const TDisplayMode KModes[] = {EGray2,   EGray4,    EGray16,   EGray256,   EColor16,  EColor256,
                               EColor4K, EColor64K, EColor16M, EColor16MU, EColor16MA};

const TSize KTargetSize(61, 23);

// Pixel values from a seeded generator (XOR reads them), in the bits the
// mode uses; the bytes past a row's last pixel hold noise too.
void PixelNoise(CFbsBitmap& aBitmap, TUint32 aSeed) {
  Noise(aBitmap, aSeed);
  TBitmapUtil util(&aBitmap);
  for (TInt y = 0; y < aBitmap.SizeInPixels().iHeight; ++y)
    for (TInt x = 0; x < aBitmap.SizeInPixels().iWidth; ++x) {
      util.Begin(TPoint(x, y));
      util.SetPixel(util.GetPixel());
      util.End();
    }
}

std::vector<TUint8> Bytes(const CFbsBitmap& aBitmap) {
  const TUint8* data = reinterpret_cast<const TUint8*>(aBitmap.DataAddress());
  return std::vector<TUint8>(data, data + aBitmap.DataStride() * aBitmap.SizeInPixels().iHeight);
}

// One text drawn: at a baseline point, or in a box when iBox is not empty.
struct TText {
  const char* iName;
  const char16_t* iText;
  TRect iClip;  // empty for none
  TPoint iAt;
  TRect iBox = TRect();
  TInt iBaseline = 0;
  G::TTextAlign iAlign = G::ELeft;
  TInt iMargin = 0;
};

const TText KTexts[] = {
    {"AtABaseline", u"Quick fox", TRect(), TPoint(1, 14)},
    {"OffEveryEdge", u"gWjq|Ay", TRect(), TPoint(-4, 4)},
    {"PastTheRightAndBottom", u"jumps gy", TRect(), TPoint(38, 22)},
    {"ClipCutsGlyphs", u"Wavy lazy", TRect(3, 5, 27, 12), TPoint(0, 13)},
    {"ClipOfOnePixelColumn", u"MMM", TRect(6, 0, 7, 23), TPoint(2, 15)},
    {"ClipBesideTheText", u"abc", TRect(40, 0, 61, 23), TPoint(0, 15)},
    {"SpacesAndAMissingCharacter", u"a  \u4e00 b", TRect(), TPoint(3, 16)},
    {"OddPixelStarts", u"iiiiiiiiiii", TRect(), TPoint(1, 12)},
    {"BoxLeftWithMargin", u"Boxed g", TRect(), TPoint(), TRect(2, 3, 50, 18), 11, G::ELeft, 3},
    {"BoxRight", u"Right", TRect(), TPoint(), TRect(5, 2, 57, 20), 12, G::ERight, 2},
    {"BoxCentredCutsTheText", u"Centred wide text", TRect(), TPoint(), TRect(9, 4, 40, 15), 9, G::ECenter, 1},
    {"BoxClippedAndCut", u"Wj yq", TRect(0, 7, 30, 23), TPoint(), TRect(-3, 2, 26, 21), 13, G::ELeft, 0},
    {"BoxPastTheTarget", u"Hg", TRect(), TPoint(), TRect(50, 10, 80, 40), 9, G::ELeft, 1},
};

// How a text is drawn: draw mode, brush, pen.
struct TStyleRow {
  const char* iName;
  textreference::TStyle iStyle;
};

const TRgb KPen(0x12, 0xA4, 0x5F);
const TRgb KBrush(0xE0, 0x33, 0x90);

const TStyleRow KStyles[] = {
    {"Plain", {KPen, KBrush, ETrue, EFalse, EFalse}},
    {"PlainOnABrush", {KPen, KBrush, ETrue, ETrue, EFalse}},
    {"Xor", {KPen, KBrush, ETrue, EFalse, ETrue}},
    {"XorOnABrush", {KPen, KBrush, ETrue, ETrue, ETrue}},
    {"NullPenOnABrush", {KPen, KBrush, EFalse, ETrue, EFalse}},
    {"BlackAndWhite", {KRgbBlack, KRgbWhite, ETrue, ETrue, EFalse}},
};

// A font whose glyphs have coverage of every level, not only 0 and 255:
// each 11 x 9, from 2 left of the pen to 7 below the baseline, a gradient
// that differs from character to character.
class TGradientFont : public CFont {
public:
  TGradientFont() {
    for (TInt c = 0; c < 4; ++c)
      for (TInt i = 0; i < 99; ++i) iCoverage[c][i] = TUint8((i % 11) * 29 + (i / 11) * 13 + c * 71);
  }
  TInt HeightInPixels() const override { return 12; }
  TInt AscentInPixels() const override { return 9; }
  TInt DescentInPixels() const override { return 3; }
  TInt CharWidthInPixels(TChar) const override { return 8; }
  TInt MaxCharWidthInPixels() const override { return 8; }
  TFontSpec FontSpecInTwips() const override { return TFontSpec(); }
  TCharacterDataAvailability GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics, const TUint8*& aBitmap,
                                              TSize& aBitmapSize) const override {
    aMetrics = TOpenFontCharMetrics(11, 9, -2, 7, 8);
    aBitmap = iCoverage[aCode % 4];
    aBitmapSize = TSize(11, 9);
    return EAllCharacterData;
  }

private:
  TUint8 iCoverage[4][99];
};

// A font for a row: the test font, a FreeType face of the store in pixels
// (given back afterwards), or the gradient font.
struct TFontRow {
  const char* iName;
  const char16_t* iTypeface;  // null for the test font or the gradient font
  TInt iHeight;
  TBool iItalic;
  TBool iGradient = EFalse;
};

const TFontRow KFonts[] = {
    {"TestFont", nullptr, 0, EFalse},
    {"Gradient", nullptr, 0, EFalse, ETrue},
    {"System14", u"System", 14, EFalse},
    {"NewTimesItalic17", u"NewTimes", 17, ETrue},  // glyph boxes that overlap
    {"NewCourier9", u"NewCourier", 9, EFalse},
};

class Text : public ::testing::TestWithParam<TDisplayMode> {};

TEST_P(Text, RowsMatchThePixelAtATimeReference) {
  const TGradientFont gradient;
  for (const TFontRow& fontRow : KFonts) {
    const CFont* font = fontRow.iGradient ? static_cast<const CFont*>(&gradient) : &FontStore::TestFont();
    CFont* shared = nullptr;
    if (fontRow.iTypeface) {
      TFontSpec spec(TPtrC(reinterpret_cast<const TText16*>(fontRow.iTypeface)), fontRow.iHeight);
      if (fontRow.iItalic) spec.iFontStyle.SetPosture(EPostureItalic);
      ASSERT_EQ(FontStore::GetNearestFontInPixels(shared, spec), KErrNone);
      font = shared;
    }
    for (const TText& text : KTexts) {
      const TPtrC characters(reinterpret_cast<const TText16*>(text.iText));
      for (const TStyleRow& style : KStyles) {
        SCOPED_TRACE(std::string(fontRow.iName) + " " + text.iName + " " + style.iName);
        CFbsBitmap target;
        CFbsBitmap expected;
        ASSERT_EQ(target.Create(KTargetSize, GetParam()), KErrNone);
        ASSERT_EQ(expected.Create(KTargetSize, GetParam()), KErrNone);
        PixelNoise(target, 11);
        PixelNoise(expected, 11);
        std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
        gc->ActivateBitmap(&target);
        gc->UseFont(font);
        gc->SetPenColor(style.iStyle.iPen);
        gc->SetBrushColor(style.iStyle.iBrush);
        gc->SetPenStyle(style.iStyle.iPenVisible ? G::ESolidPen : G::ENullPen);
        gc->SetBrushStyle(style.iStyle.iSolidBrush ? G::ESolidBrush : G::ENullBrush);
        gc->SetDrawMode(style.iStyle.iXor ? G::EDrawModeXOR : G::EDrawModePEN);
        TRect clip(KTargetSize);
        if (!text.iClip.IsEmpty()) {
          gc->SetClippingRect(text.iClip);
          clip.Intersection(text.iClip);
        }
        if (text.iBox.IsEmpty()) {
          gc->DrawText(characters, text.iAt);
          textreference::DrawText(expected, clip, style.iStyle, *font, characters, text.iAt);
        } else {
          gc->DrawText(characters, text.iBox, text.iBaseline, text.iAlign, text.iMargin);
          textreference::DrawText(expected, clip, style.iStyle, *font, characters, text.iBox, text.iBaseline,
                                  text.iAlign, text.iMargin);
        }
        EXPECT_EQ(Bytes(target), Bytes(expected));
      }
    }
    FontStore::ReleaseFont(shared);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Text, ::testing::ValuesIn(KModes),
                         [](const auto& aInfo) { return "Mode" + std::to_string(int(aInfo.param)); });

// A reference that painted nothing would pass beside a context that paints
// nothing: the text's ink arrives in the pen's colour, and only there.
TEST(TextReference, PaintsTheInkInThePenColour) {
  CFbsBitmap target;
  ASSERT_EQ(target.Create(TSize(12, 10), EColor64K), KErrNone);
  const textreference::TStyle style = {KRgbRed, KRgbWhite, ETrue, EFalse, EFalse};
  // The test font's 'i': a 1 x 7 ink box from the pen, on rows 1 to 7 above
  // the baseline at 8.
  textreference::DrawText(target, TRect(target.SizeInPixels()), style, FontStore::TestFont(), TPtrC(u"i"),
                          TPoint(2, 8));
  TInt red = 0;
  for (TInt y = 0; y < 10; ++y)
    for (TInt x = 0; x < 12; ++x) {
      TRgb colour;
      target.GetPixel(colour, TPoint(x, y));
      red += colour == KRgbRed;
      EXPECT_TRUE(colour == KRgbRed || colour == KRgbWhite) << x << "," << y;
    }
  EXPECT_EQ(red, 7);
}

}  // namespace
