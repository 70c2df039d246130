// The core kinds' requests of a Java thread through the channel, against
// the real peers: containers, every control operation, frames, the display
// and the device, scrollables, widgets, the OS kind and dialogs. The
// in-thread route of the same tables is servicedispatch_test.
#include <e32keys.h>
#include <eikenv.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <kivaddress.h>

#include <badesca.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "colorpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "eventrunnable.h"
#include "framepeer.h"
#include "imagehelpers.h"
#include "menupeer.h"
#include "requestrows.h"

namespace {

using namespace requestrows;

enum TObject {
  EDisplay = 1,
  EFrame,
  EContainer,
  ESibling,
  EControl,
  ELowControl,
  EPlaced,
  ERedControl,
  EBlueControl,
  EBordered,
  EScrolled,
  ETargeted,
  EUnowned,
  EShownFrame,
  EShownControl,
  EWindow,
  EBar,
  EOwnDisplay,
  ECallbackDisplay,
  EGoneDisplay,
  ENames,
  EFont,
  ERed,
  EBlue,
  EText,
  ETarget,
  ELookup,
  EPosition,
  ESize,
  ERect,
  EClientRect,
  EPoint,
  EInsets,
  ESourceRect,
  EScreenRect,
  EMovePoint,
  EKey,
  ECanvas,
  EScreenCanvas,
};

// Disposes of a colour that the display made: it is the caller's.
const TInt KDeleteColor = -7;
const TInt KDisposeDisplay = 0x60004;
const TInt KFreeNames = 0x60008;
const TInt KVertical = 0x20000;
const TInt KBothBars = 0x30000;
const TInt KBorder = 0x800;

const TPtrC16 KOk(u"OK");
const TPoint KPosition(5, 6);
const TSize KSize(70, 80);
const TRect KSourceRect(0, 0, 4, 4);
// Inside the shown control, which the client area puts 26 pixels down.
const TRect KScreenRect(10, 40, 14, 44);
const TPoint KMovePoint(50, 100);
const TKeyEvent KEnter = {EKeyEnter, 0, 0, 0};

// What the peers keep to themselves.
struct TStateOf : CComponentPeer {
  static CFontPeer* Font(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fFont); }
  static int Redraw(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fRedraw); }
  static int Capture(const CComponentPeer& aPeer) { return aPeer.*(&TStateOf::fCapture); }
};

std::string Hex(TInt aValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", aValue & 0xFFFFFF);
  return text;
}

std::string Ints(std::initializer_list<TInt> aValues) {
  std::string text;
  for (TInt value : aValues) text += (text.empty() ? "" : ",") + std::to_string(value);
  return text;
}

// The key of each "key=value" word.
std::set<std::string> Keys(const std::string& aState) {
  std::set<std::string> keys;
  std::istringstream words(aState);
  for (std::string word; words >> word;) keys.insert(word.substr(0, word.find('=')));
  return keys;
}

