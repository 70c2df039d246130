// The Java bindings under the VM with -Xcheck:jni: a Java program
// registers its callbacks for ids 0 to 14 and the property query, events
// posted in the user-interface thread reach its methods through the
// request pipe of the Java thread that asked, a thread that is not
// attached is attached for one up-call, and error records reach the Java
// error handler. This thread is the Java main thread; the server and the
// event poster run in a user-interface thread of their own.
#include <callbacks.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <eventrunnable.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <registrysupport.h>
#include <tarn.h>
#include <typeconverter.h>
#include <uithread.h>
#include <vmtest.h>
#include <widgetpeer.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "jnihelpers.h"

namespace {

// Both request codes are handled in Handle only after AnswerRegistryRequest has declined them. A
// post request's a0 indexes KEventCases, so it must be below the table's size.
const TInt KPostRequest = 0x7f0001;      // i0: the row of the event to post
const TInt KPropertyRequest = 0x7f0002;  // i0: the property name

// The tests expect queries on gOtherDisplay never to call OnAnswer, and events for gOtherWidget to
// leave no record in Java.
TTestDisplay gDisplay;
TTestDisplay gOtherDisplay;
// These point at widgets on main's stack, so they are valid only while main runs.
TTestWidget* gWidget;
TTestWidget* gOtherWidget;
TUiThread* gUiThread;

// Requests the user-interface thread saw that the test follows.
std::mutex gSeenLock;
std::vector<std::string> gSeen;
// Called from Handle in the user-interface thread while the Java main thread reads through
// TakeSeen, hence the lock.
void Seen(const std::string& aWhat) {
  std::lock_guard lock(gSeenLock);
  gSeen.push_back(aWhat);
}
// Joins with single spaces and clears the list, so each call returns only what happened since the
// last one. For example, {"processKey"} gives "processKey", and an empty list gives "".
std::string TakeSeen() {
  std::lock_guard lock(gSeenLock);
  std::string joined;
  for (const std::string& what : gSeen) {
    joined += (joined.empty() ? "" : " ") + what;
  }
  gSeen.clear();
  return joined;
}

// Zero-initialised, so iCode is the only field that is set.
TKeyEvent KeyEvent(TUint aCode) {
  TKeyEvent event = {};
  event.iCode = aCode;
  return event;
}

// One event of each id, made in the user-interface thread for the widget
// (or the display) and posted there.
struct TEventCase {
  const char* name;
  // Called in the user-interface thread by Handle with the target of gWidget or gOtherWidget, as
  // chosen by other.
  EventRunnable* (*make)(CallbackTarget* aTarget);
  const char* reaches;  // what reaches Java
  const char* seen;     // requests it made of the user-interface thread
  bool other;           // for the widget of the display without entries
};

// Shorthand for the rows whose runnable carries only a callback and no values.
EventRunnable* Integer(CallbackTarget* aTarget, void (*aCallback)(CallbackTarget*)) {
  return new IntegerCallbackRunnable(aTarget, aCallback);
}

// Handle indexes this table by the test parameter, and each row's name becomes its test name. The
// rows expecting "processKey" rely on the key runnable sending EControl_ProcessKeyEvent back to
// the user-interface thread, where Handle records it.
const TEventCase KEventCases[] = {
    {"Button", [](CallbackTarget* t) { return Integer(t, &ButtonCallback); }, "w.button", "", false},
    {"List", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ListCallback, 3, 2); },
     "w.list 3 2", "", false},
    {"Shell", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ShellCallback, 201); },
     "w.shell 201", "", false},
    {"Scrollbar",
     [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ScrollbarCallback, 50, 4); },
     "w.scrollbar 50 4", "", false},
    {"Choice", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ChoiceCallback, 6); },
     "w.choice 6", "", false},
    {"KeyConsumed",
     [](CallbackTarget* t) -> EventRunnable* {
       return new KeyCallbackRunnable(t, 1, 0xE9, 65, 2, KeyEvent(0xE9), EEventKeyDown);
     },
     "w.key 1 \u00e9 65 2", "", false},
    {"KeyLeftToTheControl",
     [](CallbackTarget* t) -> EventRunnable* {
       return new KeyCallbackRunnable(t, 2, 'a', 65, 0, KeyEvent('a'), EEventKeyUp);
     },
     "w.key 2 a 65 0", "processKey", false},
    {"TextModify", [](CallbackTarget* t) { return Integer(t, &TextModifyCallback); }, "w.textModify", "", false},
    {"Pointer",
     [](CallbackTarget* t) -> EventRunnable* {
       return new IntegerCallbackRunnable(t, &PointerCallback, 1, 10, 20, 1, 8);
     },
     "w.pointer 1 10 20 1 8", "", false},
    {"MenuSelection",
     [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &MenuSelectionCallback, 4); },
     "w.menuSelection 4", "", false},
    {"Focus", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &FocusCallback, 1); },
     "w.focus 1", "", false},
    {"Paint",
     [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &PaintCallback, 1, 2, 30, 40); },
     "w.paint 1 2 30 40", "", false},
    {"ShellResize",
     [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ShellResizeCallback, 240, 294); },
     "w.shellResize 240 294", "", false},
    {"ShellMove",
     [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ShellMoveCallback, -5, 7); },
     "w.shellMove -5 7", "", false},
    {"DisplayTimer",
     [](CallbackTarget*) -> EventRunnable* { return new DisplayTimerRunnable(AddressValue(&gDisplay), 12); },
     "display.timer 12", "", false},
    {"Combo", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ComboCallback, 2); },
     "w.combo 2", "", false},
    {"NoEntry", [](CallbackTarget* t) -> EventRunnable* { return new IntegerCallbackRunnable(t, &ListCallback, 1, 1); },
     "", "", true},
    {"NoEntryKeyGoesToTheControl",
     [](CallbackTarget* t) -> EventRunnable* {
       return new KeyCallbackRunnable(t, 1, 0xE9, 65, 2, KeyEvent(0xE9), EEventKeyDown);
     },
     "", "processKey", true},
};

