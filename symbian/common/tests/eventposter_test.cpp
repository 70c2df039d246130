// The event poster: the factories and translations, the queue with its
// sleeper, the hand-off to a requesting thread, and the widget registry's
// read and write locks across threads.
#include <eventposter.h>

#include <e32base.h>
#include <eventrunnable.h>
#include <tavoserver.h>
#include <widgetpeer.h>

#include <serverfixture.h>
#include "serversideconnectionprovider.h"
#include "toolkitfakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <iterator>
#include <latch>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts its construction, runs and deletion.
struct TCounts {
  std::atomic<TInt> made = 0;
  std::atomic<TInt> runs = 0;
  std::atomic<TInt> deleted = 0;
};

class TCountingEvent : public EventRunnable {
public:
  TCountingEvent(CallbackTarget* aTarget, TCounts& aCounts) : EventRunnable(aTarget), iCounts(aCounts) {
    ++iCounts.made;
  }
  ~TCountingEvent() override { ++iCounts.deleted; }
  void Execute() override { ++iCounts.runs; }

private:
  TCounts& iCounts;
};

TUint32 ThisThread() { return RThread().Id(); }

// Not the id of any thread here.
const TUint32 KOtherThread = 0xFFFFFFF0;

class EventPosterTest : public ::testing::Test {
protected:
  void SetUp() override {
    Fakes() = {};
    iPoster.ConstructL();
    iPoster.SetConnectionProvider(&iConnection);
  }

  // Runs the queued events as the Java event loop does.
  void Dispatch() {
    while (EventRunnable* event = iPoster.NextEvent()) {
      event->Run();
      iPoster.RemoveEvent(event);
    }
  }

  CEventPoster iPoster;
  TTestConnection iConnection;
  TTestWidget iWidget{0};
  CallbackTarget iTarget = {HandleOf(&iWidget), "w"};
};

// Factories and translations

struct TFactoryCase {
  const char* name;
  std::function<TInt(CEventPoster&, CallbackTarget*)> post;
  const char* call;
};

class FactoryTest : public EventPosterTest, public ::testing::WithParamInterface<TFactoryCase> {};

TEST_P(FactoryTest, PostsTheCallbackWithItsValues) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  EXPECT_EQ(GetParam().post(iPoster, &iTarget), 1);
  Dispatch();
  EXPECT_EQ(Calls(), GetParam().call);
}

TEST_P(FactoryTest, PostsNothingWithoutATarget) {
  EXPECT_EQ(GetParam().post(iPoster, nullptr), 0);
  EXPECT_EQ(iPoster.NextEvent(), nullptr);
}

const TFactoryCase KFactoryCases[] = {
    {"ButtonAction",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postButtonActionEvent(aTarget); },
     "ButtonCallback(w)"},
    {"List", [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postListEvent(aTarget, 3, 1); },
     "ListCallback(w,3,1)"},
    {"Window", [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postWindowEvent(aTarget, 201); },
     "ShellCallback(w,201)"},
    {"Scrollbar",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postScrollbarEvent(aTarget, 40, 4); },
     "ScrollbarCallback(w,40,4)"},
    {"Choice", [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postChoiceEvent(aTarget, 2); },
     "ChoiceCallback(w,2)"},
    {"TextChanged",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postTextChangedEvent(aTarget); },
     "TextModifyCallback(w)"},
    {"Mouse",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) {
       return aPoster.postComponentMouseEvent(aTarget, 0, 12, -3, EModifierShift, 0);
     },
     "PointerCallback(w,1,12,-3,8,2)"},
    {"MenuSelection",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) {
       return aPoster.postMenuSelectionEvent(aTarget, EModifierAlt | EModifierCtrl);
     },
     "MenuSelectionCallback(w,5)"},
    {"Focus",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postComponentFocusEvent(aTarget, 2); },
     "FocusCallback(w,2)"},
    {"Paint",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) {
       return aPoster.postComponentPaintEvent(aTarget, 1, 2, 30, 40);
     },
     "PaintCallback(w,1,2,30,40)"},
    {"Resize",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postComponentResizeEvent(aTarget, 240, 294); },
     "ShellResizeCallback(w,240,294)"},
    {"Move",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postComponentMoveEvent(aTarget, 0, 26); },
     "ShellMoveCallback(w,0,26)"},
    {"Combo", [](CEventPoster& aPoster, CallbackTarget* aTarget) { return aPoster.postComboEvent(aTarget, 1); },
     "ComboCallback(w,1)"},
    {"Key",
     [](CEventPoster& aPoster, CallbackTarget* aTarget) {
       return aPoster.postComponentKeyEvent(aTarget, TKeyEvent{'q', 0x51, 0, 0}, EEventKey, 1);
     },
     "ControlKeyCallback(w,1,113,81,0) ControlKeyCallback(w,2,113,81,0)"},
};

