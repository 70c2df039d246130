// The findings of a fuzz target, replayed in the tests: each input named in
// KIV_FUZZ_REGRESSIONS (paths joined by "|"), one that once made the target
// fail, runs once through the target's entry as libFuzzer runs it. The
// target's own checks end the program when the fault is back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* aArgc, char*** aArgv);

TEST(FuzzRegressions, EveryFindingRunsThroughTheTarget) {
  if (LLVMFuzzerInitialize) {
    int argc = 0;
    char** argv = nullptr;
    LLVMFuzzerInitialize(&argc, &argv);
  }
  std::istringstream inputs(KIV_FUZZ_REGRESSIONS);
  size_t count = 0;
  for (std::string path; std::getline(inputs, path, '|'); ++count) {
    SCOPED_TRACE(path);
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
  EXPECT_GT(count, 0u);
}