// The property answers the user-interface thread's queries got.
struct TAnswer {
  // isNull starts at -1 and calls at 0, so a test can tell "never answered" apart from a null
  // answer.
  std::u16string value;
  int isNull = -1;
  int calls = 0;
};

// The TAnswer's address is passed as the context pointer. A null aValue leaves value empty, while
// isNull still records the flag.
void OnAnswer(const TDesC16* aValue, int aIsNull, void* aAnswer) {
  TAnswer& answer = *static_cast<TAnswer*>(aAnswer);
  ++answer.calls;
  answer.isNull = aIsNull;
  if (aValue) {
    answer.value.assign(aValue->Ptr(), aValue->Length());
  }
}

// The VM, asked in the Java main thread.
JavaVM* gVm;
// Caches the VM on first use. vmtest::Env() belongs to the Java main thread, and SetUp calls this
// there, so gVm is set before any other thread calls Attached.
JavaVM* Vm() {
  if (!gVm) {
    vmtest::Env()->GetJavaVM(&gVm);
  }
  return gVm;
}

// Whether the calling thread is attached; any thread may ask once the Java
// main thread has asked for the VM.
bool Attached() {
  JNIEnv* env = nullptr;
  // GetEnv returns JNI_EDETACHED, not JNI_OK, for a thread that the VM has not attached.
  return gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_1) == JNI_OK;
}

// Runs in the user-interface thread for each client request; the last two arguments are ignored.
// Requests that nothing matches return 0.
TInt Handle(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  TInt result = 0;
  if (AnswerRegistryRequest(gUiThread->Poster(), aCode, a0, a1, result)) {
    return result;
  }
  switch (aCode) {
    case EControl_ProcessKeyEvent:
      Seen("processKey");
      return 0;
    case KPostRequest: {
      // a0 is not range-checked; the tests send only indices below the table's size.
      const TEventCase& row = KEventCases[a0];
      TTestWidget* widget = row.other ? gOtherWidget : gWidget;
      // make runs here, so the runnable is created and posted from the user-interface thread.
      gUiThread->Poster().PostEvent(row.make(widget->getData()));
      return 0;
    }
    case KPropertyRequest: {
      // Both arguments are AddressValue results of objects on the test's stack. They stay valid
      // because the test is still inside Request.
      TAnswer& answer = *AddressOf<TAnswer>(a1);
      Info_GetProperty(AddressValue(&gDisplay), AddressOf<TDesC16>(a0), &OnAnswer, &answer);
      // After answering a query, the user-interface thread is expected to be detached again;
      // PropertyTest checks for "detached".
      Seen(Attached() ? "attached" : "detached");
      return 0;
    }
  }
  return 0;
}

