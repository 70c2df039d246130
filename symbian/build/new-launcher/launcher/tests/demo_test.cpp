// The bundled demo program through the launcher and the real i386 VM
// (interpreted, with the JNI checks on), in one launcher run: the program
// makes one widget of each family, draws on its composite, works the
// widgets with scripted pen and key input, opens a message box and a file
// dialog that the run's script answers, and the emulator's screenshot
// button writes the screen twice; then a tap on the File title in the
// title strip opens its menu, a third screenshot shows it, and a tap on
// its first row chooses Open. What it prints is compared line by line
// with what it must print; the first two screenshots where the system's
// own code draws (the frame's and the composite's backgrounds, the drawing
// and the images) pixel by pixel, that the title bar shows the title and
// the menu bar's commands, and the third that the menu shows under the
// strip.
// One-shot by nature: a run starts the launcher process, and a VM in it.
#include <e32std.h>
#include <emulatorroot.h>
#include <gtest/gtest.h>
#include <screenshot_reader.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Everything the program prints, in order: what the widgets answer, the
// input it posts and the events that reach Java. Each input step waits
// for the event that ends it, so the order is the same on every run.
const char* const KExpectedLines[] = {
    "demo: widget list none selected []",
    "demo: widget choice 1",
    "demo: widget combo null text ''",
    "demo: widget combo 'typed'",
    "demo: widget text area chars 6 lines 2 selection 'bc\\nd'",
    "demo: widget scroll bar 30 of 100",
    "demo: widget menus true",
    "demo: event shell shell 205",
    "demo: event shell focus 1",
    "demo: background shell=000080 composite=000000",
    "demo: widget image [0, 0, 8, 6] depth 16",
    "demo: widget image [0, 0, 8, 4] depth 24",
    "demo: widget image [0, 0, 16, 12] depth 24",
    "demo: widget image from ints pixels [31727, 31727, 31727, 31727, 65504]",
    "demo: input screenshot at 236,316",
    "demo: event shell pointer type=4 x=236 y=290 button=0",
    "demo: event shell pointer type=3 x=236 y=290 button=0",
    "demo: event shell pointer type=1 x=236 y=290 button=32",
    "demo: event shell pointer type=2 x=236 y=290 button=32",
    "demo: input tap 32,108",
    "demo: event shell pointer type=5 x=32 y=82 button=0",
    "demo: event shell pointer type=5 x=32 y=82 button=0",
    "demo: event push pointer type=4 x=28 y=10 button=0",
    "demo: event push pointer type=3 x=28 y=10 button=0",
    "demo: event shell focus 2",
    "demo: event push focus 1",
    "demo: event push pointer type=1 x=28 y=10 button=8",
    "demo: event push pointer type=3 x=28 y=10 button=0",
    "demo: event push pointer type=2 x=28 y=10 button=8",
    "demo: event push selected",
    "demo: input tap 68,108",
    "demo: event push pointer type=5 x=64 y=10 button=0",
    "demo: event push pointer type=5 x=64 y=10 button=0",
    "demo: event check pointer type=4 x=6 y=10 button=0",
    "demo: event check pointer type=3 x=6 y=10 button=0",
    "demo: event push focus 2",
    "demo: event check focus 1",
    "demo: event check pointer type=1 x=6 y=10 button=8",
    "demo: event check selected",
    "demo: event check pointer type=3 x=6 y=10 button=0",
    "demo: event check pointer type=2 x=6 y=10 button=8",
    "demo: input tap 50,179",
    "demo: event check pointer type=5 x=-12 y=81 button=0",
    "demo: event check pointer type=5 x=-12 y=81 button=0",
    "demo: event list pointer type=4 x=46 y=37 button=0",
    "demo: event list pointer type=3 x=46 y=37 button=0",
    "demo: event check focus 2",
    "demo: event list focus 1",
    "demo: event list pointer type=1 x=46 y=37 button=8",
    "demo: event list list index=1 type=1",
    "demo: event list pointer type=3 x=46 y=37 button=0",
    "demo: event list pointer type=2 x=46 y=37 button=8",
    "demo: widget list selected [1]",
    "demo: input tap 176,206",
    "demo: event list pointer type=5 x=172 y=64 button=0",
    "demo: event list pointer type=5 x=172 y=64 button=0",
    "demo: event field pointer type=4 x=55 y=11 button=0",
    "demo: event field pointer type=3 x=55 y=11 button=0",
    "demo: event list focus 2",
    "demo: event field focus 1",
    "demo: event field pointer type=1 x=55 y=11 button=8",
    "demo: event field pointer type=3 x=55 y=11 button=0",
    "demo: event field pointer type=2 x=55 y=11 button=8",
    "demo: input type 'hi'",
    "demo: event field key type=1 keycode=72 character=104",
    "demo: event field modified",
    "demo: event field key type=2 keycode=0 character=104",
    "demo: event field key type=1 keycode=73 character=105",
    "demo: event field modified",
    "demo: event field key type=2 keycode=0 character=105",
    "demo: widget text field 'hi'",
    "demo: input tap 168,307",
    "demo: event field pointer type=5 x=47 y=112 button=0",
    "demo: event field pointer type=5 x=47 y=112 button=0",
    "demo: event shell pointer type=4 x=168 y=281 button=0",
    "demo: event shell pointer type=3 x=168 y=281 button=0",
    "demo: event field focus 2",
    "demo: event shell focus 1",
    "demo: event shell pointer type=1 x=168 y=281 button=8",
    "demo: event scrollbar scroll value=31 action=1",
    "demo: event shell pointer type=3 x=168 y=281 button=0",
    "demo: event shell pointer type=2 x=168 y=281 button=8",
    "demo: widget scroll bar 31",
    "demo: widget message box 1000",
    "demo: event shell focus 2",
    "demo: event shell shell 206",
    "demo: event dialog shell 201",
    "demo: event shell shell 205",
    "demo: event shell focus 1",
    "demo: widget file dialog true [pic.png] in C:\\Data",
    "demo: input screenshot at 236,316",
    "demo: event shell pointer type=3 x=236 y=290 button=0",
    "demo: event shell pointer type=1 x=236 y=290 button=32",
    "demo: event shell pointer type=2 x=236 y=290 button=32",
    // Where the File title lies depends on the font's widths: # stands for
    // a number, the same in both lines.
    "demo: input tap #,13",
    "demo: event shell pointer type=5 x=# y=-13 button=0",
    "demo: input screenshot at 4,316",
    "demo: event shell pointer type=5 x=4 y=290 button=0",
    "demo: event shell pointer type=4 x=4 y=290 button=0",
    "demo: input tap 230,36",
    "demo: event shell pointer type=5 x=230 y=10 button=0",
    "demo: event open menu 0",
    "demo: done",
};