class CoreRequestTest : public RequestRowTest {
protected:
  void SetUp() override {
    RequestRowTest::SetUp();
    ASSERT_EQ(iCanvasBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    ASSERT_EQ(iScreenBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    Keep(EText, AddressValue(&KOk), "text");
    Keep(ERed, AddressValue(&iRed), "red");
    Keep(EBlue, AddressValue(&iBlue), "blue");
    Keep(ETarget, AddressValue(&iTarget), "target");
    Keep(ELookup, AddressValue(&iLookup), "lookup");
    Keep(EPosition, AddressValue(&KPosition), "position");
    Keep(ESize, AddressValue(&KSize), "size");
    Keep(ERect, AddressValue(&iRect), "rect");
    Keep(EClientRect, AddressValue(&iClientRect), "rect");
    Keep(EInsets, AddressValue(&iInsets), "rect");
    Keep(EPoint, AddressValue(&iPoint), "point");
    Keep(ESourceRect, AddressValue(&KSourceRect), "source");
    Keep(EScreenRect, AddressValue(&KScreenRect), "source");
    Keep(EMovePoint, AddressValue(&KMovePoint), "move");
    Keep(EKey, AddressValue(&KEnter), "key");
    Keep(ECanvas, AddressValue(&iCanvas), "canvas");
    Keep(EScreenCanvas, AddressValue(&iScreenCanvas), "canvas");
    Makers({
        {EDisplay, "display", 0x50001, {}, KDisposeDisplay},
        {EOwnDisplay, "display", 0x50001, {}, KDisposeDisplay},
        {ECallbackDisplay, "display", 0x50001, {}, KDisposeDisplay, {{0x50005, {Shared(ELookup)}}}},
        {EGoneDisplay, "display", 0x50001, {}, 0},
        {EFont, "font", 0x60002, {Shared(EDisplay)}, 0},
        {ENames, "names", 0x60003, {Shared(EDisplay), 1}, 0},
        {EFrame, "frame", 0x40001, {Shared(EDisplay)}},
        {EWindow, "window", 0x40001, {Shared(EDisplay)}},
        {EBar, "bar", 0x100001, {Shared(EFrame)}},
        {EContainer, "container", 0x20001, {Shared(EFrame)}},
        {ESibling, "sibling", 0x20001, {Shared(EContainer)}},
        {EControl, "control", 0x20001, {Shared(EContainer)}},
        {ELowControl, "control", 0x20001, {Shared(EContainer)}, KDisposeWidget, {{0x30019, {Shared(ESibling)}}}},
        {EPlaced,
         "control",
         0x20001,
         {Shared(EContainer)},
         KDisposeWidget,
         {{0x30001, {Shared(EPosition), Shared(ESize)}}}},
        {ERedControl, "control", 0x20001, {Shared(EContainer)}, KDisposeWidget, {{0x30003, {Shared(ERed)}}}},
        {EBlueControl, "control", 0x20001, {Shared(EContainer)}, KDisposeWidget, {{0x30004, {Shared(EBlue)}}}},
        {EBordered, "control", 0x20001, {Shared(EContainer), KBorder}},
        {EScrolled, "control", 0x20001, {Shared(EContainer), KBothBars}},
        {ETargeted, "control", 0x20001, {Shared(EContainer)}, KDisposeWidget, {{0xB0001, {Shared(ETarget)}}}},
        {EUnowned, "control", 0x20001, {Shared(EContainer)}, 0},
        {EShownFrame, "shown", 0x40001, {Shared(EDisplay)}, KDisposeWidget, {{0x30006, {1}}}},
        {EShownControl,
         "control",
         0x20001,
         {Shared(EShownFrame)},
         KDisposeWidget,
         {{0x30004, {Shared(EBlue)}}, {0x30001, {Shared(EPosition), Shared(ESize)}}, {0x30006, {1}}, {0x30018, {1}}}},
    });
  }

  void Dispose(TInt aHandle, TInt aDisposeCode) override {
    if (aDisposeCode == KDeleteColor) {
      delete AddressOf<CColorPeer>(aHandle);
    } else {
      RequestRowTest::Dispose(aHandle, aDisposeCode);
    }
  }

  // The words that the row expects, in its order; records read as the row
  // says they are.
  std::string ReadBack(TInt aHandle, const std::string& aExpected) override {
    const std::set<std::string> keys = Keys(aExpected);
    std::string full;
    if (keys.count("point")) {
      const TPoint& point = *AddressOf<TPoint>(aHandle);
      full = "point=" + Ints({point.iX, point.iY});
    } else if (keys.count("rect")) {
      const TRect& rect = *AddressOf<TRect>(aHandle);
      full = "rect=" + Ints({rect.iTl.iX, rect.iTl.iY, rect.iBr.iX, rect.iBr.iY});
    } else {
      full = Describe(aHandle);
    }
    std::map<std::string, std::string> words;
    std::istringstream fullWords(full);
    for (std::string word; fullWords >> word;) words[word.substr(0, word.find('='))] = word;
    std::string read;
    std::istringstream expected(aExpected);
    for (std::string word; expected >> word;) {
      auto at = words.find(word.substr(0, word.find('=')));
      read += (read.empty() ? "" : " ") + (at == words.end() ? "(none)" : at->second);
    }
    return read;
  }

  std::string Describe(TInt aHandle) override {
    const TInt madeBy = MadeBy(aHandle);
    if (madeBy == 0x50001) {
      CDisplay* display = AddressOf<CDisplay>(aHandle);
      return "is=display provider=" + std::to_string(display->getEventPoster()->ConnectionProvider() != nullptr) +
             " callbacks=" + Name(AddressValue(display->GetCallbacks()));
    }
    if (madeBy == 0x50004) return "rgb=" + Hex(AddressOf<CColorPeer>(aHandle)->getRgb().Value());
    if (madeBy == 0x60003 || madeBy == 0x60007) {
      return "names=" + std::string(AddressOf<CDesC16Array>(aHandle)->MdcaCount() > 0 ? "some" : "none");
    }
    if (aHandle == SharedObject(ECanvas) || aHandle == SharedObject(EScreenCanvas)) {
      TRgb colour;
      AddressOf<CImagePeer>(aHandle)->Bitmap()->GetPixel(colour, TPoint(1, 1));
      return "pixel=" + Hex(colour.Red() << 16 | colour.Green() << 8 | colour.Blue());
    }
    if (madeBy == 0) return "?";
    CComponentPeer* peer = AddressOf<CComponentPeer>(aHandle);
    CCoeControl* control = peer->getControl();
    TRect bounds;
    peer->getBounds(&bounds);
    std::string text = dynamic_cast<CFramePeer*>(peer) ? "is=frame" : "is=container";
    text += " in=" + Name(AddressValue(peer->getParent()));
    text += " bounds=" + Ints({bounds.iTl.iX, bounds.iTl.iY, bounds.iBr.iX, bounds.iBr.iY});
    text += " enabled=" + std::to_string(!control->IsDimmed());
    text += " visible=" + std::to_string(peer->getVisible());
    text += " focused=" + std::to_string(control->IsFocused() != 0);
    text += " fg=" + Hex(peer->getForegroundRGB()) + " bg=" + Hex(peer->getBackgroundRGB());
    text += " font=" + Name(AddressValue(TStateOf::Font(*peer)));
    text +=
        " redraw=" + std::to_string(TStateOf::Redraw(*peer)) + " capture=" + std::to_string(TStateOf::Capture(*peer));
    TInt contexts = 0;
    TInt listed = 0;
    if (RPointerArray<CGraphicsPeer>* graphics = peer->getGraphicsPeerArray()) {
      contexts = graphics->Count();
      for (TInt i = 0; i < contexts; ++i) listed += iServer->IsListedGraphics((*graphics)[i]);
    }
    text += " contexts=" + std::to_string(contexts) + " listed=" + std::to_string(listed);
    text += " target=" + Name(AddressValue(peer->getData()));
    if (CComponentPeer* sibling = AddressOf<CComponentPeer>(SharedObject(ESibling));
        sibling && sibling != peer && sibling->getParent() == peer->getParent()) {
      const TBool above =
          control->DrawableWindow()->OrdinalPosition() < sibling->getControl()->DrawableWindow()->OrdinalPosition();
      text += std::string(" z=") + (above ? "above" : "below");
    }
    if (auto* frame = dynamic_cast<CFramePeer*>(peer)) {
      text += " toplevel=" + std::to_string(frame->IsTopLevel()) +
              " parentframe=" + Name(AddressValue(frame->GetFrameParent()));
      text += " menubar=" + Name(AddressValue(frame->getMenuBar())) + " text=" + Narrow(frame->GetText());
      text +=
          " minimized=" + std::to_string(frame->getMinimized()) + " maximized=" + std::to_string(frame->getMaximized());
    } else if (auto* container = dynamic_cast<CContainerPeer*>(peer)) {
      text += " hbar=" + std::to_string(container->getHorizontalBar() != nullptr);
      text += " vbar=" + std::to_string(container->getVerticalBar() != nullptr);
    }
    return text;
  }

  CColorPeer iRed{KRgbRed};
  CColorPeer iBlue{KRgbBlue};
  CallbackTarget iTarget{0, "target"};
  TInt iLookup = 0;
  TRect iRect;
  TRect iClientRect;
  TRect iInsets;
  TPoint iPoint;
  CFbsBitmap iCanvasBitmap;
  CFbsBitmap iScreenBitmap;
  TBorrowedImage iCanvas{&iCanvasBitmap};
  TBorrowedImage iScreenCanvas{&iScreenBitmap};
};

TEST_F(CoreRequestTest, ContainerRows) {
  Check({
      {"Composite", 0x20001, {Shared(EFrame), KVertical}, KNew, "is=container in=frame hbar=0 vbar=1"},
      // No parent, no display: nothing is made.
      {"CompositeWithoutParent", 0x20001, {0, 0}, 0},
  });
}

TEST_F(CoreRequestTest, ControlRows) {
  Check({
      {"Bounds", 0x30001, {Fresh(EControl), Shared(EPosition), Shared(ESize)}, 0, "bounds=5,6,75,86"},
      {"Disabled", 0x30002, {Fresh(EControl), 0}, 0, "enabled=0"},
      {"Foreground", 0x30003, {Fresh(EControl), Shared(ERed)}, 0, "fg=ff0000"},
      {"Background", 0x30004, {Fresh(EControl), Shared(EBlue)}, 0, "bg=0000ff"},
      {"Font", 0x30005, {Fresh(EControl), Shared(EFont)}, 0, "font=font"},
      {"Visible", 0x30006, {Fresh(EControl), 1}, 0, "visible=1"},
      {"Hidden", 0x30006, {Fresh(EControl), 0}, 0, "visible=0"},
      {"Cursor", 0x30007, {Fresh(EControl), 0}, 0, "is=container"},
      {"ForceFocus", 0x30008, {Fresh(EShownControl)}, 1, "focused=1"},
      {"MinimumSize", 0x3000A, {Fresh(EControl), Shared(EPoint)}, 0, "point=0,0", 1},
      {"GetBounds", 0x3000B, {Fresh(EPlaced), Shared(ERect)}, 0, "rect=5,6,75,86", 1},
      {"MoveAbove", 0x3000C, {Fresh(ELowControl), Shared(ESibling)}, 0, "z=above"},
      {"MoveBelow", 0x30019, {Fresh(EControl), Shared(ESibling)}, 0, "z=below"},
      {"NewGraphics", 0x3000D, {Fresh(EControl)}, KSome, "contexts=1 listed=1"},
      {"BackgroundRGB", 0x3000E, {Fresh(EBlueControl)}, 0x0000FF},
      {"CopyArea", 0x3000F, {Fresh(EShownControl), Shared(ECanvas), Shared(ESourceRect)}, 0, "pixel=0000ff", 1},
      {"BorderWidth", 0x30011, {Fresh(EBordered)}, 0},
      {"RedrawOff", 0x30012, {Fresh(EControl), 0}, 0, "redraw=0"},
      {"ForegroundRGB", 0x30013, {Fresh(ERedControl)}, 0xFF0000},
      {"KeyTheControlLeft", 0x30014, {Fresh(EControl), Shared(EKey), EEventKey}, 0, "is=container"},
      {"Redraw", 0x30015, {Fresh(EControl)}, 0, "is=container"},
      {"RedrawArea", 0x30016, {Fresh(EControl), Shared(EPosition), Shared(ESize)}, 0, "is=container"},
      {"PointerCapture", 0x30017, {Fresh(EControl), 1}, 0, "capture=1"},
      {"Update", 0x30018, {Fresh(EControl), 1}, 0, "is=container"},
      {"DefaultFont", 0x3001A, {Fresh(EControl)}, KSome},
      {"InheritsBackground", 0x3001B, {Fresh(EControl)}, 1},
  });
}

TEST_F(CoreRequestTest, FrameRows) {
  Check({
      {"Shell", 0x40001, {Shared(EDisplay), 0}, KNew, "is=frame toplevel=1 parentframe=none visible=1"},
      {"ChildShell", 0x40002, {Shared(EFrame), KBorder}, KNew, "is=frame toplevel=0 parentframe=frame"},
      {"MenuBar", 0x40003, {Shared(EFrame), Shared(EBar)}, 0, "menubar=bar"},
      {"NotMinimized", 0x40004, {Fresh(EWindow)}, 0},
      {"MinimizedStaysOff", 0x40005, {Fresh(EWindow), 1}, 0, "minimized=0"},
      {"MaximizedStaysOff", 0x40006, {Fresh(EWindow), 1}, 0, "maximized=0"},
      {"Image", 0x40007, {Fresh(EWindow), Shared(ECanvas)}, 0, "is=frame"},
      {"Text", 0x40008, {Fresh(EWindow), Shared(EText)}, 0, "text=OK"},
      {"NotMaximized", 0x4000A, {Fresh(EWindow)}, 0},
  });
}

TEST_F(CoreRequestTest, DisplayAndDeviceRows) {
  Check({
      {"Display", 0x50001, {}, KNew, "is=display provider=1", 0, KDisposeDisplay},
      {"Beep", 0x50003, {Shared(EDisplay)}, 0},
      {"SystemColor", 0x50004, {Shared(EDisplay), 5}, KNew, "rgb=000000", 0, KDeleteColor},
      {"SetCallbacks", 0x50005, {Fresh(EOwnDisplay), Shared(ELookup)}, 0, "callbacks=lookup"},
      {"GetCallbacks", 0x5000A, {Fresh(ECallbackDisplay)}, Shared(ELookup)},
      {"DoubleClickTime", 0x5000C, {Shared(EDisplay)}, 500},
      {"AppName", 0x5000D, {Shared(EText)}, 0},
      {"KeyEvent", 0x5000E, {Shared(EDisplay), 1, 1000, 'a'}, 1},
      {"PointerEvent", 0x5000F, {Shared(EDisplay), 1, 8}, 1},
      {"PointerMove", 0x50010, {Shared(EDisplay), Shared(EMovePoint)}, 1},
      {"DPI", 0x60001, {Shared(EDisplay)}, KSome, "point=72,72", KReadAnswer},
      {"SystemFont", 0x60002, {Shared(EDisplay)}, KSome},
      {"Typefaces", 0x60003, {Shared(EDisplay), 1}, KNew, "names=some", 0, KFreeNames},
      {"DeviceDispose", 0x60004, {Fresh(EGoneDisplay)}, 0},
      {"Depth", 0x60005, {Shared(EDisplay)}, 16},
      {"TypefaceVariants", 0x60007, {Shared(EDisplay), Shared(EText), 1}, KNew, "names=none", 0, KFreeNames},
      {"FreeNames", 0x60008, {Fresh(ENames)}, 0},
      {"FreeNoNames", 0x60008, {0}, 0},
      {"Bounds", 0x60009, {Shared(EDisplay)}, KSome, "rect=0,0,240,320", KReadAnswer},
      {"VerticalPixelsPerInch", 0x6000A, {Shared(EDisplay)}, 72},
      // The shown control, blue, where the screen rectangle is.
      {"ShownControl", 0x30018, {Fresh(EShownControl), 1}, 0, "bg=0000ff visible=1"},
      {"CopyScreen", 0x6000B, {Shared(EDisplay), Shared(EScreenCanvas), Shared(EScreenRect)}, 0, "pixel=0000ff", 1},
  });
}

TEST_F(CoreRequestTest, ScrollableWidgetAndOSRows) {
  Check({
      {"Insets", 0xA0001, {Fresh(EScrolled), Shared(EInsets)}, 0, "rect=0,0,10,10", 1},
      {"HorizontalBar", 0xA0003, {Fresh(EScrolled)}, KSome},
      {"NoHorizontalBar", 0xA0003, {Fresh(EControl)}, 0},
      {"VerticalBar", 0xA0004, {Fresh(EScrolled)}, KSome},
      {"NoVerticalBar", 0xA0004, {Fresh(EControl)}, 0},
      {"CallbackTarget", 0xB0001, {Fresh(EControl), Shared(ETarget)}, 0, "target=target"},
      {"PreviousTarget", 0xB0001, {Fresh(ETargeted), 0}, Shared(ETarget), "target=none"},
      {"Dispose", 0xB0002, {Fresh(EUnowned)}, 0},
      {"WidgetDisplay", 0xB0003, {Fresh(EControl)}, Shared(EDisplay)},
      {"ClientRect", 0xD0003, {Shared(EClientRect)}, 0, "rect=0,26,240,320"},
  });
}

// The virtual cursor is the environment's: on for any non-zero flag.
TEST_F(CoreRequestTest, TheOSKindSwitchesTheVirtualCursor) {
  for (const auto& [flag, state] : {std::pair{256, TEikVirtualCursor::EOn}, std::pair{0, TEikVirtualCursor::EOff}}) {
    EXPECT_EQ(Send(0xD0001, flag), 0);
    EXPECT_EQ(iEnv->VirtualCursor().CursorState(*iEnv), state) << flag;
  }
}

// Java's event loop reaches the queue through these operations: what was
// posted outside a request waits in the queue until it is read and taken
// out (which deletes it), and a sleeping loop is woken.
TEST_F(CoreRequestTest, TheEventQueueOperations) {
  TInt display = 0;
  TInt control = 0;
  CallbackTarget target{0, "queued"};
  Client([&](TTestSession& aSession) {
    display = Resolve(aSession, Shared(EDisplay));
    control = Resolve(aSession, Fresh(EControl));
    target.widgetHandle = control;
    aSession.SendMessageAndWait(0xB0001, control, AddressValue(&target), 0, 0);
  });
  CEventPoster* poster = AddressOf<CDisplay>(display)->getEventPoster();
  ASSERT_EQ(poster->postComponentFocusEvent(&target, 1), 1);
  EventRunnable* queued = poster->NextEvent();
  ASSERT_NE(queued, nullptr);
  TInt answers[3] = {};
  Client([&](TTestSession& aSession) {
    answers[0] = aSession.SendMessageAndWait(0x50007, display, 0, 0, 0);
    answers[1] = aSession.SendMessageAndWait(0x50006, display, answers[0], 0, 0);
    answers[2] = aSession.SendMessageAndWait(0x50007, display, 0, 0, 0);
    RSemaphore sleeper;
    ASSERT_EQ(sleeper.CreateLocal(0), KErrNone);
    EXPECT_EQ(aSession.SendMessageAndWait(0x50008, display, AddressValue(&sleeper), 0, 0), 0);
    EXPECT_EQ(aSession.SendMessageAndWait(0x50009, display, 0, 0, 0), 0);
    sleeper.Wait();  // woken, or the test never ends
    sleeper.Close();
    aSession.SendMessageAndWait(0xB0001, control, 0, 0, 0);
  });
  EXPECT_EQ(answers[0], AddressValue(queued));
  EXPECT_EQ(answers[1], 0);
  EXPECT_EQ(answers[2], 0) << "taken out";
  EXPECT_EQ(poster->NextEvent(), nullptr);
}

// A timer started by request posts its event when it is due, queued as no
// request is in progress then.
TEST_F(CoreRequestTest, ADisplayTimerPostsItsEventWhenDue) {
  TInt display = 0;
  TInt answer = -1;
  Client([&](TTestSession& aSession) {
    display = Resolve(aSession, Shared(EDisplay));
    answer = aSession.SendMessageAndWait(0x5000B, display, 0, 7, 0);
  });
  EXPECT_EQ(answer, 0);
  CEventPoster* poster = AddressOf<CDisplay>(display)->getEventPoster();
  for (TInt i = 0; i < 100 && !poster->NextEvent(); ++i) {
    User::After(1000);
    RunReady();
  }
  EventRunnable* event = poster->NextEvent();
  ASSERT_NE(event, nullptr);
  poster->RemoveEvent(event);
}

TEST_F(CoreRequestTest, RowsWithoutTheirObjectAnswer0) {
  CheckWithoutObject({
      {"Bounds", 0x30001, {0, Shared(EPosition), Shared(ESize)}},
      {"Enabled", 0x30002, {0, 1}},
      {"Foreground", 0x30003, {0, Shared(ERed)}},
      {"Background", 0x30004, {0, Shared(EBlue)}},
      {"Font", 0x30005, {0, Shared(EFont)}},
      {"Visible", 0x30006, {0, 1}},
      {"Cursor", 0x30007},
      {"ForceFocus", 0x30008},
      {"MinimumSize", 0x3000A, {0, Shared(EPoint)}},
      {"GetBounds", 0x3000B, {0, Shared(ERect)}},
      {"MoveAbove", 0x3000C, {0, Shared(ESibling)}},
      {"NewGraphics", 0x3000D},
      {"BackgroundRGB", 0x3000E},
      {"CopyArea", 0x3000F, {0, Shared(ECanvas), Shared(ESourceRect)}},
      {"BorderWidth", 0x30011},
      {"Redraw", 0x30012, {0, 1}},
      {"ForegroundRGB", 0x30013},
      {"Key", 0x30014, {0, Shared(EKey), EEventKey}},
      {"RedrawAll", 0x30015},
      {"RedrawArea", 0x30016, {0, Shared(EPosition), Shared(ESize)}},
      {"PointerCapture", 0x30017, {0, 1}},
      {"Update", 0x30018, {0, 1}},
      {"MoveBelow", 0x30019, {0, Shared(ESibling)}},
      {"DefaultFont", 0x3001A},
      {"InheritsBackground", 0x3001B},
      {"Shell", 0x40001},
      {"ChildShell", 0x40002},
      {"MenuBar", 0x40003, {0, Shared(EBar)}},
      {"GetMinimized", 0x40004},
      {"SetMinimized", 0x40005, {0, 1}},
      {"SetMaximized", 0x40006, {0, 1}},
      {"Image", 0x40007, {0, Shared(ECanvas)}},
      {"Text", 0x40008, {0, Shared(EText)}},
      {"GetMaximized", 0x4000A},
      {"Beep", 0x50003},
      {"SystemColor", 0x50004, {0, 5}},
      {"SetCallbacks", 0x50005, {0, Shared(ELookup)}},
      {"ReadNextEvent", 0x50007},
      {"Wake", 0x50009},
      {"GetCallbacks", 0x5000A},
      {"Timer", 0x5000B, {0, 0, 7}},
      {"DoubleClickTime", 0x5000C},
      {"AppNameWithoutName", 0x5000D},
      {"KeyEvent", 0x5000E, {0, 1, 1000, 'a'}},
      {"PointerEvent", 0x5000F, {0, 1, 8}},
      {"PointerMove", 0x50010, {0, Shared(EMovePoint)}},
      {"DPI", 0x60001},
      {"SystemFont", 0x60002},
      {"Typefaces", 0x60003, {0, 1}},
      {"DeviceDispose", 0x60004},
      {"Depth", 0x60005},
      {"TypefaceVariants", 0x60007, {0, Shared(EText), 1}},
      {"Bounds", 0x60009},
      {"VerticalPixelsPerInch", 0x6000A},
      {"CopyScreen", 0x6000B, {0, Shared(EScreenCanvas), Shared(EScreenRect)}},
      {"Insets", 0xA0001, {0, Shared(EInsets)}},
      {"HorizontalBar", 0xA0003},
      {"VerticalBar", 0xA0004},
      {"CallbackTarget", 0xB0001, {0, Shared(ETarget)}},
      {"Dispose", 0xB0002},
      {"WidgetDisplay", 0xB0003},
      {"ClientRectWithoutRecord", 0xD0003},
  });
}

using CoreUnknownTest = UnknownOpsTest<CoreRequestTest>;

TEST_P(CoreUnknownTest, OperationsWithoutARowAnswer0AndChangeNothing) { CheckUnknownOps(GetParam()); }

const TUnknownCase KUnknownCases[] = {
    {"Container", 0x20000, EControl, {1}},
    {"Component", 0x30000, EControl, {1,   2,    3,    4,    5,    6,    7,    8,    0xA,  0xB,  0xC,  0xD, 0xE,
                                      0xF, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B}},
    {"Frame", 0x40000, EWindow, {1, 2, 3, 4, 5, 6, 7, 8, 0xA}},
    {"Display", 0x50000, EOwnDisplay, {1, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF, 0x10}},
    {"Device", 0x60000, EOwnDisplay, {1, 2, 3, 4, 5, 7, 8, 9, 0xA, 0xB}},
    {"Scrollable", 0xA0000, EScrolled, {1, 3, 4}},
    {"Widget", 0xB0000, EControl, {1, 2, 3}},
    {"OS", 0xD0000, EControl, {1, 3}},
    {"Dialog", 0x220000, EControl, {}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, CoreUnknownTest, ::testing::ValuesIn(KUnknownCases), UnknownCaseName);

}  // namespace
