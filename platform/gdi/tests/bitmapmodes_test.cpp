// The display modes of bitmaps, their rows read and written whole, and raw
// pixel access through TBitmapUtil.
#include <bitdev.h>
#include <euser/heapfail.h>
#include <fbs.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct ModeRow {
  TDisplayMode iMode;
  TInt iBits;
  TInt iStride3;     // bytes of a row of 3 pixels
  TRgb iColor;       // a colour the mode holds exactly
  TUint32 iPixel;    // its pixel value
  TUint32 iTooWide;  // a value wider than the pixel
  TUint32 iStored;   // what of it the pixel keeps
};

class BitmapMode : public ::testing::TestWithParam<ModeRow> {};

// Each mode stores its own pixel format; a colour it holds reads back
// unchanged, and a raw value is cut to the pixel's bits.
TEST_P(BitmapMode, PixelsRoundTrip) {
  const ModeRow& row = GetParam();
  EXPECT_EQ(TDisplayModeUtils::NumDisplayModeBitsPerPixel(row.iMode), row.iBits);
  EXPECT_EQ(CFbsBitmap::ScanLineLength(3, row.iMode), row.iStride3);
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(3, 2), row.iMode), KErrNone);
  EXPECT_EQ(bitmap.DataStride(), row.iStride3);
  TBitmapUtil util(&bitmap);
  util.Begin(TPoint(1, 1));
  util.SetPixel(row.iPixel);
  EXPECT_EQ(util.GetPixel(), row.iPixel);
  TRgb color;
  bitmap.GetPixel(color, TPoint(1, 1));
  EXPECT_EQ(color, row.iColor);
  util.SetPixel(row.iTooWide);
  EXPECT_EQ(util.GetPixel(), row.iStored);
  util.SetPos(TPoint(0, 1));  // the neighbour kept its bits
  EXPECT_EQ(util.GetPixel() & 1, 1u);
  util.End();
}

INSTANTIATE_TEST_SUITE_P(Modes, BitmapMode,
                         ::testing::Values(ModeRow{EGray2, 1, 4, KRgbBlack, 0, 0xFE, 0},
                                           ModeRow{EGray4, 2, 4, TRgb::Gray4(1), 1, 0x7, 3},
                                           ModeRow{EGray16, 4, 4, TRgb::Gray16(9), 9, 0x1A, 0xA},
                                           ModeRow{EGray256, 8, 4, TRgb::Gray256(77), 77, 0x1FF, 0xFF},
                                           ModeRow{EColor16, 4, 4, TRgb(0, 0, 255), 9, 0x10, 0},
                                           ModeRow{EColor256, 8, 4, TRgb(51, 102, 153), 1 * 36 + 2 * 6 + 3, 0x100, 0},
                                           ModeRow{EColor4K, 12, 8, TRgb(0x11, 0x22, 0x33), 0x123, 0xF123, 0x123},
                                           ModeRow{EColor64K, 16, 8, KRgbRed, 0xF800, 0x1F800, 0xF800},
                                           ModeRow{EColor16M, 24, 12, TRgb(1, 2, 3), 0x010203, 0xFF123456, 0x123456}));

// Each palette entry is its own nearest colour, so that an image's palette
// can be recognised as the mode's own.
TEST(BitmapMode, PaletteEntriesAreDistinct) {
  for (TInt i = 0; i < 16; ++i) EXPECT_EQ(TRgb::Color16(i).Color16(), i) << i;
  for (TInt i = 0; i < 256; ++i) EXPECT_EQ(TRgb::Color256(i).Color256(), i) << i;
  for (TInt i = 0; i < 4096; i += 37) EXPECT_EQ(TRgb::Color4K(i).Color4K(), i) << i;
  EXPECT_EQ(TRgb(250, 5, 5).Color16(), TRgb(255, 0, 0).Color16());  // nearest
}

TEST(BitmapCreate, LimitsAndInitialContent) {
  CFbsBitmap bitmap;
  EXPECT_EQ(bitmap.Create(TSize(-1, 1), EGray2), KErrArgument);
  EXPECT_EQ(bitmap.Create(TSize(4097, 4096), EColor16MU), KErrNoMemory);  // just past 64 MiB
  EXPECT_EQ(bitmap.Create(TSize(65535, 65535), EColor16M), KErrNoMemory);
  EXPECT_EQ(bitmap.Create(TSize(KMaxTInt, 2), EGray2), KErrNoMemory);
  EXPECT_EQ(bitmap.Create(TSize(4096, 4096), EColor16MU), KErrNone);  // 64 MiB exactly
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(bitmap.Create(TSize(2, 2), EGray256), KErrNoMemory);
  __UHEAP_RESET;
  EXPECT_EQ(bitmap.DataAddress(), nullptr);
  ASSERT_EQ(bitmap.Create(TSize(5, 2), EGray16), KErrNone);
  const TUint8* bytes = reinterpret_cast<const TUint8*>(bitmap.DataAddress());
  for (TInt i = 0; i < 2 * bitmap.DataStride(); ++i) EXPECT_EQ(bytes[i], 0xFF) << i;
}

TEST(BitmapDevice, CreationFailsWithoutMemory) {
  CFbsBitmap bitmap;
  ASSERT_EQ(bitmap.Create(TSize(2, 2), EGray256), KErrNone);
  __UHEAP_FAILNEXT(1);
  TRAPD(error, delete CFbsBitmapDevice::NewL(&bitmap));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
}