// Whether a printed line is the expected one, whose # stands for a number
// (the same number wherever it stands in the lines compared so far).
bool Matches(const std::string& aPrinted, const std::string& aExpected, std::string& aNumber) {
  const std::string::size_type hash = aExpected.find('#');
  if (hash == std::string::npos) return aPrinted == aExpected;
  if (aPrinted.compare(0, hash, aExpected, 0, hash) != 0) return false;
  std::string::size_type end = hash;
  while (end < aPrinted.size() && aPrinted[end] >= '0' && aPrinted[end] <= '9') ++end;
  if (end == hash) return false;
  const std::string number = aPrinted.substr(hash, end - hash);
  if (!aNumber.empty() && number != aNumber) return false;
  aNumber = number;
  return aPrinted.compare(end, std::string::npos, aExpected, hash + 1, std::string::npos) == 0;
}

// What the program draws on the composite, in the composite's coordinates,
// and where the screen shows the composite: at (4, 4) in the shell, whose
// client area starts 26 pixels down.
const TPoint KComposite(4, 30);

enum TColour { EShellColour, ECompositeColour, EAboveColours, EExact };

// A pixel of the two screenshots: the first shows the XOR fill, the second
// the drawing put back by the second XOR.
struct TPixel {
  const char* iWhat;
  TPoint iAt;  // in the composite unless said otherwise
  TColour iColour;
  TUint iFirst;   // 5-6-5 value on the screen, for EExact
  TUint iSecond;  // the same after the second XOR
};

const TUint KRed = 0xF800;
const TUint KGreen = 0x07E0;
const TUint KBlue = 0x001F;
const TUint KWhite = 0xFFFF;
const TUint KYellow = 0xFFE0;
const TUint KCyan = 0x07FF;  // red XOR white
// The composite's own colour, black: the system colour the program gives it.
const TUint KBackground = 0x0000;

