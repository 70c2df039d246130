/*
 * Pins down the bitmap and drawing behaviour that other code relies on: row strides, the bytes
 * each pixel mode stores, how handles let duplicates share pixels, how Create rejects bad sizes
 * and modes, TRgb packing, and clipping, blitting, masking and scaling. Most tests are tables run
 * as parameters or in loops. The drawing tests share a 10x10 EColor64K target that SetUp clears to
 * white. Painted returns the bounding box of every pixel that is no longer white, so each case
 * compares a single rectangle.
 */
#include <bitdev.h>
#include <bitstd.h>
#include <fbs.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The bytes per row expected for a mode and width. For example, 33 EGray2 pixels take 33 bits,
// which round up to two words or 8 bytes. Three EColor16M pixels take 9 bytes, padded to 12. A
// width of 0 gives 0.
struct StrideRow {
  TDisplayMode iMode;
  TInt iWidth;
  TInt iStride;
};

class BitmapStride : public ::testing::TestWithParam<StrideRow> {};

// Rows are padded to whole 32-bit words whatever the pixel size.
TEST_P(BitmapStride, RowsArePaddedToWords) {
  const StrideRow& row = GetParam();
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(row.iWidth, 2), row.iMode), KErrNone);
  EXPECT_EQ(bitmap.DataStride(), row.iStride);
  // The static ScanLineLength works from the width and mode alone, so it must agree with the
  // stride of a created bitmap.
  EXPECT_EQ(CFbsBitmap::ScanLineLength(row.iWidth, row.iMode), row.iStride);
}

INSTANTIATE_TEST_SUITE_P(Modes, BitmapStride,
                         ::testing::Values(StrideRow{EGray2, 1, 4}, StrideRow{EGray2, 33, 8}, StrideRow{EGray4, 17, 8},
                                           StrideRow{EGray256, 5, 8}, StrideRow{EColor64K, 3, 8},
                                           StrideRow{EColor64K, 240, 480}, StrideRow{EColor16M, 1, 4},
                                           StrideRow{EColor16M, 3, 12}, StrideRow{EColor16MU, 3, 12},
                                           StrideRow{EColor256, 5, 8}, StrideRow{EGray2, 0, 0}));

// iCount bytes from iByte on must equal iBytes after pixel iX is set to iColor. At x = 1,
// EColor64K starts at byte 2 and EColor16M at byte 3. EGray4 white is 3, held in bits 2 and 3,
// which gives 0x0C. EGray16 level 5 sits in the high nibble, which gives 0x50.
struct LayoutRow {
  TDisplayMode iMode;
  TInt iX;
  TRgb iColor;
  TInt iByte;  // the first byte that changes
  TUint8 iBytes[3];
  TInt iCount;
};

class BitmapLayout : public ::testing::TestWithParam<LayoutRow> {};

// Java reads pixels through the memory layout, so the bytes a pixel lands
// in are pinned.
TEST_P(BitmapLayout, PixelLandsInItsBytes) {
  const LayoutRow& row = GetParam();
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(8, 1), row.iMode), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&bitmap);
  // Black is stored as all zero bits in these modes, so afterwards only the painted pixel's bits
  // can be set.
  gc->SetBrushColor(KRgbBlack);  // new bitmaps are white
  gc->Clear();
  gc->SetBrushColor(row.iColor);
  // A 1x1 rectangle paints pixel iX alone, because right and bottom edges are exclusive.
  gc->Clear(TRect(row.iX, 0, row.iX + 1, 1));
  const TUint8* bytes = reinterpret_cast<const TUint8*>(bitmap.DataAddress());
  for (TInt i = 0; i < row.iCount; ++i) EXPECT_EQ(bytes[row.iByte + i], row.iBytes[i]) << i;
  TRgb back;
  // Each colour in the table must read back unchanged from its mode, so the round trip is checked
  // as well as the bytes.
  bitmap.GetPixel(back, TPoint(row.iX, 0));
  EXPECT_EQ(back, row.iColor);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BitmapLayout,
    ::testing::Values(LayoutRow{EGray2, 0, KRgbWhite, 0, {0x01}, 1},  // first pixel in the low bit
                      LayoutRow{EGray2, 3, KRgbWhite, 0, {0x08}, 1}, LayoutRow{EGray4, 1, KRgbWhite, 0, {0x0C}, 1},
                      LayoutRow{EGray16, 1, TRgb::Gray16(5), 0, {0x50}, 1},
                      LayoutRow{EColor64K, 1, KRgbRed, 2, {0x00, 0xF8}, 2},     // 5:6:5, little-endian
                      LayoutRow{EColor16M, 1, TRgb(1, 2, 3), 3, {3, 2, 1}, 3},  // B, G, R
                      LayoutRow{EColor16MU, 0, TRgb(1, 2, 3), 0, {3, 2, 1}, 3}));

