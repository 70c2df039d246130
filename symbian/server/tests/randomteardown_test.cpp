// Random programs against the real server and peers: a Java thread builds
// trees of shells, composites, controls, menus with accelerators and
// graphics contexts through the C interface, shows, hides, restacks,
// focuses, redraws and taps them, types, starts timers, runs its event loop,
// and disposes everything in a random order, some of it from inside
// callbacks of every kind (paint, focus, key, pointer, selection, timer,
// window and text events, those queued and those handed through the pipe
// during a request that draws, restacks or focuses), as a correct program
// may: each widget once, its target cleared first, the display last. Every
// call's error record is read: none may report an error, also without the
// toolkit resource file, whose texts the menus' rebuilds then lack. Each
// program runs once with the resource file and once without it, in an
// emulator root of the test's own.
// The program is the seed's; KIV_TEARDOWN_SEED and KIV_TEARDOWN_ROUNDS
// choose others and more rounds by hand (each round's program seed mixed
// from KIV_TEARDOWN_SEED and the round, programseed.h, so that every seed
// runs programs of its own), and KIV_TEARDOWN_QUIET groups of callbacks
// that dispose nothing ("paint,text"). Every failure names its program's
// seed and step, a crash too (on the standard error, before the process
// dies). The address lane runs it under AddressSanitizer and
// LeakSanitizer, where any report fails it.
#include <gtest/gtest.h>

#include <emulatorroot.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <randomrun.h>
#include <serverfixture.h>
#include <typeconverter.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <semaphore>
#include <set>
#include <string>
#include <vector>

#include "graphicspeer.h"
#include "requestserver.h"
#include "stylebits.h"

namespace {

const unsigned KDefaultSeed = 20261216;
const int KDefaultRounds = 60;
const int KStepsPerRound = 120;
// How deep callbacks nest that still act: a disposal in a callback moves
// the focus, whose callback may dispose again.
const int KMaxActingDepth = 2;

// Style bits: both scroll bars of a composite.
const int KScrollBars = KStyleHorizontalBar | KStyleVerticalBar;

// ---- the user-interface thread at rest

// Lets a client thread wait until the user-interface thread has run
// everything that is ready there (input, redraws, timers that fell due),
// so that what the program finds queued does not depend on how fast the
// two threads run. Made in the user-interface thread; Settle is called by
// the program's thread while no request of it is in progress. Its priority
// is below every other object's: it runs when nothing else is ready.
class CSettler : public CActive {
public:
  CSettler() : CActive(EPriorityIdle - 2), iThread(RThread().Id()) {
    CActiveScheduler::Add(this);
    Arm();
  }
  ~CSettler() override { Cancel(); }

  // Returns when the user-interface thread is idle, after aAdvance of
  // virtual time has passed there.
  void Settle(TInt64 aAdvance = 0) {
    iAdvance = aAdvance;
    CompleteInThread(iThread, iStatus);
    iDone.acquire();
  }

private:
  void Arm() {
    iStatus = KRequestPending;
    SetActive();
  }
  void RunL() override {
    Arm();
    if (iAdvance > 0) {
      // The timers that fall due complete now and run before this object
      // runs again.
      VirtualClock::Advance(iAdvance);
      iAdvance = 0;
      TRequestStatus* status = &iStatus;
      User::RequestComplete(status, KErrNone);
      return;
    }
    iDone.release();
  }
  void DoCancel() override {
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrCancel);
  }

  const TThreadId iThread;
  TInt64 iAdvance = 0;
  std::binary_semaphore iDone{0};
};

// ---- the callbacks

// Each kind of up-call, as the fakes record it, and the group of events it
// belongs to.
struct TCallbackKind {
  const char* iName;
  const char* iGroup;
};

