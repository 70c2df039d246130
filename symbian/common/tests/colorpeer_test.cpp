#include <gtest/gtest.h>

#include "colorpeer.h"

namespace {

struct ColorRow {
  long iRed, iGreen, iBlue;
  TUint32 iValue;
};

class ColorPeer : public ::testing::TestWithParam<ColorRow> {};

// The components are set on opaque white: the alpha stays 255, and each
// component keeps the low 8 bits of what it is given.
TEST_P(ColorPeer, SetsTheComponentsOnOpaqueWhite) {
  const ColorRow& row = GetParam();
  const CColorPeer color(nullptr, row.iRed, row.iGreen, row.iBlue);
  EXPECT_EQ(color.getRgb().Value(), row.iValue);
  EXPECT_EQ(color.getRed(), TInt(row.iValue >> 16 & 0xFF));
  EXPECT_EQ(color.getGreen(), TInt(row.iValue >> 8 & 0xFF));
  EXPECT_EQ(color.getBlue(), TInt(row.iValue & 0xFF));
  EXPECT_EQ(color.getRgb().Alpha(), 255);
}

INSTANTIATE_TEST_SUITE_P(Rows, ColorPeer,
                         ::testing::Values(ColorRow{10, 20, 30, 0xFF0A141Eu}, ColorRow{0, 0, 0, 0xFF000000u},
                                           ColorRow{255, 255, 255, 0xFFFFFFFFu}, ColorRow{255, 0, 128, 0xFFFF0080u},
                                           ColorRow{300, -1, 256, 0xFF2CFF00u}));

}  // namespace
