#include <bitstd.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <pixel_golden.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

typedef CGraphicsContext G;

const TRgb KCyan(0, 255, 255);
const golden::TLegend KLegend = {{'.', KRgbWhite}, {'#', KRgbBlack}, {'o', KRgbRed}, {'c', KCyan}};

// The test font: 'a' is 5 wide with a 4 x 7 ink box on the baseline, 'i' 2
// with a 1 x 7 box, 'g' 5 with a 4 x 9 box reaching 2 rows below, a space 4
// without ink. A white EColor64K bitmap, black pen, red brush.
class Text : public ::testing::Test {
protected:
  void SetUp() override { Start(EColor64K, TSize(12, 10)); }
  void Start(TDisplayMode aMode, const TSize& aSize) {
    iTarget.Reset();
    ASSERT_EQ(iTarget.Create(aSize, aMode), KErrNone);
    iGc.reset(CFbsBitGc::NewL());
    iGc->ActivateBitmap(&iTarget);
    iGc->SetBrushColor(KRgbWhite);
    iGc->Clear();
    iGc->SetBrushColor(KRgbRed);
    iGc->UseFont(&FontStore::TestFont());
  }
  std::vector<TUint8> Bytes() const {
    const TUint8* data = reinterpret_cast<const TUint8*>(iTarget.DataAddress());
    return std::vector<TUint8>(data, data + iTarget.DataStride() * iTarget.SizeInPixels().iHeight);
  }
  CFbsBitmap iTarget;
  std::unique_ptr<CFbsBitGc> iGc;
};

struct TextRow {
  const char* iName;
  std::function<void(CFbsBitGc&)> iDraw;
  const char* iPixels;
};

class TextPixels : public Text, public ::testing::WithParamInterface<TextRow> {};

TEST_P(TextPixels, PaintTheGlyphsInk) {
  GetParam().iDraw(*iGc);
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, GetParam().iPixels, GetParam().iName));
}

const TextRow KTexts[] = {
    {"on_the_baseline", [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"ai"), TPoint(1, 8)); },
     R"(............
        .####.#.....
        .####.#.....
        .####.#.....
        .####.#.....
        .####.#.....
        .####.#.....
        .####.#.....
        ............
        ............)"},
    {"descender_and_space", [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"g i"), TPoint(0, 7)); },
     R"(####.....#..
        ####.....#..
        ####.....#..
        ####.....#..
        ####.....#..
        ####.....#..
        ####.....#..
        ####........
        ####........
        ............)"},
    {"box_left_with_margin",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"a"), TRect(1, 0, 9, 10), 8, G::ELeft, 1);
     },
     R"(.oooooooo...
        .o####ooo...
        .o####ooo...
        .o####ooo...
        .o####ooo...
        .o####ooo...
        .o####ooo...
        .o####ooo...
        .oooooooo...
        .oooooooo...)"},
    {"box_right_with_margin",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"a"), TRect(0, 1, 10, 9), 7, G::ERight, 1);
     },
     R"(............
        oooo####oo..
        oooo####oo..
        oooo####oo..
        oooo####oo..
        oooo####oo..
        oooo####oo..
        oooo####oo..
        oooooooooo..
        ............)"},
    {"box_centred",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"a"), TRect(0, 0, 11, 9), 8, G::ECenter);
     },
     R"(ooooooooooo.
        ooo####oooo.
        ooo####oooo.
        ooo####oooo.
        ooo####oooo.
        ooo####oooo.
        ooo####oooo.
        ooo####oooo.
        ooooooooooo.
        ............)"},
    // Without a brush only the ink inside the box shows.
    {"clipped_to_the_box", [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"a"), TRect(0, 2, 3, 6), 6); },
     R"(............
        ............
        ###.........
        ###.........
        ###.........
        ###.........
        ............
        ............
        ............
        ............)"},
    {"clipped_to_the_clipping_rect",
     [](CFbsBitGc& aGc) {
       aGc.SetClippingRect(TRect(0, 0, 3, 4));
       aGc.DrawText(TPtrC(u"a"), TPoint(0, 8));
     },
     R"(............
        ###.........
        ###.........
        ###.........
        ............
        ............
        ............
        ............
        ............
        ............)"},
    {"moved_by_the_origin",
     [](CFbsBitGc& aGc) {
       aGc.SetOrigin(TPoint(7, 2));
       aGc.DrawText(TPtrC(u"a"), TPoint(0, 8));
     },
     R"(............
        ............
        ............
        .......####.
        .......####.
        .......####.
        .......####.
        .......####.
        .......####.
        .......####.)"},
    // The pen's dashes do not cut glyphs; a null pen draws none, the box
    // is filled all the same.
    {"dashed_pen_draws_whole_glyphs",
     [](CFbsBitGc& aGc) {
       aGc.SetPenStyle(G::EDottedPen);
       aGc.DrawText(TPtrC(u"i"), TPoint(0, 8));
     },
     R"(............
        #...........
        #...........
        #...........
        #...........
        #...........
        #...........
        #...........
        ............
        ............)"},
    {"null_pen_fills_the_box_only",
     [](CFbsBitGc& aGc) {
       aGc.SetPenStyle(G::ENullPen);
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"a"), TPoint(0, 8));
       aGc.DrawText(TPtrC(u"a"), TRect(0, 0, 3, 2), 8);
     },
     R"(ooo.........
        ooo.........
        ............)"},
    {"no_font_no_glyphs",
     [](CFbsBitGc& aGc) {
       aGc.DiscardFont();
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"a"), TPoint(0, 8));
       aGc.DrawText(TPtrC(u"a"), TRect(0, 0, 3, 2), 8);
     },
     R"(ooo.........
        ooo.........
        ............)"},
    // XOR flips each pixel once: the box by the brush (white to cyan), the
    // ink by the black pen (white stays white).
    {"xor_box_and_ink_once",
     [](CFbsBitGc& aGc) {
       aGc.SetDrawMode(G::EDrawModeXOR);
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawText(TPtrC(u"ai"), TRect(0, 0, 9, 9), 8);
     },
     R"(ccccccccc...
        ....c.ccc...
        ....c.ccc...
        ....c.ccc...
        ....c.ccc...
        ....c.ccc...
        ....c.ccc...
        ....c.ccc...
        ccccccccc...
        ............)"},
};