const TPixel KPixels[] = {
    // A fill covers exactly its 10x6 from (4, 4).
    {"fill's first pixel", {4, 4}, EExact, KRed, KRed},
    {"fill's last column", {13, 5}, EExact, KRed, KRed},
    {"right of the fill", {14, 5}, EExact, KBackground, KBackground},
    {"fill's last row", {7, 9}, EExact, KRed, KRed},
    {"below the fill", {7, 10}, EExact, KBackground, KBackground},
    {"left of the fill", {3, 4}, EExact, KBackground, KBackground},
    {"above the fill", {4, 3}, EExact, KBackground, KBackground},
    // The white XOR fill of 20x8 from (8, 6), then again.
    {"XOR over the fill", {8, 6}, EExact, KCyan, KRed},
    {"XOR over the fill's corner", {13, 9}, EExact, KCyan, KRed},
    {"XOR over the background", {14, 6}, EExact, KWhite, KBackground},
    {"XOR's last pixel", {27, 13}, EExact, KWhite, KBackground},
    {"right of the XOR", {28, 13}, EExact, KBackground, KBackground},
    {"below the XOR", {27, 14}, EExact, KBackground, KBackground},
    // The line from (20, 4) to (29, 4): the platform's line leaves out its
    // end point, and the graphics context paints that pixel after it, so
    // the line covers both ends and nothing past them. The polyline from
    // (20, 20) to (29, 20) ends at its last point as well.
    {"line's start", {20, 4}, EExact, KGreen, KGreen},
    {"line's end point", {29, 4}, EExact, KGreen, KGreen},
    {"past the line's end", {30, 4}, EExact, KBackground, KBackground},
    {"below the line's end", {30, 5}, EExact, KBackground, KBackground},
    {"before the line", {19, 4}, EExact, KBackground, KBackground},
    {"polyline's first point", {20, 20}, EExact, KGreen, KGreen},
    {"polyline's last point", {29, 20}, EExact, KGreen, KGreen},
    {"past the polyline", {30, 20}, EExact, KBackground, KBackground},
    // A polygon with an x of the largest int is not drawn; as a polyline it
    // is, to the composite's edge.
    {"polygon", {40, 56}, EExact, KBackground, KBackground},
    {"polygon further on", {100, 56}, EExact, KBackground, KBackground},
    {"polyline's start", {40, 58}, EExact, KGreen, KGreen},
    {"polyline at the edge", {231, 58}, EExact, KGreen, KGreen},
    {"before the polyline", {39, 58}, EExact, KBackground, KBackground},
    // The image from 16-bit ints at (60, 4): its 5-6-5 values as they are.
    {"ints, left half", {60, 4}, EExact, 0x7BEF, 0x7BEF},
    {"ints, left half's last", {63, 9}, EExact, 0x7BEF, 0x7BEF},
    {"ints, right half", {64, 4}, EExact, KYellow, KYellow},
    {"ints, last pixel", {67, 9}, EExact, KYellow, KYellow},
    {"right of the ints", {68, 4}, EExact, KBackground, KBackground},
    {"below the ints", {60, 10}, EExact, KBackground, KBackground},
    // The image from bytes at (80, 4): palette colours by column pairs.
    {"bytes, red", {81, 4}, EExact, KRed, KRed},
    {"bytes, green", {82, 5}, EExact, KGreen, KGreen},
    {"bytes, blue", {84, 6}, EExact, KBlue, KBlue},
    {"bytes, white", {87, 7}, EExact, KWhite, KWhite},
    {"right of the bytes", {88, 7}, EExact, KBackground, KBackground},
    {"below the bytes", {80, 8}, EExact, KBackground, KBackground},
    // The PNG at (100, 4): four quadrants of 8x6.
    {"PNG, top left", {100, 4}, EExact, KRed, KRed},
    {"PNG, top right", {108, 9}, EExact, KGreen, KGreen},
    {"PNG, bottom left", {107, 10}, EExact, KBlue, KBlue},
    {"PNG, bottom right", {115, 15}, EExact, KYellow, KYellow},
    {"right of the PNG", {116, 15}, EExact, KBackground, KBackground},
    {"below the PNG", {115, 16}, EExact, KBackground, KBackground},
    // The frame and the composite in their colours, the title above.
    {"composite's last pixel", {231, 63}, ECompositeColour, 0, 0},
    {"shell left of the composite", {-1, 0}, EShellColour, 0, 0},
    {"shell right of the composite", {232, 0}, EShellColour, 0, 0},
    {"shell below the composite", {231, 64}, EShellColour, 0, 0},
    {"client area's first pixel", {-4, -4}, EShellColour, 0, 0},
    {"client area's last pixel", {235, 285}, EShellColour, 0, 0},
    {"title", {-4, -5}, EAboveColours, 0, 0},
    {"title's right end", {235, -30}, EAboveColours, 0, 0},
};

