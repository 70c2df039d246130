// Random programs against the real server and peers: a Java thread builds
// trees of shells, composites, controls, menus with accelerators and
// graphics contexts through the C interface, shows, focuses and taps them,
// types, starts timers, runs its event loop, and disposes everything in a
// random order, some of it from inside callbacks, as a correct program
// may: each widget once, its target cleared first, the display last. The
// program is the seed's; KIV_TEARDOWN_SEED and KIV_TEARDOWN_ROUNDS choose
// others and more rounds by hand. The address lane runs it under
// AddressSanitizer and LeakSanitizer, where any report fails it.
#include <gtest/gtest.h>

#include <kivaddress.h>
#include <kivinterface.h>
#include <serverfixture.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "requestserver.h"

namespace {

const unsigned KDefaultSeed = 20261216;
const int KDefaultRounds = 100;
const int KStepsPerRound = 120;

// Style bits: both scroll bars of a composite.
const int KScrollBars = 0x10000 | 0x20000;

unsigned EnvironmentNumber(const char* aName, unsigned aDefault) {
  const char* value = std::getenv(aName);
  return value && *value ? unsigned(std::strtoul(value, nullptr, 10)) : aDefault;
}

enum TKind { EShell, EComposite, EControl, EMenuBar, EMenu, EMenuItem };

// A widget as the Java side knows it.
struct TWidget {
  int handle;
  TKind kind;
  std::unique_ptr<CallbackTarget> target;
  std::vector<int> contexts;  // graphics contexts opened on it, not yet disposed
};

typedef int (*TNewControl)(int, int, KIV_ErrorStruct*);
const TNewControl KControls[] = {
    &PushButton_New, &TextField_New, &TextArea_New, &List_New, &Label_New, &Checkbox_New, &Combo_New, &Separator_New,
};

// One Java program of random steps over one display.
class TRandomProgram {
public:
  explicit TRandomProgram(unsigned aSeed) : iRandom(aSeed) {}

  void Run() {
    iDisplay = Display_New(&iError);
    ASSERT_NE(iDisplay, 0);
    Fakes().onCallback = [this] { InCallback(); };
    for (int step = 0; step < KStepsPerRound && iDisplay; ++step) Step();
    if (iDisplay) DisposeDisplay();
    Fakes().onCallback = nullptr;
  }
  // The widgets the program made.
  int Made() const { return iMade; }

private:
  int Below(int aCount) { return aCount > 0 ? int(iRandom() % unsigned(aCount)) : 0; }
  bool Chance(int aPercent) { return Below(100) < aPercent; }

  // A live widget of one of the kinds, or none.
  TWidget* Pick(std::initializer_list<TKind> aKinds) {
    std::vector<TWidget*> found;
    for (const auto& widget : iWidgets) {
      if (std::find(aKinds.begin(), aKinds.end(), widget->kind) != aKinds.end()) found.push_back(widget.get());
    }
    return found.empty() ? nullptr : found[Below(int(found.size()))];
  }

  // The live widget of a handle: what a step picked may have been disposed
  // by a callback of the call it made.
  TWidget* Find(int aHandle) {
    for (const auto& widget : iWidgets) {
      if (widget->handle == aHandle) return widget.get();
    }
    return nullptr;
  }

  void Add(int aHandle, TKind aKind) {
    if (!aHandle) return;
    auto widget = std::make_unique<TWidget>();
    widget->handle = aHandle;
    widget->kind = aKind;
    widget->target = std::make_unique<CallbackTarget>(CallbackTarget{aHandle, "w"});
    ++iMade;
    Widget_SetCallbackTarget(aHandle, widget->target.get());
    iWidgets.push_back(std::move(widget));
  }