// Tests read the record as soon as this returns, so they rely on it waiting for Handle to finish.
TInt Request(TInt aCode, TInt a0 = 0, TInt a1 = 0) {
  return GetClientSession()->SendMessageAndWait(aCode, a0, a1, 0, 0);
}

// Asks the Java harness's static takeRecord for the latest record. If the call throws, "(threw)"
// is returned. Local references are deleted so that repeated calls in the main thread do not
// accumulate them.
std::string TakeRecord() {
  JNIEnv* env = vmtest::Env();
  jclass harness = env->FindClass("bindingtest/Harness");
  jmethodID take = env->GetStaticMethodID(harness, "takeRecord", "()Ljava/lang/String;");
  jstring record = jstring(env->CallStaticObjectMethod(harness, take));
  if (env->ExceptionCheck()) {
    return "(threw)";
  }
  const char* chars = env->GetStringUTFChars(record, nullptr);
  std::string text = chars;
  env->ReleaseStringUTFChars(record, chars);
  env->DeleteLocalRef(record);
  env->DeleteLocalRef(harness);
  return text;
}

// The registry is set up once per process: a second registration of an id
// would stop the VM.
class BindingVmTest : public vmtest::VmTest {
protected:
  // The static flag makes registration happen only in the first test's SetUp. The four addresses
  // go to setUp(IIII) as ints. Every SetUp then fetches the VM and drains any leftover record and
  // seen list, so each test starts empty.
  void SetUp() override {
    vmtest::VmTest::SetUp();
    static bool setUp = false;
    if (!setUp) {
      setUp = true;
      JNIEnv* env = vmtest::Env();
      jclass harness = env->FindClass("bindingtest/Harness");
      ASSERT_NE(harness, nullptr);
      jmethodID method = env->GetStaticMethodID(harness, "setUp", "(IIII)V");
      ASSERT_NE(method, nullptr);
      env->CallStaticVoidMethod(harness, method, AddressValue(&gDisplay), AddressValue(gWidget),
                                AddressValue(&gOtherDisplay), AddressValue(gOtherWidget));
      ASSERT_FALSE(env->ExceptionCheck());
    }
    Vm();
    TakeRecord();
    TakeSeen();
  }
};

// The parameter is a row index into KEventCases.
class EventTest : public BindingVmTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(EventTest, ReachesTheRegisteredMethodWithItsValues) {
  const TEventCase& row = KEventCases[GetParam()];
  Request(KPostRequest, TInt(GetParam()));
  EXPECT_EQ(TakeRecord(), row.reaches);
  EXPECT_EQ(TakeSeen(), row.seen);
}

// Range excludes its end, so there is exactly one case per row, named by the row's name.
INSTANTIATE_TEST_SUITE_P(Ids, EventTest, ::testing::Range(size_t(0), std::size(KEventCases)),
                         [](const auto& aInfo) { return std::string(KEventCases[aInfo.param].name); });

// Runs an event in a fresh std::thread that the VM has not attached. Afterwards that thread must
// be detached again, while the main thread stays attached.
TEST_F(BindingVmTest, AThreadNotAttachedIsAttachedForTheUpCallAndDetachedAfter) {
  EventRunnable* event = new IntegerCallbackRunnable(gWidget->getData(), &ListCallback, 7, 8);
  // Run is called directly rather than through PostEvent, so the poster is supplied here.
  event->setEventPoster(&gUiThread->Poster());
  bool attachedAfter = true;
  // Fetched here because Vm() would use vmtest::Env(), which belongs to the Java main thread.
  JavaVM* vm = Vm();
  std::thread([&] {
    event->Run();
    delete event;
    JNIEnv* env = nullptr;
    attachedAfter = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_1) == JNI_OK;
    // The thread ends its client session before it exits.
    ReleaseClientSession();
  }).join();
  EXPECT_EQ(TakeRecord(), "w.list 7 8");
  EXPECT_FALSE(attachedAfter);
  EXPECT_TRUE(Attached());
}

struct TPropertyCase {
  const char* name;
  const char16_t* property;
  // When answer is null, the expected isNull is 1 and the expected value is empty.
  const char16_t* answer;  // null: Java answers null
};

