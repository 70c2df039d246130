#include <bitdev.h>
#include <bitstd.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <heapcells.h>
#include <pixel_golden.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "colorpeer.h"
#include "fontpeer.h"
#include "graphicspeer.h"
#include "imagehelpers.h"

namespace {

typedef CGraphicsContext G;

const golden::TLegend KLegend = {{'.', KRgbWhite}, {'#', KRgbBlack}, {'o', KRgbRed}};

// An image-like manager: a bitmap context over a bitmap, deleted when the
// graphics peer hands it back.
class TBitmapManager : public CGraphicsContextManager {
public:
  void deactivateGc(CGraphicsPeer*, CBitmapContext* aGc) override {
    delete aGc;
    ++iDeactivated;
  }
  TInt iDeactivated = 0;
};

class GraphicsPeerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iTarget.Create(TSize(40, 40), EColor64K), KErrNone);
    iPeer.reset(NewPeer(iTarget));
  }
  void TearDown() override { iPeer.reset(); }
  // A white bitmap with a new graphics peer drawing into it, in aFont
  // when one is given.
  CGraphicsPeer* NewPeer(CFbsBitmap& aBitmap, const CFont* aFont = nullptr,
                         CGraphicsContextManager* aManager = nullptr) {
    std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(&aBitmap));
    iDevices.emplace_back(std::move(device));
    CFbsBitGc* gc = nullptr;
    EXPECT_EQ(iDevices.back()->CreateContext(gc), KErrNone);
    gc->SetBrushColor(KRgbWhite);
    gc->Clear();
    CGraphicsContextManager* manager = aManager ? aManager : &iManager;
    return aFont ? new CGraphicsPeer(manager, gc, aFont) : new CGraphicsPeer(manager, gc);
  }
  TRgb At(TInt aX, TInt aY) const {
    TRgb color;
    iTarget.GetPixel(color, TPoint(aX, aY));
    return color;
  }

  TBitmapManager iManager;
  std::vector<std::unique_ptr<CFbsBitmapDevice>> iDevices;
  CFbsBitmap iTarget;
  std::unique_ptr<CGraphicsPeer> iPeer;
};

TEST_F(GraphicsPeerTest, DestructionHandsTheContextBack) {
  iPeer.reset();
  EXPECT_EQ(iManager.iDeactivated, 1);
}

// The Java line includes both end points; a line to itself is one pixel.
TEST_F(GraphicsPeerTest, LinesIncludeBothEnds) {
  iPeer->drawLine(TPoint(1, 1), TPoint(1, 1));
  iPeer->drawLine(TPoint(3, 0), TPoint(6, 0));
  iPeer->drawLine(TPoint(6, 2), TPoint(3, 2));
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(...####.
                                                   .#......
                                                   ...####.
                                                   ........)",
                              "peer_lines"));
}