const TCallbackKind KCallbackKinds[] = {
    {"PaintCallback", "paint"},         {"FocusCallback", "focus"},        {"ControlKeyCallback", "key"},
    {"PointerCallback", "pointer"},     {"ButtonCallback", "selection"},   {"ListCallback", "selection"},
    {"ChoiceCallback", "selection"},    {"ComboCallback", "selection"},    {"MenuSelectionCallback", "selection"},
    {"ScrollbarCallback", "selection"}, {"DisplayTimerCallback", "timer"}, {"ShellCallback", "window"},
    {"ShellMoveCallback", "window"},    {"ShellResizeCallback", "window"}, {"TextModifyCallback", "text"},
};

// Groups whose callbacks the default run must have disposed from (queued
// or handed through the pipe), and those it must have disposed from handed
// through the pipe during a request.
const char* const KDisposingGroups[] = {"paint", "focus", "key", "pointer", "timer", "window"};
const char* const KPipedGroups[] = {"paint", "focus", "window"};

const TCallbackKind* KindOf(const std::string& aName) {
  for (const TCallbackKind& kind : KCallbackKinds) {
    if (aName == kind.iName) return &kind;
  }
  return nullptr;
}

// ---- the program

enum TKind { EShell, EComposite, EControl, EMenuBar, EMenu, EMenuItem };

// A widget as the Java side knows it. Widgets are told apart by a serial
// of their own: a handle that a callback disposed may come back as another
// widget's.
struct TWidget {
  unsigned serial;
  int handle;
  TKind kind;
  const TControlKind* control;  // the control's kind, for controls
  unsigned parent;              // serials; 0 for none
  unsigned shell;               // the nearest shell above it
  std::string name;             // its target's name: the serial
  std::unique_ptr<CallbackTarget> target;
  std::vector<int> contexts;  // graphics contexts opened on it, not yet disposed
};

// What a callback disposes.
enum TAction { EItself, EParent, EShellAbove, EOther, EDisplay, EFurtherStep, ENothing };
const char* const KActionNames[] = {"itself", "its parent", "its shell", "another widget", "the display", "a step"};

// What the run did, summed over its programs.
struct TCoverage {
  int iPrograms = 0;
  int iWidgets = 0;
  int iCallbacks = 0;
  // disposals by group, queued or handed through the pipe
  std::map<std::string, int> iQueuedDisposals;
  std::map<std::string, int> iPipedDisposals;
  // the requests during which a disposing callback came through the pipe
  std::set<std::string> iPipingRequests;
  std::vector<int> iContexts;  // every context made, to be gone at the end
};

// One Java program of random steps over one display.
class TRandomProgram {
public:
  TRandomProgram(unsigned aSeed, bool aWithResourceFile, TCoverage& aCoverage, CSettler& aSettler)
      : iRandom(aSeed), iWithResourceFile(aWithResourceFile), iCoverage(aCoverage), iSettler(aSettler) {}

  void Run() {
    ++iCoverage.iPrograms;
    // Some programs run beside a second display, which stays idle: a
    // peer then cannot take its display for the only one.
    const int other = Chance(25) ? CHECKED(Display_New) : 0;
    iDisplay = CHECKED(Display_New);
    ASSERT_NE(iDisplay, 0);
    Fakes().onCallback = [this] { InCallback(); };
    for (int step = 0; step < KStepsPerRound && iDisplay; ++step) Step();
    if (iDisplay) DisposeDisplay();
    Fakes().onCallback = nullptr;
    if (other) CHECKED(Device_Dispose, other);
  }

  TCheckedRecord<TRandomProgram> Checked(const char* aCall) { return {*this, aCall}; }