const TPropertyCase KPropertyCases[] = {
    {"Shadow", u"com.vyx.qop.awt.symbian.WindowShadowDisabled", u"true"},
    {"LineSeparator", u"line.separator", u"\n"},
    {"NullAnswer", u"none", nullptr},
};

class PropertyTest : public BindingVmTest, public ::testing::WithParamInterface<TPropertyCase> {};

// Queries once through the user-interface thread and once directly in the Java main thread. Each
// query must call OnAnswer exactly once, and Java records both queries in that order.
TEST_P(PropertyTest, AnswersInTheUserInterfaceThreadAndInAJavaThread) {
  const TPropertyCase& c = GetParam();
  TPtrC16 property(c.property);
  TAnswer fromUi;
  Request(KPropertyRequest, AddressValue(&property), AddressValue(&fromUi));
  EXPECT_EQ(TakeSeen(), "detached");
  TAnswer fromJava;
  Info_GetProperty(AddressValue(&gDisplay), &property, &OnAnswer, &fromJava);
  EXPECT_TRUE(Attached());
  for (const TAnswer* answer : {&fromUi, &fromJava}) {
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->isNull, c.answer ? 0 : 1);
    EXPECT_EQ(answer->value, c.answer ? c.answer : u"");
  }
  const std::u16string property16(c.property);
  // Copies each char16_t into a char, which only works because the property names are ASCII. For
  // example, u"none" becomes "none".
  const std::string name(property16.begin(), property16.end());
  EXPECT_EQ(TakeRecord(), "display.property " + name + " display.property " + name);
}

