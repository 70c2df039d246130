// The bundled demo program through the launcher and the real i386 VM
// (interpreted, with the JNI checks on): the launcher starts, the program
// gets its display, shell and composite, the scripted pen and key input
// reaches it as events, and the launcher shuts down when it returns.
// One-shot by nature: a run starts the launcher process, and a VM in it.
#include <e32std.h>
#include <emulatorroot.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(Demo, RunsThroughTheLauncherAndItsEventsArrive) {
  const std::string build = std::getenv("EMULATOR_ROOT") ? std::getenv("EMULATOR_ROOT") : "build/emulator";
  RLibrary toolkit;
  _LIT(KToolkit, "kivpeer10.dll");
  ASSERT_EQ(toolkit.Load(KToolkit), KErrNone) << "kivpeer10.dll does not load";
  TEmulatorRoot emulator(false);
  for (const char* file : {"kivpeer10.dll", "tarn.dll", "TavoLauncher10012003.exe"}) {
    std::filesystem::create_symlink(build + "/sys/bin/" + file, emulator.Root() + "/sys/bin/" + file);
  }
  std::filesystem::copy(build + "/z", emulator.Root() + "/z",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  emulator.MakeFolder("c/logs/kiv");
  const std::string out = emulator.Root() + "/out.txt";
  const std::string command = "EMULATOR_ROOT='" + emulator.Root() + "' '" + emulator.Root() +
                              "/sys/bin/TavoLauncher10012003.exe' > '" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = emulator.Get("out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  for (const char* line : {"demo: shell and composite shown", "demo: posted press true", "demo: posted key down true",
                           "demo: event composite pointer type=1", "demo: event composite pointer type=2",
                           "demo: all events arrived", "demo: done"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
  EXPECT_EQ(output.find("demo: error"), std::string::npos) << output;
}

}  // namespace
