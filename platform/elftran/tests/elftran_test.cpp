// The translator as launchforge runs it: the image checked, left or copied.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// posix_spawn takes the environment explicitly, and passing environ gives the translator the
// test's own.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The literal is split after "\x7f" because a hex escape would otherwise take the E and F that
// follow as further digits.
const std::string KElf(
    "\x7f"
    "ELF\x01\x01\x01 rest of the image",
    24);

// Runs the translator, whose path KIV_ELFTRAN gives as argv[0], and waits for it. Returns its exit
// status, or -1 when it cannot start or does not exit normally.
int Translate(std::vector<std::string> aArgs) {
  aArgs.insert(aArgs.begin(), KIV_ELFTRAN);
  std::vector<char*> argv;
  // Each pointer points into aArgs, which outlives the spawn and the wait.
  for (std::string& arg : aArgs) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string Read(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TElftranCase {
  const char* iName;
  std::string iInput;  // the input file's bytes; no file when empty
  bool iOtherOutput;
  int iExit;
};

class ElftranTest : public ::testing::TestWithParam<TElftranCase> {
protected:
  void SetUp() override {
    // The process id keeps concurrent test processes out of each other's directories.
    iDir = fs::temp_directory_path() / ("elftran_test_" + std::to_string(getpid()));
    fs::create_directories(iDir);
  }
  void TearDown() override { fs::remove_all(iDir); }
  fs::path iDir;
};

TEST_P(ElftranTest, LeavesAnElfImageAsItIs) {
  const TElftranCase& row = GetParam();
  const fs::path input = iDir / "launcher.exe";
  // With input and output the same, the translator only checks the image and exits without
  // writing.
  const fs::path output = row.iOtherOutput ? iDir / "out.exe" : input;
  // An empty iInput writes no file, so the translator cannot read an image and exits with 1.
  if (!row.iInput.empty()) std::ofstream(input, std::ios::binary) << row.iInput;
  // The options launchforge gives, then the images.
  EXPECT_EQ(Translate({"-version", "10.0", "-sid", "0x10012345", "-capability", "None", input, output}), row.iExit);
  if (row.iExit == 0) {
    EXPECT_EQ(Read(output), row.iInput);
  } else if (row.iOtherOutput) {
    // The translator rejects the input before it opens the output, so no output file appears.
    EXPECT_FALSE(fs::exists(output)) << "no output for an input that is no ELF image";
  }
}

// The third row's std::string stops at its zero byte, which still leaves no ELF magic at the
// start.
const TElftranCase KElftranCases[] = {
    {"InPlace", KElf, false, 0},
    {"ToAnotherFile", KElf, true, 0},
    {"NotAnElfImage", "MZ\x90\x00 a Windows image", true, 1},
    {"ShorterThanTheMagic",
     "\x7f"
     "EL",
     true, 1},
    {"NoInputFile", "", true, 1},
};

INSTANTIATE_TEST_SUITE_P(Images, ElftranTest, ::testing::ValuesIn(KElftranCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

TEST(ElftranArguments, WantsAnInputAndAnOutput) {
  // Zero or one argument is fewer than the two images, so the translator prints its usage.
  EXPECT_EQ(Translate({}), 1);
  EXPECT_EQ(Translate({"only-one"}), 1);
}

}  // namespace