INSTANTIATE_TEST_SUITE_P(Queries, PropertyTest, ::testing::ValuesIn(KPropertyCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// gOtherDisplay has no property method in Java, so OnAnswer is never called and calls stays at its
// initial 0.
TEST_F(BindingVmTest, AQueryOfADisplayWithoutThePropertyMethodLeavesTheDefault) {
  TPtrC16 property(u"line.separator");
  TAnswer answer;
  Info_GetProperty(AddressValue(&gOtherDisplay), &property, &OnAnswer, &answer);
  EXPECT_EQ(answer.calls, 0);
}

struct TErrorCase {
  const char* name;
  const char* function;
  int code;
  const char16_t* message;
  // The expected record: the function, the code, then the message or "null".
  const char* reaches;
};

const TErrorCase KErrorCases[] = {
    {"WithMessage", "Image_NewFromFile", -8, u"Error creating image", "Image_NewFromFile -8 Error creating image"},
    {"WithoutMessage", "Sound_Play", -3, nullptr, "Sound_Play -3 null"},
};

class ErrorTest : public BindingVmTest, public ::testing::WithParamInterface<TErrorCase> {};

TEST_P(ErrorTest, ReachesTheJavaErrorHandler) {
  const TErrorCase& c = GetParam();
  int flag = 0;
  // convertToNativeString sets flag, which is passed on in the error struct. A null message keeps
  // flag at 0, and Java sees null.
  TDesC16* message =
      c.message ? convertToNativeString(c.message, int(std::char_traits<char16_t>::length(c.message)), &flag) : nullptr;
  KIV_ErrorStruct error = {c.code, message, flag};
  KIV_ErrorHandler(vmtest::Env(), c.function, &error);
  EXPECT_EQ(TakeRecord(), c.reaches);
}

INSTANTIATE_TEST_SUITE_P(Records, ErrorTest, ::testing::ValuesIn(KErrorCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(BindingVmTest, ReplacedTargetsAreReleasedAndEventsReachTheCurrentOne) {
  JNIEnv* env = vmtest::Env();
  jclass harness = env->FindClass("bindingtest/Harness");
  jmethodID replace = env->GetStaticMethodID(harness, "replaceTarget", "(I)V");
  // Replaces the Java target registered for gWidget. The event posted next must reach the new
  // target.
  env->CallStaticVoidMethod(harness, replace, AddressValue(gWidget));
  ASSERT_FALSE(env->ExceptionCheck());
  // Row 0 of KEventCases is Button, so this depends on that row's position.
  Request(KPostRequest, 0);
  EXPECT_EQ(TakeRecord(), "w.button");
}

// The toolkit's fatal errors stop the VM, so each runs in a child process
// of this program, whose VM's abort hook ends it with KFatalExit.
const int KFatalExit = 3;
const char KFatalOption[] = "--fatal=";

struct TFatalCase {
  const char* name;
  const char* message;
};

const TFatalCase KFatalCases[] = {
    {"DuplicateId", "An event callback with that ID has already been registered"},
    {"NoRegistry", "Display_GetCallbacks() returned NULL and should not have"},
    {"NoHandler", "Error occured and no error handler has been set"},
};

// Set from argv[0] in main, so FatalTest can rerun this same executable as a child.
std::string gProgram;

class FatalTest : public vmtest::VmTest, public ::testing::WithParamInterface<TFatalCase> {};

TEST_P(FatalTest, StopsTheVmWithItsMessage) {
  // For example, "prog --fatal=DuplicateId 2>&1"; stderr is merged so the VM's fatal message can
  // be read from the pipe.
  const std::string command = gProgram + " " + KFatalOption + GetParam().name + " 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, child)) {
    output += buffer;
  }
  // pclose returns the child's wait status, which WIFEXITED and WEXITSTATUS then decode.
  const int status = pclose(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == KFatalExit) << status << "\n" << output;
  EXPECT_NE(output.find(std::string("FATAL ERROR in native method: ") + GetParam().message), std::string::npos)
      << output;
}

INSTANTIATE_TEST_SUITE_P(Errors, FatalTest, ::testing::ValuesIn(KFatalCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Lookup binds this to Java_bindingtest_Fatal_reportError. It reports the same record as the
// WithoutMessage error case, but from inside a Java native call.
extern "C" void ReportError(JNIEnv* aEnv, jclass) {
  KIV_ErrorStruct error = {-3, nullptr, 0};
  KIV_ErrorHandler(aEnv, "Sound_Play", &error);
}

void FatalAbort() {
  // _exit skips stdio flushing, so stdout is flushed first for the parent's pipe to get everything
  // printed.
  std::fflush(stdout);
  _exit(KFatalExit);
}

// Adds the one native of bindingtest.Fatal to those that LookupNative resolves.
TTarnFunc Lookup(const char* aName) {
  return LookupNative(aName, {{"Java_bindingtest_Fatal_reportError", reinterpret_cast<TTarnFunc>(&ReportError)}});
}

}  // namespace

int main(int aArgc, char** aArgv) {
  // The user-interface thread, with Handle as its request handler, must be running before any test
  // sends a request.
  TUiThread uiThread(&Handle);
  if (uiThread.Started() != KErrNone) {
    return 1;
  }
  gUiThread = &uiThread;
  TTestWidget widget(gDisplay);
  TTestWidget otherWidget(gOtherDisplay);
  gWidget = &widget;
  gOtherWidget = &otherWidget;
  TTarnConfig config;
  config.iClassPath = {TARN_VMTEST_JAR, KIV_JAVA_CLASS_DIR, BINDINGTEST_CLASSES};
  config.iLookup = &Lookup;
  // Unresolved natives are ignored.
  config.iMissing = [](const std::string&) {};
  gProgram = aArgv[0];
  int result = 0;
  // A single "--fatal=" argument selects child mode. For "--fatal=NoRegistry", bindingtest.Fatal
  // gets "NoRegistry" and the decimal address of gDisplay.
  if (aArgc == 2 && std::strncmp(aArgv[1], KFatalOption, std::strlen(KFatalOption)) == 0) {
    config.iNativeClasses = {"com/vyx/kiv/r7kt/OS", "bindingtest/Fatal"};
    config.iMainClass = "bindingtest.Fatal";
    config.iArgs = {aArgv[1] + std::strlen(KFatalOption), std::to_string(AddressValue(&gDisplay))};
    config.iAbort = &FatalAbort;
    // Under emulation the VM has been seen to crash walking a compiled frame
    // while it reports the fatal error.
    vmtest::AddEmulationOptions(config.iOptions);
    // A fatal error is expected to end the child through FatalAbort with status 3. Returning from
    // main yields 0, and any other result yields 1.
    result = TarnRun(config) == KTarnMainReturned ? 0 : 1;
  } else {
    // Otherwise the gtest suite runs under the VM with this configuration.
    result = vmtest::Main(aArgc, aArgv, config);
  }
  // Stopped from a client thread of its own; the widgets leave the
  // registry first.
  TUiThread::StopFromClient();
  return result;
}
