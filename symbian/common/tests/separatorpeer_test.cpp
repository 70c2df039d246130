/*
 * Checks the separator peer's drawing by copying the screen and comparing it pixel by pixel with
 * what the style predicts. The peer draws a line band from a 256-colour bitmap placed within its
 * bounds: light grey, with a dark grey edge when a shadow bit is set. The background around it is
 * white, or Java's colour when one is set. Mismatch rebuilds the expected picture: bit 0x20 shades
 * the band's top row and left column, 0x40 its bottom row and right column, and 0x20 wins when
 * both are set. Further tests cover the band's rectangle and bitmap as the bounds change, default
 * minimum sizes, a partial repaint after Java has painted, and input reaching Java.
 */
#include <gtest/gtest.h>
#include <screen_helpers.h>

#include <string>

#include "colorpeer.h"
#include "containerpeer.h"
#include "peerfixture.h"
#include "separatorpeer.h"

namespace {

// The separators lie in a visible container at the screen's top-left.
class SeparatorTest : public ContainedPeerTest {
protected:
  // Places the peer at (KLeft, KTop) and runs the ready active objects, so it has drawn before any
  // screen copy; the caller disposes it.
  CSeparatorPeer* Separator(TInt aStyle, TInt aWidth, TInt aHeight) {
    CSeparatorPeer* peer = new CSeparatorPeer(iContainer, aStyle);
    peer->ConstructL();
    peer->setBounds(KLeft, KTop, aWidth, aHeight);
    peer->setVisible(1);
    RunReady();
    return peer;
  }
  // A colour as the screen shows it after the line bitmap's 256 colours.
  static TRgb Shown(const TRgb& aColor) { return TRgb::Color64K(TRgb::Color256(aColor.Color256()).Color64K()); }
  // The first pixel of the separator's area that differs from what the
  // line rectangle and shadow style say, as text; empty when all match.
  static std::string Mismatch(const CFbsBitmap& aScreen, TSize aSize, const TRect& aBand, TInt aShadow,
                              TRgb aBackground = KRgbWhite) {
    // Walks the separator in its own coordinates and reads the screen offset by KLeft and KTop. It
    // stops at the first difference and reports it in those local coordinates.
    for (TInt y = 0; y < aSize.iHeight; ++y) {
      for (TInt x = 0; x < aSize.iWidth; ++x) {
        TRgb expected = aBackground;
        if (aBand.Contains(TPoint(x, y))) {
          // The band's bottom-right corner is exclusive, hence iBr minus 1 for the last row and
          // column.
          const bool shadow = (aShadow & 0x20)   ? x == aBand.iTl.iX || y == aBand.iTl.iY
                              : (aShadow & 0x40) ? x == aBand.iBr.iX - 1 || y == aBand.iBr.iY - 1
                                                 : false;
          expected = Shown(shadow ? TRgb(64, 64, 64) : TRgb(192, 192, 192));
        }
        TRgb seen;
        aScreen.GetPixel(seen, TPoint(KLeft + x, KTop + y));
        if (seen != expected) {
          return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(seen.Value()) + ", not " +
                 std::to_string(expected.Value());
        }
      }
    }
    return "";
  }

