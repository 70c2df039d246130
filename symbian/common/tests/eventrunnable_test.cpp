// Event runnables: which target a callback receives, when a callback runs at
// all, the read lock around it, the key event's native fallback and the
// display timer.
#include <eventrunnable.h>

#include <eventposter.h>
#include <tavoclientsession.h>
#include <widgetpeer.h>

#include "toolkitfakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Not the id of any thread here.
const TUint32 KOtherThread = 0xFFFFFFF0;

// Joins the recorded calls with single spaces, in order, so an empty list gives "" and {"a", "b"}
// gives "a b"; each test compares the whole sequence as one string.
std::string Join(const std::vector<std::string>& aCalls) {
  std::string joined;
  for (const std::string& call : aCalls) {
    joined += joined.empty() ? call : " " + call;
  }
  return joined;
}

// Integer callbacks of every arity the event kinds use, recording their
// arguments.
template <typename... TInts> void Record(CallbackTarget* aTarget, TInts... aArgs) {
  // The fold adds each argument after a comma, so Record<TInt, TInt>(target, 3, 2) on the target
  // named "current" records "Callback(current,3,2)"; the name shows which target the callback was
  // handed.
  std::string call = std::string("Callback(") + aTarget->name;
  ((call += "," + std::to_string(aArgs)), ...);
  Fakes().calls.push_back(call + ")");
}

// Each test gets a fresh poster on its own connection and one widget; iCreated and iCurrent carry
// the same widget handle and differ only in name, so a recorded name tells whether a callback got
// the target it was posted with or the one registered on the widget when it ran.
class EventRunnableTest : public ::testing::Test {
public:
  // The read locks this thread holds on the widget. Clearing the target as
  // a request of another thread makes the poster wait for them; each wait
  // is counted and ended by releasing one of them.
  TInt ReadLocks() {
    TInt held = 0;
    iConnection.iCurrent = ETrue;
    iConnection.iWaitingThreadId = KOtherThread;
    // The poster calls this while it waits; each call releases one read lock and counts it, so the
    // count equals the locks this thread held.
    iConnection.iServeUntil = [&](TRequestStatus& aDone) {
      ++held;
      iPoster.widgetUnlock(&iWidget);
      User::WaitForRequest(aDone);
    };
    // This also leaves the widget with no target, so the check belongs after the event has run.
    iPoster.widgetSetData(&iWidget, nullptr);
    // Resetting the connection drops the hook that captures the local count by reference, so no
    // later wait reaches it after this method returns.
    iConnection = TTestConnection();
    return held;
  }

protected:
  void SetUp() override {
    // The recorder is shared by all tests, so it is emptied before each one.
    Fakes() = {};
    iPoster.ConstructL();
    iPoster.SetConnectionProvider(&iConnection);
  }

  // Runs the event as a Java thread does: posted, run once, deleted.
  void Run(EventRunnable* aEvent) {
    // The event is owned here and deleted after one Run; the poster is set first because widget
    // events reach the widget through it, while the display timer test runs without one.
    std::unique_ptr<EventRunnable> event(aEvent);
    event->setEventPoster(&iPoster);
    event->Run();
  }

  // Registering nullptr clears the widget's target.
  void Register(CallbackTarget* aTarget) { iPoster.widgetSetData(&iWidget, aTarget); }

  CEventPoster iPoster;
  TTestConnection iConnection;
  TTestWidget iWidget{0};
  CallbackTarget iCreated = {HandleOf(&iWidget), "created"};
  CallbackTarget iCurrent = {HandleOf(&iWidget), "current"};
};

struct TIntegerCase {
  const char* name;
  // Builds the event for the given posted target; call is the exact recorded string expected.
  std::function<EventRunnable*(CallbackTarget*)> make;
  const char* call;
};

class IntegerCallbackTest : public EventRunnableTest, public ::testing::WithParamInterface<TIntegerCase> {};

// The event is posted with iCreated, but the record names "current": the callback gets the target
// registered when it runs, and no read lock is left afterwards.
TEST_P(IntegerCallbackTest, CallsWithTheCurrentTargetAndTheArgumentsInOrder) {
  Register(&iCurrent);
  Run(GetParam().make(&iCreated));
  EXPECT_EQ(Join(Fakes().calls), GetParam().call);
  EXPECT_EQ(ReadLocks(), 0);
}