// A duplicate shares the pixels, which stay while any sharer lives.
TEST(Bitmap, DuplicatesShareThePixels) {
  auto original = std::make_unique<CFbsBitmap>();
  ASSERT_EQ(original->Create(TSize(4, 3), EColor16MU), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(original.get());
  gc->SetBrushColor(KRgbRed);
  gc->Clear(TRect(1, 1, 2, 2));
  const TInt handle = original->Handle();
  EXPECT_NE(handle, 0);
  CFbsBitmap duplicate;
  ASSERT_EQ(duplicate.Duplicate(handle), KErrNone);
  EXPECT_EQ(duplicate.Handle(), handle);
  EXPECT_EQ(duplicate.DataAddress(), original->DataAddress());
  EXPECT_EQ(duplicate.SizeInPixels(), TSize(4, 3));
  EXPECT_EQ(duplicate.DisplayMode(), EColor16MU);
  // Dropping the creator must leave the pixels alive while the duplicate holds the handle.
  original.reset();
  TRgb color;
  duplicate.GetPixel(color, TPoint(1, 1));
  EXPECT_EQ(color, KRgbRed);  // still there
  CFbsBitmap second;
  ASSERT_EQ(second.Duplicate(handle), KErrNone);
  duplicate.Reset();
  second.GetPixel(color, TPoint(1, 1));
  EXPECT_EQ(color, KRgbRed);
  second.Reset();
  CFbsBitmap late;
  // Once the last sharer has reset, the handle no longer resolves, and the failed Duplicate leaves
  // late with no handle and no data.
  EXPECT_EQ(late.Duplicate(handle), KErrNotFound);  // the last sharer went
  EXPECT_EQ(late.Duplicate(0), KErrNotFound);
  EXPECT_EQ(late.Handle(), 0);
  EXPECT_EQ(late.DataAddress(), nullptr);
  CFbsBitmap self;
  ASSERT_EQ(self.Create(TSize(2, 2), EGray256), KErrNone);
  const TUint32* pixels = self.DataAddress();
  // A bitmap that duplicates its own handle keeps the same data address and size.
  EXPECT_EQ(self.Duplicate(self.Handle()), KErrNone);  // its own pixels stay
  EXPECT_EQ(self.DataAddress(), pixels);
  EXPECT_EQ(self.SizeInPixels(), TSize(2, 2));
}

TEST(Bitmap, CreateRefusesBadSizesAndModes) {
  CFbsBitmap bitmap;
  EXPECT_EQ(bitmap.Create(TSize(-1, 4), EColor64K), KErrArgument);
  EXPECT_EQ(bitmap.Create(TSize(4, -1), EColor64K), KErrArgument);
  EXPECT_EQ(bitmap.Create(TSize(4, 4), ENone), KErrArgument);
  // 0x40000000 squared pixels at 4 bytes each cannot be counted in the byte size, so Create
  // reports KErrNoMemory. The bitmap is left with no data, and reading it gives black.
  EXPECT_EQ(bitmap.Create(TSize(0x40000000, 0x40000000), EColor16MU), KErrNoMemory);  // bytes overflow
  EXPECT_EQ(bitmap.DataAddress(), nullptr);
  TRgb outside;
  bitmap.GetPixel(outside, TPoint(0, 0));
  EXPECT_EQ(outside, KRgbBlack);
}

TEST(Rgb, ChannelsAndScreenFormat) {
  const TRgb color(0x12, 0x34, 0x56);
  // Value packs alpha in the top byte, then red, green and blue. A default TRgb is opaque white.
  EXPECT_EQ(color.Value(), 0xFF123456u);
  EXPECT_EQ(TRgb().Value(), 0xFFFFFFFFu);
  EXPECT_EQ(TRgb::Color64K(0xFFFF), KRgbWhite);
  EXPECT_EQ(TRgb::Color64K(0), KRgbBlack);
  EXPECT_EQ(TRgb::Color64K(KRgbRed.Color64K()), KRgbRed);
  // Pure green maps to gray 159, which pins the channel weighting Gray256 uses.
  EXPECT_EQ(TRgb(0, 255, 0).Gray256(), 159);
}

// A 10x10 EColor64K target with a context drawing into it.
class Rasteriser : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iTarget.Create(TSize(10, 10), EColor64K), KErrNone);
    iGc.reset(CFbsBitGc::NewL());
    iGc->ActivateBitmap(&iTarget);
    iGc->SetBrushColor(KRgbWhite);
    iGc->Clear();
  }
  TRgb At(TInt aX, TInt aY) const {
    TRgb color;
    iTarget.GetPixel(color, TPoint(aX, aY));
    return color;
  }
  // The pixels of the target that are not white.
  TRect Painted() const {
    // Starts empty and grows through BoundingRect, so a target with nothing painted gives TRect().
    TRect painted;
    for (TInt y = 0; y < 10; ++y)
      for (TInt x = 0; x < 10; ++x)
        if (At(x, y) != KRgbWhite) painted.BoundingRect(TRect(x, y, x + 1, y + 1));
    return painted;
  }

  CFbsBitmap iTarget;
  std::unique_ptr<CFbsBitGc> iGc;
};

