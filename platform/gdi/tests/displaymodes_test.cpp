// Every shape drawn into every display mode is, pixel for pixel, the shape
// drawn in EColor16M as that mode stores each colour: a fill that runs
// past its edge in one pixel format, or a mode that stores a colour wrong,
// shows against the 24-bit picture.
#include <bitstd.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <modecompare.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// G shortens CGraphicsContext so the pen, brush and fill-rule enums in the shape table stay short.
typedef CGraphicsContext G;

// KCyan is the wide pen's colour in RectWidePen and the brush of RoundRect and TextInABox. KOlive
// is only the colour Clear fills with, so more than black, white and red must be stored in each
// mode.
const TRgb KCyan(0, 255, 255);
const TRgb KOlive(128, 128, 0);

// 13 pixels wide, so that the rows of the sub-word modes end in padding.
const TSize KTargetSize(13, 10);

// A name that also becomes part of the test's name, and the drawing steps, which run on a context
// that Draw has already set up.
struct TShape {
  const char* iName;
  std::function<void(CFbsBitGc&)> iDraw;
};

// A solid brush with a null pen paints only the inside of a shape, with no outline on top.
void Filled(CFbsBitGc& aGc) {
  aGc.SetBrushStyle(G::ESolidBrush);
  aGc.SetPenStyle(G::ENullPen);
}

// Two 5 x 5 outlines, (0,0)-(4,4) and (2,2)-(6,6), each closed back to its first point, ten points
// in all. They overlap in (2,2)-(4,4), which is where the even-odd and winding fills differ.
const TPoint KBowTie[] = {TPoint(0, 0), TPoint(4, 0), TPoint(4, 4), TPoint(0, 4), TPoint(0, 0),
                          TPoint(2, 2), TPoint(6, 2), TPoint(6, 6), TPoint(2, 6), TPoint(2, 2)};

// Each row is drawn once in every mode. Several rows reach the right edge at x = 12 or 13, where
// the rows of the sub-word modes end in padding, and RoundRect covers the whole 13 x 10 target.
const TShape KShapes[] = {
    {"Line", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(0, 0), TPoint(12, 7)); }},
    {"SteepLine", [](CFbsBitGc& aGc) { aGc.DrawLine(TPoint(11, 9), TPoint(9, 0)); }},
    {"DottedLine",
     [](CFbsBitGc& aGc) {
       aGc.SetPenStyle(G::EDottedPen);
       // The line runs to x = 13, one past the last column, so the dots are cut at the row's end.
       aGc.DrawLine(TPoint(0, 3), TPoint(13, 3));
     }},
    {"WideLine",
     [](CFbsBitGc& aGc) {
       aGc.SetPenSize(TSize(3, 3));
       aGc.DrawLine(TPoint(1, 2), TPoint(10, 6));
     }},
    {"FillInside",
     [](CFbsBitGc& aGc) {
       Filled(aGc);
       aGc.DrawRect(TRect(3, 2, 8, 7));
     }},
    {"FillToTheRightEdge",
     [](CFbsBitGc& aGc) {
       Filled(aGc);
       // Right edge 13 is the target's width, so the fill ends on the last pixel, next to the
       // padding bits.
       aGc.DrawRect(TRect(5, 1, 13, 4));
     }},
    {"FillOnePixel",
     [](CFbsBitGc& aGc) {
       Filled(aGc);
       aGc.DrawRect(TRect(6, 6, 7, 7));
     }},
    {"RectOutlineAndInside",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawRect(TRect(1, 1, 9, 8));
     }},
    {"RectWidePen",
     [](CFbsBitGc& aGc) {
       aGc.SetPenSize(TSize(2, 2));
       aGc.SetPenColor(KCyan);
       aGc.DrawRect(TRect(2, 1, 12, 9));
     }},
    {"Clear",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushColor(KOlive);
       aGc.Clear(TRect(4, 3, 11, 8));
     }},
    {"Ellipse",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawEllipse(TRect(1, 1, 12, 9));
     }},
    {"RoundRect",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.SetBrushColor(KCyan);
       aGc.DrawRoundRect(TRect(0, 0, 13, 10), TSize(3, 2));
     }},
    {"Arc", [](CFbsBitGc& aGc) { aGc.DrawArc(TRect(0, 0, 12, 10), TPoint(12, 5), TPoint(6, 0)); }},
    {"Pie",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawPie(TRect(0, 0, 12, 10), TPoint(0, 5), TPoint(12, 5));
     }},
    {"Polyline", [](CFbsBitGc& aGc) { aGc.DrawPolyLine(KBowTie, 10); }},
    {"PolygonEvenOdd",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawPolygon(KBowTie, 10, G::EAlternate);
     }},
    {"PolygonWinding",
     [](CFbsBitGc& aGc) {
       Filled(aGc);
       aGc.DrawPolygon(KBowTie, 10, G::EWinding);
     }},
    {"TextInABox",
     [](CFbsBitGc& aGc) {
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.SetBrushColor(KCyan);
       // Baseline 8 below the box's top, with the text centred across the 11-pixel-wide box.
       aGc.DrawText(TPtrC(u"xb"), TRect(1, 0, 12, 10), 8, CGraphicsContext::ECenter);
     }},
    {"ClippedAndMoved",
     [](CFbsBitGc& aGc) {
       // The origin is set first; the clipping rectangle and the ellipse are given relative to it,
       // and the ellipse runs past the clip on every side.
       aGc.SetOrigin(TPoint(2, 1));
       aGc.SetClippingRect(TRect(0, 0, 7, 6));
       aGc.SetBrushStyle(G::ESolidBrush);
       aGc.DrawEllipse(TRect(-2, -2, 9, 9));
     }},
};