  void Enter(const char* aCall) { iCalls.push_back(aCall); }
  void Leave(const char* aCall, KIV_ErrorStruct& aRecord) {
    iCalls.pop_back();
    if (!InRequest()) iSettler.Settle();
    const int code = aRecord.error_code;
    if (aRecord.error_string && aRecord.free_error_string) freeNativeString(aRecord.error_string);
    if (code == 0) return;
    ADD_FAILURE() << aCall << " reported error " << code << (iWithResourceFile ? "" : " (no resource file)");
  }

private:
  // Whether a request of the program's thread is in progress: the
  // user-interface thread then serves it and runs nothing else.
  bool InRequest() const {
    return std::any_of(iCalls.begin(), iCalls.end(),
                       [](const char* aCall) { return std::string(aCall) != "Display_ReadAndDispatch"; });
  }

  int Below(int aCount) { return aCount > 0 ? int(iRandom() % unsigned(aCount)) : 0; }
  bool Chance(int aPercent) { return Below(100) < aPercent; }

  // A live widget of one of the kinds, or none.
  TWidget* Pick(std::initializer_list<TKind> aKinds, const std::function<bool(const TWidget&)>& aAlso = {}) {
    std::vector<TWidget*> found;
    for (const auto& widget : iWidgets) {
      if (std::find(aKinds.begin(), aKinds.end(), widget->kind) == aKinds.end()) continue;
      if (!aAlso || aAlso(*widget)) found.push_back(widget.get());
    }
    return found.empty() ? nullptr : found[Below(int(found.size()))];
  }

  // The widget of a serial while it lives: what a step picked may have
  // been disposed by a callback of the call it made.
  TWidget* Live(unsigned aSerial) {
    for (const auto& widget : iWidgets) {
      if (widget->serial == aSerial) return widget.get();
    }
    return nullptr;
  }
  TWidget* OfTarget(const std::string& aName) {
    for (const auto& widget : iWidgets) {
      if (widget->name == aName) return widget.get();
    }
    return nullptr;
  }

  // Where a new widget goes under aParent, taken before the call that
  // makes it: a callback of that call may dispose the parent.
  struct TPlace {
    unsigned iParent = 0;
    unsigned iShell = 0;
  };
  static TPlace Under(const TWidget& aParent) {
    return {aParent.serial, aParent.kind == EShell ? aParent.serial : aParent.shell};
  }

  // A new widget at its place (none for a top-level shell); its serial, 0
  // when none was made.
  unsigned Add(int aHandle, TKind aKind, TPlace aPlace, const TControlKind* aControl = nullptr) {
    if (!aHandle) return 0;
    auto widget = std::make_unique<TWidget>();
    widget->serial = ++iSerials;
    widget->handle = aHandle;
    widget->kind = aKind;
    widget->control = aControl;
    widget->parent = aPlace.iParent;
    widget->shell = aPlace.iShell;
    widget->name = std::to_string(widget->serial);
    widget->target = std::make_unique<CallbackTarget>(CallbackTarget{aHandle, widget->name.c_str()});
    ++iCoverage.iWidgets;
    Widget_SetCallbackTarget(aHandle, widget->target.get());
    if (!InRequest()) iSettler.Settle();
    const unsigned serial = widget->serial;
    iWidgets.push_back(std::move(widget));
    return serial;
  }

  // As Java disposes a widget: its target cleared and freed, then the
  // peer; its contexts, gone with it, are disposed afterwards (and
  // ignored).
  void Dispose(TWidget* aWidget) {
    const auto at = std::find_if(iWidgets.begin(), iWidgets.end(), [&](const auto& w) { return w.get() == aWidget; });
    std::unique_ptr<TWidget> widget = std::move(*at);
    iWidgets.erase(at);
    Widget_SetCallbackTarget(widget->handle, nullptr);
    CHECKED(Widget_Dispose, widget->handle);
    for (int context : widget->contexts) CHECKED(Graphics_Dispose, context);
  }

  // Display.dispose: the widgets first, in a random order, then the device.
  void DisposeDisplay() {
    iDisposingDisplay = true;
    while (!iWidgets.empty()) Dispose(iWidgets[Below(int(iWidgets.size()))].get());
    const int display = iDisplay;
    iDisplay = 0;
    CHECKED(Device_Dispose, display);
    iDisposingDisplay = false;
  }

