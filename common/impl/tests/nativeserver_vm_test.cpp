// The natives under the VM with -Xcheck:jni against the real toolkit
// server: a user-interface thread of the test hosts the server over an
// application UI and its view, as the launcher does, and the library's own
// lookup gives the VM every native. A Java program creates a display, a
// shown shell and a composite, runs its event loop in a Java thread that
// sleeps until the pen taps the composite, uses the clipboard and the
// device queries and disposes everything. A table of Java cases then
// drives one widget, image, drawing or dialog native each against the real
// peers and reads back what they hold, the drawing from the screen.
#include <qikfiledialogscript.h>
#include <serverthread.h>
#include <tarn.h>
#include <tavoserver.h>
#include <vmtest.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

// The library's native lookup (its export at ordinal 1).
extern "C" TTarnFunc jni_lookup(const char* aName);

namespace {

class NativeServerVmTest : public vmtest::VmTest {};

TEST_F(NativeServerVmTest, AProgramRunsItsWindowAndEventLoopOnTheRealServer) {
  EXPECT_EQ(vmtest::RunJava("nativetest/ServerApp"),
            "bounds [10, 20, 30, 40] | composite.pointer 1 10 10 8 0 in event loop | composite.pointer 2 10 10 8 0 in "
            "event loop | posted true true true | pen arrived true | clipboard clip \u00fc | device [0, 0, 240, 320] "
            "[72, 72] 16 true");
}

// A program's "Exit" button disposes its shell and the display from its
// listener, which runs in the event loop.
TEST_F(NativeServerVmTest, AnExitButtonDisposesTheDisplayFromItsListener) {
  EXPECT_EQ(vmtest::RunJava("nativetest/ExitApp"), "exited true, a new display true");
}

// A Java case of nativetest.ServerCases and the text it answers; a file
// dialog's user picks the scripted files (none: the dialog has no answer).
struct TServerCase {
  const char* iName;
  const char* iText;
  std::vector<std::string> iPicked;
};

const TServerCase KServerCases[] = {
    {"AdjustableSetGet", "42 of 100", {}},
    // Nothing selected: an array of length 0.
    {"ListSelection", "0 [] then [1, 3]", {}},
    {"ComboNullText", "''", {}},
    // Characters count a line break as one; a selection given backwards
    // reads forwards.
    {"TextAreaCountsAndSelects", "6 [1, 5] 'bc\\nd'", {}},
    {"MenuItemNullAccelerator", "set true", {}},
    {"FileDialog", "true [pic.png] C:\\Data", {"C:\\Data\\pic.png"}},
    // A dialog without an answer is a cancel: the dialog still answers
    // that it closed, and no file was chosen.
    {"FileDialogUnanswered", "true [] null", {}},
    {"MessageBox", "4096", {}},
    // One int a pixel, opaque; the transparent colour's pixel clear.
    {"IntDataImage", "[-65536, -16711936, -16776961, -15584170, -1, 0]", {}},
    {"EmptyImageLowColor", "true []", {}},
    // The palette's size is the shortest array's length: no array is
    // written past its end.
    {"ShortPaletteArrays", "true [0, 17] [0, 17, 0, 0, 0] [0, 17, 0]", {}},
    {"MissingFile", "Image_NewFromFile -8 Error creating image decoder, platform error code=-1 | 0", {}},
    // The composite's pixels on the screen.
    {"FillCoversItsRectangle", "60 from 4,4 to 13,9", {}},
    // The graphics context paints the end point that the platform's line
    // leaves out, and nothing past it.
    {"LineCoversBothEnds", "8 from 2,2 to 9,2", {}},
    {"PolygonOfTheLargestX", "0 | 0", {}},
    {"PolylineOfTheLargestX", "58 from 2,2 to 59,2", {}},
    {"XorTwiceRestores", "once 340 from 0,0 to 19,19 and 60 from 4,4 to 13,9, twice restored true", {}},
    // 5-6-5 values drawn as they are; beside them the composite's black.
    {"IntDataBlitsIn565", "7bef 1234 0", {}},
    {"DisposedContextDrawsNothing", "0", {}},
};

class ServerCaseTest : public NativeServerVmTest, public ::testing::WithParamInterface<TServerCase> {
protected:
  void TearDown() override {
    qikfiledialog::Reset();
    NativeServerVmTest::TearDown();
  }
};

TEST_P(ServerCaseTest, AnswersAsTheRealPeersHoldIt) {
  const TServerCase& c = GetParam();
  if (!c.iPicked.empty()) qikfiledialog::Script({qikfiledialog::Files(c.iPicked)});
  EXPECT_EQ(vmtest::RunJava("nativetest/ServerCases", c.iName), c.iText);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerCaseTest, ::testing::ValuesIn(KServerCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace

int main(int aArgc, char** aArgv) {
  TServerThread uiThread;
  if (uiThread.Started() != KErrNone) {
    return 1;
  }
  TTarnConfig config;
  config.iClassPath = {TARN_VMTEST_JAR, KIV_JAVA_CLASS_DIR, NATIVETEST_CLASSES};
  config.iLookup = &jni_lookup;
  return vmtest::Main(aArgc, aArgv, config);
}
