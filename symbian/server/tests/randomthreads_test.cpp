// Random programs of three Java threads against the real server and peers:
// two event-loop threads run `while (!done) { if (!readAndDispatch())
// sleep(); }` on one display while a third builds shells, composites,
// controls and menus, taps, types, starts timers, focuses, shows, hides,
// draws and disposes, and at the end stops the loops (`done = true;
// wake()`), and disposes the rest with the display, before its widgets or
// after them. Callbacks of every kind, queued to either loop or handed
// through the pipe to whichever thread's request posted them, decode
// images, run nested event loops until timers of their own, draw on their
// widgets, hold their read locks over several requests, take further steps
// and dispose widgets, as a correct program may: each widget once, its
// target cleared first, none while another thread uses it. Every call's
// error record is read: none may report an error.
// The run's seed and round count are KIV_THREADS_SEED and
// KIV_THREADS_ROUNDS (each program's seed is mixed from the run's seed and
// its index); KIV_THREADS_QUIET names groups of callback actions that are
// left out, to look past a fault that one of them finds first ("nested",
// "pipednested" for nested loops in callbacks handed through the pipe,
// "decode", "draw", "dispose", "step", "hold"). Every failure
// names its program's seed and step, a crash too (on the standard error,
// before the process dies).
#include <gtest/gtest.h>

#include <iclfixtures.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <randomrun.h>
#include <serverfixture.h>
#include <typeconverter.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "graphicspeer.h"
#include "requestserver.h"

namespace {

const unsigned KDefaultSeed = 20261218;
const unsigned KDefaultRounds = 48;
const int KStepsPerRound = 100;
// How deep callbacks nest that still act.
const int KMaxActingDepth = 2;
// Timer ids of the nested loops, above those of the program's own timers.
const int KFirstNestedTimer = 100000;

enum TKind { EShell, EComposite, EControl, EMenuBar, EMenu, EMenuItem };

// A widget as the Java side knows it, told apart by a serial: a handle
// that was disposed may come back as another widget's. A thread that uses
// it pins it; only a widget that nobody pins may be taken for disposal,
// and from then on nobody finds it.
struct TWidget {
  unsigned serial;
  int handle;
  TKind kind;
  const TControlKind* control;
  std::string name;
  std::unique_ptr<CallbackTarget> target;
  int pins = 0;
};

// What a callback does.
enum TAction { ENested, EDecode, EDraw, EDisposeItself, EDisposeOther, EStep, EHold, ENoAction };
const char* const KActionGroups[] = {"nested", "decode", "draw", "dispose", "dispose", "step", "hold"};
const char* const KActionNames[] = {"a nested loop",    "a decoding", "a drawing",          "disposes itself",
                                    "disposes another", "a step",     "holds its read lock"};

// What the run did, summed over its programs.
struct TCoverage {
  std::mutex iLock;
  int iPrograms = 0;
  int iWidgets = 0;
  std::map<std::string, int> iCallbacks;  // by where they ran: loop 1, loop 2, piped
  std::map<std::string, int> iActions;    // by action, queued or piped
};

// The calls of the C interface in progress in this thread, innermost last.
thread_local std::vector<const char*> tCalls;
thread_local int tDepth = 0;
thread_local std::mt19937 tRandom;
thread_local const char* tThreadName = "";

int Below(int aCount) { return aCount > 0 ? int(tRandom() % unsigned(aCount)) : 0; }
bool Chance(int aPercent) { return Below(100) < aPercent; }

class TThreadsProgram {
public:
  TThreadsProgram(unsigned aSeed, TCoverage& aCoverage, const std::string& aQuiet)
      : iSeed(aSeed), iCoverage(aCoverage), iQuiet(aQuiet), iImage(IclFixture("rgba.png")) {}

