#include <fbs.h>
#include <gtest/gtest.h>

#include "../src/pixels.h"

namespace {

struct ModeRow {
  TDisplayMode iMode;
  TInt iIndices;  // how many pixel values the mode has
};

class IndexRoundTrip : public ::testing::TestWithParam<ModeRow> {};

// Java writes pixel values and reads colours back (and the other way), so
// every value of a mode must come back as itself through its colour.
TEST_P(IndexRoundTrip, EveryIndexMapsBackToItself) {
  const ModeRow& row = GetParam();
  for (TInt index = 0; index < row.iIndices; ++index) {
    const TRgb color = gdi::FromPixel(row.iMode, index);
    ASSERT_EQ(gdi::ToPixel(row.iMode, color), TUint32(index)) << index;
    ASSERT_EQ(color.Alpha(), 255);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, IndexRoundTrip,
                         ::testing::Values(ModeRow{EGray2, 2}, ModeRow{EGray4, 4}, ModeRow{EGray16, 16},
                                           ModeRow{EGray256, 256}, ModeRow{EColor16, 16}, ModeRow{EColor256, 256},
                                           ModeRow{EColor4K, 4096}, ModeRow{EColor64K, 65536}));

TInt Distance(const TRgb& aA, const TRgb& aB) {
  const TInt r = aA.Red() - aB.Red(), g = aA.Green() - aB.Green(), b = aA.Blue() - aB.Blue();
  return r * r + g * g + b * b;
}

// The nearest table entry by a plain search, the lower index on a tie.
TInt Nearest(TDisplayMode aMode, TInt aIndices, const TRgb& aColor) {
  TInt best = 0;
  for (TInt i = 1; i < aIndices; ++i) {
    if (Distance(aColor, gdi::FromPixel(aMode, i)) < Distance(aColor, gdi::FromPixel(aMode, best))) best = i;
  }
  return best;
}

// The conversions take shortcuts (per-channel levels, the cube); they must
// agree with the plain nearest-colour search, ties included.
TEST(Rgb, TableConversionsAreTheNearestColour) {
  const TInt levels[] = {0,   8,   9,   25,  26,  42,  43,  51,  64,  76,  77,
                         100, 127, 128, 153, 170, 178, 204, 229, 230, 254, 255};
  for (TInt r : levels)
    for (TInt g : levels)
      for (TInt b : levels) {
        const TRgb color(r, g, b);
        ASSERT_EQ(color.Color16(), Nearest(EColor16, 16, color)) << r << "," << g << "," << b;
        ASSERT_EQ(color.Color256(), Nearest(EColor256, 256, color)) << r << "," << g << "," << b;
      }
  for (TInt level = 0; level < 256; ++level) {
    ASSERT_EQ(TRgb(0, 0, level).Color64K(), Nearest(EColor64K, 32, TRgb(0, 0, level))) << level;
    ASSERT_EQ(TRgb(0, level, 0).Color64K(), Nearest(EColor64K, 64 << 5, TRgb(0, level, 0))) << level;
    ASSERT_EQ(TRgb(0, 0, level).Color4K(), Nearest(EColor4K, 16, TRgb(0, 0, level))) << level;
    ASSERT_EQ(TRgb::Gray256(level).Gray4(), Nearest(EGray4, 4, TRgb::Gray256(level))) << level;
    ASSERT_EQ(TRgb::Gray256(level).Gray16(), Nearest(EGray16, 16, TRgb::Gray256(level))) << level;
    ASSERT_EQ(TRgb::Gray256(level).Gray2(), Nearest(EGray2, 2, TRgb::Gray256(level))) << level;
  }
}

TEST(Rgb, FixedValues) {
  const struct {
    TRgb iColor;
    TInt iGray256, iColor16, iColor256, iColor4K, iColor64K;
  } rows[] = {
      {KRgbBlack, 0, 0, 0, 0x000, 0x0000},
      {KRgbWhite, 255, 15, 215, 0xFFF, 0xFFFF},
      {KRgbRed, 63, 12, 180, 0xF00, 0xF800},
      {TRgb(0, 255, 0), 159, 10, 30, 0x0F0, 0x07E0},
      {TRgb(0, 0, 64), 8, 0, 1, 0x004, 0x0008},  // black and navy tie: the lower index
      {TRgb(128, 128, 128), 128, 8, 236, 0x888, 0x8410},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    EXPECT_EQ(row.iColor.Gray256(), row.iGray256);
    EXPECT_EQ(row.iColor.Color16(), row.iColor16);
    EXPECT_EQ(row.iColor.Color256(), row.iColor256);
    EXPECT_EQ(row.iColor.Color4K(), row.iColor4K);
    EXPECT_EQ(row.iColor.Color64K(), row.iColor64K);
  }
  EXPECT_EQ(TRgb::Color16(16 + 12), KRgbRed);  // indices wrap
  EXPECT_EQ(TRgb::Color4K(0x123), TRgb(0x11, 0x22, 0x33));
}

}  // namespace