TEST_F(Rasteriser, RectWithNullPenFillsExactlyItsArea) {
  iGc->SetPenStyle(CGraphicsContext::ENullPen);
  iGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  iGc->SetBrushColor(KRgbBlue);
  // Edges are exclusive, so the fill covers x 2 to 4 and y 3 to 6, and (4,6) is its last pixel.
  iGc->DrawRect(TRect(2, 3, 5, 7));
  EXPECT_EQ(Painted(), TRect(2, 3, 5, 7));
  EXPECT_EQ(At(4, 6), KRgbBlue);
}

TEST_F(Rasteriser, RectOutlineWithPenInsideWithBrush) {
  iGc->SetPenColor(KRgbBlack);
  iGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  iGc->SetBrushColor(KRgbRed);
  // The pen draws the one-pixel border at x and y 1 and 4, and the brush fills only the pixels
  // inside it.
  iGc->DrawRect(TRect(1, 1, 5, 5));
  EXPECT_EQ(At(1, 1), KRgbBlack);
  EXPECT_EQ(At(4, 4), KRgbBlack);
  EXPECT_EQ(At(2, 2), KRgbRed);
  EXPECT_EQ(Painted(), TRect(1, 1, 5, 5));
}

TEST_F(Rasteriser, OriginClippingAndBoundsLimitDrawing) {
  const struct {
    TPoint iOrigin;
    TRect iClip;  // empty: none
    TRect iClear;
    TRect iPainted;
  } rows[] = {
      {TPoint(3, 2), TRect(), TRect(0, 0, 2, 2), TRect(3, 2, 5, 4)},
      {TPoint(0, 0), TRect(1, 1, 4, 4), TRect(0, 0, 10, 10), TRect(1, 1, 4, 4)},
      {TPoint(2, 2), TRect(0, 0, 3, 3), TRect(-5, -5, 50, 50), TRect(2, 2, 5, 5)},
      {TPoint(0, 0), TRect(), TRect(-20, -20, -10, -10), TRect()},
      {TPoint(0, 0), TRect(), TRect(8, 8, KMaxTInt, KMaxTInt), TRect(8, 8, 10, 10)},
      {TPoint(KMaxTInt, 0), TRect(), TRect(KMaxTInt, 0, KMaxTInt, 5), TRect()},  // no overflow
  };
  // In row 0, origin (3,2) moves the clear of (0,0,2,2) to (3,2,5,4). In row 2, the clip is also
  // shifted by the origin: (0,0,3,3) limits painting to (2,2,5,5). The last row places everything
  // at KMaxTInt, where the coordinates must not wrap round onto the target.
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    // Resets the target to white and gives a fresh context, so no origin or clip is carried over
    // from an earlier row.
    SetUp();
    iGc->SetOrigin(row.iOrigin);
    if (!row.iClip.IsEmpty()) iGc->SetClippingRect(row.iClip);
    iGc->SetBrushColor(KRgbBlack);
    iGc->Clear(row.iClear);
    EXPECT_EQ(Painted(), row.iPainted);
  }
}

