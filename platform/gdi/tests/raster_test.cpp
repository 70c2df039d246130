/*
 * Checks CFbsBitGc drawing pixel by pixel. The Raster fixture gives each test a white bitmap and a
 * context made by Start; a test may call Start again to switch mode or size, which replaces both
 * the target and the context. The Shapes suite runs each KShapes row's drawing steps on the
 * default 12 x 10 EColor64K target and compares the result with the row's picture through
 * golden::Matches, whose characters KLegend maps to colours. The other tests read the result back
 * as raw bytes through DataAddress and DataStride, to check XOR reversal and fills bit by bit in
 * each mode, or through GetPixel, to compare two drawing paths or modes, copied areas and what a
 * context does with a font it holds.
 */
#include <bitstd.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <pixel_golden.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

typedef CGraphicsContext G;

const TRgb KCyan(0, 255, 255);
// '.' is the white background, '#' the black pen, 'o' the red brush, and 'c' is white XOR red:
// (255,255,255) ^ (255,0,0) = (0,255,255).
const golden::TLegend KLegend = {{'.', KRgbWhite}, {'#', KRgbBlack}, {'o', KRgbRed}, {'c', KCyan}};

// A white EColor64K bitmap of 12 x 10 pixels with a context drawing into it:
// black pen, red brush when one is asked for.
class Raster : public ::testing::Test {
protected:
  // Tests that need another mode or size call Start again themselves.
  void SetUp() override { Start(EColor64K, TSize(12, 10)); }
  // The order matters. Clear runs with a white brush so the whole target starts white, and only
  // then does red become the brush, for the shapes that turn on a solid brush style.
  void Start(TDisplayMode aMode, const TSize& aSize) {
    ASSERT_EQ(iTarget.Create(aSize, aMode), KErrNone);
    iGc.reset(CFbsBitGc::NewL());
    iGc->ActivateBitmap(&iTarget);
    iGc->SetBrushColor(KRgbWhite);
    iGc->Clear();
    iGc->SetBrushColor(KRgbRed);
    // With the test font, glyphs are plain ink boxes of fixed size, so text pictures can be
    // written out by hand.
    iGc->UseFont(&FontStore::TestFont());
  }
  CFbsBitmap iTarget;
  std::unique_ptr<CFbsBitGc> iGc;
};

// iName becomes the test's name, so it holds only letters and underscores; iPixels is the expected
// picture in KLegend's characters.
struct ShapeRow {
  const char* iName;
  std::function<void(CFbsBitGc&)> iDraw;
  const char* iPixels;
};

class Shapes : public Raster, public ::testing::WithParamInterface<ShapeRow> {};

TEST_P(Shapes, PaintExactlyTheirPixels) {
  GetParam().iDraw(*iGc);
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, GetParam().iPixels, GetParam().iName));
}

// Solid keeps the default pen, so the shape gets a black outline over a red inside; FillOnly drops
// the outline.
void Solid(CFbsBitGc& aGc) { aGc.SetBrushStyle(G::ESolidBrush); }
void FillOnly(CFbsBitGc& aGc) {
  aGc.SetBrushStyle(G::ESolidBrush);
  aGc.SetPenStyle(G::ENullPen);
}

// 'a' on the baseline at (0, 8) and in the box (0, 0)-(3, 2), with a solid
// brush.
void BaselineAndBox(CFbsBitGc& aGc) {
  // With a solid brush, the box (0,0)-(3,2) is filled red whether or not a glyph is drawn; the two
  // rows using this helper show that box and nothing of the baseline text.
  aGc.SetBrushStyle(G::ESolidBrush);
  aGc.DrawText(TPtrC(u"a"), TPoint(0, 8));
  aGc.DrawText(TPtrC(u"a"), TRect(0, 0, 3, 2), 8);
}

const TPoint KBowTie[] = {TPoint(0, 0), TPoint(4, 0), TPoint(4, 4), TPoint(0, 4), TPoint(0, 0),
                          TPoint(2, 2), TPoint(6, 2), TPoint(6, 6), TPoint(2, 6), TPoint(2, 2)};

