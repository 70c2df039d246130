// The image peer: creation from a size and colour, as a copy and from raw
// pixels; reading pixels back; the pixel format; one pixel's change, flips
// and area copies.
#include <active_helpers.h>
#include <euser/heapfail.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "imagehelpers.h"

namespace {

// An error record that frees its message.
struct TError : KIV_ErrorStruct {
  // Starts with no code, no message and no ownership, so Text gives "" until a call fills it in.
  TError() : KIV_ErrorStruct{0, nullptr, 0} {}
  ~TError() { Clear(); }
  // The message is freed only when owned, and all three fields are reset so the next call's result
  // is not mixed with this one.
  void Clear() {
    if (error_string && free_error_string) freeNativeString(error_string);
    error_code = 0;
    error_string = nullptr;
    free_error_string = 0;
  }
  std::string Text() const { return Narrow(error_string); }
};

// A palette held by the test.
struct TPalette {
  // Splits the colours into three channel arrays. iPalette points into this object's own vectors,
  // so a copy of a TPalette would still point at the original's arrays.
  explicit TPalette(std::vector<TRgb> aColors) {
    for (const TRgb& color : aColors) {
      iRed.push_back(TUint8(color.Red()));
      iGreen.push_back(TUint8(color.Green()));
      iBlue.push_back(TUint8(color.Blue()));
    }
    iPalette = {int(aColors.size()), iRed.data(), iGreen.data(), iBlue.data()};
  }
  std::vector<unsigned char> iRed, iGreen, iBlue;
  IndexedPalette iPalette;
};

// Evenly spaced gray levels from 0 to 255; aCount must be at least 2, since it divides by aCount -
// 1. Grays(4) gives 0, 85, 170 and 255.
std::vector<TRgb> Grays(TInt aCount) {
  std::vector<TRgb> colors;
  for (TInt i = 0; i < aCount; ++i) colors.push_back(TRgb::Gray256(i * 255 / (aCount - 1)));
  return colors;
}

// Indexed data: depth, palette, transparent index, no global alpha and no alpha array.
PaletteData Indexed(int aDepth, IndexedPalette* aPalette, int aTransparent = -1) {
  return PaletteData{aDepth, aPalette, aTransparent, -1, nullptr};
}

// Direct data: no palette, plus an optional transparent value, a global alpha and an alpha array
// of one byte per pixel.
PaletteData Direct(int aDepth, int aTransparent = -1, int aGlobalAlpha = -1, unsigned char* aAlpha = nullptr) {
  return PaletteData{aDepth, nullptr, aTransparent, aGlobalAlpha, aAlpha};
}

// Fixture that keeps the source arrays in members and owns every image created, so each case can
// create several images without freeing them by hand.
class ImageTest : public SchedulerTest {
protected:
  CImagePeer* Bytes(TSize aSize, std::vector<unsigned char> aData, int aStride, PaletteData aPaletteData) {
    iBytes = std::move(aData);
    // The size and palette data are locals whose addresses are good only for the length of this
    // call.
    return Keep(CImagePeer::New(&aSize, iBytes.data(), aStride, &aPaletteData, &iError));
  }
  CImagePeer* Ints(TSize aSize, std::vector<int> aData, PaletteData aPaletteData) {
    iInts = std::move(aData);
    return Keep(CImagePeer::New(&aSize, iInts.data(), &aPaletteData, &iError));
  }
  // A null result is not kept, so failed creations leave nothing to delete.
  CImagePeer* Keep(CImagePeer* aImage) {
    if (aImage) iImages.emplace_back(aImage);
    return aImage;
  }