  void Run() {
    BeginThread(0, "the disposing thread");
    {
      std::lock_guard lock(iCoverage.iLock);
      ++iCoverage.iPrograms;
    }
    TRunWhere::Seed() = iSeed;
    TRunWhere::Step() = 0;
    ASSERT_FALSE(iImage.empty()) << "the decoder's fixture rgba.png";
    iDisplay = CHECKED(Display_New);
    ASSERT_NE(iDisplay, 0);
    Fakes().onCallback = [this] { InCallback(); };
    std::thread loops[] = {std::thread([this] { Loop(1, "loop 1"); }), std::thread([this] { Loop(2, "loop 2"); })};
    for (int step = 0; step < KStepsPerRound; ++step) {
      iStep = unsigned(step + 1);
      TRunWhere::Step() = iStep.load();
      SCOPED_TRACE("step " + std::to_string(iStep));
      Step();
    }
    // The loops stop as Java stops them from another thread; every nested
    // loop ends with its own timer first.
    iDone = true;
    CHECKED(Display_Wake, iDisplay);
    for (std::thread& loop : loops) loop.join();
    iTearingDown = true;
    // Java disposes the display before its widgets (the menus outlive it)
    // or after them.
    const int display = iDisplay;
    const bool displayFirst = Chance(50);
    if (displayFirst) {
      iDisplay = 0;
      CHECKED(Device_Dispose, display);
    }
    for (;;) {
      unsigned serial = 0;
      {
        std::lock_guard lock(iLock);
        if (iWidgets.empty()) break;
        serial = iWidgets[size_t(Below(int(iWidgets.size())))]->serial;
      }
      Dispose(serial);
    }
    if (!displayFirst) {
      iDisplay = 0;
      CHECKED(Device_Dispose, display);
    }
    Fakes().onCallback = nullptr;
  }

  TCheckedRecord<TThreadsProgram> Checked(const char* aCall) { return {*this, aCall}; }

  void Enter(const char* aCall) { tCalls.push_back(aCall); }
  void Leave(const char* aCall, KIV_ErrorStruct& aRecord) {
    tCalls.pop_back();
    const int code = aRecord.error_code;
    if (aRecord.error_string && aRecord.free_error_string) freeNativeString(aRecord.error_string);
    if (code == 0) return;
    ADD_FAILURE() << aCall << " reported error " << code << " in " << tThreadName << ", in the program of seed "
                  << iSeed << " at step " << iStep;
  }

private:
  void BeginThread(unsigned aIndex, const char* aName) {
    tRandom.seed(ProgramSeed(iSeed, aIndex));
    tThreadName = aName;
    tDepth = 0;
  }

  // An event-loop thread, until the program stops it.
  void Loop(unsigned aIndex, const char* aName) {
    BeginThread(aIndex, aName);
    SCOPED_TRACE(std::string(aName) + " of the program of seed " + std::to_string(iSeed));
    while (!iDone) {
      if (!CHECKED(Display_ReadAndDispatch, iDisplay)) CHECKED(Display_Sleep, iDisplay);
    }
    ReleaseClientSession();
  }

  // ---- the widgets

  // Pins a live widget of one of the kinds (with aAlso), or none; its
  // serial and handle.
  struct TPinned {
    unsigned iSerial = 0;
    int iHandle = 0;
    TKind iKind = EShell;
    const TControlKind* iControl = nullptr;
    explicit operator bool() const { return iSerial != 0; }
  };
  TPinned Pin(std::initializer_list<TKind> aKinds, const std::function<bool(const TWidget&)>& aAlso = {}) {
    std::lock_guard lock(iLock);
    std::vector<TWidget*> found;
    for (const auto& widget : iWidgets) {
      if (std::find(aKinds.begin(), aKinds.end(), widget->kind) == aKinds.end()) continue;
      if (!aAlso || aAlso(*widget)) found.push_back(widget.get());
    }
    if (found.empty()) return {};
    TWidget* widget = found[size_t(Below(int(found.size())))];
    ++widget->pins;
    return {widget->serial, widget->handle, widget->kind, widget->control};
  }
  void Unpin(const TPinned& aPinned) {
    if (!aPinned) return;
    std::lock_guard lock(iLock);
    for (const auto& widget : iWidgets) {
      if (widget->serial == aPinned.iSerial) --widget->pins;
    }
  }
  // Pins while it lives.
  class TPin {
  public:
    TPin(TThreadsProgram& aProgram, TPinned aPinned) : iProgram(aProgram), iPinned(aPinned) {}
    ~TPin() { iProgram.Unpin(iPinned); }
    TPin(const TPin&) = delete;
    TPin& operator=(const TPin&) = delete;
    const TPinned* operator->() const { return &iPinned; }
    explicit operator bool() const { return bool(iPinned); }

  private:
    TThreadsProgram& iProgram;
    const TPinned iPinned;
  };
  TPin PinOne(std::initializer_list<TKind> aKinds, const std::function<bool(const TWidget&)>& aAlso = {}) {
    return TPin(*this, Pin(aKinds, aAlso));
  }