// Arities 0, 1, 2, 4 and 5, with a negative argument in the last to show that values pass through
// unchanged.
const TIntegerCase KIntegerCases[] = {
    {"NoArguments", [](CallbackTarget* aTarget) { return new IntegerCallbackRunnable(aTarget, &Record<>); },
     "Callback(current)"},
    {"OneArgument", [](CallbackTarget* aTarget) { return new IntegerCallbackRunnable(aTarget, &Record<TInt>, 11); },
     "Callback(current,11)"},
    {"TwoArguments",
     [](CallbackTarget* aTarget) { return new IntegerCallbackRunnable(aTarget, &Record<TInt, TInt>, 3, 2); },
     "Callback(current,3,2)"},
    {"FourArguments",
     [](CallbackTarget* aTarget) {
       return new IntegerCallbackRunnable(aTarget, &Record<TInt, TInt, TInt, TInt>, 1, 2, 3, 4);
     },
     "Callback(current,1,2,3,4)"},
    {"FiveArguments",
     [](CallbackTarget* aTarget) {
       return new IntegerCallbackRunnable(aTarget, &Record<TInt, TInt, TInt, TInt, TInt>, 1, -2, 3, 40, 5);
     },
     "Callback(current,1,-2,3,40,5)"},
};

INSTANTIATE_TEST_SUITE_P(Arities, IntegerCallbackTest, ::testing::ValuesIn(KIntegerCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Whether the widget may still run the event is decided when it runs.
struct TValidityCase {
  const char* name;
  // registered says whether the widget gets a target at all, hasTarget whether that target
  // survives until the event runs, hasWidget whether the posted target's handle is the widget's or
  // zero.
  TBool registered;
  TBool hasTarget;
  TBool hasWidget;
};

class ValidityTest : public EventRunnableTest, public ::testing::WithParamInterface<TValidityCase> {};

TEST_P(ValidityTest, CallsNothingAndHoldsNoLock) {
  if (GetParam().registered) {
    Register(&iCurrent);
    if (!GetParam().hasTarget) {
      // Cleared between posting and running: the widget left the registry.
      Register(nullptr);
    }
  }
  // With hasWidget false the handle is 0, and no callback may run even though the widget is
  // registered.
  CallbackTarget target = {GetParam().hasWidget ? HandleOf(&iWidget) : 0, "created"};
  Run(new IntegerCallbackRunnable(&target, &Record<TInt>, 1));
  EXPECT_EQ(Join(Fakes().calls), "");
  EXPECT_EQ(ReadLocks(), 0);
}

const TValidityCase KValidityCases[] = {
    {"WidgetUnregistered", EFalse, EFalse, ETrue},
    {"TargetClearedBeforeRunning", ETrue, EFalse, ETrue},
    {"WidgetHandleZero", ETrue, ETrue, EFalse},
};

INSTANTIATE_TEST_SUITE_P(Events, ValidityTest, ::testing::ValuesIn(KValidityCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// The callback is a plain function and cannot capture, so the running fixture is reached through
// this pointer, set at the start of the test.
EventRunnableTest* gTest;
void RecordLocks(CallbackTarget*) { Fakes().calls.push_back("locks=" + std::to_string(gTest->ReadLocks())); }

TEST_F(EventRunnableTest, CallbackRunsUnderTheWidgetsReadLock) {
  gTest = this;
  Register(&iCurrent);
  Run(new IntegerCallbackRunnable(&iCreated, &RecordLocks));
  // "locks=1" shows exactly one read lock held during the callback; the final 0 shows it released
  // after.
  EXPECT_EQ(Join(Fakes().calls), "locks=1");
  EXPECT_EQ(ReadLocks(), 0);
}

// A count that no constructor gives.
class TMiscountedRunnable : public IntegerCallbackRunnable {
public:
  TMiscountedRunnable(CallbackTarget* aTarget, TInt aCount) : IntegerCallbackRunnable(aTarget, &Record<>) {
    // Overwriting the count after construction gives a value no constructor accepts.
    fArgCount = aCount;
  }
};

TEST_F(EventRunnableTest, CountOutsideTheAritiesCallsNothing) {
  Register(&iCurrent);
  // Below zero, one past the largest arity of 5, and the largest TInt; none may call the callback
  // or leave a lock held.
  for (const TInt count : {-1, 6, KMaxTInt}) {
    Run(new TMiscountedRunnable(&iCreated, count));
  }
  EXPECT_EQ(Join(Fakes().calls), "");
  EXPECT_EQ(ReadLocks(), 0);
}

// Records the requests an event sends.
class TRecordingSession : public TavoClientSession {
public:
  // The widget's handle, so a request naming it prints as "widget" rather than as a number.
  TInt iWidget = 0;
  TInt SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override {
    // The second argument carries the key event's address as a 32-bit value; it is turned back
    // into a pointer to print the event's fields.
    const TKeyEvent& event = *static_cast<const TKeyEvent*>(Address32::ToAddress(TUint32(a1)));
    Fakes().calls.push_back("Request(" + std::to_string(aCode) + "," + (a0 == iWidget ? "widget" : std::to_string(a0)) +
                            ",key " + std::to_string(event.iCode) + "/" + std::to_string(event.iScanCode) + "/" +
                            std::to_string(event.iModifiers) + "/" + std::to_string(event.iRepeats) + "," +
                            std::to_string(a2) + "," + std::to_string(a3) + ")");
    return 0;
  }
};

struct TKeyCase {
  const char* name;
  TInt type;
  TEventCode eventCode;
  TInt consumed;
  const char* calls;
};

class KeyCallbackTest : public EventRunnableTest, public ::testing::WithParamInterface<TKeyCase> {
protected:
  void SetUp() override {
    EventRunnableTest::SetUp();
    Fakes().session = &iSession;
    // The session is installed so the fallback request lands in the recorder, and it is given the
    // widget's handle to recognise it.
    iSession.iWidget = HandleOf(&iWidget);
  }
  TRecordingSession iSession;
};

TEST_P(KeyCallbackTest, GivesAnUnconsumedKeyBackToTheControl) {
  Register(&iCurrent);
  Fakes().keyConsumed = GetParam().consumed;
  // Code 'a', scan code 0x41, modifiers 0x400 and one repeat, printed as 97/65/1024/1 in the
  // request.
  const TKeyEvent key = {'a', 0x41, 0x400, 1};
  // Only an unconsumed key adds the request; in the cases its third argument is 3 after a key-down
  // and 2 after a key-up, and its fourth is 0.
  Run(new KeyCallbackRunnable(&iCreated, GetParam().type, 'a', 97, 2, key, GetParam().eventCode));
  EXPECT_EQ(Join(Fakes().calls), GetParam().calls);
  EXPECT_EQ(ReadLocks(), 0);
}

// The fallback is component request 0x30014 (196628) on the widget.
const TKeyCase KKeyCases[] = {
    {"ConsumedKeyDown", 1, EEventKeyDown, 1, "ControlKeyCallback(current,1,97,97,2)"},
    {"UnconsumedKeyDown", 1, EEventKeyDown, 0,
     "ControlKeyCallback(current,1,97,97,2) Request(196628,widget,key 97/65/1024/1,3,0)"},
    {"UnconsumedKeyUp", 2, EEventKeyUp, 0,
     "ControlKeyCallback(current,2,97,97,2) Request(196628,widget,key 97/65/1024/1,2,0)"},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyCallbackTest, ::testing::ValuesIn(KKeyCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(EventRunnableTest, DisplayTimerRunsWithoutWidgetOrLock) {
  // 0x2000 is recorded in decimal, as 8192, with no widget, poster or lock involved.
  std::unique_ptr<EventRunnable> timer(new DisplayTimerRunnable(0x2000, 7));
  timer->Run();
  EXPECT_EQ(Join(Fakes().calls), "DisplayTimerCallback(8192,7)");
}

TEST_F(EventRunnableTest, QueueLinks) {
  DisplayTimerRunnable first(0, 1), second(0, 2), third(0, 3);
  second.InsertAfter(&first);
  third.InsertAfter(&second);
  EXPECT_EQ(first.NextEvent(), &second);
  EXPECT_EQ(third.PrevEvent(), &second);

  // Removing the middle event links its two neighbours to each other.
  second.Remove();
  EXPECT_EQ(first.NextEvent(), &third);
  EXPECT_EQ(third.PrevEvent(), &first);
  // The removed event's own links stay as they were.
  EXPECT_EQ(second.PrevEvent(), &first);
  EXPECT_EQ(second.NextEvent(), &third);
}

}  // namespace
