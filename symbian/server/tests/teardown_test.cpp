// Teardown orders against the real server and peers, driven by a client
// thread through the C interface as Java drives them. Menus: a shell's
// menu bar, its cascade and an item with an accelerator go before, after
// and between the shell's disposal, and no menu or item calls a hot-key
// collector that is gone afterwards. Events: Java disposes, from inside an
// event, the shell that posted it, the control whose event it is or the
// display, and the code that posted goes on without touching them.
#include <gtest/gtest.h>

#include <kivaddress.h>
#include <kivinterface.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "eventposter.h"
#include "framepeer.h"
#include "menupeer.h"
#include "requestserver.h"

namespace {

const int KCtrlA = 0x61 | (4 << 16);
const int KAltB = 0x62 | (1 << 16);

// The server still answers the session: none of its requests left and
// was given up, which would leave every later call without effect.
void ExpectAnswered(TTestSession& aSession) {
  KIV_ErrorStruct error{};
  const int display = Display_New(&error);
  EXPECT_NE(display, 0) << "the session's requests are no longer served";
  aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
}

// ---- menus

enum TMenuStep {
  EShellGoes,
  EBarGoes,
  EMenuGoes,        // the cascade under the bar's title
  ETitleGoes,       // the bar's cascade item
  EItemGoes,        // the cascade's item with the accelerator
  EItemKeyChanged,  // the item gets a new accelerator
  ETitleKeyChanged,
  EBarReplaced,  // the active shell takes another bar
};

struct TMenuOrder {
  const char* iName;
  std::vector<TMenuStep> iSteps;
};

// The shell is active with its bar [title -> cascade [item, Ctrl+A]] when
// the steps begin; whatever is left goes afterwards.
const TMenuOrder KMenuOrders[] = {
    {"ShellFirstThenItsMenusAsAtShutdown", {EShellGoes, EItemGoes, EMenuGoes, ETitleGoes, EBarGoes}},
    {"MenusFirstThenTheShell", {EItemGoes, EMenuGoes, ETitleGoes, EBarGoes, EShellGoes}},
    {"ItemKeyChangedAfterTheShellWent", {EShellGoes, EItemKeyChanged}},
    {"TitleKeyChangedAfterTheShellWent", {EShellGoes, ETitleKeyChanged}},
    {"CascadeGoesAfterTheShell", {EShellGoes, EMenuGoes}},
    {"TitleGoesAfterTheShell", {EShellGoes, ETitleGoes, EItemKeyChanged}},
    {"BarGoesAfterTheShell", {EShellGoes, EBarGoes, EItemKeyChanged}},
    {"BarGoesBeforeTheShell", {EBarGoes, EShellGoes, ETitleKeyChanged, EItemKeyChanged}},
    {"BarReplacedWhileActiveThenShellGoes", {EBarReplaced, EShellGoes, EItemKeyChanged, EItemGoes}},
    {"BarReplacedWhileActiveThenOldBarGoes", {EBarReplaced, EBarGoes, EShellGoes, ETitleKeyChanged}},
};

class MenuTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TMenuOrder> {
protected:
  // What each step that disposes disposes, in the order Java would dispose
  // what is left; the menus among them.
  struct TDisposal {
    TMenuStep iStep;
    const int& iHandle;
    const char* iMenu;  // null for the shell and the items
  };
  const TDisposal iDisposals[5] = {{EItemGoes, iItem, nullptr},
                                   {EMenuGoes, iMenu, "cascade"},
                                   {ETitleGoes, iTitle, nullptr},
                                   {EBarGoes, iBar, "bar"},
                                   {EShellGoes, iShell, nullptr}};