std::vector<std::string> Lines(const std::string& aText, const std::string& aPrefix) {
  std::vector<std::string> lines;
  std::istringstream in(aText);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(aPrefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

// Far above a run's time under emulation, below the test's own time-out.
const int KRunSeconds = 300;

TEST(Demo, RunsThroughTheLauncherWithEveryWidgetFamily) {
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
  // The file dialog's user picks one file.
  emulator.Put("dialogs.txt", "# the demo's open dialog\nC:\\Data\\pic.png\n");
  const std::string out = emulator.Root() + "/out.txt";
  const std::string screenshots = emulator.Root() + "/screen%d.png";
  // A run that hangs is ended, so that what it printed up to then shows.
  const std::string command = "EMULATOR_ROOT='" + emulator.Root() + "' EMULATOR_SCREENSHOT='" + screenshots +
                              "' KIV_FILEDIALOG_SCRIPT='" + emulator.Root() + "/dialogs.txt' timeout -k 10 " +
                              std::to_string(KRunSeconds) + " '" + emulator.Root() +
                              "/sys/bin/TavoLauncher10012003.exe' > '" + out + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = emulator.Get("out.txt");
  ASSERT_TRUE(WIFEXITED(status)) << output;
  ASSERT_NE(WEXITSTATUS(status), 124) << "the launcher did not end within " << KRunSeconds << " s:\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;

  const std::vector<std::string> printed = Lines(output, "demo: ");
  const std::vector<std::string> expected(std::begin(KExpectedLines), std::end(KExpectedLines));
  std::string number;
  for (size_t i = 0; i < std::max(printed.size(), expected.size()); ++i) {
    const std::string shown = i < printed.size() ? printed[i] : "(no more lines)";
    const std::string wanted = i < expected.size() ? expected[i] : "(none)";
    ASSERT_TRUE(Matches(shown, wanted, number))
        << "line " << i + 1 << " is \"" << shown << "\", not \"" << wanted << "\", in the program's output:\n"
        << output;
  }
  EXPECT_EQ(emulator.Get("dialogs.txt.runs"),
            "open title 'Pick a file' initial '' flags 0 chose 'C:\\Data\\pic.png'\n");

  // The colours as the screen's display mode keeps them: the shell's as
  // the program printed it above, the composite's its black.
  const TRgb shell = TRgb::Color64K(TRgb(0x00, 0x00, 0x80).Color64K());
  const TRgb composite = TRgb::Color64K(KBackground);
  TScreenshotImage images[2];
  for (int shot = 0; shot < 2; ++shot) {
    ASSERT_TRUE(images[shot].Read(emulator.Root() + "/screen" + std::to_string(shot + 1) + ".png")) << shot + 1;
    ASSERT_EQ(images[shot].iWidth, 240);
    ASSERT_EQ(images[shot].iHeight, 320);
  }
  for (const TPixel& pixel : KPixels) {
    const TPoint at = pixel.iAt + KComposite;
    for (int shot = 0; shot < 2; ++shot) {
      const TRgb colour = images[shot].At(at.iX, at.iY);
      const std::string where = std::string(pixel.iWhat) + " in screenshot " + std::to_string(shot + 1);
      switch (pixel.iColour) {
        case EShellColour:
          EXPECT_EQ(colour, shell) << where;
          break;
        case ECompositeColour:
          EXPECT_EQ(colour, composite) << where;
          break;
        case EAboveColours:
          EXPECT_NE(colour, shell) << where;
          EXPECT_NE(colour, composite) << where;
          break;
        case EExact:
          EXPECT_EQ(colour, TRgb::Color64K(shot == 0 ? pixel.iFirst : pixel.iSecond)) << where;
          break;
      }
    }
  }
  // The title bar above the client area: the shell's title "KIV Demo" at
  // its left, the menu bar's commands ("File" and the global menu) at its
  // right end, both in the menu bar's text colour.
  const TRgb menuText = TRgb::Color64K(TRgb(0, 0, 64).Color64K());
  for (int shot = 0; shot < 2; ++shot) {
    int left = 0, right = 0;
    for (int y = 0; y < 26; ++y) {
      for (int x = 0; x < 240; ++x) {
        if (images[shot].At(x, y) == menuText) ++(x < 120 ? left : right);
      }
    }
    EXPECT_GT(left, 0) << "the title in screenshot " << shot + 1;
    EXPECT_GT(right, 0) << "the commands in screenshot " << shot + 1;
  }
  // The third: the File menu's pane under the strip at the screen's right
  // end, over the composite, white within its black frame, its rows'
  // text in black.
  TScreenshotImage menu;
  ASSERT_TRUE(menu.Read(emulator.Root() + "/screen3.png"));
  EXPECT_EQ(menu.At(230, 36), KRgbWhite) << "the pane's first row, past its text";
  EXPECT_EQ(images[1].At(230, 36), composite) << "the composite there before the menu opened";
  EXPECT_EQ(menu.At(239, 36), KRgbBlack) << "the pane's right edge";
  EXPECT_EQ(menu.At(230, 26), KRgbBlack) << "the pane's top edge, under the strip";
  int ink = 0;
  for (int y = 27; y < 45; ++y) {
    for (int x = 125; x < 226; ++x) ink += menu.At(x, y) == KRgbBlack;
  }
  EXPECT_GT(ink, 0) << "the text of the pane's first row";
}

}  // namespace