  // A new widget, with its target.
  void Add(int aHandle, TKind aKind, const TControlKind* aControl = nullptr) {
    if (!aHandle) return;
    auto widget = std::make_unique<TWidget>();
    widget->handle = aHandle;
    widget->kind = aKind;
    widget->control = aControl;
    {
      std::lock_guard lock(iLock);
      widget->serial = ++iSerials;
    }
    widget->name = std::to_string(widget->serial);
    widget->target = std::make_unique<CallbackTarget>(CallbackTarget{aHandle, widget->name.c_str()});
    Widget_SetCallbackTarget(aHandle, widget->target.get());
    std::lock_guard lock(iLock);
    ++iWidgetsMade;
    iWidgets.push_back(std::move(widget));
  }

  // As Java disposes a widget that nobody uses: its target cleared, then
  // the peer. A widget in use, or taken already, is left alone.
  bool Dispose(unsigned aSerial) {
    std::unique_ptr<TWidget> widget;
    {
      std::lock_guard lock(iLock);
      const auto at = std::find_if(iWidgets.begin(), iWidgets.end(),
                                   [&](const auto& aWidget) { return aWidget->serial == aSerial; });
      if (at == iWidgets.end() || (*at)->pins > 0) return false;
      widget = std::move(*at);
      iWidgets.erase(at);
    }
    Widget_SetCallbackTarget(widget->handle, nullptr);
    CHECKED(Widget_Dispose, widget->handle);
    return true;
  }
  unsigned AnySerial() {
    std::lock_guard lock(iLock);
    return iWidgets.empty() ? 0 : iWidgets[size_t(Below(int(iWidgets.size())))]->serial;
  }
  // The serial of the widget whose target has this name, while it is the
  // program's (not taken for disposal).
  unsigned SerialOf(const std::string& aName) {
    std::lock_guard lock(iLock);
    for (const auto& widget : iWidgets) {
      if (widget->name == aName) return widget->serial;
    }
    return 0;
  }

  // ---- the steps

  void Step() {
    const int display = iDisplay;
    if (!display) return;
    TPtrC16 text(reinterpret_cast<const TText16*>(u"Item"));
    switch (Below(18)) {
      case 0:
        if (TPin parent = PinOne({EShell}); parent && Chance(30)) {
          Add(CHECKED(Shell_NewChild, parent->iHandle, 0), EShell);
        } else {
          Add(CHECKED(Shell_New, display, 0), EShell);
        }
        break;
      case 1:
        if (TPin parent = PinOne({EShell, EComposite})) {
          Add(CHECKED(Composite_New, parent->iHandle, Chance(40) ? 0x30000 : 0), EComposite);
        }
        break;
      case 2:
      case 3:
        if (TPin parent = PinOne({EShell, EComposite})) {
          const TControlKind& kind = KControls[Below(int(std::size(KControls)))];
          const int control = kind.iNew(parent->iHandle, Checked(kind.iName));
          if (control) {
            CHECKED(Control_SetBounds, control, Below(200), Below(260), 10 + Below(100), 10 + Below(60));
          }
          Add(control, EControl, &kind);
        }
        break;
      case 4:
        if (TPin shell = PinOne({EShell})) {
          const int bar = CHECKED(MenuBar_New, shell->iHandle);
          if (bar) CHECKED(Shell_SetMenuBar, shell->iHandle, bar);
          Add(bar, EMenuBar);
        }
        break;
      case 5:
        if (TPin container = PinOne({EMenuBar, EMenu})) {
          if (TPin shell = PinOne({EShell})) {
            const int menu = CHECKED(DropDownMenu_New, shell->iHandle);
            const int cascade = CHECKED(CascadeMenuItem_New, container->iHandle, 0);
            if (menu && cascade) CHECKED(CascadeMenuItem_SetMenu, cascade, menu);
            Add(menu, EMenu);
            Add(cascade, EMenuItem);
          }
        }
        break;
      case 6:
        if (TPin menu = PinOne({EMenu, EMenuBar})) {
          const int item = CHECKED(PushMenuItem_New, menu->iHandle, 0);
          if (item) {
            CHECKED(LabeledMenuItem_SetText, item, &text, nullptr);
            CHECKED(LabeledMenuItem_SetAccelerator, item, Chance(50) ? 0x40000 | ('a' + Below(26)) : 0);
          }
          Add(item, EMenuItem);
        }
        break;
      case 7:
        RandomTap(*this, display, &Below);
        break;
      case 8:
        RandomKey(*this, display, &Below);
        break;
      case 9:
        CHECKED(Display_StartTimer, display, Below(3), Below(1000));
        break;
      case 10:
        if (TPin widget = PinOne({EComposite, EControl})) CHECKED(Control_ForceFocus, widget->iHandle);
        break;
      case 11:
        if (TPin widget = PinOne({EShell, EComposite, EControl})) {
          CHECKED(Control_SetVisible, widget->iHandle, Below(widget->iKind == EShell ? 5 : 4) != 0);
        }
        break;
      case 12:
        if (TPin widget = PinOne({EShell, EComposite, EControl})) {
          if (Chance(50)) {
            CHECKED(Control_Update, widget->iHandle, 1);
          } else {
            CHECKED(Control_RedrawRegion, widget->iHandle, Below(20), Below(20), 1 + Below(50), 1 + Below(50));
          }
        }
        break;
      case 13:
        if (const unsigned serial = AnySerial()) Dispose(serial);
        break;
      case 14:
        if (TPin shell = PinOne({EShell})) {
          CHECKED(Control_SetBounds, shell->iHandle, Below(60), Below(60), 40 + Below(200), 40 + Below(260));
        }
        break;
      case 15:
        if (TPin control = PinOne({EControl}, [](const TWidget& aW) { return aW.control->iItems != ENoItems; })) {
          if (control->iControl->iItems == EListItems) {
            CHECKED(List_Add, control->iHandle, &text, 0);
          } else {
            CHECKED(Choice_AddItem, control->iHandle, &text, 0);
          }
        }
        break;
      case 16:
        if (TPin widget = PinOne({EShell, EComposite, EControl})) Draw(widget->iHandle);
        break;
      default:
        // The loops run what was posted.
        std::this_thread::yield();
        break;
    }
  }