  // A callback of the program's own thread: queued and run by
  // Display_ReadAndDispatch, or handed through the pipe during a request.
  void InCallback() {
    const std::string call = LastCall();
    const std::string name = call.substr(0, call.find('('));
    const TCallbackKind* kind = KindOf(name);
    const size_t open = call.find('(') + 1;
    const std::string first = call.substr(open, call.find_first_of(",)", open) - open);
    const char* during = iCalls.empty() ? "" : iCalls.back();
    const bool piped = *during && std::string(during) != "Display_ReadAndDispatch";
    ++iCoverage.iCallbacks;
    EXPECT_TRUE(kind) << "an up-call of no known kind: " << call;
    if (!kind || !iDisplay || iDepth >= KMaxActingDepth) return;
    if (iQuietGroups.find(kind->iGroup) != std::string::npos) return;

    TWidget* widget = name == "DisplayTimerCallback" ? nullptr : OfTarget(first);
    TWidget* parent = widget ? Live(widget->parent) : nullptr;
    TWidget* shell = widget ? Live(widget->shell) : nullptr;
    TAction action = ENothing;
    if (Chance(25)) {
      switch (Below(12)) {
        case 0:
        case 1:
        case 2:
          action = widget ? EItself : EOther;
          break;
        case 3:
        case 4:
          action = parent ? EParent : EOther;
          break;
        case 5:
        case 6:
          action = shell ? EShellAbove : EOther;
          break;
        case 7:
        case 8:
          action = EOther;
          break;
        case 9:
          action = iDisposingDisplay || Below(3) ? EFurtherStep : EDisplay;
          break;
        default:
          action = EFurtherStep;
          break;
      }
    }
    if (action == EOther && iWidgets.empty()) action = ENothing;
    if (action == ENothing) return;

    const std::string where = std::string(piped ? "handed through the pipe during " : "queued, run by ") +
                              (*during ? during : "nothing") + ": " + call + ", which disposes " + KActionNames[action];
    SCOPED_TRACE(where);
    TRunWhere::SetAction("step %u, %s", iSteps, where.c_str());
    ++iDepth;
    if (action != EFurtherStep) {
      ++(piped ? iCoverage.iPipedDisposals : iCoverage.iQueuedDisposals)[kind->iGroup];
      if (piped) iCoverage.iPipingRequests.insert(during);
    }
    switch (action) {
      case EItself:
        Dispose(widget);
        break;
      case EParent:
        Dispose(parent);
        break;
      case EShellAbove:
        Dispose(shell);
        break;
      case EOther:
        Dispose(iWidgets[Below(int(iWidgets.size()))].get());
        break;
      case EDisplay:
        DisposeDisplay();
        break;
      case EFurtherStep:
        Step();
        break;
      case ENothing:
        break;
    }
    --iDepth;
  }

  // A sibling of a widget (same parent), or none.
  TWidget* SiblingOf(const TWidget& aWidget) {
    return Pick({aWidget.kind}, [&](const TWidget& aOther) {
      return aOther.serial != aWidget.serial && aOther.parent == aWidget.parent;
    });
  }

