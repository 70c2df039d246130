/*
 * Checks FontUtils' conversion between twips and points at the rounding boundaries and at the
 * limits of TInt. It also checks the heights, in twips, that FontUtils lists for a typeface on a
 * 1x1 bitmap device. Typefaces are installed into the font store for a test and reset after each
 * one.
 */
#include <bitdev.h>
#include <fontstore.h>
#include <gtest/gtest.h>
#include <gulutil.h>

#include <memory>

namespace {

struct PointsRow {
  TInt iTwips;
  TInt iPoints;
};

class PointsFromTwips : public ::testing::TestWithParam<PointsRow> {};

TEST_P(PointsFromTwips, RoundsToTheNearestPoint) {
  EXPECT_EQ(FontUtils::PointsFromTwips(GetParam().iTwips), GetParam().iPoints);
}

// At 20 twips a point: 209 is 10.45 and gives 10, 210 is 10.5 and gives 11, -30 is -1.5 and gives
// -2. KMaxTInt / 20 is 107374182.35 and gives 107374182.
INSTANTIATE_TEST_SUITE_P(Rows, PointsFromTwips,
                         ::testing::Values(PointsRow{160, 8}, PointsRow{200, 10}, PointsRow{209, 10},
                                           PointsRow{210, 11}, PointsRow{0, 0}, PointsRow{-30, -2},
                                           PointsRow{KMaxTInt, 107374182}));

TEST(FontUtils, TwipsFromPointsHoldsTheRange) {
  EXPECT_EQ(FontUtils::TwipsFromPoints(12), 240);
  // 12 points are 12 × 20 = 240 twips. The extremes are expected to stay at KMaxTInt and KMinTInt
  // rather than wrap.
  EXPECT_EQ(FontUtils::TwipsFromPoints(KMaxTInt), KMaxTInt);
  EXPECT_EQ(FontUtils::TwipsFromPoints(KMinTInt), KMinTInt);
}

class AvailableHeights : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iBitmap.Create(TSize(1, 1), EColor64K), KErrNone);
    iDevice.reset(CFbsBitmapDevice::NewL(&iBitmap));
  }
  // Removes any test typefaces so they do not reach the next test.
  void TearDown() override { FontStore::ResetTypefaces(); }
  CFbsBitmap iBitmap;
  std::unique_ptr<CFbsBitmapDevice> iDevice;
  CArrayFixFlat<TInt> iHeights{50};
};

// The heights of the typeface of exactly that name, in the device's order.
TEST_F(AvailableHeights, OfTheTypefaceOfThatName) {
  const TInt sans[] = {200, 160};
  const TInt other[] = {100};
  const TTestTypeface typefaces[] = {{u"Other", ETrue, other, 1}, {u"Sans", ETrue, sans, 2}};
  FontStore::SetTestTypefacesL(typefaces, 2);
  FontUtils::GetAvailableHeightsInTwipsL(*iDevice, TPtrC(u"Sans"), iHeights);
  ASSERT_EQ(iHeights.Count(), 2);
  EXPECT_EQ(iHeights[0], 200);
  EXPECT_EQ(iHeights[1], 160);
  // The name is matched case for case, so "sans" leaves with KErrNotFound, and the heights already
  // in iHeights are kept.
  TRAPD(error, FontUtils::GetAvailableHeightsInTwipsL(*iDevice, TPtrC(u"sans"), iHeights));
  EXPECT_EQ(error, KErrNotFound);
  EXPECT_EQ(iHeights.Count(), 2);
}

// The machine's typefaces are scalable and offer the common point sizes.
TEST_F(AvailableHeights, OfAMachineTypeface) {
  FontUtils::GetAvailableHeightsInTwipsL(*iDevice, TPtrC(u"System"), iHeights);
  ASSERT_GT(iHeights.Count(), 0);
  // Each height is a whole number of points, a multiple of 20 twips.
  for (TInt i = 0; i < iHeights.Count(); ++i) EXPECT_EQ(iHeights[i] % 20, 0);
}

}  // namespace
