// The launcher executable as the platform starts it, in an emulator root of
// its own: its start-up, argument-file search and shutdown without a Java
// program, and a copy whose UID launchforge rewrote reading the argument
// file of that UID.
#include <e32std.h>
#include <elfimage.h>
#include <emulatorroot.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Each test gets an emulator root of its own. SetUp links the toolkit and VM libraries from the
// build into it and makes both log folders; the launcher executable is left to each test, because
// which copy runs decides the UID, and so the argument file, that the run looks for.
class Executable : public ::testing::Test {
protected:
  void SetUp() override {
    // Linked rather than copied: neither test changes these two libraries.
    for (const char* file : {"kivpeer10.dll", "tarn.dll"}) {
      std::filesystem::create_symlink(iBuildBin + "/" + file, iEmulator.Root() + "/sys/bin/" + file);
    }
    // The launcher logs to c/logs/kiv and the VM side to c/logs/tarn (the first test reads
    // c/logs/tarn/launcher); RFileLogger writes only into a folder that already exists.
    iEmulator.MakeFolder("c/logs/kiv");
    iEmulator.MakeFolder("c/logs/tarn");
  }
  // Runs a program of the emulator's sys/bin; its exit status.
  int Run(const std::string& aProgram) {
    // EMULATOR_ROOT points the launcher at this test's root, and stdout and stderr both go to
    // out.txt, where a test looks for what the VM printed.
    const std::string command = "EMULATOR_ROOT='" + iEmulator.Root() + "' '" + iEmulator.Root() + "/sys/bin/" +
                                aProgram + "' > '" + iEmulator.Root() + "/out.txt' 2>&1";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, which no expectation of 0 accepts.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() {
    // Returns the first file in c/logs/kiv, whatever its name, since the launcher names its log
    // after its thread; this relies on the fresh root holding only the one run's log.
    for (const auto& entry : std::filesystem::directory_iterator(iEmulator.Root() + "/c/logs/kiv")) {
      return iEmulator.Get("c/logs/kiv/" + entry.path().filename().string());
    }
    return std::string();
  }

  // The build's sys/bin, taken before the test's own root replaces it.
  std::string iBuildBin =
      std::string(std::getenv("EMULATOR_ROOT") ? std::getenv("EMULATOR_ROOT") : "build/emulator") + "/sys/bin";
  // Must stay declared after iBuildBin: members initialise in declaration order, and iBuildBin has
  // to read EMULATOR_ROOT before this root exists.
  TEmulatorRoot iEmulator{false};
};

TEST_F(Executable, StartsSearchesTheArgumentFileAndShutsDownWhenTheVmReturns) {
  std::filesystem::copy_file(iBuildBin + "/TavoLauncher10012003.exe",
                             iEmulator.Root() + "/sys/bin/TavoLauncher10012003.exe");
  // Only Z: has the file, so the search passes over D: and C: before it finds it, as the expected
  // log line shows.
  iEmulator.Put("z/private/10012003/vmargs.txt", "-Xint\n# no main class: the VM returns at once\n");
  EXPECT_EQ(Run("TavoLauncher10012003.exe"), 0);
  const std::string log = Log();
  EXPECT_NE(log.find("About to load kivpeer10.dll"), std::string::npos) << log;
  EXPECT_NE(log.find("Argument file: Z:\\Private\\10012003\\vmargs.txt"), std::string::npos) << log;
  // The line the shutdown system event leaves in the log: the launcher shut down by itself once
  // the VM returned.
  EXPECT_NE(log.find("HandleSystemEventL(1000) aEventData[0]=1"), std::string::npos) << log;
  EXPECT_NE(iEmulator.Get("c/logs/tarn/launcher").find("launched"), std::string::npos);
  EXPECT_NE(iEmulator.Get("out.txt").find("tarn: no main class"), std::string::npos) << iEmulator.Get("out.txt");
}

TEST_F(Executable, ACopyWithItsOwnUidReadsTheArgumentFileOfThatUid) {
  if (sizeof(void*) != 4) {
    GTEST_SKIP() << "launchforge rewrites the 32-bit images of the emulator build";
  }
  std::ifstream in(iBuildBin + "/TavoLauncher10012003.exe", std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), {});
  // UID3 is rewritten in an in-memory copy of the image, so the build's executable keeps
  // 0x10012003.
  ASSERT_EQ(setElfUid3(reinterpret_cast<unsigned char*>(image.data()), image.size(), 0x2000ABCD), ELF_OK);
  const std::string copy = iEmulator.Root() + "/sys/bin/Custom2000ABCD.exe";
  std::ofstream(copy, std::ios::binary) << image;
  // owner_all makes the written copy executable, which std::system needs in order to start it.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  // Both C: folders hold a file, the built UID's and the new one's, so the expected log line shows
  // that the copy searched by its rewritten UID; the log spells the UID in upper-case hex.
  iEmulator.Put("c/private/10012003/vmargs.txt", "-Xint");
  iEmulator.Put("c/private/2000abcd/vmargs.txt", "-Xint");
  EXPECT_EQ(Run("Custom2000ABCD.exe"), 0);
  EXPECT_NE(Log().find("Argument file: C:\\Private\\2000ABCD\\vmargs.txt"), std::string::npos) << Log();
}

}  // namespace
