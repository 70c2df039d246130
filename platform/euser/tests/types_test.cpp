#include <e32def.h>
#include <e32err.h>
#include <gtest/gtest.h>

TEST(Types, AddressesFitInThirtyTwoBits) {
  EXPECT_EQ(sizeof(void*), 4u);
  EXPECT_EQ(sizeof(TInt), 4u);
  EXPECT_EQ(sizeof(TText), 2u);
}