// Worked case for the first two rows: (0,0) to (5,2) paints (4,2) but not its end (5,2), while the
// same line drawn backwards starts at (5,2), paints it, and leaves out (0,0).
const ShapeRow KShapes[] = {
    {"line_leaves_out_its_end", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(0, 0), TPoint(5, 2)); },
     R"(##....
        ..##..
        ....#.
        ......)"},
    {"line_backwards", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(5, 2), TPoint(0, 0)); },
     R"(.#....
        ..##..
        ....##)"},
    {"line_steep", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(1, 0), TPoint(2, 4)); },
     R"(.#..
        .#..
        ..#.
        ..#.
        ....)"},
    {"line_to_itself", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(1, 1), TPoint(1, 1)); },
     R"(...
        ...)"},
    {"line_dotted",
     [](CFbsBitGc& aGc) {
       // The dotted pen paints one pixel and skips two: of the pixels 0 to 8 (9 is the end, left
       // out), it paints 0, 3 and 6.
       aGc.SetPenStyle(G::EDottedPen);
       aGc.DrawLine(TPoint(0, 0), TPoint(9, 0));
     },
     R"(#..#..#.....)"},
    {"line_wide_odd",
     [](CFbsBitGc& aGc) {
       // A 3 x 3 pen reaches one pixel past the line on each side: rows 1 to 3 and columns 0 to 7,
       // so with a wide pen both ends are painted.
       aGc.SetPenSize(TSize(3, 3));
       aGc.DrawLine(TPoint(1, 2), TPoint(6, 2));
     },
     R"(..........
        ########..
        ########..
        ########..
        ..........)"},
    {"line_wide_even",
     [](CFbsBitGc& aGc) {
       // An even 2 x 2 pen reaches one pixel up and to the left only: rows 0 and 1, columns 0 to
       // 5.
       aGc.SetPenSize(TSize(2, 2));
       aGc.DrawLine(TPoint(1, 1), TPoint(5, 1));
     },
     R"(######..
        ######..
        ........)"},
    {"rect_null_pen_fills_its_area",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       // The bottom-right corner is exclusive: TRect(1, 1, 4, 3) fills columns 1 to 3 and rows 1
       // and 2.
       aGc.DrawRect(TRect(1, 1, 4, 3));
     },
     R"(.....
        .ooo.
        .ooo.
        .....)"},
    {"rect_outline_and_inside",
     [](CFbsBitGc& aGc) {
       Solid(aGc);
       aGc.DrawRect(TRect(0, 0, 5, 4));
     },
     R"(#####.
        #ooo#.
        #ooo#.
        #####.
        ......)"},
    {"rect_wide_pen",
     [](CFbsBitGc& aGc) {
       Solid(aGc);
       // A pen of 2 x 1 makes the side edges two columns wide (0-1 and 4-5) and the top and bottom
       // one row high.
       aGc.SetPenSize(TSize(2, 1));
       aGc.DrawRect(TRect(0, 0, 6, 4));
     },
     R"(######
        ##oo##
        ##oo##
        ######)"},
    {"ellipse_7x5",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       aGc.DrawEllipse(TRect(0, 0, 7, 5));
     },
     R"(.ooooo..
        ooooooo.
        ooooooo.
        ooooooo.
        .ooooo..
        ........)"},
    {"ellipse_7x5_outline",
     [](CFbsBitGc& aGc) {
       Solid(aGc);
       aGc.DrawEllipse(TRect(0, 0, 7, 5));
     },
     R"(.#####.
        #ooooo#
        #ooooo#
        #ooooo#
        .#####.)"},
    {"ellipse_8x8",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       aGc.DrawEllipse(TRect(0, 0, 8, 8));
     },
     R"(..oooo...
        .oooooo..
        oooooooo.
        oooooooo.
        oooooooo.
        oooooooo.
        .oooooo..
        ..oooo...
        .........)"},
    {"round_rect",
     [](CFbsBitGc& aGc) {
       Solid(aGc);
       aGc.DrawRoundRect(TRect(0, 0, 8, 6), TSize(4, 4));
     },
     R"(.######.
        #oooooo#
        #oooooo#
        #oooooo#
        #oooooo#
        .######.)"},
    {"round_rect_corners_held_to_its_size",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       // Corners far larger than the rectangle are held to its size, so this picture equals
       // ellipse_7x5's fill.
       aGc.DrawRoundRect(TRect(0, 0, 7, 5), TSize(100, 100));
     },
     R"(.ooooo.
        ooooooo
        ooooooo
        ooooooo
        .ooooo.)"},
    {"arc_quarter", [](CFbsBitGc& aGc) { aGc.DrawArc(TRect(0, 0, 7, 7), TPoint(7, 3), TPoint(3, 0)); },
     R"(...##..
        .....#.
        ......#
        ......#
        .......
        .......
        .......)"},
    {"arc_equal_rays_whole", [](CFbsBitGc& aGc) { aGc.DrawArc(TRect(0, 0, 7, 7), TPoint(7, 3), TPoint(7, 3)); },
     R"(..###..
        .#...#.
        #.....#
        #.....#
        #.....#
        .#...#.
        ..###..)"},
    {"pie_quarter_filled",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       // A filled quarter sector, which also reaches the centre pixel (3,3).
       aGc.DrawPie(TRect(0, 0, 7, 7), TPoint(7, 3), TPoint(3, 0));
     },
     R"(...oo..
        ...ooo.
        ...oooo
        ...o...
        .......)"},
    {"polyline_paints_its_last_point",
     [](CFbsBitGc& aGc) {
       const TPoint points[] = {TPoint(0, 0), TPoint(3, 0), TPoint(3, 2)};
       // Unlike DrawLine, a polyline paints its last point, (3,2).
       aGc.DrawPolyLine(points, 3);
     },
     R"(####.
        ...#.
        ...#.
        .....)"},
    {"polygon_triangle",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       const TPoint points[] = {TPoint(0, 0), TPoint(6, 0), TPoint(0, 6)};
       // The fill stops short of the diagonal edge: row 0 ends at column 4, row 4 at column 0.
       aGc.DrawPolygon(points, 3);
     },
     R"(ooooo..
        oooo...
        ooo....
        oo.....
        o......
        .......)"},
    {"polygon_even_odd",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       // Under even-odd the overlap (2,2)-(3,3) is crossed twice and stays empty; winding in the
       // next row fills it.
       aGc.DrawPolygon(KBowTie, 10, G::EAlternate);
     },
     R"(oooo...
        oooo...
        oo..oo.
        oo..oo.
        ..oooo.
        ..oooo.
        .......)"},
    {"polygon_winding",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       aGc.DrawPolygon(KBowTie, 10, G::EWinding);
     },
     R"(oooo...
        oooo...
        oooooo.
        oooooo.
        ..oooo.
        ..oooo.
        .......)"},
    {"polygon_outline_closes",
     [](CFbsBitGc& aGc) {
       const TPoint points[] = {TPoint(0, 0), TPoint(3, 0), TPoint(3, 3), TPoint(0, 3)};
       // The outline closes itself: the side from (0,3) back to (0,0) is drawn without a fifth
       // point.
       aGc.DrawPolygon(points, 4);
     },
     R"(####.
        #..#.
        #..#.
        ####.
        .....)"},
    {"origin_and_clip",
     [](CFbsBitGc& aGc) {
       FillOnly(aGc);
       // The clipping rectangle is moved by the origin too: (0,0)-(3,2) becomes columns 2 to 4 and
       // rows 1 and 2 of the target.
       aGc.SetOrigin(TPoint(2, 1));
       aGc.SetClippingRect(TRect(0, 0, 3, 2));
       aGc.DrawEllipse(TRect(-1, -1, 7, 7));
     },
     R"(.......
        ..ooo..
        ..ooo..
        .......)"},
    {"counts_of_none_draw_nothing",
     [](CFbsBitGc& aGc) {
       // Zero or negative counts, a null point array, a rectangle with its corners swapped and an
       // ellipse of zero width all draw nothing.
       Solid(aGc);
       const TPoint points[] = {TPoint(0, 0), TPoint(3, 0), TPoint(3, 3)};
       aGc.DrawPolyLine(points, 0);
       aGc.DrawPolyLine(points, -5);
       aGc.DrawPolygon(points, -1);
       aGc.DrawPolyLine(nullptr, 3);
       aGc.DrawRect(TRect(3, 3, 1, 1));
       aGc.DrawEllipse(TRect(0, 0, 0, 5));
     },
     R"(....
        ....
        ....
        ....)"},
    // Text in the test font: 'a' 5 wide with a 4 x 7 ink box on the
    // baseline, 'i' 2 wide with a 1 x 7 box, 'g' 5 with a 4 x 9 box reaching
    // 2 rows below, a space 4 wide without ink.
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
       // The whole box is filled; the pen starts at the left edge 1 plus margin 1, so the ink lies
       // in columns 2 to 5, with the baseline 8 below the box's top.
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
       // The baseline is 1 + 7 = 8. The right margin puts the end of the 5-pixel advance at 10 - 1
       // = 9, so the pen starts at 4 and the 4-wide ink fills columns 4 to 7.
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
       // Centring uses the advance, not the ink: (11 - 5) / 2 = 3, so the ink fills columns 3 to
       // 6.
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
       // The 'a' ink box (columns 0-3, rows 1-7) is cut to columns 0 to 2 and rows 1 to 3.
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
       // Pen (0,8) becomes (7,10), so the ink lies in columns 7 to 10 and rows 3 to 9.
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
       BaselineAndBox(aGc);
     },
     R"(ooo.........
        ooo.........
        ............)"},
    {"no_font_no_glyphs",
     [](CFbsBitGc& aGc) {
       aGc.DiscardFont();
       BaselineAndBox(aGc);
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

// Each row's iName becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Golden, Shapes, ::testing::ValuesIn(KShapes),
                         [](const ::testing::TestParamInfo<ShapeRow>& aInfo) { return aInfo.param.iName; });

// Every primitive, drawn twice in XOR, leaves the target as it was, in
// every mode; a pixel that a primitive covers twice is still flipped once.
TEST_F(Raster, XorTwiceRestoresInEveryMode) {
  const TDisplayMode modes[] = {EGray2, EGray4, EGray16, EGray256, EColor16, EColor256, EColor64K, EColor4K, EColor16M};
  // A five-pointed star that crosses itself, so polygon fills and polylines cover some pixels
  // twice.
  const TPoint star[] = {TPoint(1, 1), TPoint(15, 10), TPoint(2, 11), TPoint(14, 0), TPoint(8, 12)};
  // Most primitives reach past the 17 x 13 target: the line from x = -3 to 20, the ellipse from x
  // = -2, text starting at -2, and a box spanning the whole int range with baseline KMaxTInt.
  const std::function<void(CFbsBitGc&)> primitives[] = {
      [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(-3, 2), TPoint(20, 9)); },
      [&](CFbsBitGc& aGc) { aGc.DrawPolyLine(star, 5); },
      [&](CFbsBitGc& aGc) { aGc.DrawPolygon(star, 5); },
      [](CFbsBitGc& aGc) { aGc.DrawRect(TRect(2, 2, 15, 11)); },
      [](CFbsBitGc& aGc) { aGc.DrawEllipse(TRect(-2, 1, 14, 12)); },
      [](CFbsBitGc& aGc) { aGc.DrawRoundRect(TRect(1, 1, 16, 12), TSize(7, 5)); },
      [](CFbsBitGc& aGc) { aGc.DrawArc(TRect(0, 0, 17, 13), TPoint(17, 3), TPoint(0, 13)); },
      [](CFbsBitGc& aGc) { aGc.DrawPie(TRect(0, 0, 17, 13), TPoint(17, 3), TPoint(0, 13)); },
      [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"gaim"), TPoint(-2, 7)); },
      [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"gaim"), TRect(1, 1, 16, 12), 7, G::ECenter); },
      [](CFbsBitGc& aGc) { aGc.DrawText(TPtrC(u"Wa"), TRect(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt), KMaxTInt); },
  };
  for (TDisplayMode mode : modes) {
    for (size_t p = 0; p < std::size(primitives); ++p) {
      // Pen widths 1 and 3; the wide pen makes neighbouring steps overlap.
      for (TInt pen : {1, 3}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " primitive " << p << " pen " << pen);
        Start(mode, TSize(17, 13));
        // Each row gets its own colour, so a flip is checked against many stored values; row 12,
        // for example, is (228, 171, 116).
        for (TInt y = 0; y < 13; ++y) {  // a background of many values
          iGc->SetBrushColor(TRgb(y * 19, 255 - y * 7, y * 31 % 256));
          iGc->Clear(TRect(0, y, 17, y + 1));
        }
        // The raw bytes of all 13 rows are copied, row padding included, so twice must give back
        // every byte, not just the visible pixels.
        std::vector<TUint8> before(reinterpret_cast<TUint8*>(iTarget.DataAddress()),
                                   reinterpret_cast<TUint8*>(iTarget.DataAddress()) + iTarget.DataStride() * 13);
        iGc->SetDrawMode(G::EDrawModeXOR);
        iGc->SetBrushStyle(G::ESolidBrush);
        iGc->SetBrushColor(TRgb(0x35, 0x9A, 0xC4));
        iGc->SetPenColor(TRgb(0xD8, 0xF1, 0x5E));  // not 0 in any mode
        iGc->SetPenSize(TSize(pen, pen));
        primitives[p](*iGc);
        const std::vector<TUint8> once(reinterpret_cast<TUint8*>(iTarget.DataAddress()),
                                       reinterpret_cast<TUint8*>(iTarget.DataAddress()) + iTarget.DataStride() * 13);
        // The first drawing must change something, or a primitive that painted nothing would pass
        // the second check.
        EXPECT_NE(once, before);
        primitives[p](*iGc);
        const std::vector<TUint8> twice(reinterpret_cast<TUint8*>(iTarget.DataAddress()),
                                        reinterpret_cast<TUint8*>(iTarget.DataAddress()) + iTarget.DataStride() * 13);
        EXPECT_EQ(twice, before);
      }
    }
  }
}

