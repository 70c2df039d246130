#include <e32std.h>
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

TInt staticObject;
TUint8 manyBytes[1 << 16];
TUint8 sharedBytes[4096];

TEST(Address32Test, NullIsZeroBothWays) {
  EXPECT_EQ(Address32::ToValue(nullptr), 0u);
  EXPECT_EQ(Address32::ToAddress(0), nullptr);
}

TEST(Address32Test, AddressesOfEveryKindComeBack) {
  TInt stackObject = 0;
  const std::unique_ptr<TInt> heapObject(new TInt(0));
  static const char KLiteral[] = "literal";
  const TUint8 array[3] = {};
  const struct {
    const char* iName;
    const TAny* iAddress;
  } rows[] = {
      {"static", &staticObject}, {"stack", &stackObject}, {"heap", heapObject.get()},
      {"constant", KLiteral},    {"odd byte", array + 1}, {"one past an array", array + 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iName);
    const TUint32 value = Address32::ToValue(row.iAddress);
    EXPECT_NE(value, 0u);
    EXPECT_EQ(Address32::ToAddress(value), row.iAddress);
    EXPECT_EQ(Address32::ToValue(row.iAddress), value);  // the same address, the same value
  }
}

TEST(Address32Test, ManyAddressesKeepDistinctValues) {
  std::vector<TUint32> values;
  for (const TUint8& byte : manyBytes) {
    values.push_back(Address32::ToValue(&byte));
  }
  // Checked after all are in: a later address must not disturb an earlier one.
  std::set<TUint32> distinct;
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_EQ(Address32::ToAddress(values[i]), &manyBytes[i]) << i;
    distinct.insert(values[i]);
  }
  EXPECT_EQ(distinct.size(), values.size());
  EXPECT_EQ(distinct.count(0), 0u);
}

// Threads that convert the same addresses at the same moment, each in its
// own order, get the same values, and each value comes back in any thread.
TEST(Address32Test, ThreadsAgreeOnTheValues) {
  const TInt KThreads = 8;
  const std::size_t KCount = sizeof sharedBytes;
  const TUint8* const first = sharedBytes;
  std::vector<std::vector<TUint32>> values(KThreads, std::vector<TUint32>(KCount));
  std::latch start(KThreads);
  std::vector<std::thread> threads;
  for (TInt t = 0; t < KThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (std::size_t n = 0; n < KCount; ++n) {
        const std::size_t i = (n * (2 * t + 1) + t) % KCount;  // an odd step: each thread its own order
        values[t][i] = Address32::ToValue(first + i);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (TInt t = 1; t < KThreads; ++t) {
    ASSERT_EQ(values[t], values[0]) << "thread " << t;
  }
  for (std::size_t i = 0; i < KCount; ++i) {
    ASSERT_EQ(Address32::ToAddress(values[0][i]), first + i) << i;
  }
}

TEST(Address32Test, AValueNeverGivenCarriesNoAddressInA64BitBuild) {
  if (sizeof(TAny*) == 4) {
    GTEST_SKIP() << "every value is an address where addresses have 32 bits";
  }
  EXPECT_EQ(Address32::ToAddress(0xffffffffu), nullptr);
}

}  // namespace