  // A non-zero origin makes a mix-up between screen and separator coordinates show up as a
  // mismatch.
  static const TInt KLeft = 20;
  static const TInt KTop = 30;
};

struct LineRow {
  const char* iName;
  TInt iStyle;
  TInt iWidth;
  TInt iHeight;
  TRect iBand;  // empty: background only
};

void PrintTo(const LineRow& aRow, std::ostream* aStream) { *aStream << aRow.iName; }

class SeparatorLine : public SeparatorTest, public ::testing::WithParamInterface<LineRow> {};

// A bitmap exists exactly when the row expects a band; rows with an empty band must show only
// background.
TEST_P(SeparatorLine, ScreenShowsTheBandAndItsShadow) {
  const LineRow& row = GetParam();
  CSeparatorPeer* peer = Separator(row.iStyle, row.iWidth, row.iHeight);
  EXPECT_EQ(peer->lineBitmap() != nullptr, !row.iBand.IsEmpty());
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  EXPECT_EQ(Mismatch(screen, TSize(row.iWidth, row.iHeight), row.iBand, row.iStyle), "");
  Dispose(peer);
}

// For example, 100×10 gives the band (3, 4, 97, 7), 3 pixels in from each end and 3 high. Style
// 0x18 draws as horizontal, 0x60 sets neither direction and draws nothing, and the tiny sizes draw
// no band.
INSTANTIATE_TEST_SUITE_P(
    Rows, SeparatorLine,
    ::testing::Values(LineRow{"Horizontal", 0x10, 100, 10, TRect(3, 4, 97, 7)},
                      LineRow{"Vertical", 0x8, 10, 50, TRect(4, 3, 7, 47)},
                      LineRow{"HorizontalWinsOverVertical", 0x18, 100, 10, TRect(3, 4, 97, 7)},
                      LineRow{"ShadowTopLeft", 0x30, 100, 10, TRect(3, 4, 97, 7)},
                      LineRow{"ShadowBottomRight", 0x50, 100, 10, TRect(3, 4, 97, 7)},
                      LineRow{"BothShadowsGiveTopLeft", 0x70, 100, 10, TRect(3, 4, 97, 7)},
                      LineRow{"VerticalShadowBottomRight", 0x48, 10, 50, TRect(4, 3, 7, 47)},
                      LineRow{"OddSizes", 0x30, 7, 7, TRect(3, 2, 4, 5)}, LineRow{"TwoHigh", 0x10, 100, 2, TRect()},
                      LineRow{"FourLong", 0x10, 4, 10, TRect()}, LineRow{"FiveLong", 0x10, 5, 10, TRect()},
                      LineRow{"SixLong", 0x30, 6, 10, TRect()}, LineRow{"SixHigh", 0x8, 10, 6, TRect()},
                      LineRow{"NeitherDirection", 0x60, 50, 50, TRect()}),
    [](const ::testing::TestParamInfo<LineRow>& aInfo) { return std::string(aInfo.param.iName); });

TEST_F(SeparatorTest, LineRectangleFollowsTheSize) {
  CSeparatorPeer* peer = Separator(0x10, 100, 10);
  // The bitmap is as big as the rectangle: 97 − 3 = 94 wide and 7 − 4 = 3 high.
  EXPECT_EQ(peer->lineRect(), TRect(3, 4, 97, 7));
  EXPECT_EQ(peer->lineBitmap()->SizeInPixels(), TSize(94, 3));
  EXPECT_EQ(peer->lineBitmap()->DisplayMode(), EColor256);
  // Bounds too small for a band drop the bitmap but keep the last rectangle; negative sizes do the
  // same.
  peer->setBounds(KLeft, KTop, 2, 10);  // too small: no bitmap, the rectangle stays
  EXPECT_EQ(peer->lineBitmap(), nullptr);
  EXPECT_EQ(peer->lineRect(), TRect(3, 4, 97, 7));
  peer->setBounds(KLeft, KTop, -5, KMinTInt);
  EXPECT_EQ(peer->lineBitmap(), nullptr);
  peer->setBounds(KLeft, KTop, 60, 20);
  // At 60×20, the band is 54 wide and 3 high, in rows 9 to 11.
  EXPECT_EQ(peer->lineRect(), TRect(3, 9, 57, 12));
  Dispose(peer);
}

TEST_F(SeparatorTest, MinimumSizeDefaultsByDirection) {
  const struct {
    TInt iStyle;
    TInt iWidth, iHeight;  // bounds
    TPoint iMinimum;
  } rows[] = {
      {0x10, 0, 0, TPoint(100, 10)},  {0x8, 0, 0, TPoint(10, 100)}, {0, 0, 0, TPoint(10, 100)},
      {0x10, 30, 0, TPoint(100, 10)}, {0x10, 30, 7, TPoint(30, 7)},
  };
  for (const auto& row : rows) {
    CSeparatorPeer* peer = Separator(row.iStyle, row.iWidth, row.iHeight);
    TPoint minimum;
    peer->getMinimumSize(&minimum);
    EXPECT_EQ(minimum, row.iMinimum) << row.iStyle << " " << row.iWidth << "x" << row.iHeight;
    Dispose(peer);
  }
}

// The background is the Java background when one is set.
TEST_F(SeparatorTest, BackgroundColourAroundTheBand) {
  // A red Java background replaces the white; style 0x10 has no shadow bit, so Mismatch gets 0.
  CSeparatorPeer* peer = Separator(0x10, 100, 10);
  CColorPeer red(KRgbRed);
  peer->setBackground(&red);
  RunReady();
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  EXPECT_EQ(Mismatch(screen, TSize(100, 10), TRect(3, 4, 97, 7), 0, KRgbRed), "");
  Dispose(peer);
}

// Java paints over the whole separator; a redraw of a part puts back only
// that part of the line, in its place, and reports that part to Java.
TEST_F(SeparatorTest, PartialRedrawRepaintsItsRectangleOnly) {
  // Style 0x30 shades the band's top row and left column. Java then paints the whole separator
  // blue through a graphics peer before part of it is invalidated.
  CSeparatorPeer* peer = Separator(0x30, 100, 10);
  Bind(peer, "sep");
  CGraphicsPeer* graphics = peer->newGraphicsPeer();
  graphics->getGc()->SetBrushColor(KRgbBlue);
  graphics->getGc()->Clear(TRect(0, 0, 100, 10));
  TakeCalls();
  peer->Window().Invalidate(TRect(10, 2, 20, 6));
  RunReady();
  // The paint callback carries x, y, width and height: (10, 2) and 20 − 10 = 10 by 6 − 2 = 4.
  EXPECT_EQ(TakeCalls(), "PaintCallback(sep,10,2,10,4)");
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  for (TInt y = 0; y < 10; ++y) {
    for (TInt x = 0; x < 100; ++x) {
      TRgb seen;
      screen.GetPixel(seen, TPoint(KLeft + x, KTop + y));
      TRgb expected = KRgbBlue;
      if (TRect(10, 2, 20, 6).Contains(TPoint(x, y))) {
        // Inside the redrawn part, rows 2 and 3 are background above the band. Row 4 is the band's
        // shaded top, and row 5 its light grey; everything outside stays blue.
        expected = y < 4 ? KRgbWhite : Shown(y == 4 ? TRgb(64, 64, 64) : TRgb(192, 192, 192));
      }
      ASSERT_EQ(seen, expected) << x << "," << y;
    }
  }
  // The graphics peer is deleted before the peer it draws on.
  delete graphics;
  Dispose(peer);
}

TEST_F(SeparatorTest, InputGoesToJava) {
  CSeparatorPeer* peer = Separator(0x10, 100, 10);
  Bind(peer, "sep");
  TakeCalls();
  // The pen reaches Java in the separator's coordinates, (50, 5), once for the press and once for
  // the release.
  Pen(TRawEvent::EButton1Down, KLeft + 50, KTop + 5);
  Pen(TRawEvent::EButton1Up, KLeft + 50, KTop + 5);
  const std::string calls = TakeCalls();
  EXPECT_NE(calls.find("PointerCallback(sep,1,50,5"), std::string::npos) << calls;
  EXPECT_NE(calls.find("PointerCallback(sep,2,50,5"), std::string::npos) << calls;
  const TKeyEvent key = {'a', 'A', 0, 0};
  // The separator consumes keys.
  EXPECT_EQ(peer->OfferKeyEventL(key, EEventKey), EKeyWasConsumed);
  Dispose(peer);
}

}  // namespace