INSTANTIATE_TEST_SUITE_P(Golden, TextPixels, ::testing::ValuesIn(KTexts),
                         [](const ::testing::TestParamInfo<TextRow>& aInfo) { return aInfo.param.iName; });

// Drawn twice in XOR, both forms leave the bitmap as it was, even with
// coordinates far outside it.
TEST_F(Text, XorTwiceRestores) {
  iGc->SetBrushStyle(G::ESolidBrush);
  iGc->SetBrushColor(TRgb(10, 200, 30));
  iGc->SetPenColor(TRgb(90, 20, 160));
  iGc->Clear(TRect(2, 2, 8, 6));
  const std::vector<TUint8> before = Bytes();
  iGc->SetDrawMode(G::EDrawModeXOR);
  const std::vector<std::function<void()>> draws = {
      [&] { iGc->DrawText(TPtrC(u"gaim"), TPoint(-2, 7)); },
      [&] { iGc->DrawText(TPtrC(u"gaim"), TRect(1, 1, 11, 9), 7, G::ECenter); },
      [&] { iGc->DrawText(TPtrC(u"Wa"), TRect(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt), KMaxTInt); },
      [&] { iGc->DrawText(TPtrC(u"a"), TPoint(KMaxTInt, KMinTInt)); },
  };
  for (size_t i = 0; i < draws.size(); ++i) {
    SCOPED_TRACE(i);
    draws[i]();
    draws[i]();
    EXPECT_EQ(Bytes(), before);
  }
}

// Each mode takes the glyphs: black ink, the rest untouched.
TEST_F(Text, EveryModeTakesTheInk) {
  const TDisplayMode modes[] = {EGray2,   EGray4,    EGray16,    EGray256,  EColor16,
                                EColor256, EColor64K, EColor16M, EColor4K, EColor16MU};
  for (TDisplayMode mode : modes) {
    SCOPED_TRACE(mode);
    Start(mode, TSize(7, 9));
    iGc->DrawText(TPtrC(u"i"), TPoint(2, 8));
    for (TInt y = 0; y < 9; ++y)
      for (TInt x = 0; x < 7; ++x) {
        TRgb color;
        iTarget.GetPixel(color, TPoint(x, y));
        ASSERT_EQ(color, x == 2 && y >= 1 && y <= 7 ? KRgbBlack : KRgbWhite) << x << "," << y;
      }
  }
}

// The context keeps a shared font it uses: its owner gives it back, and the
// font goes on drawing, the same font, until the context discards it.
TEST_F(Text, UseFontKeepsASharedFont) {
  CFont* font = nullptr;
  ASSERT_EQ(FontStore::GetNearestFontInPixels(font, TFontSpec(TPtrC(u"System"), 9)), KErrNone);
  Start(EColor64K, TSize(20, 12));
  iGc->UseFont(font);
  FontStore::ReleaseFont(font);
  iGc->DrawText(TPtrC(u"W"), TPoint(1, 9));
  TInt inked = 0;
  for (TInt y = 0; y < 12; ++y)
    for (TInt x = 0; x < 20; ++x) {
      TRgb color;
      iTarget.GetPixel(color, TPoint(x, y));
      inked += color == KRgbBlack;
    }
  EXPECT_GT(inked, 4);
  CFont* again = nullptr;
  ASSERT_EQ(FontStore::GetNearestFontInPixels(again, TFontSpec(TPtrC(u"System"), 9)), KErrNone);
  EXPECT_EQ(again, font);
  FontStore::ReleaseFont(again);
  iGc->UseFont(font);  // the same font again keeps it
  iGc->DrawText(TPtrC(u"W"), TPoint(1, 9));
  iGc->DiscardFont();
}

}  // namespace