TEST(EllipseCoordinates, PointsOfTheRectanglesEllipse) {
  const struct {
    TRect iRect;
    TInt iAngle;
    TPoint iPoint;
  } rows[] = {
      {TRect(0, 0, 100, 100), 0, TPoint(100, 50)},   {TRect(0, 0, 100, 100), 45, TPoint(85, 15)},
      {TRect(0, 0, 100, 100), 90, TPoint(50, 0)},    {TRect(0, 0, 100, 100), -90, TPoint(50, 100)},
      {TRect(0, 0, 100, 100), 360, TPoint(100, 50)}, {TRect(0, 0, 7, 7), 0, TPoint(6, 3)},  // a = 3
      {TRect(10, 20, 17, 25), 180, TPoint(10, 22)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    EXPECT_EQ(CGraphicsPeer::getEllipseCoordinates(row.iRect, row.iAngle), row.iPoint);
  }
}

// Java arcs as the platform draws them: a whole turn is the whole outline,
// a negative arc the same arc drawn from its other end, 0 nothing.
TEST_F(GraphicsPeerTest, ArcAnglesOfJava) {
  CFbsBitmap expected;
  ASSERT_EQ(expected.Create(TSize(40, 40), EColor64K), KErrNone);
  std::unique_ptr<CGraphicsPeer> reference(NewPeer(expected));
  const TRect rect(2, 2, 30, 24);
  auto platform = [&](const std::function<void(CBitmapContext&)>& aDraw) { aDraw(*reference->getGc()); };
  const struct {
    TInt iStart, iArc;
    std::function<void(CBitmapContext&)> iExpected;
  } rows[] = {
      {0, 360, [&](CBitmapContext& aGc) { aGc.DrawEllipse(rect); }},
      {30, -400, [&](CBitmapContext& aGc) { aGc.DrawEllipse(rect); }},
      {0, 0, [](CBitmapContext&) {}},
      {0, -90,
       [&](CBitmapContext& aGc) {
         aGc.DrawArc(rect, CGraphicsPeer::getEllipseCoordinates(rect, 270),
                     CGraphicsPeer::getEllipseCoordinates(rect, 0));
       }},
      {45, 90,
       [&](CBitmapContext& aGc) {
         aGc.DrawArc(rect, CGraphicsPeer::getEllipseCoordinates(rect, 45),
                     CGraphicsPeer::getEllipseCoordinates(rect, 135));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.iStart << " " << row.iArc);
    iPeer->getGc()->SetBrushColor(KRgbWhite);
    iPeer->getGc()->Clear();
    reference->getGc()->SetBrushColor(KRgbWhite);
    reference->getGc()->Clear();
    iPeer->drawArc(rect, row.iStart, row.iArc);
    platform(row.iExpected);
    EXPECT_EQ(PixelBytes(iTarget), PixelBytes(expected));
  }
}

TEST_F(GraphicsPeerTest, FillsUseTheBackgroundAndRestoreThePen) {
  CColorPeer red(KRgbRed);
  iPeer->setBackground(&red);
  iPeer->setLineStyle(2);
  iPeer->fillRectangle(TRect(1, 1, 4, 3));      // null pen: exactly 3 x 2
  iPeer->fillOval(TRect(5, 0, 8, 3));           // a 3 x 3 ellipse holds every centre
  iPeer->drawLine(TPoint(0, 4), TPoint(7, 4));  // dashed again; the end point starts a pattern
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(.....ooo.
                                                   .ooo.ooo.
                                                   .ooo.ooo.
                                                   .........
                                                   #####..#.)",
                              "peer_fills"));
}

// fillBackground paints plainly in XOR mode and leaves XOR on, with pen and
// brush back at the stored colours: white when never set.
TEST_F(GraphicsPeerTest, FillBackgroundInXorMode) {
  CColorPeer red(KRgbRed);
  iPeer->setXorMode(1);
  iPeer->fillBackground(&red, TRect(0, 0, 4, 2));
  EXPECT_EQ(At(3, 1), KRgbRed);
  iPeer->drawLine(TPoint(0, 0), TPoint(0, 0));  // white XOR red
  iPeer->fillRectangle(TRect(1, 0, 2, 1));      // brush white XOR red
  const TRgb flipped = TRgb::Color64K(KRgbRed.Color64K() ^ 0xFFFF);
  EXPECT_EQ(At(0, 0), flipped);
  EXPECT_EQ(At(1, 0), flipped);
  EXPECT_EQ(At(2, 0), KRgbRed);
}

TEST_F(GraphicsPeerTest, ANewPeerDrawsInBlack) {
  iPeer->drawLine(TPoint(2, 2), TPoint(2, 2));
  EXPECT_EQ(At(2, 2), KRgbBlack);
}

TEST_F(GraphicsPeerTest, LineStylesMapToPenStyles) {
  const struct {
    TInt iStyle;
    G::TPenStyle iPen;
  } rows[] = {{1, G::ESolidPen},   {2, G::EDashedPen},      {3, G::ESolidPen}, {4, G::EDottedPen},
              {8, G::EDotDashPen}, {16, G::EDotDotDashPen}, {99, G::ESolidPen}};
  CFbsBitmap expected;
  ASSERT_EQ(expected.Create(TSize(40, 40), EColor64K), KErrNone);
  std::unique_ptr<CGraphicsPeer> reference(NewPeer(expected));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iStyle);
    iPeer->setLineStyle(row.iStyle);
    iPeer->getGc()->DrawLine(TPoint(0, row.iStyle % 40), TPoint(39, row.iStyle % 40));
    reference->getGc()->SetPenStyle(row.iPen);
    reference->getGc()->DrawLine(TPoint(0, row.iStyle % 40), TPoint(39, row.iStyle % 40));
    EXPECT_EQ(PixelBytes(iTarget), PixelBytes(expected));
  }
}