  void Step() {
    const unsigned step = ++iSteps;
    SCOPED_TRACE("step " + std::to_string(step));
    TRunWhere::Step() = step;
    TPtrC16 text(reinterpret_cast<const TText16*>(u"Item"));
    switch (Below(20)) {
      case 0:
        if (TWidget* parent = Chance(30) ? Pick({EShell}) : nullptr) {
          const TPlace place = Under(*parent);
          Add(CHECKED(Shell_NewChild, parent->handle, 0), EShell, place);
        } else {
          Add(CHECKED(Shell_New, iDisplay, 0), EShell, {});
        }
        break;
      case 1:
        if (TWidget* parent = Pick({EShell, EComposite})) {
          const TPlace place = Under(*parent);
          Add(CHECKED(Composite_New, parent->handle, Chance(40) ? KScrollBars : 0), EComposite, place);
        }
        break;
      case 2:
      case 3:
        if (TWidget* parent = Pick({EShell, EComposite})) {
          const TControlKind& kind = KControls[Below(int(std::size(KControls)))];
          const TPlace place = Under(*parent);
          const int handle = kind.iNew(parent->handle, Checked(kind.iName));
          if (TWidget* control = Live(Add(handle, EControl, place, &kind))) {
            CHECKED(Control_SetBounds, control->handle, Below(200), Below(260), 10 + Below(100), 10 + Below(60));
          }
        }
        break;
      case 4:
        if (TWidget* shell = Pick({EShell})) {
          const unsigned shellSerial = shell->serial;
          const TPlace place = Under(*shell);
          const TWidget* bar = Live(Add(CHECKED(MenuBar_New, shell->handle), EMenuBar, place));
          if (bar && Live(shellSerial)) CHECKED(Shell_SetMenuBar, Live(shellSerial)->handle, bar->handle);
        }
        break;
      case 5:
        if (TWidget* container = Pick({EMenuBar, EMenu})) {
          const unsigned containerSerial = container->serial;
          const TPlace itemPlace = Under(*container);
          TWidget* shell = Pick({EShell});
          const TPlace menuPlace = shell ? Under(*shell) : TPlace();
          const unsigned menu = shell ? Add(CHECKED(DropDownMenu_New, shell->handle), EMenu, menuPlace) : 0;
          container = Live(containerSerial);
          const unsigned cascade =
              container ? Add(CHECKED(CascadeMenuItem_New, container->handle, 0), EMenuItem, itemPlace) : 0;
          if (Live(menu) && Live(cascade)) CHECKED(CascadeMenuItem_SetMenu, Live(cascade)->handle, Live(menu)->handle);
        }
        break;
      case 6:
        if (TWidget* menu = Pick({EMenu, EMenuBar})) {
          const TPlace place = Under(*menu);
          if (TWidget* item = Live(Add(CHECKED(PushMenuItem_New, menu->handle, 0), EMenuItem, place))) {
            const unsigned serial = item->serial;
            CHECKED(LabeledMenuItem_SetText, item->handle, &text, nullptr);
            if (Live(serial)) {
              CHECKED(LabeledMenuItem_SetAccelerator, Live(serial)->handle,
                      Chance(50) ? 0x40000 | ('a' + Below(26)) : 0);
            }
          }
        }
        break;
      case 7:
        if (TWidget* item = Pick({EMenuItem})) {
          CHECKED(LabeledMenuItem_SetAccelerator, item->handle, Chance(70) ? 0x40000 | ('a' + Below(26)) : 0);
        }
        break;
      case 8:
        if (TWidget* owner = Pick({EControl, EComposite, EShell})) {
          const unsigned serial = owner->serial;
          const int context = CHECKED(Control_NewGraphics, owner->handle);
          if (context) iCoverage.iContexts.push_back(context);
          if (TWidget* live = Live(serial); live && context) {
            live->contexts.push_back(context);
          } else if (context) {
            CHECKED(Graphics_Dispose, context);
          }
        }
        break;
      case 9:
        if (TWidget* owner =
                Pick({EControl, EComposite, EShell}, [](const TWidget& aW) { return !aW.contexts.empty(); })) {
          const int at = Below(int(owner->contexts.size()));
          const int context = owner->contexts[at];
          if (Chance(70)) {
            CHECKED(Graphics_FillRectangle, context, Below(50), Below(50), Below(100), Below(100));
          } else {
            owner->contexts.erase(owner->contexts.begin() + at);
            CHECKED(Graphics_Dispose, context);
          }
        }
        break;
      case 10:
        // Shells are shown more often than hidden, so that some stand
        // behind others.
        if (TWidget* widget = Pick({EShell, EComposite, EControl})) {
          CHECKED(Control_SetVisible, widget->handle, Below(widget->kind == EShell ? 5 : 4) != 0);
        }
        break;
      case 11:
        // Often a control of a shell behind another: the focus brings the
        // shell to the front and draws it during the request.
        if (TWidget* widget = Pick({EComposite, EControl})) CHECKED(Control_ForceFocus, widget->handle);
        break;
      case 12:
        // A tap somewhere on the screen; the display handle is read anew
        // for each call, as a callback may have disposed it.
        RandomTap(*this, iDisplay, [this](int aCount) { return Below(aCount); });
        break;
      case 13:
        RandomKey(*this, iDisplay, [this](int aCount) { return Below(aCount); });
        break;
      case 14:
        CHECKED(Display_StartTimer, iDisplay, Below(3), Below(1000));
        // Time passes, on the virtual clock, in the user-interface thread.
        if (!InRequest()) iSettler.Settle(TInt64(Below(1000)) * 1000);
        if (TWidget* composite = Pick({EComposite}); composite && Chance(30)) {
          // The container's own bar, which Java may dispose: it stays the
          // container's.
          const unsigned serial = composite->serial;
          const int bar = CHECKED(Scrollable_GetVerticalBar, composite->handle);
          if (bar && Live(serial)) CHECKED(Widget_Dispose, bar);
        }
        break;
      case 15:
        if (Chance(60)) {
          for (int i = 0; i < 1 + Below(8) && iDisplay; ++i) CHECKED(Display_ReadAndDispatch, iDisplay);
        } else if (!iWidgets.empty()) {
          Dispose(iWidgets[Below(int(iWidgets.size()))].get());
        }
        break;
      case 16:
        // Restacking: a shell or a control above or below a sibling, or to
        // the front or the back.
        if (TWidget* widget = Pick({EShell, EComposite, EControl})) {
          TWidget* sibling = Chance(50) ? SiblingOf(*widget) : nullptr;
          const int other = sibling ? sibling->handle : 0;
          if (Chance(60)) {
            CHECKED(Control_MoveAbove, widget->handle, other);
          } else {
            CHECKED(Control_MoveBelow, widget->handle, other);
          }
        }
        break;
      case 17:
        // Drawing now, during the request, or later.
        if (TWidget* widget = Pick({EShell, EComposite, EControl})) {
          switch (Below(3)) {
            case 0:
              CHECKED(Control_Update, widget->handle, 1);
              break;
            case 1:
              CHECKED(Control_Redraw, widget->handle);
              break;
            default:
              CHECKED(Control_RedrawRegion, widget->handle, Below(20), Below(20), 1 + Below(50), 1 + Below(50));
              break;
          }
        }
        break;
      case 18:
        // A shell moved and sized: its move and resize events come during
        // the request.
        if (TWidget* shell = Pick({EShell})) {
          CHECKED(Control_SetBounds, shell->handle, Below(60), Below(60), 40 + Below(200), 40 + Below(260));
        }
        break;
      case 19:
        // Items that a tap can select.
        if (TWidget* control = Pick({EControl}, [](const TWidget& aW) { return aW.control->iItems != ENoItems; })) {
          if (control->control->iItems == EListItems) {
            CHECKED(List_Add, control->handle, &text, 0);
          } else {
            CHECKED(Choice_AddItem, control->handle, &text, 0);
          }
        }
        break;
    }
  }

