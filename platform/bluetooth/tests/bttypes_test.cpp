#include <bttypes.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TBTDevAddrTest, KeepsTheSixBytesInOrderAndTwoZeroBytesAfterThem) {
  const TUint8 bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  const TBTDevAddr address(TPtrC8(bytes, 7));
  TUint8 image[8];
  std::memcpy(image, &address, sizeof image);
  const TUint8 expected[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0};
  EXPECT_EQ(std::memcmp(image, expected, 8), 0);
  EXPECT_TRUE(address.Des() == TPtrC8(bytes, 6));
  EXPECT_EQ(address[5], 0x66);
}

TEST(TBTDevAddrTest, AShortDescriptorLeavesTheRestZero) {
  const TUint8 bytes[] = {0xab, 0xcd};
  const TBTDevAddr address(TPtrC8(bytes, 2));
  const TUint8 expected[6] = {0xab, 0xcd, 0, 0, 0, 0};
  EXPECT_TRUE(address.Des() == TPtrC8(expected, 6));
  EXPECT_TRUE(address != TBTDevAddr());
}

}  // namespace