TEST_F(GraphicsPeerTest, CopyAreaMovesTheCornerToTheDestination) {
  for (TInt y = 0; y < 40; ++y)
    for (TInt x = 0; x < 40; ++x) {
      iPeer->getGc()->SetBrushColor(TRgb((x * 6) % 256, (y * 6) % 256, 0));
      iPeer->getGc()->Clear(TRect(x, y, x + 1, y + 1));
    }
  CFbsBitmap before;
  ASSERT_EQ(before.Create(TSize(40, 40), EColor64K), KErrNone);
  std::unique_ptr<CGraphicsPeer> copy(NewPeer(before));
  copy->getGc()->BitBlt(TPoint(), &iTarget);
  iPeer->copyArea(TRect(10, 10, 30, 30), 0, 0);  // offset (-10, -10)
  for (TInt y = 0; y < 40; ++y)
    for (TInt x = 0; x < 40; ++x) {
      TRgb expected;
      before.GetPixel(expected, x < 20 && y < 20 ? TPoint(x + 10, y + 10) : TPoint(x, y));
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
}

// A 3 x 1 red image whose mask is 0, 128 and 255.
class ImageTest : public GraphicsPeerTest {
protected:
  void SetUp() override {
    GraphicsPeerTest::SetUp();
    ASSERT_EQ(iBitmap.Create(TSize(3, 1), EColor64K), KErrNone);
    ASSERT_EQ(iMask.Create(TSize(3, 1), EGray256), KErrNone);
    std::unique_ptr<CGraphicsPeer> bitmap(NewPeer(iBitmap));
    bitmap->getGc()->SetBrushColor(KRgbRed);
    bitmap->getGc()->Clear();
    std::unique_ptr<CGraphicsPeer> mask(NewPeer(iMask));
    const TInt alphas[] = {0, 128, 255};
    for (TInt x = 0; x < 3; ++x) {
      mask->getGc()->SetBrushColor(TRgb::Gray256(alphas[x]));
      mask->getGc()->Clear(TRect(x, 0, x + 1, 1));
    }
  }
  CFbsBitmap iBitmap, iMask;
};

TEST_F(ImageTest, MaskedImagesBlend) {
  TBorrowedImage image(&iBitmap, &iMask);
  iPeer->drawImage(&image, TPoint(1, 1));
  EXPECT_EQ(At(1, 1), KRgbWhite);
  EXPECT_EQ(At(3, 1), KRgbRed);
  const TRgb half = At(2, 1);
  EXPECT_EQ(half.Red(), 255);
  EXPECT_NEAR(half.Green(), 127, 4);
  TBorrowedImage opaque(&iBitmap);
  iPeer->drawImage(&opaque, TPoint(1, 2));
  EXPECT_EQ(At(1, 2), KRgbRed);
}

// Scaled, the mask scales with the image, each pixel doubled; with an
// opaque mask the result is the unmasked one.
TEST_F(ImageTest, ScaledImagesWithAndWithoutMask) {
  TBorrowedImage image(&iBitmap, &iMask);
  iPeer->drawImage(&image, TRect(0, 0, 3, 1), TRect(0, 0, 6, 2));
  for (TInt y = 0; y < 2; ++y) {
    EXPECT_EQ(At(0, y), KRgbWhite);
    EXPECT_EQ(At(1, y), KRgbWhite);
    EXPECT_EQ(At(2, y), At(3, y));
    EXPECT_NE(At(2, y), KRgbWhite);
    EXPECT_EQ(At(4, y), KRgbRed);
    EXPECT_EQ(At(5, y), KRgbRed);
  }
  std::unique_ptr<CGraphicsPeer> mask(NewPeer(iMask));
  mask->getGc()->SetBrushColor(TRgb::Gray256(255));
  mask->getGc()->Clear();
  iPeer->drawImage(&image, TRect(0, 0, 3, 1), TRect(0, 10, 5, 13));
  TBorrowedImage opaque(&iBitmap);
  iPeer->drawImage(&opaque, TRect(0, 0, 3, 1), TRect(10, 10, 15, 13));
  for (TInt y = 10; y < 14; ++y)
    for (TInt x = 0; x < 6; ++x) ASSERT_EQ(At(x, y), At(x + 10, y)) << x << "," << y;
}

TEST_F(ImageTest, EmptyOrInvertedRectanglesDrawNothing) {
  TBorrowedImage image(&iBitmap, &iMask);
  const std::vector<TUint8> before = PixelBytes(iTarget);
  TRAPD(error, {
    iPeer->drawImage(&image, TRect(0, 0, 3, 1), TRect(5, 5, 5, 9));
    iPeer->drawImage(&image, TRect(0, 0, 3, 1), TRect(5, 5, 2, 2));
    iPeer->drawImage(&image, TRect(3, 0, 0, 1), TRect(5, 5, 9, 9));
  });
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(PixelBytes(iTarget), before);
}

// Scaled through a mask, only the part of the destination that can show is
// scaled: inside the clipping rectangle and the target, whose origin the
// manager places, as a scrollable control's insets do.
class TPlacedManager : public TBitmapManager {
public:
  TPlacedManager(const CFbsBitmap& aTarget, const TPoint& aOrigin) : iTarget(aTarget), iOrigin(aOrigin) {}
  void activateGc(CGraphicsPeer* aPeer, CBitmapContext*) override { aPeer->setOrigin(iOrigin); }
  TRect getTargetRect(const CBitmapContext*) const override { return TRect(iTarget.SizeInPixels()); }

private:
  const CFbsBitmap& iTarget;
  const TPoint iOrigin;
};

const TSize KImageSize(5, 4);
const TRect KWholeImage(KImageSize);

struct TScaledMaskCase {
  const char* iName;
  TRect iSource;
  TRect iDestination;
  std::optional<TRect> iClip;
  TPoint iOrigin;
};

void PrintTo(const TScaledMaskCase& aCase, std::ostream* aOut) { *aOut << aCase.iName; }

// A 5 x 4 image of a colour per pixel, its mask from transparent at the
// top left to opaque at the bottom right.
class ScaledMaskTest : public GraphicsPeerTest, public ::testing::WithParamInterface<TScaledMaskCase> {
protected:
  void SetUp() override {
    GraphicsPeerTest::SetUp();
    ASSERT_EQ(iBitmap.Create(KImageSize, EColor64K), KErrNone);
    ASSERT_EQ(iMask.Create(KImageSize, EGray256), KErrNone);
    ASSERT_EQ(iReference.Create(iTarget.SizeInPixels(), EColor64K), KErrNone);
    std::unique_ptr<CGraphicsPeer> bitmap(NewPeer(iBitmap));
    std::unique_ptr<CGraphicsPeer> mask(NewPeer(iMask));
    for (TInt y = 0; y < KImageSize.iHeight; ++y) {
      for (TInt x = 0; x < KImageSize.iWidth; ++x) {
        bitmap->getGc()->SetBrushColor(TRgb(x * 50, y * 60, 200 - x * 30));
        bitmap->getGc()->Clear(TRect(x, y, x + 1, y + 1));
        mask->getGc()->SetBrushColor(TRgb::Gray256(std::min(x * 64 + y * 40, 255)));
        mask->getGc()->Clear(TRect(x, y, x + 1, y + 1));
      }
    }
  }
  // The reference drawing, with the case's origin and clipping rectangle.
  CBitmapContext& Reference(const TScaledMaskCase& aCase) {
    iReferencePeer.reset(NewPeer(iReference));
    CBitmapContext& gc = *iReferencePeer->getGc();
    gc.SetOrigin(aCase.iOrigin);
    if (aCase.iClip) gc.SetClippingRect(*aCase.iClip);
    return gc;
  }
  // The masked image scaled as it once was: into copies of the whole
  // destination, laid on the target one to one.
  void DrawFromWholeCopies(CBitmapContext& aGc, const TScaledMaskCase& aCase) {
    const TSize size = aCase.iDestination.Size();
    CFbsBitmap copies[2];
    const CFbsBitmap* sources[2] = {&iBitmap, &iMask};
    for (TInt i = 0; i < 2; ++i) {
      ASSERT_EQ(copies[i].Create(size, sources[i]->DisplayMode()), KErrNone);
      std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(&copies[i]));
      CFbsBitGc* gc = nullptr;
      ASSERT_EQ(device->CreateContext(gc), KErrNone);
      gc->DrawBitmap(TRect(size), sources[i], aCase.iSource);
      delete gc;
    }
    aGc.BitBltMasked(aCase.iDestination.iTl, &copies[0], TRect(size), &copies[1], EFalse);
  }

  CFbsBitmap iBitmap, iMask, iReference;
  std::unique_ptr<CGraphicsPeer> iReferencePeer;
};