  TError iError;
  std::vector<unsigned char> iBytes;
  std::vector<int> iInts;
  std::vector<std::unique_ptr<CImagePeer>> iImages;
};

// Depth and palette choose the mode and whether values are converted.
TEST_F(ImageTest, PackedBytesChooseModeAndConversion) {
  TPalette blackWhite({KRgbBlack, KRgbWhite}), whiteBlack({KRgbWhite, KRgbBlack});
  TPalette colors({KRgbRed, KRgbGreen, KRgbBlue, TRgb(0, 0, 5), KRgbBlack, TRgb(9, 9, 9)});
  std::vector<TRgb> system256;
  for (TInt i = 0; i < 256; ++i) system256.push_back(TRgb::Color256(i));
  TPalette color256(system256);
  TPalette red({KRgbRed}), gray({TRgb(0x80, 0x80, 0x80)}), fourColors({KRgbRed, KRgbGreen, KRgbBlue, KRgbWhite});
  // Both bytes of the row are iByte, and pixels are read from the high bits first. At depth 4,
  // 0x12 gives indices 1 and 2; at depth 2, 0x1B gives 0 and 1; at depth 8, both pixels are the
  // whole byte.
  const struct {
    int iDepth;
    IndexedPalette* iPalette;
    unsigned char iByte;  // the first pixels, from the high bits
    TDisplayMode iMode;
    TUint32 iFirst, iSecond;  // the stored values of pixels 0 and 1
  } rows[] = {
      {1, &blackWhite.iPalette, 0x80, EGray2, 1, 0},
      {1, &whiteBlack.iPalette, 0x80, EGray2, 0, 1},  // index 0 is stored white
      {8, &colors.iPalette, 2, EColor16M, 0x0000FF, 0x0000FF},
      {8, &color256.iPalette, 200, EColor256, 200, 200},
      {8, nullptr, 7, EColor256, 7, 7},
      {4, nullptr, 0x12, EColor16, 1, 2},
      // One entry: a colour palette is not EColor16M's, whose palette
      // index is 0 for every colour; a gray one is converted to its level.
      {8, &red.iPalette, 0, EColor16M, 0xFF0000, 0xFF0000},
      {4, &red.iPalette, 0, EColor16M, 0xFF0000, 0xFF0000},
      {2, &red.iPalette, 0, EColor16, TUint32(KRgbRed.Color16()), TUint32(KRgbRed.Color16())},
      {1, &red.iPalette, 0, EColor16, TUint32(KRgbRed.Color16()), TUint32(KRgbRed.Color16())},
      {8, &gray.iPalette, 0, EGray256, 0x80, 0x80},
      // Colour palettes that are not the system's at depths 2 and 4.
      {2, &fourColors.iPalette, 0x1B, EColor16, TUint32(KRgbRed.Color16()), TUint32(KRgbGreen.Color16())},
      {4, &colors.iPalette, 0x12, EColor16M, 0x00FF00, 0x0000FF},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    // A stride of 2 covers both bytes of the single row.
    CImagePeer* image = Bytes(TSize(2, 1), {row.iByte, row.iByte}, 2, Indexed(row.iDepth, row.iPalette));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(iError.error_code, 0);
    EXPECT_EQ(image->Bitmap()->DisplayMode(), row.iMode);
    EXPECT_EQ(RawPixel(image->Bitmap(), 0, 0), row.iFirst);
    EXPECT_EQ(RawPixel(image->Bitmap(), 1, 0), row.iSecond);
    // No transparent index is given, so no image needs a mask.
    EXPECT_EQ(image->Mask(), nullptr);
  }
}

// The transparent pixel names a source index: converted index 5 is
// transparent, the colour 0x000005 of index 3 is not.
TEST_F(ImageTest, TransparentPixelIsTheSourceValue) {
  TPalette colors({KRgbRed, KRgbGreen, KRgbBlue, TRgb(0, 0, 5), KRgbBlack, TRgb(9, 9, 9)});
  CImagePeer* image = Bytes(TSize(3, 1), {3, 5, 0}, 3, Indexed(8, &colors.iPalette, 5));
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Bitmap()->DisplayMode(), EColor16M);
  EXPECT_EQ(RawPixel(image->Bitmap(), 0, 0), 0x000005u);
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 0), 0x090909u);
  ASSERT_NE(image->Mask(), nullptr);
  // The mask stores 255 for opaque and 0 for the transparent index, so only pixel 1 (index 5) is
  // 0.
  EXPECT_EQ(RawPixel(image->Mask(), 0, 0), 255u);
  EXPECT_EQ(RawPixel(image->Mask(), 1, 0), 0u);
  EXPECT_EQ(RawPixel(image->Mask(), 2, 0), 255u);
  EXPECT_EQ(image->getTransparentColor(), -1);  // a 24-bit image with a mask
}