// A fill of every run of a row in the modes under 8 bits a pixel sets the
// run's pixels, each in its place in its byte, and leaves those around it.
TEST_F(Raster, FillsUnderAByteSetOnlyTheirRun) {
  // Modes with under 8 bits a pixel, with their widths in bits.
  const struct {
    TDisplayMode iMode;
    TInt iBits;
  } modes[] = {{EGray2, 1}, {EGray4, 2}, {EGray16, 4}, {EColor16, 4}};
  // A width of 21 leaves each mode's row ending inside a byte: 21 bits for EGray2, 84 for the
  // 4-bit modes.
  const TInt width = 21;
  for (const auto& mode : modes) {
    Start(mode.iMode, TSize(width, 1));
    // The mask for one pixel: 3 for 2 bits, 15 for 4.
    const TUint32 all = (1u << mode.iBits) - 1;
    // Pixel x is read from bit x * bits, counting from the low end of each byte; for EGray4, x = 5
    // is bit 10, which is byte 1 shifted right by 2 and masked with 3.
    const auto pixel = [&](TInt aX) {
      const TInt bit = aX * mode.iBits;
      return TUint32(reinterpret_cast<const TUint8*>(iTarget.DataAddress())[bit / 8] >> (bit % 8)) & all;
    };
    // The value the brush colour stores, from a fill of the whole row.
    iGc->SetBrushColor(KRgbWhite);
    iGc->Clear();
    // The value white stores must not be 0, so a filled pixel can be told apart from the zeroed
    // row.
    const TUint32 value = pixel(0);
    ASSERT_NE(value, 0u);
    // Every run, the empty ones (from == to) and the whole row included, is filled on a row zeroed
    // beforehand.
    for (TInt from = 0; from <= width; ++from) {
      for (TInt to = from; to <= width; ++to) {
        SCOPED_TRACE(testing::Message() << "mode " << mode.iMode << " run " << from << " to " << to);
        std::memset(iTarget.DataAddress(), 0, size_t(iTarget.DataStride()));
        iGc->Clear(TRect(from, 0, to, 1));
        for (TInt x = 0; x < width; ++x) ASSERT_EQ(pixel(x), x >= from && x < to ? value : 0u) << "pixel " << x;
      }
    }
  }
}