// The visible part's pixels are those of the copies of the whole
// destination.
TEST_P(ScaledMaskTest, ShowsWhatCopiesOfTheWholeDestinationShowed) {
  const TScaledMaskCase& row = GetParam();
  TPlacedManager manager(iTarget, row.iOrigin);
  iPeer.reset(NewPeer(iTarget, nullptr, &manager));
  if (row.iClip) iPeer->setClipping(&*row.iClip);
  TBorrowedImage image(&iBitmap, &iMask);
  iPeer->drawImage(&image, row.iSource, row.iDestination);
  DrawFromWholeCopies(Reference(row), row);
  EXPECT_EQ(PixelBytes(iTarget), PixelBytes(iReference));
  iPeer.reset();
}

const TScaledMaskCase KScaledMaskCases[] = {
    {"InsideTheTarget", KWholeImage, TRect(3, 2, 23, 14), {}, {}},
    {"ReachingOutOfTheTarget", KWholeImage, TRect(-7, -5, 33, 45), {}, {}},
    {"Shrunk", KWholeImage, TRect(2, 2, 4, 3), {}, {}},
    {"Clipped", KWholeImage, TRect(0, 0, 36, 36), TRect(5, 7, 20, 12), {}},
    {"ClippedAway", KWholeImage, TRect(0, 0, 20, 20), TRect(25, 25, 38, 38), {}},
    {"BesideTheTarget", KWholeImage, TRect(45, 10, 80, 20), {}, {}},
    {"SourceBeyondTheImage", TRect(-2, -1, 7, 6), TRect(1, 1, 31, 25), TRect(3, 0, 40, 40), {}},
    {"MovedOrigin", KWholeImage, TRect(-10, -3, 30, 33), TRect(2, 2, 25, 25), TPoint(6, 4)},
    {"MovedOriginReachingOut", KWholeImage, TRect(20, 25, 60, 60), {}, TPoint(6, 4)},
};