  void Draw(int aHandle) {
    if (const int context = CHECKED(Control_NewGraphics, aHandle)) {
      CHECKED(Graphics_FillRectangle, context, Below(50), Below(50), 1 + Below(100), 1 + Below(100));
      CHECKED(Graphics_Dispose, context);
    }
  }

  // ---- the callbacks

  bool Quiet(const char* aGroup) const {
    return (',' + iQuiet + ',').find(',' + std::string(aGroup) + ',') != std::string::npos;
  }

  bool TimerFired(int aId) {
    std::lock_guard lock(iLock);
    return iFiredTimers.count(aId) > 0;
  }

  // A callback in whichever thread runs it: queued and run by
  // Display_ReadAndDispatch, or handed through the pipe during a request.
  void InCallback() {
    const std::string call = LastCallOfThisThread();
    const std::string name = call.substr(0, call.find('('));
    const bool piped = !tCalls.empty() && std::string(tCalls.back()) != "Display_ReadAndDispatch";
    {
      std::lock_guard lock(iCoverage.iLock);
      ++iCoverage.iCallbacks[piped ? std::string("piped to ") + tThreadName : std::string(tThreadName)];
    }
    const size_t open = call.find('(') + 1;
    const std::string first = call.substr(open, call.find_first_of(",)", open) - open);
    if (name == "DisplayTimerCallback") {
      // A nested loop's timer, which may run in the other loop: its loop
      // learns of it by a wake, whichever thread sleeps.
      const int id = std::atoi(call.c_str() + call.find(',') + 1);
      if (id >= KFirstNestedTimer) {
        {
          std::lock_guard lock(iLock);
          iFiredTimers.insert(id);
        }
        if (const int display = iDisplay) CHECKED(Display_Wake, display);
        return;
      }
    }
    const int display = iDisplay;
    if (!display || iTearingDown || tDepth >= KMaxActingDepth || !Chance(35)) return;
    TAction action = TAction(Below(ENoAction));
    if (Quiet(KActionGroups[action]) || (action == ENested && piped && Quiet("pipednested"))) return;
    const unsigned own = name == "DisplayTimerCallback" ? 0 : SerialOf(first);
    TRunWhere::SetAction("step %u, %s, %s: %s, which acts: %s", iStep.load(), tThreadName, piped ? "piped" : "queued",
                         call.c_str(), KActionNames[action]);
    {
      std::lock_guard lock(iCoverage.iLock);
      ++iCoverage.iActions[std::string(KActionGroups[action]) + (piped ? " (piped)" : "")];
    }
    ++tDepth;
    switch (action) {
      case ENested: {
        const int id = KFirstNestedTimer + iNestedTimers++;
        CHECKED(Display_StartTimer, display, Below(3), id);
        while (!TimerFired(id)) {
          if (!CHECKED(Display_ReadAndDispatch, display)) CHECKED(Display_Sleep, display);
        }
        break;
      }
      case EDecode: {
        const int image = CHECKED(Image_NewFromFileData, display, iImage.data(), int(iImage.size()));
        EXPECT_NE(image, 0) << "in the program of seed " << iSeed;
        if (image) CHECKED(Image_Dispose, image);
        break;
      }
      case EDraw:
        // Its own widget lives while the callback runs: a disposal waits
        // for it.
        if (TPin widget =
                PinOne({EShell, EComposite, EControl}, [own](const TWidget& aW) { return aW.serial == own; })) {
          Draw(widget->iHandle);
        }
        break;
      case EDisposeItself:
        if (own) Dispose(own);
        break;
      case EDisposeOther:
        if (const unsigned serial = AnySerial()) Dispose(serial);
        break;
      case EStep:
        Step();
        break;
      case EHold:
        // Requests while the read lock is held, with the other threads
        // running meanwhile.
        for (int i = 0; i < 3; ++i) {
          std::this_thread::yield();
          CHECKED(Display_GetDoubleClickTime, display);
        }
        break;
      case ENoAction:
        break;
    }
    --tDepth;
  }