INSTANTIATE_TEST_SUITE_P(Factories, FactoryTest, ::testing::ValuesIn(KFactoryCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(EventPosterTest, TimerEventNeedsNoWidget) {
  EXPECT_EQ(iPoster.postDisplayTimerEvent(0x2000, 7), 1);
  Dispatch();
  EXPECT_EQ(Calls(), "DisplayTimerCallback(8192,7)");
}

TEST_F(EventPosterTest, TimerEventThatCannotBeMadeIsDropped) {
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(iPoster.postDisplayTimerEvent(0x2000, 7), 0);
  __UHEAP_RESET;
  EXPECT_EQ(iPoster.NextEvent(), nullptr);
}

struct TPointerCase {
  const char* name;
  long kind;
  unsigned int modifiers;
  long pointerState;
  const char* call;  // type, x, y, button, Java modifiers
};

class PointerTest : public EventPosterTest, public ::testing::WithParamInterface<TPointerCase> {};

TEST_P(PointerTest, TranslatesKindButtonAndModifiers) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  iPoster.postComponentMouseEvent(&iTarget, GetParam().kind, 5, 6, GetParam().modifiers, GetParam().pointerState);
  Dispatch();
  EXPECT_EQ(Calls(), std::string("PointerCallback(w,") + GetParam().call + ")");
}

const TPointerCase KPointerCases[] = {
    {"Button1Down", 0, 0, 0, "1,5,6,8,0"},
    {"Button1DownWithCtrl", 0, EModifierCtrl, 0, "1,5,6,8,68"},
    {"Button1Up", 1, EModifierCtrl, 0, "2,5,6,8,4"},
    {"Button2Down", 2, 0, 0, "1,5,6,16,0"},
    {"Button2Up", 3, 0, 0, "2,5,6,16,0"},
    {"Button3Down", 4, EModifierAlt, 0, "1,5,6,32,1"},
    {"Button3Up", 5, EModifierShift, 0, "2,5,6,32,2"},
    // Drags and moves carry the button mask of the pointer state, the type
    // of the last stored event: button 1 always, 2 and 3 by its bits 0x2
    // and 0x4.
    {"DragWithButton1Held", 6, 0, TPointerEvent::EButton1Down, "6,5,6,0,8"},
    {"DragWithButton2Held", 6, EModifierShift, TPointerEvent::EButton2Down, "6,5,6,0,26"},
    {"DragWithButton3Held", 6, 0, TPointerEvent::EButton3Down, "6,5,6,0,40"},
    {"DragAfterDrag", 6, 0, TPointerEvent::EDrag, "6,5,6,0,56"},
    {"MoveAfterButton1Up", 7, 0, TPointerEvent::EButton1Up, "3,5,6,0,8"},
    {"MoveAfterButton2Up", 7, 0, TPointerEvent::EButton2Up, "3,5,6,0,24"},
    {"MoveAfterButton3Up", 7, EModifierAlt, TPointerEvent::EButton3Up, "3,5,6,0,41"},
    {"MoveAfterMove", 7, 0, TPointerEvent::EMove, "3,5,6,0,56"},
    {"MoveWithoutState", 7, 0, 0, "3,5,6,0,8"},
    {"Kind8", 8, 0, 0, "0,5,6,0,0"},
    {"Kind9", 9, EModifierCtrl, 0, "0,5,6,0,4"},
    {"Enter", 10, 0, 0, "4,5,6,0,0"},
    {"Exit", 11, EModifierAlt, 0, "5,5,6,0,1"},
    {"KindBeyond", 12, 0, 0, "0,5,6,0,0"},
    {"NegativeKind", -1, 0, 0, "0,5,6,0,0"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PointerTest, ::testing::ValuesIn(KPointerCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

struct TTranslationCase {
  const char* name;
  int (*translate)(int);
  int from;
  int to;
};

class TranslationTest : public ::testing::TestWithParam<TTranslationCase> {};

TEST_P(TranslationTest, Translates) { EXPECT_EQ(GetParam().translate(GetParam().from), GetParam().to); }

int JavaModifiers(int aModifiers) { return CEventPoster::convertToJavaModifiers(TUint(aModifiers)); }
int ButtonMask(int aState) { return CEventPoster::convertToJavaButtonMask(aState); }

const TTranslationCase KTranslationCases[] = {
    // Codes without a row of the key table (KKeyRows below has them all).
    {"UnknownJavaKey", &CEventPoster::convertToNativeKeyCode, 65, 0},
    {"UnknownJavaScan", &CEventPoster::convertToNativeScanCode, 1004, 0},
    {"SpaceScan", &CEventPoster::convertToJavaKeyCode, 5, 0x20},
    {"UnknownScanIsItself", &CEventPoster::convertToJavaKeyCode, 0x41, 0x41},
    {"UnknownKeyCodeIsItself", &CEventPoster::convertToJavaKeyCode2, 'a', 'a'},
    {"ModifiersNone", &JavaModifiers, 0, 0},
    {"ModifiersAlt", &JavaModifiers, EModifierAlt, 1},
    {"ModifiersShift", &JavaModifiers, EModifierShift, 2},
    {"ModifiersCtrl", &JavaModifiers, EModifierCtrl, 4},
    {"ModifiersOthersDropped", &JavaModifiers, ~int(EModifierAlt | EModifierShift | EModifierCtrl), 0},
    {"ModifiersAll", &JavaModifiers, -1, 7},
    {"ButtonMaskButton1Always", &ButtonMask, 0, 0x8},
    {"ButtonMaskButton2", &ButtonMask, 0x2, 0x18},
    {"ButtonMaskButton3", &ButtonMask, 0x4, 0x28},
    {"ButtonMaskOtherBitsIgnored", &ButtonMask, 0x1 | 0x8, 0x8},
};

INSTANTIATE_TEST_SUITE_P(Translations, TranslationTest, ::testing::ValuesIn(KTranslationCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The whole key table, row by row as the toolkit's contract gives it: Java
// key code, platform key code, scan code.
struct TKeyRow {
  const char* name;
  int java;
  int keyCode;
  int scanCode;
};

const TKeyRow KKeyRows[] = {
    {"Enter", 1002, 0x000D, 0x03},       {"Backspace", 1000, 0x0008, 0x01},  {"Tab", 1001, 0x0009, 0x02},
    {"Pause", 1006, 0xF801, 0x07},       {"CapsLock", 1020, 0xF813, 0x1A},   {"Escape", 1003, 0x001B, 0x04},
    {"PageUp", 1009, 0xF804, 0x0A},      {"PageDown", 1010, 0xF805, 0x0B},   {"End", 1008, 0xF803, 0x09},
    {"Home", 1007, 0xF802, 0x08},        {"LeftArrow", 1013, 0xF807, 0x0E},  {"UpArrow", 1015, 0xF809, 0x10},
    {"RightArrow", 1014, 0xF808, 0x0F},  {"DownArrow", 1016, 0xF80A, 0x11},  {"Delete", 1012, 0x007F, 0x0D},
    {"NumLock", 1021, 0xF814, 0x1B},     {"ScrollLock", 1022, 0xF815, 0x1C}, {"F1", 1023, 0xF816, 0x60},
    {"F2", 1024, 0xF817, 0x61},          {"F3", 1025, 0xF818, 0x62},         {"F4", 1026, 0xF819, 0x63},
    {"F5", 1027, 0xF81A, 0x64},          {"F6", 1028, 0xF81B, 0x65},         {"F7", 1029, 0xF81C, 0x66},
    {"F8", 1030, 0xF81D, 0x67},          {"F9", 1031, 0xF81E, 0x68},         {"F10", 1032, 0xF81F, 0x69},
    {"F11", 1033, 0xF820, 0x6A},         {"F12", 1034, 0xF821, 0x6B},        {"F13", 1035, 0xF822, 0x6C},
    {"F14", 1036, 0xF823, 0x6D},         {"F15", 1037, 0xF824, 0x6E},        {"F16", 1038, 0xF825, 0x6F},
    {"F17", 1039, 0xF826, 0x70},         {"F18", 1040, 0xF827, 0x71},        {"F19", 1041, 0xF828, 0x72},
    {"F20", 1042, 0xF829, 0x73},         {"F21", 1043, 0xF82A, 0x74},        {"F22", 1044, 0xF82B, 0x75},
    {"F23", 1045, 0xF82C, 0x76},         {"F24", 1046, 0xF82D, 0x77},        {"PrintScreen", 1005, 0xF800, 0x06},
    {"Insert", 1011, 0xF806, 0x0C},      {"Help", 1062, 0xF83A, 0x9F},       {"LeftShift", 1017, 0xF80B, 0x12},
    {"RightShift", 1017, 0xF80C, 0x13},  {"LeftAlt", 1018, 0xF80D, 0x14},    {"RightAlt", 1018, 0xF80E, 0x15},
    {"LeftCtrl", 1019, 0xF80F, 0x16},    {"RightCtrl", 1019, 0xF810, 0x17},  {"KeypadSlash", 1071, 0, 0x84},
    {"KeypadAsterisk", 1067, 0, 0x85},   {"KeypadMinus", 1069, 0, 0x86},     {"KeypadPlus", 1068, 0, 0x87},
    {"KeypadEnter", 1082, 0x000D, 0x88}, {"Keypad1", 1073, 0, 0x89},         {"Keypad2", 1074, 0, 0x8A},
    {"Keypad3", 1075, 0, 0x8B},          {"Keypad4", 1076, 0, 0x8C},         {"Keypad5", 1077, 0, 0x8D},
    {"Keypad6", 1078, 0, 0x8E},          {"Keypad7", 1079, 0, 0x8F},         {"Keypad8", 1080, 0, 0x90},
    {"Keypad9", 1081, 0, 0x91},          {"Keypad0", 1072, 0, 0x92},         {"KeypadDecimalPoint", 1070, 0, 0x93},
    {"DeviceKey1", 1015, 0xF843, 0xA5},  {"DeviceKey2", 1016, 0xF844, 0xA6}, {"RightFunc", 1018, 0xF812, 0x19},
};
static_assert(std::size(KKeyRows) == 69);

void PrintTo(const TKeyRow& aRow, std::ostream* aOut) { *aOut << aRow.name; }

// Every look-up takes the first row whose column matches: a Java key code
// that several rows share gives the first of them (1017 the left Shift
// key), platform key code 13 gives Enter, not keypad Enter, and key code 0
// gives the keypad slash.
const TKeyRow& FirstRow(int TKeyRow::*aColumn, int aValue) {
  return *std::find_if(std::begin(KKeyRows), std::end(KKeyRows),
                       [&](const TKeyRow& aRow) { return aRow.*aColumn == aValue; });
}

class KeyTableTest : public ::testing::TestWithParam<TKeyRow> {};

TEST_P(KeyTableTest, EachLookupFindsTheFirstMatchingRow) {
  const TKeyRow& row = GetParam();
  EXPECT_EQ(CEventPoster::convertToNativeKeyCode(row.java), FirstRow(&TKeyRow::java, row.java).keyCode);
  EXPECT_EQ(CEventPoster::convertToNativeScanCode(row.java), FirstRow(&TKeyRow::java, row.java).scanCode);
  EXPECT_EQ(CEventPoster::convertToJavaKeyCode2(row.keyCode), FirstRow(&TKeyRow::keyCode, row.keyCode).java);
  EXPECT_EQ(CEventPoster::convertToJavaKeyCode(row.scanCode), FirstRow(&TKeyRow::scanCode, row.scanCode).java);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyTableTest, ::testing::ValuesIn(KKeyRows),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The first-match rule where rows share a column, written out.
TEST(KeyTableFirstMatch, SharedCodesGiveTheFirstRow) {
  EXPECT_EQ(CEventPoster::convertToNativeKeyCode(1017), 0xF80B);
  EXPECT_EQ(CEventPoster::convertToNativeScanCode(1017), 0x12);
  EXPECT_EQ(CEventPoster::convertToNativeKeyCode(1015), 0xF809);
  EXPECT_EQ(CEventPoster::convertToNativeKeyCode(1018), 0xF80D);
  EXPECT_EQ(CEventPoster::convertToJavaKeyCode2(0x000D), 1002);
  EXPECT_EQ(CEventPoster::convertToJavaKeyCode(0x88), 1082);
  EXPECT_EQ(CEventPoster::convertToJavaKeyCode2(0), 1071);
}

// The queue and its sleeper

TEST_F(EventPosterTest, QueueIsFirstInFirstOut) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  for (TInt index = 1; index <= 4; ++index) {
    iPoster.postChoiceEvent(&iTarget, index);
  }
  // An event taken out of the middle and one from the end keep the links.
  EventRunnable* second = iPoster.NextEvent()->NextEvent();
  iPoster.RemoveEvent(second->NextEvent()->NextEvent());
  iPoster.RemoveEvent(second);
  iPoster.postChoiceEvent(&iTarget, 5);
  Dispatch();
  EXPECT_EQ(Calls(), "ChoiceCallback(w,1) ChoiceCallback(w,3) ChoiceCallback(w,5)");
}

TEST_F(EventPosterTest, EventWithoutWidgetIsQueuedAndSkipped) {
  TCounts counts;
  CallbackTarget noWidget = {0, "none"};
  iPoster.PostWidgetEvent(new TCountingEvent(&noWidget, counts), &noWidget);
  ASSERT_NE(iPoster.NextEvent(), nullptr);
  Dispatch();
  EXPECT_EQ(counts.runs, 0);
  EXPECT_EQ(counts.deleted, 1);
}

TEST_F(EventPosterTest, SleepWithEventsQueuedReturnsAtOnce) {
  iPoster.postDisplayTimerEvent(0, 1);
  RSemaphore sleeper;
  ASSERT_EQ(sleeper.CreateLocal(0), KErrNone);
  iPoster.WaitForEvent(&sleeper);
  sleeper.Wait();
  sleeper.Close();
}

// Display_Sleep: a semaphore of the sleeping thread's own, gone once it
// has woken. Anything that signals it later touches a dead object.
void Sleep(CEventPoster& aPoster, std::latch& aRegistered) {
  RSemaphore sleeper;
  ASSERT_EQ(sleeper.CreateLocal(0), KErrNone);
  aPoster.WaitForEvent(&sleeper);
  aRegistered.count_down();
  sleeper.Wait();
  sleeper.Close();
}

TEST_F(EventPosterTest, PostWakesTheSleeperOnceAndClearsTheRegistration) {
  std::latch registered(1);
  std::thread sleeper([&] { Sleep(iPoster, registered); });
  registered.wait();
  iPoster.postDisplayTimerEvent(0, 1);
  sleeper.join();
  // The sleeper and its semaphore are gone: neither a second post nor a
  // wake may signal it again.
  iPoster.postDisplayTimerEvent(0, 2);
  iPoster.Wake();
  Dispatch();
  EXPECT_EQ(Calls(), "DisplayTimerCallback(0,1) DisplayTimerCallback(0,2)");
}

TEST_F(EventPosterTest, WakeWakesTheSleeperWithoutAnEvent) {
  std::latch registered(1);
  std::thread sleeper([&] { Sleep(iPoster, registered); });
  registered.wait();
  iPoster.Wake();
  sleeper.join();
  EXPECT_EQ(iPoster.NextEvent(), nullptr);
}

// Sleepers on threads of their own, each registered before it is counted
// down. A sleeper that is never woken is left behind (detached, with the
// process to end it) and reported.
class TSleepers {
public:
  TSleepers(CEventPoster& aPoster, TInt aCount) : iRegistered(aCount) {
    for (TInt i = 0; i < aCount; ++i) {
      iDone.emplace_back(std::make_shared<std::promise<void>>());
      iThreads.emplace_back([&aPoster, this, done = iDone.back()] {
        Sleep(aPoster, iRegistered);
        done->set_value();
      });
    }
    iRegistered.wait();
  }
  // How many of them have woken within a generous wait.
  TInt Woken() {
    TInt woken = 0;
    for (size_t i = 0; i < iThreads.size(); ++i) {
      if (iDone[i]->get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
        iThreads[i].join();
        ++woken;
      } else {
        iThreads[i].detach();
      }
    }
    return woken;
  }

private:
  std::latch iRegistered;
  std::vector<std::shared_ptr<std::promise<void>>> iDone;
  std::vector<std::thread> iThreads;
};

TEST_F(EventPosterTest, EverySleeperIsWoken) {
  struct TWakeCase {
    const char* name;
    std::function<void(CEventPoster&)> wake;
  };
  const TWakeCase cases[] = {
      {"a wake", [](CEventPoster& aPoster) { aPoster.Wake(); }},
      {"an event", [](CEventPoster& aPoster) { aPoster.postDisplayTimerEvent(0, 1); }},
  };
  for (const TWakeCase& row : cases) {
    TSleepers sleepers(iPoster, 3);
    row.wake(iPoster);
    EXPECT_EQ(sleepers.Woken(), 3) << row.name;
    Dispatch();
  }
}

// The loop `while (!done) { if (!readAndDispatch()) sleep(); }` stopped from
// another thread with `done = true; wake()`: the wake may fall between the
// loop's check and its sleep.
TEST_F(EventPosterTest, AWakeWithNoSleeperIsKeptForTheNextSleep) {
  iPoster.Wake();
  TSleepers sleepers(iPoster, 1);
  EXPECT_EQ(sleepers.Woken(), 1);
}

// What each sleep decided, by thread, through the poster's test hook.
class TSleepDecisions {
public:
  TSleepDecisions() {
    TEventPosterTestHook::OnSleep() = [this](TEventPosterTestHook::TSleep aSleep) {
      std::lock_guard lock(iLock);
      iDecided[std::this_thread::get_id()].push_back(aSleep);
      iChanged.notify_all();
    };
  }
  ~TSleepDecisions() { TEventPosterTestHook::OnSleep() = nullptr; }
  std::vector<TEventPosterTestHook::TSleep> Of(std::thread::id aThread) {
    std::lock_guard lock(iLock);
    return iDecided[aThread];
  }
  // Returns once aCount sleeps in all have gone to sleep.
  void AwaitSleeping(size_t aCount) {
    std::unique_lock lock(iLock);
    iChanged.wait(lock, [&] {
      size_t sleeping = 0;
      for (const auto& [thread, decided] : iDecided) {
        sleeping += size_t(std::count(decided.begin(), decided.end(), TEventPosterTestHook::ESleeps));
      }
      return sleeping >= aCount;
    });
  }

private:
  std::mutex iLock;
  std::condition_variable iChanged;
  std::map<std::thread::id, std::vector<TEventPosterTestHook::TSleep>> iDecided;
};

// Two sleeps in a row of each of two threads after a wake that found no
// sleeper: the first of each thread returns at once, the second sleeps
// until the next event. Neither waits before both have decided, so that
// no version of the poster leaves one asleep here.
TEST_F(EventPosterTest, AWakeThatFoundNoSleeperServesOneSleepOfEachThread) {
  using TSleep = TEventPosterTestHook::TSleep;
  TSleepDecisions decisions;
  iPoster.Wake();
  std::latch decided(2);
  std::latch posted(1);
  const auto sleepTwice = [&] {
    RSemaphore semaphores[2];
    for (RSemaphore& semaphore : semaphores) {
      ASSERT_EQ(semaphore.CreateLocal(0), KErrNone);
      iPoster.WaitForEvent(&semaphore);
    }
    decided.count_down();
    posted.wait();
    for (RSemaphore& semaphore : semaphores) {
      semaphore.Wait();
      semaphore.Close();
    }
  };
  std::thread other(sleepTwice);
  std::thread self(sleepTwice);
  const std::thread::id ids[] = {other.get_id(), self.get_id()};
  decided.wait();
  iPoster.postDisplayTimerEvent(0, 1);
  posted.count_down();
  other.join();
  self.join();
  for (const std::thread::id& id : ids) {
    EXPECT_EQ(decisions.Of(id),
              (std::vector<TSleep>{TEventPosterTestHook::EReturnsAtOnce, TEventPosterTestHook::ESleeps}));
  }
}

// The Java event loop over the poster, `while (!done) { if
// (!readAndDispatch()) sleep(); }`, that the test may hold between an
// empty read and the sleep.
class TEventLoop {
public:
  // Holds the loop at its aHoldAt-th empty read (from 1; 0 never).
  TEventLoop(CEventPoster& aPoster, std::atomic<bool>& aDone, int aHoldAt = 0)
      : iPoster(aPoster), iDone(aDone), iHoldAt(aHoldAt) {}
  void Run(const std::function<bool()>& aGoOn) {
    while (aGoOn()) {
      if (ReadAndDispatch()) continue;
      if (++iEmptyReads == iHoldAt) {
        iHeld.release();
        iGo.acquire();
      }
      Sleep();
    }
  }
  void Run() {
    Run([this] { return !iDone; });
  }
  // Returns once the loop is held; lets it go on to its sleep.
  void AwaitHeld() { iHeld.acquire(); }
  void Go() { iGo.release(); }

private:
  TBool ReadAndDispatch() {
    EventRunnable* event = iPoster.TakeNextEvent();
    if (!event) return EFalse;
    event->Run();
    delete event;
    return ETrue;
  }
  void Sleep() {
    RSemaphore semaphore;
    ASSERT_EQ(semaphore.CreateLocal(0), KErrNone);
    iPoster.WaitForEvent(&semaphore);
    semaphore.Wait();
    semaphore.Close();
  }

  CEventPoster& iPoster;
  std::atomic<bool>& iDone;
  const int iHoldAt;
  int iEmptyReads = 0;
  std::binary_semaphore iHeld{0};
  std::binary_semaphore iGo{0};
};

// An event that runs code of the test in the thread that reads it.
class TCodeEvent : public EventRunnable {
public:
  explicit TCodeEvent(std::function<void()> aCode) : iCode(std::move(aCode)) {}
  void Run() override { iCode(); }

private:
  std::function<void()> iCode;
};

// A thread that runs aBody; Ended tells whether it ended within a generous
// wait. One that did not is woken until it ends, so that the case goes on.
class TLoopThread {
public:
  TLoopThread(CEventPoster& aPoster, std::function<void()> aBody)
      : iPoster(aPoster), iThread([this, body = std::move(aBody)] {
          body();
          iEnded.set_value();
        }) {}
  ~TLoopThread() {
    while (iFuture.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) iPoster.Wake();
    iThread.join();
  }
  bool Ended() { return iFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

private:
  CEventPoster& iPoster;
  std::promise<void> iEnded;
  std::future<void> iFuture = iEnded.get_future();
  std::thread iThread;
};

// Two event-loop threads, stopped from a third with `done = true; wake()`
// while one sleeps and the other is between its empty read and its sleep,
// or both are between. Both have been woken once before (a wake that did
// not stop them), so that neither sleeps here for the first time.
struct TStopCase {
  const char* iName;
  bool iFirstAsleep;  // else held between its read and its sleep, as the second is
};

class StopTest : public EventPosterTest, public ::testing::WithParamInterface<TStopCase> {};

TEST_P(StopTest, BothLoopsEnd) {
  TSleepDecisions decisions;
  std::atomic<bool> done = false;
  TEventLoop first(iPoster, done, GetParam().iFirstAsleep ? 0 : 2);
  TEventLoop second(iPoster, done, 2);
  TLoopThread firstThread(iPoster, [&] { first.Run(); });
  TLoopThread secondThread(iPoster, [&] { second.Run(); });
  decisions.AwaitSleeping(2);
  iPoster.Wake();
  if (GetParam().iFirstAsleep) {
    decisions.AwaitSleeping(3);
  } else {
    first.AwaitHeld();
  }
  second.AwaitHeld();
  done = true;
  iPoster.Wake();
  second.Go();
  if (!GetParam().iFirstAsleep) first.Go();
  EXPECT_TRUE(firstThread.Ended());
  EXPECT_TRUE(secondThread.Ended());
}

const TStopCase KStopCases[] = {
    {"OneAsleepTheOtherBetweenItsReadAndItsSleep", true},
    {"BothBetweenTheirReadAndTheirSleep", false},
};

INSTANTIATE_TEST_SUITE_P(Stops, StopTest, ::testing::ValuesIn(KStopCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// A nested loop in an event of the first thread waits for a flag that an
// event of the second thread sets, with a wake. The wake comes while the
// nested loop is between its empty read and its sleep and the second loop
// runs its event; the second loop then sleeps (twice) before the nested
// loop does.
TEST_F(EventPosterTest, ANestedLoopEndsByAWakeThatTheOtherLoopMade) {
  TSleepDecisions decisions;
  std::atomic<bool> done = false;
  std::atomic<bool> flag = false;
  std::promise<void> nestedEnded;
  TEventLoop outer(iPoster, done);
  TEventLoop nested(iPoster, done, 2);
  iPoster.PostEvent(new TCodeEvent([&] {
    nested.Run([&] { return !flag; });
    nestedEnded.set_value();
  }));
  TEventLoop other(iPoster, done);
  TLoopThread firstThread(iPoster, [&] { outer.Run(); });
  decisions.AwaitSleeping(1);  // the nested loop
  TLoopThread secondThread(iPoster, [&] { other.Run(); });
  decisions.AwaitSleeping(2);
  iPoster.Wake();
  nested.AwaitHeld();
  decisions.AwaitSleeping(3);  // the other loop
  iPoster.PostEvent(new TCodeEvent([&] {
    flag = true;
    iPoster.Wake();
  }));
  decisions.AwaitSleeping(4);  // the other loop, after its event
  nested.Go();
  EXPECT_EQ(nestedEnded.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  done = true;
  iPoster.Wake();
  EXPECT_TRUE(firstThread.Ended());
  EXPECT_TRUE(secondThread.Ended());
}

TEST(EventPosterLifetimeTest, DestroyingThePosterDeletesQueuedEventsUnrun) {
  TCounts counts;
  {
    CEventPoster poster;
    poster.ConstructL();
    TTestWidget widget(0);
    CallbackTarget target = {HandleOf(&widget), "w"};
    poster.widgetSetData(&widget, &target);
    poster.PostWidgetEvent(new TCountingEvent(&target, counts), &target);
    poster.PostWidgetEvent(new TCountingEvent(&target, counts), &target);
  }
  EXPECT_EQ(counts.made, 2);
  EXPECT_EQ(counts.runs, 0);
  EXPECT_EQ(counts.deleted, 2);
}

TEST(EventPosterLifetimeTest, DestroyingThePosterWakesEverySleeperWithNothingQueued) {
  std::optional<TSleepers> sleepers;
  {
    CEventPoster poster;
    poster.ConstructL();
    sleepers.emplace(poster, 2);
  }
  EXPECT_EQ(sleepers->Woken(), 2);
}

// A thread that enters its sleep while the poster is being deleted, once
// the sleepers were woken: it returns at once, and nothing of the poster
// is touched afterwards.
TEST(EventPosterLifetimeTest, ASleepBegunWhileThePosterGoesReturnsAtOnce) {
  TSleepDecisions decisions;
  RSemaphore latecomer;
  ASSERT_EQ(latecomer.CreateLocal(0), KErrNone);
  auto poster = std::make_unique<CEventPoster>();
  poster->ConstructL();
  CEventPoster* going = poster.get();
  TEventPosterTestHook::OnSleepersWoken() = [&] { going->WaitForEvent(&latecomer); };
  poster.reset();
  TEventPosterTestHook::OnSleepersWoken() = nullptr;
  const auto decided = decisions.Of(std::this_thread::get_id());
  EXPECT_EQ(decided, std::vector<TEventPosterTestHook::TSleep>{TEventPosterTestHook::EReturnsAtOnce});
  if (decided == decltype(decided){TEventPosterTestHook::EReturnsAtOnce}) latecomer.Wait();
  latecomer.Close();
}

// The registry

TEST_F(EventPosterTest, EventOfAnUnregisteredWidgetIsDeletedAndNeverRun) {
  TCounts counts;
  iPoster.PostWidgetEvent(new TCountingEvent(&iTarget, counts), &iTarget);
  iPoster.PostWidgetEvent(new TCountingEvent(nullptr, counts), nullptr);
  EXPECT_EQ(iPoster.NextEvent(), nullptr);
  EXPECT_EQ(counts.made, 2);
  EXPECT_EQ(counts.deleted, 2);
  EXPECT_EQ(counts.runs, 0);
}

TEST_F(EventPosterTest, TargetClearedBetweenPostAndRunGivesNoCallback) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  iPoster.postButtonActionEvent(&iTarget);
  EXPECT_EQ(iPoster.widgetSetData(&iWidget, nullptr), &iTarget);
  Dispatch();
  EXPECT_EQ(Calls(), "");
}

TEST_F(EventPosterTest, CallbackReceivesTheTargetCurrentWhenItRuns) {
  CallbackTarget replacement = {HandleOf(&iWidget), "new"};
  EXPECT_EQ(iPoster.widgetSetData(&iWidget, &iTarget), nullptr);
  iPoster.postButtonActionEvent(&iTarget);
  EXPECT_EQ(iPoster.widgetSetData(&iWidget, &replacement), &iTarget);
  EXPECT_TRUE(iPoster.widgetIsValid(&iWidget));
  Dispatch();
  EXPECT_EQ(Calls(), "ButtonCallback(new)");
}

TEST_F(EventPosterTest, DisposedWidgetLeavesTheRegistry) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  iPoster.postButtonActionEvent(&iTarget);
  iPoster.widgetDispose(&iWidget);
  EXPECT_FALSE(iPoster.widgetIsValid(&iWidget));
  Dispatch();
  EXPECT_EQ(Calls(), "");
}

TEST_F(EventPosterTest, RegistrationThatCannotBeMadeLeavesAndChangesNothing) {
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iPoster.widgetSetData(&iWidget, &iTarget));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_FALSE(iPoster.widgetIsValid(&iWidget));
  EXPECT_EQ(iWidget.getData(), nullptr);
  // The registry mutex is free again.
  std::thread other([&] { EXPECT_FALSE(iPoster.widgetIsValid(&iWidget)); });
  other.join();
}

// Changes from inside the widget's own callbacks: the request comes from
// the thread that runs them, and a handed event runs at once in it.
class OwnCallbackTest : public EventPosterTest {
protected:
  void SetUp() override {
    EventPosterTest::SetUp();
    iConnection.iCurrent = ETrue;
    iConnection.iWaitingThreadId = ThisThread();
    // A wait here would be for this thread itself: it is reported and
    // ended by releasing the lock.
    iConnection.iServeUntil = [this](TRequestStatus& aDone) {
      ADD_FAILURE() << "waited for the requesting thread's own read lock";
      iPoster.widgetUnlock(&iWidget);
      User::WaitForRequest(aDone);
    };
    iPoster.widgetSetData(&iWidget, &iTarget);
  }
};

TEST_F(OwnCallbackTest, UnregistrationInsideTheCallbackDoesNotWait) {
  Fakes().onCallback = [this] { iPoster.widgetSetData(&iWidget, nullptr); };
  iPoster.postButtonActionEvent(&iTarget);
  EXPECT_EQ(Calls(), "ButtonCallback(w)");
  EXPECT_FALSE(iPoster.widgetIsValid(&iWidget));
}

TEST_F(OwnCallbackTest, UnregistrationInsideANestedCallbackDoesNotWait) {
  // The first callback's event hands a second one to the same thread,
  // which then holds two read locks of the widget.
  TInt depth = 0;
  Fakes().onCallback = [&] {
    if (++depth == 1) {
      iPoster.postChoiceEvent(&iTarget, 2);
    } else {
      iPoster.widgetSetData(&iWidget, nullptr);
    }
  };
  iPoster.postChoiceEvent(&iTarget, 1);
  EXPECT_EQ(Calls(), "ChoiceCallback(w,1) ChoiceCallback(w,2)");
  EXPECT_FALSE(iPoster.widgetIsValid(&iWidget));
}

TEST_F(OwnCallbackTest, ReplacementInsideTheCallbackDoesNotWait) {
  CallbackTarget replacement = {HandleOf(&iWidget), "new"};
  Fakes().onCallback = [&] { EXPECT_EQ(iPoster.widgetSetData(&iWidget, &replacement), &iTarget); };
  iPoster.postButtonActionEvent(&iTarget);
  EXPECT_EQ(iWidget.getData(), &replacement);
}

// Set in the Java threads that run queued events.
thread_local TBool tEventLoop = EFalse;

// Runs the first queued event in a Java thread of its own.
std::thread EventLoopThread(CEventPoster& aPoster) {
  return std::thread([&aPoster] {
    tEventLoop = ETrue;
    EventRunnable* event = aPoster.NextEvent();
    event->Run();
    aPoster.RemoveEvent(event);
  });
}

// A callback that runs in a Java thread of its own, taken from the queue,
// and stays inside the callback until released.
class TBlockedReader {
public:
  TBlockedReader(CEventPoster& aPoster, CallbackTarget& aTarget) {
    Fakes().onCallback = [this] {
      if (tEventLoop) {
        iEntered.count_down();
        iRelease.acquire();
        iDone = ETrue;
      }
    };
    aPoster.postButtonActionEvent(&aTarget);
    iThread = EventLoopThread(aPoster);
    iEntered.wait();
  }
  ~TBlockedReader() { iThread.join(); }

  void Release() {
    if (!iReleased.exchange(true)) {
      iRelease.release();
    }
  }
  // Whether the callback has returned.
  TBool Done() const { return iDone; }

private:
  std::latch iEntered{1};
  std::binary_semaphore iRelease{0};
  std::atomic<bool> iReleased = false;
  std::atomic<TBool> iDone = EFalse;
  std::thread iThread;
};

// A change of the widget's target requested by another thread than the one
// that runs a callback of the widget.
struct TForeignChangeCase {
  const char* name;
  TBool replace;           // a new target, else none
  TBool requesterHasRead;  // the requester ran an event of the widget just before
};

class ForeignChangeTest : public EventPosterTest, public ::testing::WithParamInterface<TForeignChangeCase> {};

TEST_P(ForeignChangeTest, WaitsForTheRunningCallback) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  CallbackTarget replacement = {HandleOf(&iWidget), "new"};
  TBlockedReader reader(iPoster, iTarget);
  iConnection.iCurrent = ETrue;
  iConnection.iWaitingThreadId = ThisThread();
  if (GetParam().requesterHasRead) {
    // Locked and unlocked after the reader's lock: the last thread to
    // take a read lock, but not a holder.
    iPoster.postButtonActionEvent(&iTarget);
  }
  TInt waits = 0;
  iConnection.iServeUntil = [&](TRequestStatus& aDone) {
    ++waits;
    EXPECT_FALSE(reader.Done());
    reader.Release();
    User::WaitForRequest(aDone);
  };
  iPoster.widgetSetData(&iWidget, GetParam().replace ? &replacement : nullptr);
  EXPECT_TRUE(reader.Done()) << "the change did not wait for the running callback";
  EXPECT_GE(waits, 1);
  reader.Release();
  EXPECT_EQ(iPoster.widgetIsValid(&iWidget), GetParam().replace);
}

const TForeignChangeCase KForeignChangeCases[] = {
    {"Unregistration", EFalse, EFalse},
    {"UnregistrationByTheLastReader", EFalse, ETrue},
    {"Replacement", ETrue, EFalse},
    {"ReplacementByTheLastReader", ETrue, ETrue},
};

INSTANTIATE_TEST_SUITE_P(Changes, ForeignChangeTest, ::testing::ValuesIn(KForeignChangeCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// While the user-interface thread waits for a reader, the reader's callback
// makes a request, which only that waiting thread can serve.
TEST_F(EventPosterTest, RequestsOfTheReaderAreServedWhileTheUnregistrationWaits) {
  iPoster.widgetSetData(&iWidget, &iTarget);
  TTestWidget other(0);
  CallbackTarget otherTarget = {HandleOf(&other), "other"};
  const TThreadId server = RThread().Id();
  std::latch entered(1);
  TRequestStatus arrived(KRequestPending);
  std::function<void()> request;
  std::binary_semaphore answered(0);
  std::string trace;

  // The callback's request registers another widget: it needs the
  // registry mutex, which the waiting thread must have released.
  Fakes().onCallback = [&] {
    entered.count_down();
    request = [&] {
      iPoster.widgetSetData(&other, &otherTarget);
      trace += "served ";
    };
    RThread serverThread;
    ASSERT_EQ(serverThread.Open(server), KErrNone);
    TRequestStatus* status = &arrived;
    serverThread.RequestComplete(status, KErrNone);
    serverThread.Close();
    answered.acquire();
  };
  iConnection.iServeUntil = [&](TRequestStatus& aDone) {
    for (;;) {
      User::WaitForRequest(arrived, aDone);
      if (arrived == KRequestPending) {
        return;
      }
      arrived = KRequestPending;
      request();
      answered.release();
    }
  };
  iPoster.postButtonActionEvent(&iTarget);
  std::thread reader = EventLoopThread(iPoster);
  entered.wait();
  iConnection.iCurrent = ETrue;
  iConnection.iWaitingThreadId = KOtherThread;
  iPoster.widgetSetData(&iWidget, nullptr);
  trace += "removed";
  reader.join();
  EXPECT_EQ(trace, "served removed");
  EXPECT_FALSE(iPoster.widgetIsValid(&iWidget));
  EXPECT_TRUE(iPoster.widgetIsValid(&other));
}

// The hand-off, through the real request channel

const TInt KPostRequest = 0x7f0001;  // posts a0 choice events

class TPosterServer : public TavoServer {
public:
  TPosterServer(CEventPoster& aPoster, CallbackTarget& aTarget)
      : TavoServer(nullptr, nullptr), iPoster(aPoster), iTarget(aTarget) {}
  void StartL(const TDesC16& aName) {
    TavoServer::StartL(aName);
    iPoster.SetConnectionProvider(fConnectionProvider);
  }
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt, TInt, TInt) override {
    if (aCode == KPostRequest) {
      for (TInt index = 0; index < a0; ++index) {
        iPoster.postChoiceEvent(&iTarget, index);
      }
    }
    return 0;
  }

private:
  CEventPoster& iPoster;
  CallbackTarget& iTarget;
};

class HandOffTest : public ServerThreadTest {
protected:
  void SetUp() override {
    ServerThreadTest::SetUp();
    Fakes() = {};
    iPoster.ConstructL();
    iPoster.widgetSetData(&iWidget, &iTarget);
    iServer = new TPosterServer(iPoster, iTarget);
    TFullName name;
    TavoServer::GetServerName(name);
    iServer->StartL(name);
  }
  void TearDown() override {
    delete iServer;
    ServerThreadTest::TearDown();
  }

  CEventPoster iPoster;
  TTestWidget iWidget{0};
  CallbackTarget iTarget = {HandleOf(&iWidget), "w"};
  TPosterServer* iServer = nullptr;
};

TEST_F(HandOffTest, EventsPostedDuringARequestRunInTheRequestingThreadInOrder) {
  std::atomic<TInt> phase = 0;
  std::atomic<TInt> wokenInPhase = -1;
  std::latch registered(1);
  std::thread sleeper([&] {
    RSemaphore semaphore;
    ASSERT_EQ(semaphore.CreateLocal(0), KErrNone);
    iPoster.WaitForEvent(&semaphore);
    registered.count_down();
    semaphore.Wait();
    wokenInPhase = phase.load();
    semaphore.Close();
  });
  registered.wait();

  std::thread::id ranIn;
  RunClient([&] {
    Fakes().onCallback = [&] { ranIn = std::this_thread::get_id(); };
    TTestSession session;
    ASSERT_EQ(session.Connect(), KErrNone);
    phase = 1;
    EXPECT_EQ(session.SendMessageAndWait(KPostRequest, 3, 0, 0, 0), 0);
    phase = 2;
    EXPECT_EQ(ranIn, std::this_thread::get_id());
    session.Close();
  });
  EXPECT_EQ(Calls(), "ChoiceCallback(w,0) ChoiceCallback(w,1) ChoiceCallback(w,2)");
  EXPECT_EQ(iPoster.NextEvent(), nullptr);
  // Nobody was woken by the handed events.
  iPoster.Wake();
  sleeper.join();
  EXPECT_EQ(wokenInPhase, 2);
}

TEST_F(HandOffTest, EventsPostedOutsideARequestAreQueued) {
  iPoster.postChoiceEvent(&iTarget, 4);
  ASSERT_NE(iPoster.NextEvent(), nullptr);
  RunClient([&] {
    EventRunnable* event = iPoster.NextEvent();
    event->Run();
    iPoster.RemoveEvent(event);
  });
  EXPECT_EQ(Calls(), "ChoiceCallback(w,4)");
}

}  // namespace