INSTANTIATE_TEST_SUITE_P(Draws, ScaledMaskTest, ::testing::ValuesIn(KScaledMaskCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A huge zoom costs what shows: copies of the whole destination would take
// seconds, or leave for want of memory; what shows is what the platform's
// own masked scaling shows there.
TEST_F(ScaledMaskTest, AHugeZoomScalesOnlyWhatShows) {
  const std::size_t KMaxShownBytes = 64 * std::size_t(iTarget.SizeInPixels().iWidth) * iTarget.SizeInPixels().iHeight;
  TPlacedManager manager(iTarget, TPoint());
  iPeer.reset(NewPeer(iTarget, nullptr, &manager));
  TBorrowedImage image(&iBitmap, &iMask);
  for (TInt zoom : {4000, 6000}) {
    SCOPED_TRACE(zoom);
    // The corner of source pixel (1, 1) lands on target pixel (10, 10).
    const TPoint corner(10 - zoom / KImageSize.iWidth, 10 - zoom / KImageSize.iHeight);
    const TScaledMaskCase row = {"Huge", KWholeImage, TRect(corner, TSize(zoom, zoom)), {}, {}};
    iPeer->getGc()->SetBrushColor(KRgbWhite);
    iPeer->getGc()->Clear();
    ResetLargestHeapCell();
    TRAPD(error, iPeer->drawImage(&image, row.iSource, row.iDestination));
    EXPECT_EQ(error, KErrNone);
    // A copy of what shows is at most the target's size; one of the whole
    // destination would be zoom x zoom pixels.
    EXPECT_LE(LargestHeapCell(), KMaxShownBytes) << "scaled more than shows";
    Reference(row).DrawBitmapMasked(row.iDestination, &iBitmap, row.iSource, &iMask, EFalse);
    EXPECT_EQ(PixelBytes(iTarget), PixelBytes(iReference));
  }
  iPeer.reset();
}

// ---- text, in the test font: 'x' 5 wide with a 4 x 7 ink box on the
// baseline (rows 1 to 7 of a 10-pixel line), 'F' and 'b' alike, 'i' and
// 'l' 2 wide with a 1 x 7 box, a space 4 wide (tab stops every 80).

struct StringRow {
  const char* iName;
  const char16_t* iText;
  TInt iFlags;
  // The row through the middle of each line's ink, y = 4 + 10 i, and the
  // row above the first line's ink, y = 0.
  std::vector<std::string> iInkRows;
  std::string iTopRow;
};

class DrawString : public GraphicsPeerTest, public ::testing::WithParamInterface<StringRow> {
protected:
  void SetUp() override {
    iCleanup = CTrapCleanup::New();
    ASSERT_EQ(iTarget.Create(TSize(200, 40), EColor64K), KErrNone);
    iPeer.reset(NewPeer(iTarget, &FontStore::TestFont()));
    CColorPeer red(KRgbRed);
    iPeer->setBackground(&red);
  }
  void TearDown() override {
    GraphicsPeerTest::TearDown();
    delete iCleanup;
  }
  std::string Row(TInt aY, TInt aWidth) const {
    return golden::AsRows(iTarget, TRect(0, aY, aWidth, aY + 1), KLegend)[0];
  }
  CTrapCleanup* iCleanup = nullptr;
};

TEST_P(DrawString, LinesTabsAndMnemonics) {
  const StringRow& row = GetParam();
  const TPtrC text(reinterpret_cast<const TText16*>(row.iText));
  TRAPD(error, iPeer->drawString(&text, TPoint(0, 0), row.iFlags));
  ASSERT_EQ(error, KErrNone);
  const TInt width = TInt(row.iTopRow.size());
  EXPECT_EQ(Row(0, width), row.iTopRow);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::string blank(width, '.');
    EXPECT_EQ(Row(TInt(4 + 10 * i), width), i < row.iInkRows.size() ? row.iInkRows[i] : blank);
  }
  // The brush is null again: an outline stays hollow.
  iPeer->drawRectangle(TRect(190, 30, 195, 35));
  EXPECT_EQ(At(192, 32), KRgbWhite);
}

// n characters of 4 x 7 ink, 5 apart, and n pixels of one letter.
std::string Ink(size_t aCount) {
  std::string row;
  for (size_t i = 0; i < aCount; ++i) row += "####.";
  return row;
}
std::string Of(size_t aCount, char aLetter) { return std::string(aCount, aLetter); }

INSTANTIATE_TEST_SUITE_P(
    Rows, DrawString,
    ::testing::Values(
        StringRow{"delimited_lines", u"a\r\nb\nc", 0x9, {"####......", "####......", "####......"}, ".........."},
        StringRow{"joined_lines", u"a\r\nb\nc", 0x8, {"####.####.####.."}, "................"},
        StringRow{"break_at_the_end", u"a\n", 0x9, {"####......"}, ".........."},
        StringRow{"empty_text_draws_nothing", u"", 0x0, {}, ".........."},
        StringRow{"empty_lines_draw_nothing", u"\n\n", 0x1, {}, ".........."},
        StringRow{"opaque_boxes", u"ab\nc", 0x1, {"####o####o..", "####o......."}, "oooooooooo.."},
        StringRow{"mnemonic", u"&File", 0xC, {"####.#.#.####....."}, ".................."},
        StringRow{"ampersand_kept", u"&File", 0x8, {"####.####.#.#.####."}, "..................."},
        StringRow{"double_ampersand", u"a&&b", 0xC, {"####.####....."}, ".............."},
        // ab is 10 wide: the gap to the stop at 80 in the background, c at 80.
        StringRow{
            "opaque_tab", u"ab\tc", 0x2, {"####o####o" + Of(70, 'o') + "####o" + Of(5, '.')}, Of(85, 'o') + Of(5, '.')},
        StringRow{"transparent_tab", u"ab\tc", 0xA, {Ink(2) + Of(70, '.') + Ink(1) + Of(5, '.')}, Of(90, '.')},
        // 16 characters are 80 wide: on to the stop at 160.
        StringRow{"segment_on_a_stop",
                  u"aaaaaaaaaaaaaaaa\tc",
                  0xA,
                  {Ink(16) + Of(80, '.') + Ink(1) + Of(5, '.')},
                  Of(170, '.')},
        // Joined: the first line's tab only; the second line's TAB goes
        // without a gap.
        StringRow{"joined_tabs", u"a\tb\nc\td", 0xA, {Ink(1) + Of(75, '.') + Ink(3) + Of(2, '.')}, Of(97, '.')},
        // Tabs and '&' at the ends, in runs and mixed: an empty segment
        // draws nothing, its gap is filled all the same.
        StringRow{"leading_tab", u"\tab", 0xA, {Of(80, '.') + Ink(2) + Of(5, '.')}, Of(95, '.')},
        StringRow{"opaque_tab_run",
                  u"a\t\tb",
                  0x2,
                  {"####o" + Of(155, 'o') + "####o" + Of(5, '.')},
                  Of(165, 'o') + Of(5, '.')},
        StringRow{"ampersands_around_tabs", u"&\t&&\t&b&", 0xE, {Of(160, '.') + Ink(1) + Of(5, '.')}, Of(170, '.')},
        StringRow{
            "opaque_trailing_tab", u"a&b\t&", 0x6, {"####o####o" + Of(70, 'o') + Of(5, '.')}, Of(80, 'o') + Of(5, '.')},
        StringRow{"only_ampersands", u"&&&", 0xC, {}, ".........."},
        // Without the tab flag a TAB is a character of the font.
        StringRow{"tab_as_a_character", u"a\tb", 0x8, {"####.####.####.."}, "................"}),
    [](const ::testing::TestParamInfo<StringRow>& aInfo) { return aInfo.param.iName; });

// The font set on the peer is the context's from then on.
TEST_F(DrawString, SetFontDrawsInThatFont) {
  iPeer.reset(NewPeer(iTarget, nullptr));
  const TPtrC text(u"a");
  iPeer->drawString(&text, TPoint(0, 0), 0x8);
  EXPECT_EQ(At(1, 4), KRgbWhite);
  CFontPeer font(nullptr, &FontStore::TestFont());
  iPeer->setFont(&font);
  iPeer->drawString(&text, TPoint(0, 0), 0x8);
  EXPECT_EQ(At(1, 4), KRgbBlack);
}

// The test font but for a space without any width: tab stops 0 apart.
class TNoSpaceFont : public CFont {
public:
  TInt HeightInPixels() const override { return iFont.HeightInPixels(); }
  TInt AscentInPixels() const override { return iFont.AscentInPixels(); }
  TInt DescentInPixels() const override { return iFont.DescentInPixels(); }
  TInt CharWidthInPixels(TChar aChar) const override { return aChar == ' ' ? 0 : iFont.CharWidthInPixels(aChar); }
  TInt MaxCharWidthInPixels() const override { return iFont.MaxCharWidthInPixels(); }
  TFontSpec FontSpecInTwips() const override { return iFont.FontSpecInTwips(); }
  TCharacterDataAvailability GetCharacterData(TUint aCode, TOpenFontCharMetrics& aMetrics, const TUint8*& aBitmap,
                                              TSize& aBitmapSize) const override {
    const TCharacterDataAvailability availability = iFont.GetCharacterData(aCode, aMetrics, aBitmap, aBitmapSize);
    if (aCode == ' ') aMetrics = TOpenFontCharMetrics();
    return availability;
  }

private:
  const CFont& iFont = FontStore::TestFont();
};

// Without tab stops the segments follow each other, no gap between.
TEST_F(DrawString, TabsOfAFontWithoutSpaceWidthLeaveNoGaps) {
  TNoSpaceFont font;
  iPeer.reset(NewPeer(iTarget, &font));
  CColorPeer red(KRgbRed);
  iPeer->setBackground(&red);
  const TPtrC text(u"ab\tc\td");
  TRAPD(error, iPeer->drawString(&text, TPoint(0, 0), 0x2));
  ASSERT_EQ(error, KErrNone);
  EXPECT_EQ(Row(4, 25), "####o####o####o####o" + Of(5, '.'));
  EXPECT_EQ(Row(0, 25), Of(20, 'o') + Of(5, '.'));
}

TEST_F(DrawString, OpaqueTextGolden) {
  const TPtrC text(u"a&&b");
  iPeer->drawString(&text, TPoint(1, 1), 0x4);
  EXPECT_TRUE(golden::Matches(iTarget, KLegend, R"(............
                                                   .oooooooooo.
                                                   .####o####o.
                                                   .####o####o.
                                                   .####o####o.
                                                   .####o####o.
                                                   .####o####o.
                                                   .####o####o.
                                                   .####o####o.
                                                   .oooooooooo.
                                                   .oooooooooo.
                                                   ............)",
                              "peer_opaque_text"));
}

}  // namespace
