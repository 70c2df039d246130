// The bundled demo program through the launcher and the real i386 VM
// (interpreted, with the JNI checks on): the launcher starts, the program
// gets its display, shell and composite, the scripted pen and key input
// reaches it as events, the emulator's screenshot button writes the screen
// with the program's frame on it, and the launcher shuts down when the
// program returns.
// One-shot by nature: a run starts the launcher process, and a VM in it.
#include <e32std.h>
#include <emulatorroot.h>
#include <gtest/gtest.h>
#include <screenshot_reader.h>

#include <sys/wait.h>

#include <cstdio>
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
  const std::string screenshot = emulator.Root() + "/screen.png";
  const std::string command = "EMULATOR_ROOT='" + emulator.Root() + "' EMULATOR_SCREENSHOT='" + screenshot + "' '" +
                              emulator.Root() + "/sys/bin/TavoLauncher10012003.exe' > '" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = emulator.Get("out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  for (const char* line : {"demo: shell and composite shown", "demo: posted press true", "demo: posted key down true",
                           "demo: event composite pointer type=1", "demo: event composite pointer type=2",
                           "demo: all events arrived", "demo: posted screenshot press true", "demo: done"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
  }
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
  EXPECT_EQ(output.find("demo: error"), std::string::npos) << output;

  // The frame fills the client area below the title bar in the shell's
  // colour, the composite sits at its bounds inside it: both colours as
  // the screen's display mode keeps them.
  unsigned shellRgb = 0;
  unsigned compositeRgb = 0;
  const size_t colours = output.find("demo: background ");
  ASSERT_NE(colours, std::string::npos) << output;
  ASSERT_EQ(std::sscanf(output.c_str() + colours, "demo: background shell=%x composite=%x", &shellRgb, &compositeRgb),
            2)
      << output;
  const auto onScreen = [](unsigned aRgb) {
    return TRgb::Color64K(TRgb(TInt(aRgb >> 16 & 0xFF), TInt(aRgb >> 8 & 0xFF), TInt(aRgb & 0xFF)).Color64K());
  };
  const TRgb shell = onScreen(shellRgb);
  const TRgb composite = onScreen(compositeRgb);
  ASSERT_NE(shell, composite) << output;
  TScreenshotImage image;
  ASSERT_TRUE(image.Read(screenshot)) << output;
  ASSERT_EQ(image.iWidth, 240);
  ASSERT_EQ(image.iHeight, 320);
  enum TWhere { EShell, EComposite, EAbove };
  // The composite at (20, 40) in the shell, 200x120: (20, 66) to (219, 185)
  // on the screen.
  const struct {
    TPoint iAt;
    TWhere iWhere;
  } KPixels[] = {
      {{0, 26}, EShell},        {{239, 319}, EShell}, {{19, 66}, EShell},     {{20, 65}, EShell},
      {{220, 185}, EShell},     {{219, 186}, EShell}, {{20, 66}, EComposite}, {{219, 185}, EComposite},
      {{120, 120}, EComposite}, {{0, 25}, EAbove},    {{239, 0}, EAbove},
  };
  for (const auto& pixel : KPixels) {
    const TRgb colour = image.At(pixel.iAt.iX, pixel.iAt.iY);
    const std::string where = std::to_string(pixel.iAt.iX) + "," + std::to_string(pixel.iAt.iY);
    switch (pixel.iWhere) {
      case EShell:
        EXPECT_EQ(colour, shell) << where;
        break;
      case EComposite:
        EXPECT_EQ(colour, composite) << where;
        break;
      case EAbove:
        EXPECT_NE(colour, shell) << where;
        EXPECT_NE(colour, composite) << where;
        break;
    }
  }
}

}  // namespace