  int iDisplay = 0, iShell = 0, iBar = 0, iTitle = 0, iMenu = 0, iItem = 0, iOtherBar = 0;
  std::set<TMenuStep> iDone;
  CallbackTarget iShellTarget{0, "shell"};
};

// Every order disposes the shell; no menu that is left names a collector.
TEST_P(MenuTeardownTest, NoMenuOrItemKeepsACollectorThatIsGone) {
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    iDisplay = Display_New(&error);
    iShell = iShellTarget.widgetHandle = Shell_New(iDisplay, 0, &error);
    Widget_SetCallbackTarget(iShell, &iShellTarget);
    iBar = MenuBar_New(iShell, &error);
    iOtherBar = MenuBar_New(iShell, &error);
    iTitle = CascadeMenuItem_New(iBar, -1, &error);
    iMenu = DropDownMenu_New(iShell, &error);
    CascadeMenuItem_SetMenu(iTitle, iMenu, &error);
    iItem = PushMenuItem_New(iMenu, -1, &error);
    LabeledMenuItem_SetAccelerator(iItem, KCtrlA, &error);
    Shell_SetMenuBar(iShell, iBar, &error);
    Control_SetVisible(iShell, 1, &error);

    for (TMenuStep step : GetParam().iSteps) {
      iDone.insert(step);
      if (step == EItemKeyChanged || step == ETitleKeyChanged) {
        LabeledMenuItem_SetAccelerator(step == EItemKeyChanged ? iItem : iTitle, KAltB, &error);
      } else if (step == EBarReplaced) {
        Shell_SetMenuBar(iShell, iOtherBar, &error);
      }
      for (const TDisposal& disposal : iDisposals) {
        if (disposal.iStep != step) continue;
        Widget_SetCallbackTarget(disposal.iHandle, nullptr);
        Widget_Dispose(disposal.iHandle, &error);
      }
    }
    ExpectAnswered(aSession);
    Fakes().session = nullptr;
  });
  EXPECT_FALSE(AddressOf<CAbstractMenuPeer>(iOtherBar)->getCollector()) << "the other bar keeps a collector";
  for (const TDisposal& disposal : iDisposals) {
    if (!disposal.iMenu || iDone.count(disposal.iStep)) continue;
    EXPECT_FALSE(AddressOf<CAbstractMenuPeer>(disposal.iHandle)->getCollector())
        << "the " << disposal.iMenu << " keeps a collector";
  }

  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    for (const TDisposal& disposal : iDisposals) {
      if (!iDone.count(disposal.iStep)) Widget_Dispose(disposal.iHandle, &error);
    }
    Widget_Dispose(iOtherBar, &error);
    aSession.SendMessageAndWait(EDevice_Dispose, iDisplay, 0, 0, 0);
    Fakes().session = nullptr;
  });
}