// A fill stores the brush's pixel in every pixel of its rectangle,
// whatever its width and start (the wide stores of the pattern and the
// bytes after them), and nothing around it; a fill of whole rows of a
// bitmap whose rows follow each other in memory too. Colours of equal and
// of unequal bytes.
TEST_F(Raster, FillsOfEveryWidthStoreTheBrushPixel) {
  const TDisplayMode modes[] = {EGray2,   EGray4,    EColor16,  EGray256,   EColor256,
                                EColor4K, EColor64K, EColor16M, EColor16MU, EColor16MA};
  const TRgb colours[] = {TRgb(0x12, 0x34, 0x56, 0x78), KRgbWhite, TRgb(0xF0, 0x0F, 0x88)};
  for (TDisplayMode mode : modes) {
    for (TInt width : {61, 64}) {  // 64: the rows follow each other in memory
      Start(mode, TSize(width, 4));
      const TInt bits = TDisplayModeUtils::NumDisplayModeBitsPerPixel(mode);
      // The 12-bit mode keeps each pixel in 16 bits, so pixels are read at a 16-bit pitch.
      const TInt stored = bits == 12 ? 16 : bits;
      // Reads (stored + 7) / 8 bytes little-endian from byte x * stored / 8, then shifts and
      // masks. For EColor16M at x = 3, that is bytes 9 to 11 with no shift. The 64-bit value keeps
      // 1 << 32 defined for the 32-bit modes.
      const auto pixel = [&](TInt aX, TInt aY) {
        const TUint8* row = reinterpret_cast<const TUint8*>(iTarget.DataAddress()) + aY * iTarget.DataStride();
        TUint64 value = 0;
        for (TInt i = 0; i < (stored + 7) / 8; ++i) value |= TUint64(row[aX * stored / 8 + i]) << (8 * i);
        return TUint32(value >> (aX * stored % 8) & ((TUint64(1) << stored) - 1));
      };
      for (const TRgb& colour : colours) {
        // The expected stored value, as the mode utilities give it for the colour.
        const TUint32 value = TDisplayModeUtils::PixelValue(mode, colour);
        iGc->SetBrushColor(colour);
        // The run starts at each of the first six pixels and ends anywhere up to the width, so the
        // stores begin at varied offsets.
        for (TInt from = 0; from < 6; ++from) {
          for (TInt to = from; to <= width; ++to) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << mode << " colour " << colour.Value() << " run " << from << " to " << to);
            std::memset(iTarget.DataAddress(), 0, size_t(iTarget.DataStride()) * 4);
            // Only the full-width run fills all 4 rows; other runs fill rows 1 and 2, leaving rows
            // 0 and 3 and the columns outside the run as the neighbours that must stay 0.
            const TRect rect = from == 0 && to == width ? TRect(0, 0, width, 4) : TRect(from, 1, to, 3);
            iGc->Clear(rect);
            for (TInt y = 0; y < 4; ++y) {
              for (TInt x = 0; x < width; ++x)
                ASSERT_EQ(pixel(x, y), rect.Contains(TPoint(x, y)) ? value : 0u) << "pixel " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST_F(Raster, XorFlipsAPixelOncePerPrimitive) {
  // With white pen XOR on a white background, a pixel flipped once turns black, and one flipped
  // twice turns back to white.
  iGc->SetDrawMode(G::EDrawModeXOR);
  iGc->SetPenColor(KRgbWhite);  // white on white flips to black
  const TPoint there_and_back[] = {TPoint(0, 0), TPoint(4, 0), TPoint(0, 0)};
  // Out to (4,0) and back covers pixels 0 to 4 twice over, yet each one is black, flipped once.
  iGc->DrawPolyLine(there_and_back, 3);
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, "#####.", "xor_once"));
}

// Coordinates anywhere in 32 bits: only the pixels on the target are
// stepped through, and they are the ones the line's own steps give.
TEST_F(Raster, FarCoordinatesAreCutBeforeStepping) {
  // The earlier calls step through coordinates across the whole int range. The expected picture is
  // the red inside of the final ellipse painted over the target, so what those calls must do is
  // finish.
  iGc->DrawLine(TPoint(KMinTInt, KMinTInt), TPoint(KMaxTInt, KMaxTInt));
  iGc->SetOrigin(TPoint(KMaxTInt, KMinTInt));
  // The start becomes (KMinTInt + KMaxTInt, KMaxTInt + KMinTInt) = (-1, -1), and the end (10, -1).
  iGc->DrawLine(TPoint(KMinTInt, KMaxTInt), TPoint(KMinTInt + 11, KMaxTInt));  // lands on row -1
  iGc->SetOrigin(TPoint(0, 0));
  // This runs from far right to far left along row 0, then to (KMaxTInt, 9).
  const TPoint far[] = {TPoint(KMaxTInt, 0), TPoint(KMinTInt, 0), TPoint(KMaxTInt, 9)};
  iGc->SetPenColor(KRgbRed);
  iGc->DrawPolyLine(far, 3);
  iGc->SetBrushStyle(G::ESolidBrush);
  iGc->SetPenSize(TSize(KMaxTInt, KMaxTInt));
  iGc->DrawArc(TRect(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt), TPoint(0, 0), TPoint(5, 5));
  iGc->SetPenSize(TSize(1, 1));
  iGc->DrawEllipse(TRect(KMinTInt, KMinTInt, KMaxTInt, KMaxTInt));  // the inside covers the target
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(oooooooooooo
                                                   oooooooooooo)",
                              "far"));
}

// A shape whose edge lies past the int range once the origin is added:
// its spans are cut to the target in 64 bits, so the far edge paints
// nothing, in every mode (fuzz/regressions/span_past_the_int_range).
TEST_F(Raster, AnEdgePastTheIntRangeIsNotOnTheTarget) {
  for (TDisplayMode mode : {EGray2, EGray256, EColor64K, EColor16MU}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Start(mode, TSize(12, 10));
    // Only the top and bottom edges, rows 2 and 5, reach the target; the left edge is at x = -2
    // and the right edge lies past the int range.
    iGc->SetOrigin(TPoint(KMaxTInt - 8, 0));
    iGc->DrawRect(TRect(-(KMaxTInt - 8) - 2, 2, 17, 6));  // from x = -2 to x = KMaxTInt + 8
    EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(............
                                                     ............
                                                     ############
                                                     ............
                                                     ............
                                                     ############
                                                     ............)",
                                "far_edge"));
  }
}