  // As Java disposes a widget: its target cleared and freed, then the peer.
  // Its contexts stay Java's, to be disposed (and ignored) later.
  void Dispose(TWidget* aWidget) {
    const auto at = std::find_if(iWidgets.begin(), iWidgets.end(), [&](const auto& w) { return w.get() == aWidget; });
    std::unique_ptr<TWidget> widget = std::move(*at);
    iWidgets.erase(at);
    iOrphanContexts.insert(iOrphanContexts.end(), widget->contexts.begin(), widget->contexts.end());
    Widget_SetCallbackTarget(widget->handle, nullptr);
    Widget_Dispose(widget->handle, &iError);
  }

  // Display.dispose: the widgets first, in a random order, then the device.
  void DisposeDisplay() {
    while (!iWidgets.empty()) Dispose(iWidgets[Below(int(iWidgets.size()))].get());
    for (int context : iOrphanContexts) Graphics_Dispose(context, &iError);
    iOrphanContexts.clear();
    const int display = iDisplay;
    iDisplay = 0;
    Device_Dispose(display, &iError);
  }

  // Paint and text-change events run inside the platform control's own
  // drawing and editing, which go on with the control afterwards: no
  // disposals from those listeners.
  void InCallback() {
    const std::string call = LastCall();
    if (!iDisplay || iInCallback || call.rfind("PaintCallback", 0) == 0 || call.rfind("TextModifyCallback", 0) == 0) {
      return;
    }
    iInCallback = true;
    if (Chance(2)) {
      DisposeDisplay();
    } else if (Chance(15) && !iWidgets.empty()) {
      Dispose(iWidgets[Below(int(iWidgets.size()))].get());
    } else if (Chance(10)) {
      Step();
    }
    iInCallback = false;
  }