INSTANTIATE_TEST_SUITE_P(Orders, MenuTeardownTest, ::testing::ValuesIn(KMenuOrders),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// ---- events

// What Java disposes from inside the event: the control alone, the shell
// (its control first, as Java disposes children), the shell alone (its
// control later), or everything and the display; while the shell goes, the
// control and the display.
enum TDisposal {
  EControl,
  EShell,
  EShellAlone,
  EEverything,
  EControlAndDisplay,
};

// How the client makes the server post the event.
enum TTrigger {
  EShowShell,           // the shell becomes active
  EShowOtherShell,      // the shell becomes inactive
  ESetShellBounds,      // a top-level shell reports its bounds
  EFocusControl,        // the shell's control takes the focus
  EFocusControlBehind,  // as EFocusControl, the shell behind the other: it comes forward and draws at once
  EShowShellAgain,      // the shell, behind the other, is hidden and shown: it comes forward and draws
  EDisposeShell,        // the active shell, its control focused, is disposed
};

typedef int (*TNewControl)(int, int, KIV_ErrorStruct*);

struct TEventTeardown {
  const char* iName;
  TTrigger iTrigger;
  const char* iEvent;  // the start of the up-call that disposes, as the fakes record it
  TDisposal iDisposal;
  TNewControl iNewControl = &PushButton_New;
};

const char KPaint[] = "PaintCallback(control,";

const TEventTeardown KEventTeardowns[] = {
    {"ShellGoesInItsActivation", EShowShell, "ShellCallback(shell,205)", EShell},
    {"DisplayGoesInTheShellsActivation", EShowShell, "ShellCallback(shell,205)", EEverything},
    {"ShellGoesInItsDeactivation", EShowOtherShell, "ShellCallback(shell,206)", EShell},
    {"DisplayGoesInTheShellsDeactivation", EShowOtherShell, "ShellCallback(shell,206)", EEverything},
    {"ShellGoesInItsMove", ESetShellBounds, "ShellMoveCallback(shell,", EShell},
    {"DisplayGoesInTheShellsMove", ESetShellBounds, "ShellMoveCallback(shell,", EEverything},
    {"ShellGoesInItsControlsFocus", EFocusControl, "FocusCallback(control,1)", EShell},
    {"DisplayGoesInTheControlsFocus", EFocusControl, "FocusCallback(control,1)", EEverything},
    {"ShellAloneGoesInItsControlsFocus", EFocusControl, "FocusCallback(control,1)", EShellAlone},
    {"DisplayGoesInTheFocusLossOfTheShellBeingDisposed", EDisposeShell, "FocusCallback(control,2)", EControlAndDisplay},
    // The paint events of a drawing that a request makes run in the
    // requesting thread while the drawing is under way.
    {"ButtonGoesInItsPaintAsItsShellComesForward", EFocusControlBehind, KPaint, EControl},
    {"ComboGoesInItsPaintAsItsShellComesForward", EFocusControlBehind, KPaint, EControl, &Combo_New},
    {"LabelGoesInItsPaintAsItsShellComesForward", EFocusControlBehind, KPaint, EControl, &Label_New},
    {"CompositeGoesInItsPaintAsItsShellComesForward", EFocusControlBehind, KPaint, EControl, &Composite_New},
    {"ShellGoesInAControlsPaintAsItComesForward", EFocusControlBehind, KPaint, EShell},
    {"ShellAloneGoesInAControlsPaintAsItComesForward", EFocusControlBehind, KPaint, EShellAlone, &Composite_New},
    {"DisplayGoesInAControlsPaintAsTheShellComesForward", EFocusControlBehind, KPaint, EEverything},
    {"ButtonGoesInItsPaintAsItsShellIsShownAgain", EShowShellAgain, KPaint, EControl},
    {"LabelGoesInItsPaintAsItsShellIsShownAgain", EShowShellAgain, KPaint, EControl, &Label_New},
    {"DisplayGoesInAControlsPaintAsTheShellIsShownAgain", EShowShellAgain, KPaint, EEverything, &Combo_New},
};

class EventTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TEventTeardown> {};

TEST_P(EventTeardownTest, ThePosterGoesOnWithoutWhatJavaDisposed) {
  const TEventTeardown& row = GetParam();
  CallbackTarget shellTarget{0, "shell"};
  CallbackTarget otherTarget{0, "other"};
  CallbackTarget controlTarget{0, "control"};
  TBool disposed = EFalse;
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = shellTarget.widgetHandle = Shell_New(display, 0, &error);
    Widget_SetCallbackTarget(shell, &shellTarget);
    const int other = otherTarget.widgetHandle = Shell_New(display, 0, &error);
    Widget_SetCallbackTarget(other, &otherTarget);
    const int control = controlTarget.widgetHandle = row.iNewControl(shell, 0, &error);
    Widget_SetCallbackTarget(control, &controlTarget);
    Control_SetBounds(control, 10, 10, 100, 30, &error);
    if (row.iTrigger != EShowShell) Control_SetVisible(shell, 1, &error);
    if (row.iTrigger == EDisposeShell) Control_ForceFocus(control, &error);
    if (row.iTrigger == EFocusControlBehind || row.iTrigger == EShowShellAgain) Control_SetVisible(other, 1, &error);
    ASSERT_EQ(error.error_code, 0);

    const auto dispose = [&](int aWidget) {
      KIV_ErrorStruct nested{};
      Widget_SetCallbackTarget(aWidget, nullptr);
      Widget_Dispose(aWidget, &nested);
      EXPECT_EQ(nested.error_code, 0);
    };
    Fakes().onCallback = [&] {
      if (disposed || Fakes().calls.back().rfind(row.iEvent, 0) != 0) return;
      disposed = ETrue;
      if (row.iDisposal != EShellAlone) dispose(control);
      if (row.iDisposal == EControl) return;
      if (row.iDisposal != EControlAndDisplay) dispose(shell);
      if (row.iDisposal != EEverything && row.iDisposal != EControlAndDisplay) return;
      dispose(other);
      aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    };
    switch (row.iTrigger) {
      case EShowShell:
        Control_SetVisible(shell, 1, &error);
        break;
      case EShowOtherShell:
        Control_SetVisible(other, 1, &error);
        break;
      case ESetShellBounds:
        Control_SetBounds(shell, 1, 2, 3, 4, &error);
        break;
      case EFocusControl:
      case EFocusControlBehind:
        Control_ForceFocus(control, &error);
        break;
      case EShowShellAgain:
        Control_SetVisible(shell, 0, &error);
        Control_SetVisible(shell, 1, &error);
        break;
      case EDisposeShell:
        dispose(shell);
        break;
    }
    Fakes().onCallback = nullptr;
    EXPECT_TRUE(disposed) << Calls();
    ExpectAnswered(aSession);

    if (row.iDisposal == EShellAlone) dispose(control);
    if (row.iDisposal == EControl) dispose(shell);
    if (row.iDisposal != EEverything && row.iDisposal != EControlAndDisplay) {
      dispose(other);
      aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    }
    Fakes().session = nullptr;
  });
}