TEST_F(Raster, FarLineStepsMatchANearOne) {
  // The far line passes (0, 0) with the slope 1/3, as the near one does.
  iGc->DrawLine(TPoint(-3 * 100000000, -100000000), TPoint(3 * 100000000, 100000000));
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(##..........
                                                   ..###.......
                                                   .....###....
                                                   ........###.)",
                              "far_slope", TPoint(0, 0)));
}

// Lines inside the screen's format take a shorter way to the pixels than
// lines cut by the edges or drawn in another mode; all of them paint the
// same pixels.
TEST_F(Raster, ScreenLinesMatchTheGeneralPath) {
  // The EColor16MU bitmap takes the general path and the EColor64K target the screen format's
  // path; both get the same line and the same clipping.
  CFbsBitmap other;
  ASSERT_EQ(other.Create(TSize(31, 23), EColor16MU), KErrNone);
  std::unique_ptr<CFbsBitGc> otherGc(CFbsBitGc::NewL());
  otherGc->ActivateBitmap(&other);
  Start(EColor64K, TSize(31, 23));
  TUint32 seed = 12345;
  // A fixed linear congruential step, so the 200 lines repeat from run to run. next(39) gives -4
  // to 34 and next(31) gives -4 to 26, up to four past the 31 x 23 target on each side.
  auto next = [&seed](TInt aRange) {
    seed = seed * 1103515245u + 12345u;
    return TInt((seed >> 8) % TUint32(aRange)) - 4;  // a few beyond each edge
  };
  for (TInt i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    otherGc->SetBrushColor(KRgbWhite);
    otherGc->Clear();
    iGc->SetBrushColor(KRgbWhite);
    iGc->Clear();
    const TPoint a(next(39), next(31)), b(next(39), next(31));
    for (CFbsBitGc* gc : {iGc.get(), otherGc.get()}) {
      // Odd passes clip to (3,2)-(25,20) and even passes draw unclipped, so lines cut by the clip
      // are compared as well as lines cut by the target's edges.
      if (i % 2) {
        gc->SetClippingRect(TRect(3, 2, 25, 20));
      } else {
        gc->CancelClippingRect();
      }
    }
    iGc->DrawLine(a, b);
    otherGc->DrawLine(a, b);
    // Pixels are compared as colours, since the two modes store them differently.
    for (TInt y = 0; y < 23; ++y)
      for (TInt x = 0; x < 31; ++x) {
        TRgb mine, theirs;
        iTarget.GetPixel(mine, TPoint(x, y));
        other.GetPixel(theirs, TPoint(x, y));
        ASSERT_EQ(mine, theirs) << a.iX << "," << a.iY << " " << b.iX << "," << b.iY << " at " << x << "," << y;
      }
  }
}