// A gray palette that is not the mode's own stores gray levels: 0x80 is
// level 8 of EGray16, not the low bits of 0x808080.
TEST_F(ImageTest, GrayPaletteStoresGrayLevels) {
  std::vector<TRgb> grays = Grays(16);
  grays[0] = TRgb::Gray256(0x80);
  TPalette palette(grays);
  // One byte holds both 4-bit pixels: index 0, whose entry is gray 0x80 and so level 8, and index
  // 15, which is white and so level 15.
  CImagePeer* image = Bytes(TSize(2, 1), {0x0F}, 1, Indexed(4, &palette.iPalette));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Bitmap()->DisplayMode(), EGray16);
  EXPECT_EQ(RawPixel(image->Bitmap(), 0, 0), 8u);
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 0), 15u);
}

// Shapes the data cannot have and depths without a mode: -5, no image.
TEST_F(ImageTest, BadShapesAndDepthsAreRefused) {
  // Every row is refused before anything is allocated. Depths 3 and 12 have no mode, ints at depth
  // 8 are refused, and sizes and strides must not be negative.
  const struct {
    TSize iSize;
    int iStride;
    int iDepth;
    bool iInts;
  } rows[] =
      {
          {TSize(2, 2), 2, 3, false},  {TSize(2, 2), 2, 12, false}, {TSize(2, 2), 2, 12, true},
          {TSize(2, 2), 2, 8, true},   {TSize(-1, 2), 2, 8, false}, {TSize(2, -1), 2, 8, false},
          {TSize(9, 1), 1, 1, false},  // 9 pixels need 2 bytes a row
          {TSize(2, 2), -2, 8, false}, {TSize(-3, 1), 0, 16, true},
      };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    // The rows share one record, so it is cleared to make sure the code comes from this row.
    iError.Clear();
    CImagePeer* image =
        row.iInts ? Ints(row.iSize, std::vector<int>(16), Direct(row.iDepth))
                  : Bytes(row.iSize, std::vector<unsigned char>(16), row.iStride, Indexed(row.iDepth, nullptr));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(iError.error_code, KErrNotSupported);
    EXPECT_EQ(iError.error_string, nullptr);
  }
}

// An index past the palette reads as black.
TEST_F(ImageTest, IndexPastThePaletteIsBlack) {
  TPalette palette({KRgbRed, KRgbGreen});
  // Index 1 is green; 200 lies past the two entries, so it stores 0.
  CImagePeer* image = Bytes(TSize(2, 1), {1, 200}, 2, Indexed(8, &palette.iPalette));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(RawPixel(image->Bitmap(), 0, 0), 0x00FF00u);
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 0), 0u);
}