  const unsigned iSeed;
  TCoverage& iCoverage;
  const std::string iQuiet;
  std::vector<TUint8> iImage;  // read by the decoder, never written
  std::atomic<int> iDisplay = 0;
  std::atomic<bool> iDone = false;
  std::atomic<bool> iTearingDown = false;
  std::atomic<unsigned> iStep = 0;
  std::atomic<int> iNestedTimers = 0;
  // The Java side's lock over its widgets and timers; never held over a
  // call of the C interface.
  std::mutex iLock;
  unsigned iSerials = 0;
  std::vector<std::unique_ptr<TWidget>> iWidgets;
  std::set<int> iFiredTimers;

public:
  int iWidgetsMade = 0;
};

using RandomThreadsTest = RequestServerTest;

TEST_F(RandomThreadsTest, RandomProgramsOfThreeThreadsEndAndTearDownCleanly) {
  TRunWhere::TellOnCrash("random threads");
  const unsigned seed = EnvironmentNumber("KIV_THREADS_SEED", KDefaultSeed);
  const unsigned rounds = EnvironmentNumber("KIV_THREADS_ROUNDS", KDefaultRounds);
  const char* quiet = std::getenv("KIV_THREADS_QUIET");
  TCoverage coverage;
  for (unsigned round = 0; round < rounds; ++round) {
    const unsigned programSeed = ProgramSeed(seed, round);
    RunClient([&] {
      SCOPED_TRACE("program seed " + std::to_string(programSeed) + " (KIV_THREADS_SEED=" + std::to_string(seed) +
                   " round " + std::to_string(round) + ")");
      TRunWhere::Round() = round;
      TRunWhere::ClearAction();
      {
        TThreadsProgram program(programSeed, coverage, quiet ? quiet : "");
        program.Run();
        std::lock_guard lock(coverage.iLock);
        coverage.iWidgets += program.iWidgetsMade;
      }
      ExpectLaterCallsServed();
      ReleaseClientSession();
    });
    Fakes().calls.clear();
    Fakes().released.clear();
  }

  std::string summary =
      std::to_string(coverage.iPrograms) + " programs, " + std::to_string(coverage.iWidgets) + " widgets; callbacks";
  for (const auto& [where, count] : coverage.iCallbacks) summary += ", " + where + ": " + std::to_string(count);
  summary += "; actions";
  for (const auto& [action, count] : coverage.iActions) summary += ", " + action + ": " + std::to_string(count);
  std::printf("%s\n", summary.c_str());
  // The default run reaches what it claims to; other seeds and counts only
  // report what they reached.
  if (seed == KDefaultSeed && rounds == KDefaultRounds && !quiet) {
    for (const char* where : {"loop 1", "loop 2", "piped to the disposing thread"}) {
      EXPECT_GT(coverage.iCallbacks[where], 0) << where;
    }
    for (const char* action : {"nested", "nested (piped)", "decode", "draw", "dispose", "step", "hold"}) {
      EXPECT_GT(coverage.iActions[action], 0) << action;
    }
  }
}

}  // namespace
