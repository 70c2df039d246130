/*
 * Runs Math functions from one table, and each call's error must match the row. On success the
 * result must lie within 1e-15 of the expected value; on failure it must be NaN, as for a negative
 * square root or the sine or cosine of an infinity. The result starts at 7, so an untouched result
 * fails the NaN check.
 */
#include <e32math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct MathRow {
  TInt (*iFunction)(TReal&, const TReal&);
  TReal iSource;
  TInt iError;
  TReal iResult;  // when iError is KErrNone
};

TEST(Math, FunctionsAndTheirDomains) {
  const TReal infinity = std::numeric_limits<TReal>::infinity();
  const MathRow rows[] = {
      {&Math::Sin, 0.0, KErrNone, 0.0},         {&Math::Sin, M_PI / 2, KErrNone, 1.0},
      {&Math::Cos, M_PI, KErrNone, -1.0},       {&Math::Cos, 0.0, KErrNone, 1.0},
      {&Math::Sqrt, 2.25, KErrNone, 1.5},       {&Math::Sqrt, 0.0, KErrNone, 0.0},
      {&Math::Sqrt, -1.0, KErrArgument, 0},     {&Math::Sin, infinity, KErrArgument, 0},
      {&Math::Cos, -infinity, KErrArgument, 0},
  };
  for (const MathRow& row : rows) {
    SCOPED_TRACE(&row - rows);
    TReal result = 7;
    EXPECT_EQ(row.iFunction(result, row.iSource), row.iError);
    if (row.iError == KErrNone) {
      EXPECT_NEAR(result, row.iResult, 1e-15);
    } else {
      EXPECT_TRUE(std::isnan(result));
    }
  }
}

}  // namespace