TEST_F(ImageTest, IntsAndTheirAlpha) {
  // Depth 32: alpha from the top byte; all opaque needs no mask.
  CImagePeer* opaque = Ints(TSize(2, 1), {int(0xFF123456), int(0xFFABCDEF)}, Direct(32));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->Mask(), nullptr);
  EXPECT_EQ(RawPixel(opaque->Bitmap(), 1, 0), 0xABCDEFu);
  EXPECT_EQ(opaque->getDepth(), 24);
  // One partly transparent pixel at (3, 2) of 10 x 5.
  std::vector<unsigned char> alpha(50, 255);
  // Alpha is row-major, one byte per pixel: (3, 2) of a 10-wide image is entry 2 * 10 + 3 = 23.
  alpha[2 * 10 + 3] = 77;
  CImagePeer* image = Ints(TSize(10, 5), std::vector<int>(50, 0x112233), Direct(24, -1, -1, alpha.data()));
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->Mask(), nullptr);
  for (TInt y = 0; y < 5; ++y) {
    for (TInt x = 0; x < 10; ++x) EXPECT_EQ(RawPixel(image->Mask(), x, y), x == 3 && y == 2 ? 77u : 255u) << x << y;
  }
  EXPECT_EQ(image->getDepth(), 32);
  // A global alpha and a transparent value; 16-bit values as they are.
  CImagePeer* global = Ints(TSize(1, 1), {0x00FF00}, Direct(24, -1, 128));
  EXPECT_EQ(RawPixel(global->Mask(), 0, 0), 128u);
  // 0x07E0 is the transparent value: the pixel holding it gets mask 0, and getTransparentColor
  // gives it back.
  CImagePeer* color64K = Ints(TSize(3, 1), {0xF800, 0x07E0, 0x001F}, Direct(16, 0x07E0));
  EXPECT_EQ(color64K->Bitmap()->DisplayMode(), EColor64K);
  EXPECT_EQ(RawPixel(color64K->Bitmap(), 0, 0), 0xF800u);
  EXPECT_EQ(RawPixel(color64K->Mask(), 1, 0), 0u);
  EXPECT_EQ(color64K->getTransparentColor(), 0x07E0);
}

TEST_F(ImageTest, SizeAndColour) {
  // The colour is 0xAARRGGBB. Full alpha gives EColor64K without a mask; an alpha of 0x80 below
  // gives a mask of 128 at every pixel.
  CImagePeer* opaque = Keep(CImagePeer::createImmutableCopy(4, 3, long(0xFF00FF00), &iError));
  ASSERT_NE(opaque, nullptr);
  EXPECT_EQ(opaque->Bitmap()->DisplayMode(), EColor64K);
  EXPECT_EQ(opaque->Mask(), nullptr);
  EXPECT_EQ(RawPixel(opaque->Bitmap(), 3, 2), TUint32(KRgbGreen.Color64K()));
  EXPECT_EQ(opaque->getGraphicsPeerArray()->Count(), 0);
  CImagePeer* half = Keep(CImagePeer::createImmutableCopy(4, 3, long(0x8000FF00), &iError));
  ASSERT_NE(half->Mask(), nullptr);
  for (TInt y = 0; y < 3; ++y) {
    for (TInt x = 0; x < 4; ++x) EXPECT_EQ(RawPixel(half->Mask(), x, y), 128u);
  }
  EXPECT_EQ(iError.error_code, 0);
  // The creation fails with KErrNoMemory and the bitmap-creation message.
  EXPECT_EQ(CImagePeer::createImmutableCopy(6000, 6000, 0, &iError), nullptr);  // past the bitmap limit
  EXPECT_EQ(iError.error_code, KErrNoMemory);
  EXPECT_EQ(iError.Text(), "Error creating bitmap, platform error code=-4");
}

// Every allocation of a creation may fail: the answer is an image or null
// with a -4 message, and nothing is left behind.
TEST_F(ImageTest, FailedAllocationsAnswerNullWithTheirMessage) {
  const TSize size(3, 2);
  const PaletteData alpha = Direct(32);
  // The first pixel's alpha of 0x10 gives the source a mask, so copying it has a mask bitmap to
  // create as well.
  const int pixels[6] = {0x10FFFFFF, -1, -1, -1, -1, -1};
  CImagePeer* source = Keep(CImagePeer::New(&size, pixels, &alpha, &iError));
  ASSERT_NE(source, nullptr);
  std::vector<std::string> messages;
  for (TInt kind = 0; kind < 3; ++kind) {
    // Each pass makes the n-th heap allocation of the creation fail, through __UHEAP_FAILNEXT, and
    // __UHEAP_RESET ends that before any check allocates. A pass in which creation still succeeds
    // just deletes the image.
    for (TInt n = 1; n < 12; ++n) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " allocation " << n);
      iError.Clear();
      CImagePeer* image = nullptr;
      __UHEAP_FAILNEXT(n);
      if (kind == 0) image = CImagePeer::createImmutableCopy(3, 2, 0x40FF0000, &iError);
      if (kind == 1) image = CImagePeer::New(&size, pixels, &alpha, &iError);
      if (kind == 2) image = CImagePeer::createMutableCopy(source, &iError);
      __UHEAP_RESET;
      if (image) {
        delete image;
        continue;
      }
      EXPECT_EQ(iError.error_code, KErrNoMemory);
      // Some failures carry no message, so only those present are collected. Across all passes,
      // both the bitmap and the mask-bitmap messages must turn up.
      if (iError.error_string) messages.push_back(iError.Text());
    }
  }
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Error creating bitmap, platform error code=-4"),
            messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Error creating mask bitmap, platform error code=-4"),
            messages.end());
}