TEST_F(Rasteriser, BitBltCopiesOnlyWhatLiesInSourceAndTarget) {
  CFbsBitmap source;
  ASSERT_EQ(source.Create(TSize(4, 4), EColor16MU), KErrNone);
  std::unique_ptr<CFbsBitGc> sourceGc(CFbsBitGc::NewL());
  sourceGc->ActivateBitmap(&source);
  sourceGc->SetBrushColor(KRgbBlack);
  sourceGc->Clear();
  const struct {
    TPoint iPoint;
    TRect iSource;
    TRect iPainted;
  } rows[] = {
      {TPoint(1, 1), TRect(0, 0, 4, 4), TRect(1, 1, 5, 5)},
      {TPoint(-2, -1), TRect(0, 0, 4, 4), TRect(0, 0, 2, 3)},
      {TPoint(8, 8), TRect(0, 0, 4, 4), TRect(8, 8, 10, 10)},
      {TPoint(0, 0), TRect(2, 2, 9, 9), TRect(0, 0, 2, 2)},  // the source rectangle leaves the bitmap
      {TPoint(5, 5), TRect(-3, -3, 1, 1), TRect(8, 8, 9, 9)},
  };
  // The source rectangle is first cut to the 4x4 bitmap and then placed by its offset. In row 3,
  // (2,2,9,9) keeps (2,2,4,4), which lands as a 2x2 block at (0,0). In row 4, only (0,0,1,1) of
  // (-3,-3,1,1) remains; it lies 3 pixels into the rectangle, so it lands at (8,8).
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    SetUp();
    iGc->BitBlt(row.iPoint, &source, row.iSource);
    EXPECT_EQ(Painted(), row.iPainted);
  }
}

// The image convention: an EGray256 mask, 255 opaque and 0 transparent.
TEST_F(Rasteriser, MaskedDrawingBlendsByTheMask) {
  CFbsBitmap source, mask;
  ASSERT_EQ(source.Create(TSize(3, 1), EColor16MU), KErrNone);
  ASSERT_EQ(mask.Create(TSize(3, 1), EGray256), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&source);
  gc->SetBrushColor(KRgbBlack);
  gc->Clear();
  gc->ActivateBitmap(&mask);
  for (TInt x = 0; x < 3; ++x) {
    gc->SetBrushColor(TRgb::Gray256(x == 0 ? 255 : x == 1 ? 0 : 128));
    gc->Clear(TRect(x, 0, x + 1, 1));
  }
  // Mask 255 copies black, and mask 0 leaves white. Mask 128 gives a middle red, and the 115 to
  // 140 window allows for rounding through 5:6:5.
  iGc->BitBltMasked(TPoint(0, 0), &source, TRect(0, 0, 3, 1), &mask, EFalse);
  EXPECT_EQ(At(0, 0), KRgbBlack);
  EXPECT_EQ(At(1, 0), KRgbWhite);
  EXPECT_LT(At(2, 0).Red(), 140);
  EXPECT_GT(At(2, 0).Red(), 115);
  // Inverted, mask 255 leaves white and mask 0 takes black. The 3x1 source is stretched to 6x2, so
  // each source pixel covers a 2x2 block.
  iGc->DrawBitmapMasked(TRect(0, 1, 6, 3), &source, TRect(0, 0, 3, 1), &mask, ETrue);  // inverted and scaled
  EXPECT_EQ(At(0, 1), KRgbWhite);
  EXPECT_EQ(At(1, 2), KRgbWhite);
  EXPECT_EQ(At(2, 1), KRgbBlack);
  EXPECT_EQ(At(3, 2), KRgbBlack);
}

TEST_F(Rasteriser, DrawBitmapScalesByNearestPixel) {
  CFbsBitmap source;
  ASSERT_EQ(source.Create(TSize(2, 1), EColor64K), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&source);
  gc->SetBrushColor(KRgbRed);
  gc->Clear(TRect(0, 0, 1, 1));
  gc->SetBrushColor(KRgbBlue);
  gc->Clear(TRect(1, 0, 2, 1));
  // The 2x1 source is stretched to 4x2. Columns 0 and 1 come from red and columns 2 and 3 from
  // blue, on both rows.
  iGc->DrawBitmap(TRect(0, 0, 4, 2), &source);
  EXPECT_EQ(At(1, 1), KRgbRed);
  EXPECT_EQ(At(2, 0), KRgbBlue);
  EXPECT_EQ(Painted(), TRect(0, 0, 4, 2));
}

TEST(BitmapDevice, ContextDrawsIntoTheDevicesBitmap) {
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(2, 2), EGray256), KErrNone);
  std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(&bitmap));
  EXPECT_EQ(device->SizeInPixels(), TSize(2, 2));
  CFbsBitGc* gc = nullptr;
  ASSERT_EQ(device->CreateContext(gc), KErrNone);
  gc->SetBrushColor(KRgbWhite);
  gc->Clear();
  // The caller owns the context that CreateContext hands back.
  delete gc;
  // In EGray256, byte 1 is pixel (1,0), and white is level 255.
  EXPECT_EQ(reinterpret_cast<const TUint8*>(bitmap.DataAddress())[1], 255);
}

}  // namespace