// Each mode takes the glyphs: black ink, the rest untouched.
TEST_F(Raster, TextInkInEveryMode) {
  const TDisplayMode modes[] = {EGray2,    EGray4,    EGray16,   EGray256, EColor16,
                                EColor256, EColor64K, EColor16M, EColor4K, EColor16MU};
  for (TDisplayMode mode : modes) {
    SCOPED_TRACE(mode);
    Start(mode, TSize(7, 9));
    // 'i' at pen (2,8) inks column 2, rows 1 to 7, and nothing else.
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
TEST_F(Raster, UseFontKeepsASharedFont) {
  CFont* font = nullptr;
  ASSERT_EQ(FontStore::GetNearestFontInPixels(font, TFontSpec(TPtrC(u"System"), 9)), KErrNone);
  Start(EColor64K, TSize(20, 12));
  iGc->UseFont(font);
  // The store's own hold is given back at once; from here on only the context keeps the font.
  FontStore::ReleaseFont(font);
  iGc->DrawText(TPtrC(u"W"), TPoint(1, 9));
  TInt inked = 0;
  for (TInt y = 0; y < 12; ++y)
    for (TInt x = 0; x < 20; ++x) {
      TRgb color;
      iTarget.GetPixel(color, TPoint(x, y));
      inked += color == KRgbBlack;
    }
  // A 'W' leaves more than 4 black pixels, so the font still draws after its owner gave it back.
  EXPECT_GT(inked, 4);
  CFont* again = nullptr;
  ASSERT_EQ(FontStore::GetNearestFontInPixels(again, TFontSpec(TPtrC(u"System"), 9)), KErrNone);
  // The same spec returns the same font object, because the context still holds it.
  EXPECT_EQ(again, font);
  FontStore::ReleaseFont(again);
  iGc->UseFont(font);  // the same font again keeps it
  iGc->DrawText(TPtrC(u"W"), TPoint(1, 9));
  // Discarding gives up the context's hold on the font.
  iGc->DiscardFont();
}

// CopyRect as if through a buffer, whichever way the areas overlap.
TEST_F(Raster, CopyRectOverlapsFourWays) {
  // Offsets in all four diagonal directions, plus a purely vertical one and a purely horizontal
  // one.
  const TPoint offsets[] = {TPoint(2, 1), TPoint(-2, 1), TPoint(2, -1), TPoint(-2, -1), TPoint(0, 3), TPoint(-1, 0)};
  for (TDisplayMode mode : {EGray256, EGray4, EColor16M}) {
    for (const TPoint& offset : offsets) {
      SCOPED_TRACE(testing::Message() << mode << " " << offset.iX << "," << offset.iY);
      Start(mode, TSize(12, 10));
      for (TInt y = 0; y < 10; ++y)
        for (TInt x = 0; x < 12; ++x) {
          // A grey ramp over x and y, so a pixel copied from the wrong place is likely to show.
          iGc->SetBrushColor(TRgb::Gray256((x * 21 + y * 40) % 256));
          iGc->Clear(TRect(x, y, x + 1, y + 1));
        }
      auto at = [this](TInt aX, TInt aY) {
        TRgb color;
        iTarget.GetPixel(color, TPoint(aX, aY));
        return color;
      };
      std::vector<TRgb> before;
      for (TInt y = 0; y < 10; ++y)
        for (TInt x = 0; x < 12; ++x) before.push_back(at(x, y));
      const TRect rect(1, 2, 9, 8);
      iGc->CopyRect(offset, rect);
      for (TInt y = 0; y < 10; ++y)
        for (TInt x = 0; x < 12; ++x) {
          // A pixel whose source lies inside the rect gets the source's old value; all others keep
          // their own. With offset (2,1), pixel (3,3) takes the old (1,2).
          const TPoint source(x - offset.iX, y - offset.iY);
          const TRgb expected = rect.Contains(source) ? before[source.iY * 12 + source.iX] : before[y * 12 + x];
          ASSERT_EQ(at(x, y), expected) << x << "," << y;
        }
    }
  }
}

}  // namespace