TEST_F(ImageTest, CopyKeepsPixelsMaskAndMode) {
  // Pixel 1 has alpha 0x80, so the source has a mask, and the copy must keep 0x80 at (1, 0).
  CImagePeer* source = Ints(TSize(3, 2), {0x112233, int(0x80445566), 0x778899, 1, 2, 3}, Direct(32));
  CImagePeer* copy = Keep(CImagePeer::createMutableCopy(source, &iError));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Bitmap()->DisplayMode(), EColor16M);
  for (TInt x = 0; x < 3; ++x) EXPECT_EQ(RawPixel(copy->Bitmap(), x, 1), RawPixel(source->Bitmap(), x, 1));
  ASSERT_NE(copy->Mask(), nullptr);
  EXPECT_EQ(RawPixel(copy->Mask(), 1, 0), 0x80u);
  // The copy has its own bitmap and does not share the source's.
  EXPECT_NE(copy->Bitmap(), source->Bitmap());
}

TEST_F(ImageTest, GraphicsPeersDrawIntoTheImageAndGoWithIt) {
  CImagePeer* image = Keep(CImagePeer::createImmutableCopy(4, 4, long(0xFFFFFFFF), &iError));
  // Each graphics peer is registered in the image's array, and deleting a peer removes it from
  // there.
  CGraphicsPeer* first = image->newGraphicsPeer(&iError);
  CGraphicsPeer* second = image->newGraphicsPeer(&iError);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(image->getGraphicsPeerArray()->Count(), 2);
  first->getGc()->SetBrushColor(KRgbRed);
  first->getGc()->Clear(TRect(1, 1, 2, 2));
  // Clear fills with the brush colour, so drawing through the peer's context changes the image's
  // own EColor64K bitmap.
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 1), TUint32(KRgbRed.Color64K()));
  delete first;
  EXPECT_EQ(image->getGraphicsPeerArray()->Count(), 1);
  EXPECT_EQ((*image->getGraphicsPeerArray())[0], second);
  // When the peer's first allocation fails, the answer is null with KErrNoMemory.
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(image->newGraphicsPeer(&iError), nullptr);
  __UHEAP_RESET;
  EXPECT_EQ(iError.error_code, KErrNoMemory);
  // second goes with the image
}