  void Step() {
    switch (Below(16)) {
      case 0:
        if (TWidget* parent = Chance(30) ? Pick({EShell}) : nullptr) {
          Add(Shell_NewChild(parent->handle, 0, &iError), EShell);
        } else {
          Add(Shell_New(iDisplay, 0, &iError), EShell);
        }
        break;
      case 1:
        if (TWidget* parent = Pick({EShell, EComposite})) {
          Add(Composite_New(parent->handle, Chance(40) ? KScrollBars : 0, &iError), EComposite);
        }
        break;
      case 2:
      case 3:
        if (TWidget* parent = Pick({EShell, EComposite})) {
          const int control = KControls[Below(int(std::size(KControls)))](parent->handle, 0, &iError);
          Add(control, EControl);
          if (control && Find(control))
            Control_SetBounds(control, Below(200), Below(260), 10 + Below(100), 10 + Below(60), &iError);
        }
        break;
      case 4:
        if (TWidget* shell = Pick({EShell})) {
          const int handle = shell->handle;
          const int bar = MenuBar_New(handle, &iError);
          Add(bar, EMenuBar);
          if (bar && Find(handle) && Find(bar)) Shell_SetMenuBar(handle, bar, &iError);
        }
        break;
      case 5:
        if (TWidget* container = Pick({EMenuBar, EMenu})) {
          const int containerHandle = container->handle;
          TWidget* shell = Pick({EShell});
          const int menu = shell ? DropDownMenu_New(shell->handle, &iError) : 0;
          Add(menu, EMenu);
          const int cascade = Find(containerHandle) ? CascadeMenuItem_New(containerHandle, 0, &iError) : 0;
          Add(cascade, EMenuItem);
          if (menu && cascade && Find(menu) && Find(cascade)) CascadeMenuItem_SetMenu(cascade, menu, &iError);
        }
        break;
      case 6:
        if (TWidget* menu = Pick({EMenu, EMenuBar})) {
          const int item = PushMenuItem_New(menu->handle, 0, &iError);
          Add(item, EMenuItem);
          if (item && Find(item)) {
            TPtrC16 text(reinterpret_cast<const TText16*>(u"Item"));
            LabeledMenuItem_SetText(item, &text, nullptr, &iError);
            LabeledMenuItem_SetAccelerator(item, Chance(50) ? 0x40000 | ('a' + Below(26)) : 0, &iError);
          }
        }
        break;
      case 7:
        if (TWidget* item = Pick({EMenuItem})) {
          LabeledMenuItem_SetAccelerator(item->handle, Chance(70) ? 0x40000 | ('a' + Below(26)) : 0, &iError);
        }
        break;
      case 8:
        if (TWidget* control = Pick({EControl, EComposite, EShell})) {
          const int handle = control->handle;
          const int context = Control_NewGraphics(handle, &iError);
          if (TWidget* owner = Find(handle); owner && context) owner->contexts.push_back(context);
        }
        break;
      case 9:
        if (TWidget* owner = Pick({EControl, EComposite, EShell}); owner && !owner->contexts.empty()) {
          const int at = Below(int(owner->contexts.size()));
          const int context = owner->contexts[at];
          if (Chance(70)) {
            Graphics_FillRectangle(context, Below(50), Below(50), Below(100), Below(100), &iError);
          } else {
            owner->contexts.erase(owner->contexts.begin() + at);
            Graphics_Dispose(context, &iError);
          }
        }
        break;
      case 10:
        if (TWidget* widget = Pick({EShell, EComposite, EControl}))
          Control_SetVisible(widget->handle, Below(4) != 0, &iError);
        break;
      case 11:
        if (TWidget* widget = Pick({EComposite, EControl})) Control_ForceFocus(widget->handle, &iError);
        break;
      case 12:
        // A tap somewhere on the screen; the display handle is read anew
        // for each call, as a callback may have disposed it.
        Display_PostPointerMoveEvent(iDisplay, Below(240), Below(320), &iError);
        Display_PostPointerEvent(iDisplay, 1, 8, &iError);
        Display_PostPointerEvent(iDisplay, 2, 8, &iError);
        break;
      case 13:
        // A key: Enter, Escape, an arrow or a letter.
        {
          static const int KKeys[][2] = {{1002, 13}, {1003, 27}, {1016, 0}, {0, 'k'}};
          const auto& key = KKeys[Below(4)];
          Display_PostKeyEvent(iDisplay, 1, key[0], TText16(key[1]), &iError);
          Display_PostKeyEvent(iDisplay, 2, key[0], TText16(key[1]), &iError);
        }
        break;
      case 14:
        Display_StartTimer(iDisplay, Below(3), Below(1000), &iError);
        if (TWidget* composite = Pick({EComposite}); composite && Chance(30)) {
          // The container's own bar, which Java may dispose: it stays the
          // container's.
          const int handle = composite->handle;
          const int bar = Scrollable_GetVerticalBar(handle, &iError);
          if (bar && Find(handle)) Widget_Dispose(bar, &iError);
        }
        break;
      case 15:
        if (Chance(60)) {
          for (int i = 0; i < 1 + Below(8) && iDisplay; ++i) Display_ReadAndDispatch(iDisplay, &iError);
        } else if (!iWidgets.empty()) {
          Dispose(iWidgets[Below(int(iWidgets.size()))].get());
        }
        break;
    }
  }

  std::mt19937 iRandom;
  KIV_ErrorStruct iError{};
  int iDisplay = 0;
  bool iInCallback = false;
  int iMade = 0;
  std::vector<std::unique_ptr<TWidget>> iWidgets;
  std::vector<int> iOrphanContexts;
};

using RandomTeardownTest = RequestServerTest;

TEST_F(RandomTeardownTest, RandomProgramsTearDownCleanly) {
  const unsigned seed = EnvironmentNumber("KIV_TEARDOWN_SEED", KDefaultSeed);
  const int rounds = int(EnvironmentNumber("KIV_TEARDOWN_ROUNDS", KDefaultRounds));
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
    RunClient([&] {
      TRandomProgram program(seed + unsigned(round));
      program.Run();
      EXPECT_GT(program.Made(), 0);
      // Nothing the program did leaves the thread's later calls unserved.
      KIV_ErrorStruct error{};
      const int display = Display_New(&error);
      EXPECT_NE(display, 0);
      Device_Dispose(display, &error);
      ReleaseClientSession();
    });
    Fakes().calls.clear();
  }
}

}  // namespace