INSTANTIATE_TEST_SUITE_P(Disposals, EventTeardownTest, ::testing::ValuesIn(KEventTeardowns),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// Without the toolkit's resource file a display still comes up, but the
// command list that needs its texts cannot be rebuilt. Disposing what the
// active shell's commands are made of rebuilds them: the dispose still ends
// with the peer gone, and reports nothing.
struct TRebuildingDispose {
  const char* iName;
  int (*iMake)(int aShell, KIV_ErrorStruct* aError);
  // Whether the shell still holds what was disposed.
  bool (*iStillHeld)(const CFramePeer& aShell, TInt aControlsBefore);
};

const TRebuildingDispose KRebuildingDisposes[] = {
    {"AButtonOfTheActiveShell",
     [](int aShell, KIV_ErrorStruct* aError) {
       const int button = PushButton_New(aShell, 0, aError);
       Control_SetBounds(button, 0, 0, 50, 20, aError);
       Control_ForceFocus(button, aError);
       return button;
     },
     [](const CFramePeer& aShell, TInt aControlsBefore) { return aShell.CountComponentControls() > aControlsBefore; }},
    {"TheActiveShellsMenuBar",
     [](int aShell, KIV_ErrorStruct* aError) {
       const int bar = MenuBar_New(aShell, aError);
       Shell_SetMenuBar(aShell, bar, aError);
       return bar;
     },
     [](const CFramePeer& aShell, TInt) { return aShell.getMenuBar() != nullptr; }},
};

class RebuildingDisposeTest : public RequestServerTest, public ::testing::WithParamInterface<TRebuildingDispose> {};

TEST_P(RebuildingDisposeTest, DeletesThePeerThoughTheRebuildFails) {
  int shell = 0;
  TInt controlsBefore = 0;
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const std::string root = std::getenv("EMULATOR_ROOT");
    setenv("EMULATOR_ROOT", "/nonexistent", 1);
    const int display = Display_New(&error);
    setenv("EMULATOR_ROOT", root.c_str(), 1);
    shell = Shell_New(display, 0, &error);
    Control_SetVisible(shell, 1, &error);
    controlsBefore = AddressOf<CFramePeer>(shell)->CountComponentControls();
    const int disposed = GetParam().iMake(shell, &error);
    error = {};
    Widget_Dispose(disposed, &error);
    EXPECT_EQ(error.error_code, 0);
    Fakes().session = nullptr;
  });
  EXPECT_FALSE(GetParam().iStillHeld(*AddressOf<CFramePeer>(shell), controlsBefore));
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Widget_GetDisplay(shell);
    Widget_Dispose(shell, &error);
    aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    Fakes().session = nullptr;
  });
}

INSTANTIATE_TEST_SUITE_P(Disposals, RebuildingDisposeTest, ::testing::ValuesIn(KRebuildingDisposes),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// With two displays, a widget whose parent Java disposed first keeps its
// display: Java clears its target, opens a context on it and disposes it,
// as it does with every widget.
struct TOrphan {
  const char* iName;
  int (*iNewParent)(int aShell, KIV_ErrorStruct* aError);
  int (*iNewOrphan)(int aParent, int aStyle, KIV_ErrorStruct* aError);
};

const TOrphan KOrphans[] = {
    {"AButtonWhoseCompositeWentFirst",
     [](int aShell, KIV_ErrorStruct* aError) { return Composite_New(aShell, 0, aError); }, &PushButton_New},
    {"AChildShellWhoseParentWentFirst", [](int aShell, KIV_ErrorStruct*) { return aShell; }, &Shell_NewChild},
};

class OrphanTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TOrphan> {};

TEST_P(OrphanTeardownTest, KeepsItsDisplayWithTwoDisplays) {
  CallbackTarget orphanTarget{0, "orphan"};
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int first = Display_New(&error);
    const int second = Display_New(&error);
    const int shell = Shell_New(second, 0, &error);
    const int parent = GetParam().iNewParent(shell, &error);
    const int orphan = orphanTarget.widgetHandle = GetParam().iNewOrphan(parent, 0, &error);
    Widget_SetCallbackTarget(orphan, &orphanTarget);
    Widget_Dispose(parent, &error);
    EXPECT_EQ(Widget_GetDisplay(orphan), second);
    EXPECT_EQ(Widget_SetCallbackTarget(orphan, nullptr), &orphanTarget);
    const int context = Control_NewGraphics(orphan, &error);
    EXPECT_NE(context, 0);
    Graphics_Dispose(context, &error);
    Widget_Dispose(orphan, &error);
    if (parent != shell) Widget_Dispose(shell, &error);
    EXPECT_EQ(error.error_code, 0);
    ExpectAnswered(aSession);
    aSession.SendMessageAndWait(EDevice_Dispose, second, 0, 0, 0);
    aSession.SendMessageAndWait(EDevice_Dispose, first, 0, 0, 0);
    Fakes().session = nullptr;
  });
}