// Rows of 1, 2 and 4 bits come back as they went in: the bytes of the
// pixels only, first pixel in the high bits.
TEST_F(ImageTest, LowColourRowsRoundTrip) {
  for (int depth : {1, 2, 4}) {
    TPalette grays(Grays(1 << depth));
    for (TInt width : {1, 7, 10, 33}) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " width " << width);
      // Bytes per row, rounded up: a width of 10 at depth 2 is 20 bits, so 3 bytes.
      const TInt rowBytes = (width * depth + 7) / 8;
      std::vector<unsigned char> data;
      for (TInt y = 0; y < 3; ++y) {
        // A pattern that differs from byte to byte and row to row, so a shifted or swapped byte
        // shows up.
        for (TInt i = 0; i < rowBytes; ++i) data.push_back(TUint8(0x5A + 37 * i + 11 * y));
        // The bits past the last pixel are 0.
        const TInt spare = rowBytes * 8 - width * depth;
        // Clears the spare low bits of each row's last byte: width 7 at depth 1 leaves 1 spare
        // bit.
        data.back() = TUint8(data.back() >> spare << spare);
      }
      CImagePeer* image = Bytes(TSize(width, 3), data, rowBytes, Indexed(depth, &grays.iPalette));
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->getDepth(), depth);
      // Four guard bytes of 0xEE sit past the requested length, to catch writes beyond it.
      std::vector<unsigned char> out(data.size() + 4, 0xEE);
      image->getPixelsLowColor(out.data(), int(data.size()), &iError);
      EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + data.size()), data);
      EXPECT_EQ(out[data.size()], 0xEE);  // nothing past the length
    }
  }
  // Without a palette, depth 4 packs both pixels back into the byte as given.
  CImagePeer* nibbles = Bytes(TSize(2, 1), {0x12}, 1, Indexed(4, nullptr));
  unsigned char byte = 0;
  nibbles->getPixelsLowColor(&byte, 1, &iError);
  EXPECT_EQ(byte, 0x12);
  CImagePeer* gray = Bytes(TSize(3, 2), {1, 2, 3, 4, 5, 6}, 3, Indexed(8, nullptr));
  std::vector<unsigned char> eight(6);
  // Asked for 5 bytes of the 6, only five are written and the last stays 0.
  gray->getPixelsLowColor(eight.data(), 5, &iError);
  EXPECT_EQ(eight, (std::vector<unsigned char>{1, 2, 3, 4, 5, 0}));
}

TEST_F(ImageTest, HighColourValues) {
  CImagePeer* color64K = Ints(TSize(3, 2), {0xF800, 0x07E0, 0x001F, 1, 2, 3}, Direct(16));
  // The seventh entry keeps -7, so only the six requested values are written.
  std::vector<int> out(7, -7);
  color64K->getPixelsHighColor(out.data(), 6, &iError);
  EXPECT_EQ(out, (std::vector<int>{0xF800, 0x07E0, 0x001F, 1, 2, 3, -7}));
  CImagePeer* alpha = Ints(TSize(2, 1), {int(0x80102030), int(0xFF405060)}, Direct(32));
  // At depth 32 the values come back with their alpha in the top byte.
  alpha->getPixelsHighColor(out.data(), 2, &iError);
  EXPECT_EQ(TUint32(out[0]), 0x80102030u);
  EXPECT_EQ(TUint32(out[1]), 0xFF405060u);
  CImagePeer* opaque = Ints(TSize(1, 1), {0x405060}, Direct(24));
  opaque->getPixelsHighColor(out.data(), 1, &iError);
  EXPECT_EQ(out[0], 0x405060);
  EXPECT_EQ(iError.error_code, 0);
}