class ScanLine : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iBitmap.Create(TSize(3, 2), EColor64K), KErrNone);
    TBitmapUtil util(&iBitmap);
    const TUint32 pixels[] = {0xF800, 0x07E0, 0x001F};
    for (TInt x = 0; x < 3; ++x) {
      util.SetPos(TPoint(x, 0));
      util.SetPixel(pixels[x]);
    }
  }
  CFbsBitmap iBitmap;
};

TEST_F(ScanLine, GetConvertsIntoTheAskedMode) {
  TBuf8<16> buf;
  iBitmap.GetScanLine(buf, TPoint(0, 0), 3, EColor16M);
  const TUint8 rgb[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};  // B, G, R; padded with zeros
  ASSERT_EQ(buf.Length(), 12);
  for (TInt i = 0; i < 12; ++i) EXPECT_EQ(buf[i], rgb[i]) << i;
  iBitmap.GetScanLine(buf, TPoint(0, 0), 3, EGray2);  // red and blue are dark, green is light
  ASSERT_EQ(buf.Length(), 4);
  EXPECT_EQ(buf[0], 0x02);
  iBitmap.GetScanLine(buf, TPoint(0, 0), 3, EColor64K);  // the same mode: the raw words
  EXPECT_EQ(buf[0], 0x00);
  EXPECT_EQ(buf[1], 0xF8);
  EXPECT_EQ(buf[6], 0);
}

// Whatever the position and length, only pixels of the bitmap are read and
// only the buffer is written.
TEST_F(ScanLine, GetIsClipped) {
  const struct {
    TPoint iFrom;
    TInt iLength;
    TInt iMaxLength;
    std::vector<TUint8> iBytes;
  } rows[] = {
      {TPoint(-1, 0), 3, 8, {0, 0, 0x00, 0xF8, 0xE0, 0x07, 0, 0}},
      {TPoint(2, 0), 3, 8, {0x1F, 0x00, 0, 0, 0, 0, 0, 0}},
      {TPoint(0, 0), 3, 3, {0x00, 0xF8, 0}},  // cut to the buffer
      {TPoint(0, 5), 3, 8, {0, 0, 0, 0, 0, 0, 0, 0}},
      {TPoint(KMaxTInt, 0), 2, 4, {0, 0, 0, 0}},
      {TPoint(KMinTInt, 0), 2, 4, {0, 0, 0, 0}},
      {TPoint(0, 0), -4, 4, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    std::vector<TUint8> storage(row.iMaxLength + 1, 0xAB);
    TPtr8 buf(storage.data(), row.iMaxLength);
    iBitmap.GetScanLine(buf, row.iFrom, row.iLength, EColor64K);
    EXPECT_EQ(std::vector<TUint8>(storage.begin(), storage.begin() + buf.Length()), row.iBytes);
    EXPECT_EQ(storage[row.iMaxLength], 0xAB);
  }
}

TEST_F(ScanLine, SetCopiesRawBytesIntoTheRow) {
  TUint8 bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  TPtr8 buf(bytes, 12, 12);
  iBitmap.SetScanLine(buf, 1);  // a longer buffer fills the row only
  TBitmapUtil util(&iBitmap);
  util.Begin(TPoint(2, 1));
  EXPECT_EQ(util.GetPixel(), 0x0605u);
  util.SetPos(TPoint(0, 0));
  EXPECT_EQ(util.GetPixel(), 0xF800u);  // row 0 untouched
  iBitmap.SetScanLine(buf, 2);          // outside: nothing
  iBitmap.SetScanLine(buf, -1);
  TPtr8 shortBuf(bytes + 8, 2, 2);
  iBitmap.SetScanLine(shortBuf, 0);
  EXPECT_EQ(util.GetPixel(), 0x0A09u);
  util.IncXPos();
  EXPECT_EQ(util.GetPixel(), 0x07E0u);
}

TEST_F(ScanLine, UtilOutsideReadsZeroAndWritesNothing) {
  TBitmapUtil util(&iBitmap);
  const TPoint outside[] = {TPoint(-1, 0), TPoint(3, 0), TPoint(0, 2), TPoint(KMinTInt, KMaxTInt)};
  for (const TPoint& point : outside) {
    util.Begin(point);
    EXPECT_EQ(util.GetPixel(), 0u);
    util.SetPixel(0x1234);
  }
  TBuf8<8> row;
  iBitmap.GetScanLine(row, TPoint(0, 1), 3, EColor64K);
  for (TInt i = 0; i < 6; ++i) EXPECT_EQ(row[i], 0xFF) << i;  // row 1 is still as created
  TBitmapUtil none(nullptr);
  EXPECT_EQ(none.GetPixel(), 0u);
  none.SetPixel(1);
  CFbsBitmap copy;
  ASSERT_EQ(copy.Create(TSize(1, 1), EColor64K), KErrNone);
  TBitmapUtil to(&copy);
  util.SetPos(TPoint(1, 0));
  to.Begin(TPoint(0, 0), util);
  to.SetPixel(util);
  EXPECT_EQ(to.GetPixel(), 0x07E0u);
}

}  // namespace