INSTANTIATE_TEST_SUITE_P(Orphans, OrphanTeardownTest, ::testing::ValuesIn(KOrphans),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// Widgets that outlive their display while another display lives: each
// has none from then on (a top-level shell does not take the other one),
// and its target is freed exactly once, whether the display's end released
// it or Java's clearing handed it back; disposing it afterwards releases
// nothing more.
struct TOutliving {
  const char* iName;
  // Makes the widget under the shell, which is on the display that goes.
  int (*iNew)(int aShell, KIV_ErrorStruct* aError);
};

const TOutliving KOutlivingWidgets[] = {
    {"ATopLevelShell", [](int aShell, KIV_ErrorStruct*) { return aShell; }},
    {"AChildShell", [](int aShell, KIV_ErrorStruct* aError) { return Shell_NewChild(aShell, 0, aError); }},
    {"AButton", [](int aShell, KIV_ErrorStruct* aError) { return PushButton_New(aShell, 0, aError); }},
    {"AMenuBar", [](int aShell, KIV_ErrorStruct* aError) { return MenuBar_New(aShell, aError); }},
    {"ADropDownMenu", [](int aShell, KIV_ErrorStruct* aError) { return DropDownMenu_New(aShell, aError); }},
    {"AMenuItem",
     [](int aShell, KIV_ErrorStruct* aError) { return PushMenuItem_New(DropDownMenu_New(aShell, aError), 0, aError); }},
    {"AFileDialog", [](int aShell, KIV_ErrorStruct* aError) { return FileDialog_New(aShell, 0, aError); }},
};

class OutlivingTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TOutliving> {};

TEST_P(OutlivingTeardownTest, HasNoDisplayAndItsTargetIsFreedOnce) {
  CallbackTarget target{0, "outliving"};
  bool handedBack = false;
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int going = Display_New(&error);
    const int staying = Display_New(&error);
    const int shell = Shell_New(going, 0, &error);
    const int widget = target.widgetHandle = GetParam().iNew(shell, &error);
    ASSERT_NE(widget, 0);
    Widget_SetCallbackTarget(widget, &target);
    aSession.SendMessageAndWait(EDevice_Dispose, going, 0, 0, 0);
    EXPECT_EQ(Widget_GetDisplay(widget), 0);
    handedBack = Widget_SetCallbackTarget(widget, nullptr) == &target;
    Widget_Dispose(widget, &error);
    if (widget != shell) Widget_Dispose(shell, &error);
    EXPECT_EQ(error.error_code, 0);
    ExpectAnswered(aSession);
    aSession.SendMessageAndWait(EDevice_Dispose, staying, 0, 0, 0);
    Fakes().session = nullptr;
  });
  EXPECT_EQ(std::count(Fakes().released.begin(), Fakes().released.end(), "outliving") + (handedBack ? 1 : 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Widgets, OutlivingTeardownTest, ::testing::ValuesIn(KOutlivingWidgets),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A thread runs a queued callback of a button and in it a request that
// draws the button at once, handing the thread the button's paint event;
// while that event runs, another thread clears the button's target. The
// clearing, served inside the hand-over, waits for the paint event's read
// lock, which is released when it finishes, but not for the queued
// callback's: that one waits further down for the request that the
// clearing is served inside.
using HandOverTeardownTest = RequestServerTest;

TEST_F(HandOverTeardownTest, AClearingInsideAHandOverWaitsOnlyForTheEventsHandedSince) {
  CallbackTarget shellTarget{0, "shell"};
  CallbackTarget buttonTarget{0, "button"};
  std::binary_semaphore clear(0);
  std::counting_semaphore<4> clearingWaitsOrEnded(0);
  const CallbackTarget* cleared = nullptr;
  std::atomic<bool> waited = false;
  TEventPosterTestHook::OnWaitForReaders() = [&] {
    waited = true;
    clearingWaitsOrEnded.release();
  };
  RunClient([&] {
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = shellTarget.widgetHandle = Shell_New(display, 0, &error);
    Widget_SetCallbackTarget(shell, &shellTarget);
    const int button = buttonTarget.widgetHandle = PushButton_New(shell, 0, &error);
    Widget_SetCallbackTarget(button, &buttonTarget);
    Control_SetBounds(button, 0, 0, 100, 40, &error);
    Control_SetVisible(shell, 1, &error);
    std::thread other([&] {
      clear.acquire();
      cleared = Widget_SetCallbackTarget(button, nullptr);
      clearingWaitsOrEnded.release();
      ReleaseClientSession();
    });
    bool queued = false;
    bool painted = false;
    Fakes().onCallback = [&] {
      const std::string call = LastCallOfThisThread();
      if (!queued && call.rfind("PointerCallback(button", 0) == 0) {
        queued = true;
        Control_Update(button, 1, &error);
      } else if (queued && !painted && call.rfind("PaintCallback(button", 0) == 0) {
        painted = true;
        clear.release();
        clearingWaitsOrEnded.acquire();
      }
    };
    Display_PostPointerMoveEvent(display, 50, 46, &error);
    Display_PostPointerEvent(display, 1, 8, &error);
    while (!queued) {
      if (!Display_ReadAndDispatch(display, &error)) Display_Sleep(display, &error);
    }
    Fakes().onCallback = nullptr;
    other.join();
    EXPECT_TRUE(painted);
    EXPECT_TRUE(waited) << "the clearing waits for the paint event";
    EXPECT_EQ(cleared, &buttonTarget);
    Display_PostPointerEvent(display, 2, 8, &error);
    Widget_Dispose(button, &error);
    Widget_SetCallbackTarget(shell, nullptr);
    Widget_Dispose(shell, &error);
    Device_Dispose(display, &error);
    EXPECT_EQ(error.error_code, 0);
  });
  TEventPosterTestHook::OnWaitForReaders() = nullptr;
}

// Java disposes widgets whose targets it did not clear first: each target
// goes with its widget, a container's bar's with the container, and one
// that Java cleared is not released again.
using TargetTeardownTest = RequestServerTest;

TEST_F(TargetTeardownTest, ATargetThatJavaDidNotClearGoesWithItsWidget) {
  CallbackTarget buttonTarget{0, "button"};
  CallbackTarget barTarget{0, "bar"};
  CallbackTarget clearedTarget{0, "cleared"};
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = Shell_New(display, 0, &error);
    const int button = buttonTarget.widgetHandle = PushButton_New(shell, 0, &error);
    Widget_SetCallbackTarget(button, &buttonTarget);
    const int composite = Composite_New(shell, 0x20000, &error);
    const int bar = barTarget.widgetHandle = Scrollable_GetVerticalBar(composite, &error);
    Widget_SetCallbackTarget(bar, &barTarget);
    const int cleared = clearedTarget.widgetHandle = Label_New(shell, 0, &error);
    Widget_SetCallbackTarget(cleared, &clearedTarget);
    Widget_SetCallbackTarget(cleared, nullptr);
    for (int widget : {button, composite, cleared, shell}) Widget_Dispose(widget, &error);
    EXPECT_EQ(error.error_code, 0);
    aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    Fakes().session = nullptr;
  });
  EXPECT_EQ(Fakes().released, (std::vector<std::string>{"button", "bar"}));
}

// A shell's last focus is a button inside a composite; Java disposes the
// composite, then the button (a child may go after its parent), and the
// shell, active again, must not give the focus back to the button.
using FocusTeardownTest = RequestServerTest;

TEST_F(FocusTeardownTest, AShellForgetsALastFocusWhoseParentWentFirst) {
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = Shell_New(display, 0, &error);
    const int other = Shell_New(display, 0, &error);
    const int composite = Composite_New(shell, 0, &error);
    const int button = PushButton_New(composite, 0, &error);
    Control_SetVisible(shell, 1, &error);
    Control_ForceFocus(button, &error);
    Control_SetVisible(other, 1, &error);
    Widget_Dispose(composite, &error);
    Widget_Dispose(button, &error);
    Control_SetVisible(other, 0, &error);
    EXPECT_EQ(error.error_code, 0);
    ExpectAnswered(aSession);
    Widget_Dispose(other, &error);
    Widget_Dispose(shell, &error);
    aSession.SendMessageAndWait(EDevice_Dispose, display, 0, 0, 0);
    Fakes().session = nullptr;
  });
}

}  // namespace