TEST_F(ImageTest, FormatDescriptions) {
  TPalette grays(Grays(2));
  CImagePeer* gray1 = Bytes(TSize(10, 3), std::vector<unsigned char>(6), 2, Indexed(1, &grays.iPalette));
  // getSize is the byte size of the data as given: 2 bytes a row times 3 rows here, and 30 ints of
  // 4 bytes for the 16-bit image.
  EXPECT_EQ(gray1->getSize(), 6);
  CImagePeer* color64K = Ints(TSize(10, 3), std::vector<int>(30), Direct(16));
  EXPECT_EQ(color64K->getSize(), 120);
  EXPECT_EQ(color64K->getDepth(), 16);
  int red = 0, green = 0, blue = 0, alpha = 1;
  // 5:6:5 masks. Alpha starts at 1 and must read 0, since this image has no mask.
  color64K->getDirectPaletteMasks(&red, &green, &blue, &alpha, &iError);
  EXPECT_EQ(red, 0xF800);
  EXPECT_EQ(green, 0x07E0);
  EXPECT_EQ(blue, 0x1F);
  EXPECT_EQ(alpha, 0);
  CImagePeer* masked = Ints(TSize(1, 1), {0x10FFFFFF}, Direct(32));
  masked->getDirectPaletteMasks(&red, &green, &blue, &alpha, &iError);
  // With a mask, depth 32 reports the top byte as the alpha mask.
  EXPECT_EQ(TUint32(alpha), 0xFF000000u);
  std::vector<unsigned char> r(2), g(2), b(2);
  // The 2-entry gray palette reads back as 0 and 255 in each channel.
  gray1->getPalette(r.data(), g.data(), b.data(), 2, &iError);
  EXPECT_EQ(r, (std::vector<unsigned char>{0, 255}));
  EXPECT_EQ(iError.error_code, 0);
  // Arrays shorter than the palette are written to their length only.
  std::vector<unsigned char> shortRed(2, 9), shortGreen(2, 9), shortBlue(2, 9);
  gray1->getPalette(shortRed.data(), shortGreen.data(), shortBlue.data(), 1, &iError);
  EXPECT_EQ(shortRed, (std::vector<unsigned char>{0, 9}));
  EXPECT_EQ(shortBlue, (std::vector<unsigned char>{0, 9}));
  // The failures and their messages; nothing is written.
  gray1->getDirectPaletteMasks(&red, &green, &blue, &alpha, &iError);
  EXPECT_EQ(iError.error_code, KErrNotSupported);
  EXPECT_EQ(iError.Text(), "Unsupported color depth for direct color");
  EXPECT_EQ(red, 0xFF0000);
  iError.Clear();
  masked->getPalette(r.data(), g.data(), b.data(), 2, &iError);
  EXPECT_EQ(iError.error_code, KErrNotSupported);
  EXPECT_EQ(iError.Text(), "Unsupported color depth for indexed color");
  iError.Clear();
  std::vector<int> ints(1, 9);
  gray1->getPixelsHighColor(ints.data(), 1, &iError);
  EXPECT_EQ(iError.error_code, KErrNotSupported);
  EXPECT_EQ(ints[0], 9);
  iError.Clear();
  color64K->getPixelsLowColor(r.data(), 1, &iError);
  EXPECT_EQ(iError.error_code, KErrNotSupported);
}

TEST_F(ImageTest, TransparentColour) {
  // The transparent index 3 is reported when a pixel holds it; with no such pixel below, the
  // answer is -1.
  CImagePeer* withIndex = Bytes(TSize(3, 1), {1, 3, 2}, 3, Indexed(8, nullptr, 3));
  EXPECT_EQ(withIndex->getTransparentColor(), 3);
  CImagePeer* without = Bytes(TSize(3, 1), {1, 4, 2}, 3, Indexed(8, nullptr, 3));
  EXPECT_EQ(without->getTransparentColor(), -1);
  CImagePeer* depth32 = Ints(TSize(1, 1), {0}, Direct(32));
  EXPECT_EQ(depth32->getDepth(), 32);
  EXPECT_EQ(depth32->getTransparentColor(), -1);
}

TEST_F(ImageTest, SetRgbMakesAMaskWhereNeeded) {
  CImagePeer* image = Ints(TSize(3, 2), std::vector<int>(6, 0x112233), Direct(24));
  ASSERT_EQ(image->Mask(), nullptr);
  TPoint point(1, 1);
  // An alpha of 0x80 on an image without a mask creates one: 128 at the point and 255 everywhere
  // else.
  image->setRgb(&point, int(0x80FF0000));
  EXPECT_EQ(RawPixel(image->Bitmap(), 1, 1), 0xFF0000u);
  ASSERT_NE(image->Mask(), nullptr);
  for (TInt y = 0; y < 2; ++y) {
    for (TInt x = 0; x < 3; ++x) EXPECT_EQ(RawPixel(image->Mask(), x, y), x == 1 && y == 1 ? 128u : 255u);
  }
  // Outside: dropped. An indexed image stores the colour's index.
  TPoint outside(3, 0);
  image->setRgb(&outside, 0);
  TPalette grays(Grays(256));
  CImagePeer* gray = Bytes(TSize(1, 1), {0}, 1, Indexed(8, &grays.iPalette));
  TPoint origin(0, 0);
  // On a 256-gray palette, 0x808080 is stored as index 0x80.
  gray->setRgb(&origin, int(0xFF808080));
  EXPECT_EQ(RawPixel(gray->Bitmap(), 0, 0), 0x80u);
}

