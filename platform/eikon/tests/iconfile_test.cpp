// Bitmaps of icon files.
#include <eikenv.h>
#include <emulatorroot.h>
#include <fbs.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Write places files under "z/Resource/" in the emulator root, which is where this name reads
// from.
_LIT(KIcons, "Z:\\Resource\\icons.mbm");

// Colour lines map a character to an RGB value. A bitmap line gives the id, width, height and
// display mode, followed by one line of characters per pixel row: bitmap 20 is 3x2 in 64K colours,
// and bitmap 21 is 3x2 in 256 greys.
const char KGoodFile[] =
    "KIVMBM\n"
    "colour . FFFFFF\n"
    "colour # 000000\n"
    "colour r FF0000\n"
    "\n"
    "bitmap 20 3 2 color64k\n"
    "#r.\n"
    "r#.\n"
    "# a mask\n"
    "bitmap 21 3 2 gray256\n"
    "..#\n"
    "##.\n";

class IconFileTest : public ::testing::Test {
protected:
  // CreateBitmapL can leave, and a TRAP needs a cleanup stack in place.
  void SetUp() override { iCleanup = CTrapCleanup::New(); }
  void TearDown() override { delete iCleanup; }
  void Write(const char* aName, const std::string& aBytes) { iRoot.Put(std::string("z/Resource/") + aName, aBytes); }

  // The bitmap, or the leave code of reading it.
  TInt Read(TInt aId, CFbsBitmap*& aBitmap) {
    // Cleared first, so after a leave the caller sees nullptr rather than a stale pointer.
    aBitmap = nullptr;
    TRAPD(error, aBitmap = CEikonEnv::CreateBitmapL(KIcons, aId));
    return error;
  }

  TEmulatorRoot iRoot;
  CTrapCleanup* iCleanup = nullptr;
};

TEST_F(IconFileTest, ReadsABitmapAndItsMask) {
  Write("icons.mbm", KGoodFile);
  CFbsBitmap* bitmap = nullptr;
  ASSERT_EQ(Read(20, bitmap), KErrNone);
  EXPECT_EQ(bitmap->SizeInPixels(), TSize(3, 2));
  EXPECT_EQ(bitmap->DisplayMode(), EColor64K);
  TRgb color;
  const struct {
    TPoint at;
    TRgb color;
  } pixels[] = {{{0, 0}, KRgbBlack}, {{1, 0}, KRgbRed}, {{2, 0}, KRgbWhite}, {{0, 1}, KRgbRed}};
  for (const auto& pixel : pixels) {
    bitmap->GetPixel(color, pixel.at);
    EXPECT_EQ(color, pixel.color) << pixel.at.iX << "," << pixel.at.iY;
  }
  delete bitmap;
  ASSERT_EQ(Read(21, bitmap), KErrNone);
  // The same characters keep their colours in the grey mode: '#' reads black and '.' reads white.
  EXPECT_EQ(bitmap->DisplayMode(), EGray256);
  bitmap->GetPixel(color, TPoint(2, 0));
  EXPECT_EQ(color, KRgbBlack);
  bitmap->GetPixel(color, TPoint(0, 0));
  EXPECT_EQ(color, KRgbWhite);
  delete bitmap;
}

TEST_F(IconFileTest, AMissingFileOrBitmapIsNotFound) {
  CFbsBitmap* bitmap = nullptr;
  EXPECT_EQ(Read(20, bitmap), KErrNotFound);
  Write("icons.mbm", KGoodFile);
  // The file is present but has no bitmap 22. That counts as not found, not as corrupt.
  EXPECT_EQ(Read(22, bitmap), KErrNotFound);
  EXPECT_EQ(bitmap, nullptr);
}

struct TCorruptCase {
  const char* name;
  const char* bytes;
};

class CorruptIconTest : public IconFileTest, public ::testing::WithParamInterface<TCorruptCase> {};

TEST_P(CorruptIconTest, IsRefused) {
  Write("icons.mbm", GetParam().bytes);
  CFbsBitmap* bitmap = nullptr;
  EXPECT_EQ(Read(20, bitmap), KErrCorrupt);
  EXPECT_EQ(bitmap, nullptr);
}

// Each file breaks one rule: no magic line, a row shorter than its width, fewer rows than its
// height, an undefined colour character, width 257, height 0, an unknown mode, an invalid hex
// colour, or an unknown line. Every one must give KErrCorrupt and no bitmap.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptIconTest,
    ::testing::Values(TCorruptCase{"NoMagic", "MBM\nbitmap 20 1 1 gray256\n.\n"},
                      TCorruptCase{"ShortRow", "KIVMBM\ncolour . FFFFFF\nbitmap 20 2 1 gray256\n.\n"},
                      TCorruptCase{"MissingRows", "KIVMBM\ncolour . FFFFFF\nbitmap 20 1 2 gray256\n.\n"},
                      TCorruptCase{"UnknownColour", "KIVMBM\ncolour . FFFFFF\nbitmap 20 1 1 gray256\nx\n"},
                      TCorruptCase{"TooWide", "KIVMBM\ncolour . FFFFFF\nbitmap 20 257 1 gray256\n.\n"},
                      TCorruptCase{"ZeroHeight", "KIVMBM\nbitmap 20 1 0 gray256\n"},
                      TCorruptCase{"UnknownMode", "KIVMBM\ncolour . FFFFFF\nbitmap 20 1 1 color16m\n.\n"},
                      TCorruptCase{"BadColour", "KIVMBM\ncolour . FFFFFG\nbitmap 20 1 1 gray256\n.\n"},
                      TCorruptCase{"UnknownLine", "KIVMBM\npalette . FFFFFF\n"}),
    [](const auto& aInfo) { return std::string(aInfo.param.name); });

}  // namespace