// A white bitmap of the mode with the shape drawn in it: black pen, red
// brush when one is asked for, the test font.
void Draw(CFbsBitmap& aTarget, TDisplayMode aMode, const TShape& aShape) {
  ASSERT_EQ(aTarget.Create(KTargetSize, aMode), KErrNone);
  // The context is deleted when Draw returns; the pixels stay in the bitmap.
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&aTarget);
  gc->SetBrushColor(KRgbWhite);
  gc->Clear();
  // Red is set after the white Clear, so it fills only shapes that turn on a solid brush.
  gc->SetBrushColor(KRgbRed);
  // Every mode draws the text with the one test font, so the glyphs are the same in the reference
  // and in the target.
  gc->UseFont(&FontStore::TestFont());
  aShape.iDraw(*gc);
}

struct TModeShape {
  TDisplayMode iMode;
  const TShape* iShape;
};

// One row for each pixel mode and each shape. The rows point into the static KShapes, so the
// pointers stay valid for the whole run.
std::vector<TModeShape> EveryModeAndShape() {
  std::vector<TModeShape> rows;
  for (TDisplayMode mode : modecompare::PixelModes()) {
    // EColor16M is the reference, and comparing it with itself would show nothing.
    if (mode == EColor16M) continue;
    for (const TShape& shape : KShapes) rows.push_back({mode, &shape});
  }
  return rows;
}

// gtest finds this overload by argument-dependent lookup and uses it to print a parameter in
// failure messages, instead of dumping its bytes.
void PrintTo(const TModeShape& aRow, std::ostream* aOut) {
  *aOut << "mode " << aRow.iMode << ", " << aRow.iShape->iName;
}

class DisplayModes : public ::testing::TestWithParam<TModeShape> {};

TEST_P(DisplayModes, DrawAsTheTwentyFourBitPictureConverted) {
  CFbsBitmap reference;
  CFbsBitmap target;
  // The same shape is drawn twice, once into the 24-bit reference and once into the mode under
  // test. An empty string means no pixel differs; any text returned is printed with the failure.
  Draw(reference, EColor16M, *GetParam().iShape);
  Draw(target, GetParam().iMode, *GetParam().iShape);
  EXPECT_EQ(modecompare::DifferencesFromConverted(target, reference), "");
}

// Untouched, a new bitmap is white in every mode.
TEST(NewBitmaps, AreWhiteInEveryMode) {
  // The reference is created once and never drawn into; each pass first checks that its corner is
  // still white, then compares a fresh bitmap of the mode against it.
  CFbsBitmap reference;
  ASSERT_EQ(reference.Create(KTargetSize, EColor16M), KErrNone);
  for (TDisplayMode mode : modecompare::PixelModes()) {
    SCOPED_TRACE(mode);
    TRgb corner;
    reference.GetPixel(corner, TPoint(0, 0));
    EXPECT_EQ(corner, KRgbWhite);
    CFbsBitmap bitmap;
    ASSERT_EQ(bitmap.Create(KTargetSize, mode), KErrNone);
    EXPECT_EQ(modecompare::DifferencesFromConverted(bitmap, reference), "");
  }
}

// Test names read "Mode", the mode's number, "_" and the shape name, for example "Mode1_Line". The
// shape names hold only letters, as gtest's name rules need.
INSTANTIATE_TEST_SUITE_P(Shapes, DisplayModes, ::testing::ValuesIn(EveryModeAndShape()),
                         [](const ::testing::TestParamInfo<TModeShape>& aInfo) {
                           return "Mode" + std::to_string(aInfo.param.iMode) + "_" + aInfo.param.iShape->iName;
                         });

}  // namespace
