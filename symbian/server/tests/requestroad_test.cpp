// A Java thread's whole road through the toolkit server: a thread of the
// test, through the C interface and its own client session, creates the
// display, a shell and a composite, gives them callback targets and
// colours, shows them, synthesises a pen tap and runs the event loop until
// the events arrive (recorded by the callback fakes); the screen then
// shows the shell and the composite where the system put them.
#include <gtest/gtest.h>

#include <kivaddress.h>
#include <kivinterface.h>
#include <screen_helpers.h>
#include <serverfixture.h>

#include <string>

#include "colorpeer.h"
#include "displayfixture.h"
#include "requestserver.h"

namespace {

// System colours 1 (highlight background) and 5 (control text).
const TInt KShellColour = 1;
const TInt KCompositeColour = 5;

using RequestRoadTest = RequestServerTest;

TEST_F(RequestRoadTest, AJavaThreadMakesAWindowAndHearsTheUsersTap) {
  TInt display = 0;
  TInt shell = 0;
  TInt colours[2] = {};
  std::string calls;
  RunClient([&] {
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    Fakes().session = &session;
    KIV_ErrorStruct error{};
    display = Display_New(&error);
    ASSERT_NE(display, 0);
    shell = Shell_New(display, 0, &error);
    const TInt composite = Composite_New(shell, 0, &error);
    ASSERT_NE(shell, 0);
    ASSERT_NE(composite, 0);
    CallbackTarget shellTarget{shell, "shell"};
    CallbackTarget compositeTarget{composite, "composite"};
    Widget_SetCallbackTarget(shell, &shellTarget);
    Widget_SetCallbackTarget(composite, &compositeTarget);
    colours[0] = Display_GetSystemColor(display, KShellColour, &error);
    colours[1] = Display_GetSystemColor(display, KCompositeColour, &error);
    Control_SetBackground(shell, colours[0], &error);
    Control_SetBackground(composite, colours[1], &error);
    Control_SetBounds(composite, 20, 30, 100, 60, &error);
    Control_SetVisible(composite, 1, &error);
    Control_SetVisible(shell, 1, &error);
    const std::string shown = Calls();
    EXPECT_NE(shown.find("ShellCallback(shell,205)"), std::string::npos)
        << "the activation reaches the requesting thread at once: " << shown;

    // A tap in the composite, 30 and 40 pixels into it.
    EXPECT_EQ(Display_PostPointerMoveEvent(display, 50, 26 + 70, &error), 1);
    EXPECT_EQ(Display_PostPointerEvent(display, 1, 8, &error), 1);
    EXPECT_EQ(Display_PostPointerEvent(display, 2, 8, &error), 1);
    const auto arrived = [] {
      const std::string now = Calls();
      return now.find("PointerCallback(composite,2,") != std::string::npos;
    };
    while (!arrived()) {
      if (!Display_ReadAndDispatch(display, &error)) Display_Sleep(display, &error);
    }
    while (Display_ReadAndDispatch(display, &error)) {
    }
    calls = Calls();

    Widget_SetCallbackTarget(composite, nullptr);
    Widget_SetCallbackTarget(shell, nullptr);
    Widget_Dispose(composite, &error);
    Fakes().session = nullptr;
    session.Close();
  });
  EXPECT_NE(calls.find("PointerCallback(composite,1,30,40,"), std::string::npos) << calls;
  EXPECT_NE(calls.find("PointerCallback(composite,2,30,40,"), std::string::npos) << calls;
  EXPECT_EQ(calls.find("PointerCallback(shell,1,"), std::string::npos) << "the composite took the tap";

  // The shell fills the view under the title bar, in its colour as the
  // screen's display mode keeps it.
  RunReady();
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const TRgb shellColour = AddressOf<CColorPeer>(colours[0])->getRgb();
  const TInt shellPixel = shellColour.Color64K();
  const struct {
    TPoint at;
    TBool inShell;
  } KPixels[] = {
      {{0, 25}, EFalse}, {{0, 26}, ETrue}, {{239, 319}, ETrue}, {{120, 200}, ETrue}, {{239, 25}, EFalse},
  };
  for (const auto& pixel : KPixels) {
    TRgb colour;
    screen.GetPixel(colour, pixel.at);
    EXPECT_EQ(colour.Color64K() == shellPixel, pixel.inShell) << pixel.at.iX << "," << pixel.at.iY;
  }
  EXPECT_TRUE(TUiThread::WritePng(screen, ::testing::TempDir() + "requestroad.png"));

  EXPECT_EQ(Send(EWidget_Dispose, shell), 0);
  EXPECT_EQ(Send(EDevice_Dispose, display), 0);
  for (TInt colour : colours) delete AddressOf<CColorPeer>(colour);
  EXPECT_EQ(iLog.back(), "changed(none)");
}

}  // namespace