  std::mt19937 iRandom;
  const bool iWithResourceFile;
  TCoverage& iCoverage;
  CSettler& iSettler;
  // Groups whose callbacks dispose nothing, chosen by hand to look past a
  // fault that the callbacks of a group find first.
  const std::string iQuietGroups = std::getenv("KIV_TEARDOWN_QUIET") ? std::getenv("KIV_TEARDOWN_QUIET") : "";
  int iDisplay = 0;
  bool iDisposingDisplay = false;
  int iDepth = 0;
  unsigned iSteps = 0;
  unsigned iSerials = 0;
  std::vector<const char*> iCalls;  // the calls in progress, innermost last
  std::vector<std::unique_ptr<TWidget>> iWidgets;
};

// ---- the test

struct TResourceCase {
  const char* iName;
  bool iWithResourceFile;
};

const TResourceCase KResourceCases[] = {
    {"WithTheResourceFile", true},
    {"WithoutTheResourceFile", false},
};

// The build's emulator root.
std::string BuildRoot() {
  const char* root = std::getenv("EMULATOR_ROOT");
  return root && *root ? root : "build/emulator";
}

// Each test in an emulator root of its own: the build's drive z (the
// resource and icon files), with or without the toolkit resource file.
class RandomTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TResourceCase> {
protected:
  RandomTeardownTest() {
    std::error_code error;
    std::filesystem::copy(iBuildRoot + "/z", iRoot.Root() + "/z",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    EXPECT_FALSE(error) << "the build's drive z: " << error.message();
    const std::string resourceFile = "z/resource/apps/kivpeer10.rsc";
    EXPECT_TRUE(iRoot.Exists(resourceFile)) << "the build installs the resource file";
    if (!GetParam().iWithResourceFile) std::filesystem::remove(iRoot.Root() + "/" + resourceFile);
  }

  // Timers fire when the program lets time pass, never by the machine's
  // speed.
  void SetUp() override {
    RequestServerTest::SetUp();
    VirtualClock::Install();
  }
  void TearDown() override {
    VirtualClock::Uninstall();
    RequestServerTest::TearDown();
  }

  const std::string iBuildRoot = BuildRoot();
  TEmulatorRoot iRoot;
};

TEST_P(RandomTeardownTest, RandomProgramsTearDownCleanly) {
  TRunWhere::TellOnCrash("random teardown");
  CSettler settler;
  const unsigned seed = EnvironmentNumber("KIV_TEARDOWN_SEED", KDefaultSeed);
  const int rounds = int(EnvironmentNumber("KIV_TEARDOWN_ROUNDS", KDefaultRounds));
  TCoverage coverage;
  for (int round = 0; round < rounds; ++round) {
    const unsigned programSeed = ProgramSeed(seed, unsigned(round));
    const size_t firstContext = coverage.iContexts.size();
    RunClient([&] {
      // The trace of the thread that asserts: the program's thread.
      SCOPED_TRACE("program seed " + std::to_string(programSeed) + " (KIV_TEARDOWN_SEED=" + std::to_string(seed) +
                   " round " + std::to_string(round) + ")");
      TRunWhere::Seed() = programSeed;
      TRunWhere::Round() = unsigned(round);
      TRunWhere::Step() = 0;
      TRunWhere::ClearAction();
      {
        TRandomProgram program(programSeed, GetParam().iWithResourceFile, coverage, settler);
        program.Run();
        ExpectLaterCallsServed();
      }
      ReleaseClientSession();
    });
    Fakes().calls.clear();
    // No context outlives its program in the server's validity list.
    for (size_t at = firstContext; at < coverage.iContexts.size(); ++at) {
      EXPECT_FALSE(iServer->IsListedGraphics(AddressOf<CGraphicsPeer>(coverage.iContexts[at])))
          << "a context of the program of seed " << programSeed << " outlived it";
    }
  }

  std::string summary = std::to_string(coverage.iPrograms) + " programs, " + std::to_string(coverage.iWidgets) +
                        " widgets, " + std::to_string(coverage.iCallbacks) + " callbacks; disposals from queued";
  for (const auto& [group, count] : coverage.iQueuedDisposals) summary += " " + group + ":" + std::to_string(count);
  summary += "; through the pipe";
  for (const auto& [group, count] : coverage.iPipedDisposals) summary += " " + group + ":" + std::to_string(count);
  summary += ", during";
  for (const std::string& request : coverage.iPipingRequests) summary += " " + request;
  std::printf("%s\n", summary.c_str());
  // The default run reaches every kind of callback it claims to dispose
  // from; other seeds and counts only report what they reached.
  if (seed == KDefaultSeed && rounds == KDefaultRounds) {
    for (const char* group : KDisposingGroups) {
      EXPECT_GT(coverage.iQueuedDisposals[group] + coverage.iPipedDisposals[group], 0) << group;
    }
    for (const char* group : KPipedGroups) EXPECT_GT(coverage.iPipedDisposals[group], 0) << group << ", piped";
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, RandomTeardownTest, ::testing::ValuesIn(KResourceCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace

// ---- what the random programs found

namespace {

// A letter typed into a focused text control: its text changes inside the
// editor's key handling, and the text-change event comes through the pipe
// during the key request. Java disposes, in that event, the control, its
// shell or everything with the display; the editor must not go on with the
// control afterwards (the address lane shows it).
enum TTextDisposal { ETextItself, ETextShell, ETextEverything };

struct TTextChange {
  const char* iName;
  int (*iNew)(int aParent, int aStyle, KIV_ErrorStruct* aError);
  TTextDisposal iDisposal;
};

const TTextChange KTextChanges[] = {
    {"TextFieldGoes", &TextField_New, ETextItself},
    {"TextAreaGoes", &TextArea_New, ETextItself},
    {"TextFieldsShellGoes", &TextField_New, ETextShell},
    {"DisplayGoes", &TextArea_New, ETextEverything},
};

class TextChangeTeardownTest : public RequestServerTest, public ::testing::WithParamInterface<TTextChange> {};

TEST_P(TextChangeTeardownTest, TheEditorGoesOnWithoutTheControlThatJavaDisposed) {
  const TTextChange& row = GetParam();
  CallbackTarget shellTarget{0, "shell"};
  CallbackTarget textTarget{0, "text"};
  bool disposed = false;
  Client([&](TTestSession& aSession) {
    Fakes().session = &aSession;
    KIV_ErrorStruct error{};
    const int display = Display_New(&error);
    const int shell = shellTarget.widgetHandle = Shell_New(display, 0, &error);
    Widget_SetCallbackTarget(shell, &shellTarget);
    const int text = textTarget.widgetHandle = row.iNew(shell, 0, &error);
    Widget_SetCallbackTarget(text, &textTarget);
    Control_SetBounds(text, 0, 0, 100, 40, &error);
    Control_SetVisible(shell, 1, &error);
    Control_ForceFocus(text, &error);
    const auto dispose = [&](int aWidget) {
      KIV_ErrorStruct nested{};
      Widget_SetCallbackTarget(aWidget, nullptr);
      Widget_Dispose(aWidget, &nested);
      EXPECT_EQ(nested.error_code, 0);
    };
    Fakes().onCallback = [&] {
      if (disposed || LastCall().rfind("TextModifyCallback(text", 0) != 0) return;
      disposed = true;
      dispose(text);
      if (row.iDisposal == ETextItself) return;
      dispose(shell);
      if (row.iDisposal == ETextEverything) Device_Dispose(display, &error);
    };
    Display_PostKeyEvent(display, 1, 0, 'k', &error);
    Fakes().onCallback = nullptr;
    EXPECT_TRUE(disposed) << Calls();
    if (row.iDisposal != ETextEverything) {
      Display_PostKeyEvent(display, 2, 0, 'k', &error);
      if (row.iDisposal == ETextItself) dispose(shell);
      Device_Dispose(display, &error);
    }
    Fakes().session = nullptr;
  });
}

INSTANTIATE_TEST_SUITE_P(Disposals, TextChangeTeardownTest, ::testing::ValuesIn(KTextChanges),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

}  // namespace