TEST_F(ImageTest, RgbOfARegion) {
  CImagePeer* image =
      Ints(TSize(2, 2), {int(0xFF102030), int(0x80405060), int(0xFF708090), int(0xFFA0B0C0)}, Direct(32));
  std::vector<int> out(9, 0);
  // Offset 1 and scan length 3 put row 0 at out[1] and out[2], and row 1 at out[4] and out[5].
  image->getRGB(0, 0, 2, 2, 1, 3, out.data());
  EXPECT_EQ(TUint32(out[1]), 0xFF102030u);
  EXPECT_EQ(TUint32(out[2]), 0x80405060u);
  EXPECT_EQ(TUint32(out[4]), 0xFF708090u);
  // Outside the bitmap: opaque black, whatever the coordinates.
  image->getRGB(KMaxTInt, -5, 2, 1, 0, 2, out.data());
  EXPECT_EQ(TUint32(out[0]), 0xFF000000u);
  EXPECT_EQ(TUint32(out[1]), 0xFF000000u);
}

TEST_F(ImageTest, FlipsAndCopies) {
  CImagePeer* image = Ints(TSize(2, 2), {1, 2, 3, 4}, Direct(24));
  const struct {
    int iHorizontal, iVertical;
    TUint32 iPixels[4];
  } rows[] = {{1, 1, {4, 3, 2, 1}}, {1, 0, {2, 1, 4, 3}}, {0, 1, {3, 4, 1, 2}}, {0, 0, {1, 2, 3, 4}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    TRect rect(0, 0, 2, 2);
    CImagePeer* flipped = Keep(image->flip(row.iHorizontal, row.iVertical, &rect));
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->Mask(), nullptr);
    for (TInt i = 0; i < 4; ++i) EXPECT_EQ(RawPixel(flipped->Bitmap(), i % 2, i / 2), row.iPixels[i]) << i;
  }
  // An empty rectangle still gives an image, of 0 x 0; an inverted one gives null.
  TRect empty(1, 1, 1, 1);
  CImagePeer* none = Keep(image->flip(1, 1, &empty));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->Bitmap()->SizeInPixels(), TSize(0, 0));
  TRect negative(2, 2, 0, 0);
  EXPECT_EQ(image->flip(1, 0, &negative), nullptr);
  TRect beyond(1, 1, 3, 3);  // outside the bitmap reads 0
  CImagePeer* part = Keep(image->flip(0, 0, &beyond));
  // Source pixel (1, 1) is 4; the rest of the 2 x 2 result lies outside the source.
  EXPECT_EQ(RawPixel(part->Bitmap(), 0, 0), 4u);
  EXPECT_EQ(RawPixel(part->Bitmap(), 1, 1), 0u);
  // copyArea: the rectangle to the destination's (0, 0), as colours.
  CImagePeer* target = Keep(CImagePeer::createImmutableCopy(3, 3, long(0xFFFFFFFF), &iError));
  // The area starts at x = 1 and runs to KMaxTInt, so the target's (0, 0) gets source (1, 0),
  // value 2, converted to the target's EColor64K.
  TRect area(1, 0, KMaxTInt, KMaxTInt);
  image->copyArea(target, &area);
  EXPECT_EQ(RawPixel(target->Bitmap(), 0, 0), TUint32(TRgb::Color16M(2).Color64K()));
  EXPECT_EQ(RawPixel(target->Bitmap(), 1, 0), 0u);  // outside the source: black
  EXPECT_EQ(RawPixel(target->Bitmap(), 0, 2), 0u);
}

}  // namespace
