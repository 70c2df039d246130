// The natives' helpers, the error up-call, the callback registry and its
// up-calls, and the property query, over a recording JNI environment that
// can fail any of its functions. The toolkit's C interface below them is a
// recording stand-in here.
#include <callbacks.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <e32base.h>
#include <e32std.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <tavoclientsession.h>
#include <typeconverter.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "callbackregistry.h"
#include "fakejni.h"
#include "jnihelpers.h"

namespace {

// The C interface the registry uses: a display handle is the address of a
// registry slot; widgets keep their targets here.
struct TCInterface {
  // Each widget handle's current target, as Widget_SetCallbackTarget stores it; operator[] inserts
  // a null entry for a handle not seen before, and TearDown frees every target still held here.
  std::map<int, CallbackTarget*> iTargets;
  // What Widget_GetDisplay answers for every widget; NewTarget sets it only after the target is
  // made, so a new target starts without a display and resolves it at its first event.
  int iDisplayOfWidgets = 0;
  // Counts Widget_GetDisplay calls, so that a test can see a second event does not resolve the
  // display again.
  int iGetDisplayCalls = 0;
  // The request is not made, as the C interface does without a session.
  bool iWithoutSession = false;
};
// Shared by the C functions below and the tests; SetUp resets it to its defaults before each test.
TCInterface gC;

}  // namespace

extern "C" {
// The handle is the address of the slot that holds the registry pointer, so InitCallbacks writing
// here is what fills the fixture's iRegistry.
void Display_SetCallbacks(int aDisplayHandle, CallbackLookup* aCallbacks) {
  *AddressOf<CallbackLookup*>(aDisplayHandle) = aCallbacks;
}
// Handle 0 answers null without reading a slot; a slot never filled also answers null, which is
// how registering without a registry fails.
CallbackLookup* Display_GetCallbacks(int aDisplayHandle) {
  return aDisplayHandle ? *AddressOf<CallbackLookup*>(aDisplayHandle) : nullptr;
}
// Answers the previous target so that the caller can release it; with iWithoutSession set, a
// thread without a session gets null and nothing is stored.
CallbackTarget* Widget_SetCallbackTarget(int aWidgetHandle, CallbackTarget* aTarget) {
  // No toolkit server runs here: the thread gets no session.
  if (gC.iWithoutSession && !GetClientSession()) return nullptr;
  // For an unseen handle operator[] inserts null, so a first target answers null as its previous
  // one.
  CallbackTarget* previous = gC.iTargets[aWidgetHandle];
  gC.iTargets[aWidgetHandle] = aTarget;
  return previous;
}
// Every widget answers the same display, whatever its handle.
int Widget_GetDisplay(int) {
  ++gC.iGetDisplayCalls;
  return gC.iDisplayOfWidgets;
}
}

namespace {

// Makes the registry of the display with handle aHandle, aDisplay being its display object.
void InitCallbacks(JNIEnv* aEnv, jint aHandle, jobject aDisplay) {
  Java_com_vyx_kiv_r7kt_OS_Display_1InitCallbacks(aEnv, nullptr, aHandle, aDisplay);
}

// A string the VM would pass: the fake's GetStringUTFChars answers the
// pointer itself.
jstring JavaText(const char* aText) { return reinterpret_cast<jstring>(const_cast<char*>(aText)); }

// Each test gets a fresh recording JNI, a cleanup stack, the C functions' state reset and a
// registry slot whose address serves as the display handle.
class BindingTest : public ::testing::Test {
protected:
  // The watched message and its free count are cleared, so that an error case counts only the
  // frees of its own message.
  void SetUp() override {
    iCleanup = CTrapCleanup::New();
    gC = {};
    gWatched = nullptr;
    gWatchedFrees = 0;
  }
  // __UHEAP_RESET clears an allocation failure that was set but never used, so it cannot hit the
  // frees below or the next test; every test must also end with no JNI call made while an
  // exception was pending.
  void TearDown() override {
    __UHEAP_RESET;
    EXPECT_EQ(iJni.iCallsWhilePending, 0) << iJni.Calls();
    for (auto& [handle, target] : gC.iTargets) {
      User::Free(target);
    }
    FreeRegistry();
    delete iCleanup;
  }
  // The toolkit keeps a display's registry for the life of the process;
  // a test frees the one it made, entries and buckets too.
  void FreeRegistry() {
    // Nothing to free when InitCallbacks failed or never ran.
    if (!iRegistry) return;
    // Each bucket's list is walked by reading next before its entry is freed.
    for (int bucket = 0; bucket < CallbackLookup::KBuckets; ++bucket) {
      CallbackEntry* entry = iRegistry->callbacks[bucket].load();
      while (entry) {
        CallbackEntry* next = entry->next.load();
        User::Free(entry);
        entry = next;
      }
    }
    // The bucket table and the lookup go last; the slot is set back to null so a second NewDisplay
    // in the same test and TearDown both start from an empty slot.
    User::Free(iRegistry->callbacks);
    User::Free(iRegistry);
    iRegistry = nullptr;
  }
  // A display with a registry, filled with ids 0 to 14 and the property.
  int NewDisplay(bool aRegister = true) {
    // The display object is TFakeJni::Object(9), which InstallsARegistryOrNothing checks.
    InitCallbacks(iJni.Env(), AddressValue(&iRegistry), TFakeJni::Object(9));
    if (aRegister) {
      // Ids 0 to 14 give one entry for each of the fifteen cases of KCallbackCases.
      for (int id = 0; id <= 14; ++id) {
        Register(id);
      }
      Register(KPropertyCallbackId);
    }
    // The setup's calls are cleared so that Calls() shows only what the test's own steps made.
    iJni.iCalls.clear();
    return AddressValue(&iRegistry);
  }
  // Every registration uses the same class and method name; only the id differs between them.
  void Register(int aId) {
    Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback(iJni.Env(), nullptr, AddressValue(&iRegistry), aId,
                                                       JavaText("test/Widget"), JavaText("method"));
  }
  // The Java target of widget aWidget is Object(20 + aWidget); the display is set after SetData,
  // so the target is made without one.
  CallbackTarget* NewTarget(int aWidget) {
    Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, aWidget, TFakeJni::Object(20 + aWidget));
    gC.iDisplayOfWidgets = AddressValue(&iRegistry);
    iJni.iCalls.clear();
    return gC.iTargets[aWidget];
  }

  CTrapCleanup* iCleanup = nullptr;
  TFakeJni iJni;
  // The slot whose address is the display handle; it holds the registry once InitCallbacks has
  // succeeded.
  CallbackLookup* iRegistry = nullptr;
};

// The error up-call, on every path: what reaches respond, and how often the
// record's message is freed.
struct TErrorCase {
  const char* name;
  const char* fail;  // the JNI function that fails, or ""
  bool noHandler;
  // Whether the record carries a message at all.
  bool message;
  // The record's free_error_string flag.
  int freeFlag;
  // Whether the handler gets as far as calling respond.
  bool responds;
  // How often the watched message is expected to be freed.
  int frees;
};

// A failure at any step still frees an owned message exactly once, while a borrowed message (flag
// 0) or a missing one is never freed.
const TErrorCase KErrorCases[] = {
    {"WithOwnedMessage", "", false, true, 1, true, 1},
    {"WithBorrowedMessage", "", false, true, 0, true, 0},
    {"WithoutMessage", "", false, false, 1, true, 0},
    {"ClassMissing", "FindClass", false, true, 1, false, 1},
    {"FieldMissing", "GetStaticFieldID", false, true, 1, false, 1},
    {"NameNotConverted", "NewStringUTF", false, true, 1, false, 1},
    {"MessageNotConverted", "NewString", false, true, 1, false, 1},
    {"HandlerClassMissing", "GetObjectClass", false, true, 1, false, 1},
    {"NoRespondMethod", "GetMethodID", false, true, 1, false, 1},
};

class ErrorHandlerTest : public BindingTest, public ::testing::WithParamInterface<TErrorCase> {};

TEST_P(ErrorHandlerTest, FreesAnOwnedMessageOnceAndRespondsWhenItCan) {
  const TErrorCase& c = GetParam();
  // An empty name makes no JNI function fail.
  iJni.iFail = {c.fail};
  int flag = 0;
  // The conversion's own flag is unused here; the record takes the case's freeFlag instead.
  TDesC16* message = c.message ? convertToNativeString(u"bad", 3, &flag) : nullptr;
  gWatched = message;
  KIV_ErrorStruct error = {-8, message, c.freeFlag};
  KIV_ErrorHandler(iJni.Env(), "Image_NewFromFile", &error);
  if (KIV_FREES_COUNTED) {
    EXPECT_EQ(gWatchedFrees, c.frees);
  }
  EXPECT_EQ(iJni.Called("CallVoidMethodA"), c.responds) << iJni.Calls();
  if (c.responds) {
    // respond gets three arguments: the C function's name, the code and the message string, or
    // null when there is none.
    ASSERT_EQ(iJni.iArgs.size(), 3u);
    EXPECT_EQ(iJni.iStrings.front(), "Image_NewFromFile");
    EXPECT_EQ(iJni.iArgs[1].i, -8);
    EXPECT_EQ(iJni.iArgs[2].l == nullptr, !c.message);
    if (c.message) {
      EXPECT_EQ(iJni.iStrings.back(), "bad");
    }
  }
  gWatched = nullptr;
  // Without counted frees, a message the handler already freed is not freed a second time.
  if (KIV_FREES_COUNTED || c.frees == 0) User::Free(message);
}

INSTANTIATE_TEST_SUITE_P(Paths, ErrorHandlerTest, ::testing::ValuesIn(KErrorCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// With iHandler null, the handler raises a fatal error, which arrives here as TFatalError carrying
// the message checked below.
TEST_F(BindingTest, NoErrorHandlerStopsTheVm) {
  iJni.iHandler = nullptr;
  KIV_ErrorStruct error = {-3, nullptr, 0};
  EXPECT_THROW(
      {
        try {
          KIV_ErrorHandler(iJni.Env(), "Sound_Play", &error);
        } catch (const TFatalError& aError) {
          EXPECT_STREQ(aError.what(), "Error occured and no error handler has been set");
          throw;
        }
      },
      TFatalError);
}

// KIV_SetError also clears the message and its flag; both setters take a null record without
// effect.
TEST_F(BindingTest, ErrorSettersFillAllThreeFieldsAndIgnoreANullRecord) {
  TPtrC16 text(u"x", 1);
  KIV_ErrorStruct error = {0, nullptr, 0};
  KIV_SetErrorMessage(&error, -5, &text, 1);
  EXPECT_EQ(error.error_code, -5);
  EXPECT_EQ(error.error_string, &text);
  EXPECT_EQ(error.free_error_string, 1);
  KIV_SetError(&error, -4);
  EXPECT_EQ(error.error_code, -4);
  EXPECT_EQ(error.error_string, nullptr);
  EXPECT_EQ(error.free_error_string, 0);
  KIV_SetErrorMessage(nullptr, -5, &text, 1);
  KIV_SetError(nullptr, -4);
}

// A null view and a view without data both answer null without any JNI call; an empty view with
// data makes the empty Java string.
TEST_F(BindingTest, StringConversions) {
  EXPECT_EQ(convertToJavaString(iJni.Env(), nullptr), nullptr);
  TPtrC16 noData(nullptr, 0);
  EXPECT_EQ(convertToJavaString(iJni.Env(), &noData), nullptr);
  EXPECT_TRUE(iJni.iCalls.empty()) << iJni.Calls();
  TPtrC16 empty(u"", 0);
  EXPECT_NE(convertToJavaString(iJni.Env(), &empty), nullptr);
  EXPECT_EQ(iJni.iStrings, std::vector<std::string>{""});
  EXPECT_EQ(convertToJavaStringUTF(iJni.Env(), nullptr), nullptr);
}

// The fake records each stored element as index=value, so the order of the stores shows in
// iStrings.
TEST_F(BindingTest, IntArraysStoreEachElementInOrder) {
  EXPECT_NE(createJavaInsets(iJni.Env(), 1, 2, 3, 4), nullptr);
  EXPECT_NE(createJavaPoint(iJni.Env(), 5, 6), nullptr);
  EXPECT_EQ(iJni.iStrings, (std::vector<std::string>{"0=1", "1=2", "2=3", "3=4", "0=5", "1=6"}));
  // When NewIntArray fails, each creator answers null after checking for the exception and stores
  // nothing.
  iJni.iFail = {"NewIntArray"};
  for (jintArray (*create)(JNIEnv*, int, int, int, int) : {&createJavaRect, &createJavaPaletteMasks}) {
    iJni.iCalls.clear();
    EXPECT_EQ(create(iJni.Env(), 1, 2, 3, 4), nullptr);
    EXPECT_EQ(iJni.Calls(), "NewIntArray ExceptionCheck");
    // The pending exception is cleared by hand, since TearDown counts calls made while one is
    // pending.
    iJni.iPending = false;
  }
}

TEST_F(BindingTest, StringArraysInListOrderAndStopAtAFailedConversion) {
  CDesC16ArrayFlat* list = new CDesC16ArrayFlat(4);
  list->AppendL(TPtrC16(u"a", 1));
  list->AppendL(TPtrC16(u"bc", 2));
  list->AppendL(TPtrC16(u"", 0));
  EXPECT_NE(convertToJavaStringArray(iJni.Env(), list), nullptr);
  EXPECT_EQ(iJni.iStrings, (std::vector<std::string>{"a", "bc", ""}));
  // A null list still answers an array.
  EXPECT_NE(convertToJavaStringArray(iJni.Env(), nullptr), nullptr);
  iJni.iCalls.clear();
  iJni.iFail = {"NewString"};
  EXPECT_EQ(convertToJavaStringArray(iJni.Env(), list), nullptr);
  // A failed NewString stops the conversion at the first string: the local frame pushed for the
  // elements is popped again and null is answered.
  EXPECT_EQ(iJni.Calls(), "FindClass NewObjectArray ExceptionCheck PushLocalFrame NewString PopLocalFrame");
  delete list;
}

TEST_F(BindingTest, OutOfMemoryIsThrownWithItsMessage) {
  throwOutOfMemoryError(iJni.Env(), "Failed to allocate space for callback entry");
  EXPECT_EQ(iJni.Calls(), "FindClass ThrowNew");
  EXPECT_EQ(iJni.iStrings.back(), "Failed to allocate space for callback entry");
  iJni.Reset();
  // When FindClass fails, ThrowNew is never reached.
  iJni.iFail = {"FindClass"};
  throwOutOfMemoryError(iJni.Env(), "x");
  EXPECT_EQ(iJni.Calls(), "FindClass ExceptionCheck");
}

// Display_InitCallbacks with each allocation failing in turn.
struct TInitCase {
  const char* name;
  // The allocation that __UHEAP_FAILNEXT makes fail, counted from 1; 0 fails none.
  int failAllocation;  // 0: none
  const char* failJni;
  const char* thrown;  // "" when nothing is thrown
  bool installed;
};

// The lookup is allocated first and the bucket table second; a failed global reference throws
// nothing of its own but still installs nothing.
const TInitCase KInitCases[] = {
    {"Succeeds", 0, "", "", true},
    {"NoLookup", 1, "", "Failed to allocate space for callback lookup", false},
    {"NoTable", 2, "", "Failed to allocate space for callback table", false},
    {"NoGlobalReference", 0, "NewGlobalRef", "", false},
};

class InitCallbacksTest : public BindingTest, public ::testing::WithParamInterface<TInitCase> {};

TEST_P(InitCallbacksTest, InstallsARegistryOrNothing) {
  const TInitCase& c = GetParam();
  iJni.iFail = {c.failJni};
  if (c.failAllocation) {
    __UHEAP_FAILNEXT(c.failAllocation);
  }
  InitCallbacks(iJni.Env(), AddressValue(&iRegistry), TFakeJni::Object(9));
  // Any failed step leaves the slot null: the registry is installed whole or not at all.
  EXPECT_EQ(iRegistry != nullptr, c.installed);
  EXPECT_EQ(iJni.Called("ThrowNew"), *c.thrown != 0);
  if (*c.thrown) {
    EXPECT_EQ(iJni.iStrings.back(), c.thrown);
  }
  if (iRegistry) {
    // The registry keeps the VM and the display object for later up-calls.
    EXPECT_EQ(iRegistry->vm, iJni.Vm());
    EXPECT_EQ(iRegistry->displayObject, TFakeJni::Object(9));
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, InitCallbacksTest, ::testing::ValuesIn(KInitCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Every registered id, the negative one and the property's included, is found as itself; ids never
// registered, 0 and a negative among them, answer null.
TEST_F(BindingTest, SharedBucketsFindEachIdAndNothingElse) {
  NewDisplay(false);
  for (const int id : {1, 21, 9, KPropertyCallbackId, -1}) {
    Register(id);
  }
  for (const int id : {1, 21, 9, KPropertyCallbackId, -1}) {
    CallbackEntry* entry = lookupCallback(iRegistry, id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_EQ(entry->id, id);
  }
  for (const int id : {41, 29, 0, -21}) {
    EXPECT_EQ(lookupCallback(iRegistry, id), nullptr) << id;
  }
}

// The duplicate is tried once as the first-registered id and once as the second, each time against
// a fresh registry.
TEST_F(BindingTest, ADuplicateIdStopsTheVmWhereverItStandsInItsBucket) {
  for (const int id : {1, 21}) {
    FreeRegistry();
    NewDisplay(false);
    Register(1);
    Register(21);
    Register(41);
    try {
      Register(id);
      ADD_FAILURE() << id;
    } catch (const TFatalError& aError) {
      EXPECT_STREQ(aError.what(), "An event callback with that ID has already been registered");
    }
  }
}

// Without NewDisplay the slot holds null, so the lookup finds no registry and the native stops the
// VM.
TEST_F(BindingTest, RegisteringWithoutARegistryStopsTheVm) {
  try {
    Register(1);
    ADD_FAILURE();
  } catch (const TFatalError& aError) {
    EXPECT_STREQ(aError.what(), "Display_GetCallbacks() returned NULL and should not have");
  }
}

TEST_F(BindingTest, RegistrationsThatCannotBeMadeRegisterNothing) {
  NewDisplay(false);
  const int display = AddressValue(&iRegistry);
  // A null class or method name is refused before any JNI call.
  Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback(iJni.Env(), nullptr, display, 1, nullptr, JavaText("m"));
  Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback(iJni.Env(), nullptr, display, 2, JavaText("C"), nullptr);
  EXPECT_TRUE(iJni.iCalls.empty()) << iJni.Calls();
  // A class name that cannot be pinned stops the registration right after GetStringUTFChars.
  iJni.iFail = {"GetStringUTFChars"};
  Register(3);
  EXPECT_EQ(iJni.Calls(), "GetStringUTFChars");
  iJni.Reset();
  // When the entry's allocation fails, OutOfMemoryError is thrown with this message.
  __UHEAP_FAILNEXT(1);
  Register(4);
  EXPECT_EQ(iJni.iStrings.back(), "Failed to allocate space for callback entry");
  iJni.Reset();
  // None of the four refused ids ends up registered.
  for (const int id : {1, 2, 3, 4}) {
    EXPECT_EQ(lookupCallback(iRegistry, id), nullptr) << id;
  }
}

TEST_F(BindingTest, WidgetDataReplacesAndReleasesTargets) {
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(30));
  CallbackTarget* first = gC.iTargets[7];
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->target, TFakeJni::Object(30));
  EXPECT_EQ(first->widgetHandle, 7);
  // No display yet: it is resolved at the first event.
  EXPECT_EQ(first->displayHandle, 0);
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(31));
  // Replacing the target releases the old global reference, so one reference is held, not two.
  EXPECT_EQ(iJni.iGlobalRefs, 1);
  EXPECT_EQ(gC.iTargets[7]->target, TFakeJni::Object(31));
  // A null object removes the target and releases its reference.
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, nullptr);
  EXPECT_EQ(iJni.iGlobalRefs, 0);
  EXPECT_EQ(gC.iTargets[7], nullptr);
}

TEST_F(BindingTest, WidgetDataWithoutMemoryKeepsNoReference) {
  // When the target's allocation fails, no global reference is kept and OutOfMemoryError is
  // thrown.
  __UHEAP_FAILNEXT(1);
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(30));
  EXPECT_EQ(iJni.iGlobalRefs, 0);
  EXPECT_EQ(iJni.iStrings.back(), "Failed to allocate space for callback target");
  EXPECT_TRUE(gC.iTargets.empty());
  // The pending exception is cleared before the next native call.
  iJni.iPending = false;
  // A failed NewGlobalRef makes no target.
  iJni.iFail = {"NewGlobalRef"};
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(30));
  EXPECT_TRUE(gC.iTargets.empty());
}

// In a thread of its own, whose last request's error stays its own.
TEST_F(BindingTest, WidgetDataThatNoRequestInstallsKeepsNoReference) {
  // A first target, object 30, is installed while the thread still has its session.
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(30));
  gC.iWithoutSession = true;
  // The new thread has no session, so the C side refuses the target and the native must drop the
  // reference it took for it.
  std::thread java([&] { Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 7, TFakeJni::Object(31)); });
  java.join();
  EXPECT_EQ(iJni.iGlobalRefs, 1) << "the new target's reference is kept, or the old one's released";
  ASSERT_NE(gC.iTargets[7], nullptr);
  // The old target stays installed.
  EXPECT_EQ(gC.iTargets[7]->target, TFakeJni::Object(30));
}

// Handle 0 names no widget: no reference is taken and no request is made.
TEST_F(BindingTest, WidgetDataForNoWidgetMakesNoTarget) {
  Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(iJni.Env(), nullptr, 0, TFakeJni::Object(30));
  EXPECT_EQ(iJni.iGlobalRefs, 0);
  EXPECT_TRUE(gC.iTargets.empty()) << "no request for handle 0";
}

// The fifteen event callbacks: signature, receiver and arguments.
struct TCallbackCase {
  const char* name;
  // The timer's event goes to the display, so it gets the display handle in place of a target.
  void (*call)(CallbackTarget*, int);  // the display handle for the timer
  const char* signature;
  // The recorded jint arguments the method is expected to get, in order.
  std::vector<jint> args;
  // Whether the event is sent to the display object rather than to the widget's target.
  bool onDisplay;
};

// Each case drives one event function with fixed values; a signature ending in Z answers a
// boolean.
const TCallbackCase KCallbackCases[] = {
    {"Button", [](CallbackTarget* t, int) { ButtonCallback(t); }, "()V", {}, false},
    {"List", [](CallbackTarget* t, int) { ListCallback(t, 3, 2); }, "(II)V", {3, 2}, false},
    {"Shell", [](CallbackTarget* t, int) { ShellCallback(t, 201); }, "(I)V", {201}, false},
    {"Scrollbar", [](CallbackTarget* t, int) { ScrollbarCallback(t, 50, 4); }, "(II)V", {50, 4}, false},
    {"Choice", [](CallbackTarget* t, int) { ChoiceCallback(t, 6); }, "(I)V", {6}, false},
    {"ControlKey",
     [](CallbackTarget* t, int) { ControlKeyCallback(t, 1, 0xE9, 65, 2); },
     "(ICII)Z",
     {1, 0xE9, 65, 2},
     false},
    {"TextModify", [](CallbackTarget* t, int) { TextModifyCallback(t); }, "()V", {}, false},
    {"Pointer",
     [](CallbackTarget* t, int) { PointerCallback(t, 1, 10, 20, 1, 8); },
     "(IIIII)V",
     {1, 10, 20, 1, 8},
     false},
    {"MenuSelection", [](CallbackTarget* t, int) { MenuSelectionCallback(t, 4); }, "(I)V", {4}, false},
    {"Focus", [](CallbackTarget* t, int) { FocusCallback(t, 1); }, "(I)V", {1}, false},
    {"Paint", [](CallbackTarget* t, int) { PaintCallback(t, 1, 2, 30, 40); }, "(IIII)V", {1, 2, 30, 40}, false},
    {"ShellResize", [](CallbackTarget* t, int) { ShellResizeCallback(t, 240, 294); }, "(II)V", {240, 294}, false},
    {"ShellMove", [](CallbackTarget* t, int) { ShellMoveCallback(t, -5, 7); }, "(II)V", {-5, 7}, false},
    {"DisplayTimer", [](CallbackTarget*, int d) { DisplayTimerCallback(d, 12); }, "(I)V", {12}, true},
    {"Combo", [](CallbackTarget* t, int) { ComboCallback(t, 2); }, "(I)V", {2}, false},
};

class CallbackTest : public BindingTest, public ::testing::WithParamInterface<TCallbackCase> {};

TEST_P(CallbackTest, CallsTheRegisteredMethodWithTheEventsValues) {
  const TCallbackCase& c = GetParam();
  const int display = NewDisplay();
  CallbackTarget* target = NewTarget(5);
  c.call(target, display);
  const std::string call = std::string(c.signature).back() == 'Z' ? "CallBooleanMethodV"
                           : c.onDisplay                          ? "CallObjectMethodV"
                                                                  : "CallVoidMethodV";
  // The timer's CallVoidMethod goes through CallVoidMethodV too.
  EXPECT_TRUE(iJni.Called(c.onDisplay ? "CallVoidMethodV" : call)) << iJni.Calls();
  // The fake keeps the arguments of the last up-call; their count must match the case's.
  ASSERT_EQ(iJni.iArgs.size(), c.args.size());
  for (size_t i = 0; i < c.args.size(); ++i) {
    EXPECT_EQ(iJni.iArgs[i].i, c.args[i]) << i;
  }
  // Resolved once: a second event asks neither the display nor the class.
  const int getDisplayCalls = gC.iGetDisplayCalls;
  iJni.iCalls.clear();
  c.call(target, display);
  EXPECT_FALSE(iJni.Called("FindClass")) << iJni.Calls();
  EXPECT_EQ(gC.iGetDisplayCalls, getDisplayCalls);
}

INSTANTIATE_TEST_SUITE_P(Ids, CallbackTest, ::testing::ValuesIn(KCallbackCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

// Without registered entries, or without a target, events do nothing and a key answers 0; no
// environment is even asked for.
TEST_F(BindingTest, EventsWithoutAnEntryOrTargetDoNothing) {
  NewDisplay(false);
  CallbackTarget* target = NewTarget(5);
  ListCallback(target, 1, 1);
  EXPECT_EQ(ControlKeyCallback(target, 1, 'a', 65, 0), 0);
  DisplayTimerCallback(AddressValue(&iRegistry), 1);
  ButtonCallback(nullptr);
  EXPECT_EQ(ControlKeyCallback(nullptr, 1, 'a', 65, 0), 0);
  EXPECT_FALSE(iJni.Called("GetEnv")) << iJni.Calls();
}

TEST_F(BindingTest, KeyAnswerFollowsJavaAndAFailedAttachConsumesTheKey) {
  NewDisplay();
  CallbackTarget* target = NewTarget(5);
  iJni.iBooleanResult = JNI_FALSE;
  EXPECT_EQ(ControlKeyCallback(target, 1, 'a', 65, 0), 0);
  iJni.iBooleanResult = JNI_TRUE;
  EXPECT_EQ(ControlKeyCallback(target, 1, 'a', 65, 0), 1);
  // When the thread cannot be attached, the key answers 1 whatever Java would have said, and
  // nothing is detached because nothing was attached.
  iJni.iEnvStatus = JNI_EDETACHED;
  iJni.iAttachStatus = JNI_ERR;
  iJni.iBooleanResult = JNI_FALSE;
  EXPECT_EQ(ControlKeyCallback(target, 1, 'a', 65, 0), 1);
  EXPECT_FALSE(iJni.Called("DetachCurrentThread"));
}

// A widget disposed with its target still set: the toolkit frees the
// target through the display's registry, from the user-interface thread,
// which the VM need not know.
TEST_F(BindingTest, ATargetThatADisposedWidgetStillHadIsReleased) {
  NewDisplay();
  CallbackTarget* target = NewTarget(5);
  gC.iTargets.erase(5);  // the widget is gone
  const int references = iJni.iGlobalRefs;
  releaseCallbackTarget(nullptr, target);
  EXPECT_EQ(iJni.iGlobalRefs, references) << "nothing is released without a registry";
  // A detached thread is attached for the deletion and detached again afterwards, leaving no
  // attachment.
  iJni.iEnvStatus = JNI_EDETACHED;
  releaseCallbackTarget(iRegistry, target);
  EXPECT_EQ(iJni.Calls(), "GetEnv AttachCurrentThread DeleteGlobalRef DetachCurrentThread");
  EXPECT_EQ(iJni.iGlobalRefs, references - 1);
  EXPECT_EQ(iJni.iAttached, 0);
}

TEST_F(BindingTest, AThreadNotAttachedIsAttachedForTheCallAndDetachedAfter) {
  NewDisplay();
  CallbackTarget* target = NewTarget(5);
  iJni.iEnvStatus = JNI_EDETACHED;
  ListCallback(target, 3, 2);
  // The first event resolves the method (FindClass, GetMethodID, then the class's local reference
  // is deleted); the call is followed by an exception check and the detach.
  EXPECT_EQ(iJni.Calls(),
            "GetEnv AttachCurrentThread ExceptionCheck FindClass GetMethodID DeleteLocalRef "
            "CallVoidMethodV ExceptionCheck DetachCurrentThread");
  EXPECT_EQ(iJni.iAttached, 0);
  iJni.iCalls.clear();
  iJni.iEnvStatus = JNI_OK;
  // On an attached thread with the method already known there is no attach, no lookup and no
  // detach.
  ListCallback(target, 3, 2);
  EXPECT_EQ(iJni.Calls(), "GetEnv ExceptionCheck CallVoidMethodV ExceptionCheck");
}

TEST_F(BindingTest, AMethodNotFoundIsReportedDroppedAndLookedUpAgain) {
  NewDisplay();
  CallbackTarget* target = NewTarget(5);
  // A missing method is described rather than called, and none is kept, so the next event looks it
  // up again.
  iJni.iFail = {"GetMethodID"};
  ListCallback(target, 3, 2);
  EXPECT_TRUE(iJni.Called("ExceptionDescribe"));
  EXPECT_FALSE(iJni.Called("CallVoidMethodV"));
  iJni.iFail = {};
  iJni.iCalls.clear();
  ListCallback(target, 3, 2);
  EXPECT_TRUE(iJni.Called("GetMethodID"));
  EXPECT_TRUE(iJni.Called("CallVoidMethodV"));
}

TEST_F(BindingTest, NoUpCallWhileAnExceptionIsPending) {
  NewDisplay();
  CallbackTarget* target = NewTarget(5);
  iJni.iPending = true;
  ListCallback(target, 3, 2);
  // A pending exception stops the up-call right after the check.
  EXPECT_EQ(iJni.Calls(), "GetEnv ExceptionCheck");
  iJni.iPending = false;
}

// The property query: what reaches the caller's callback.
struct TPropertyAnswer {
  int calls = 0;
  std::u16string value;
  // Stays -1 until the callback runs.
  int isNull = -1;
};

// Counts every call; a null value leaves the recorded text unchanged.
void OnProperty(const TDesC16* aValue, int aIsNull, void* aUserData) {
  TPropertyAnswer& answer = *static_cast<TPropertyAnswer*>(aUserData);
  ++answer.calls;
  answer.isNull = aIsNull;
  if (aValue) {
    answer.value.assign(aValue->Ptr(), aValue->Length());
  }
}

struct TPropertyCase {
  const char* name;
  const char16_t* javaAnswer;  // null: Java answers null
  const char* fail;
  bool detached;
  int calls;
  int isNull;
};

// Only a pinned answer or a null one reaches the callback; a name that cannot be converted, an
// answer that cannot be pinned or a method not found leave the caller's default, with no call at
// all.
const TPropertyCase KPropertyCases[] = {
    {"Answer", u"true", "", false, 1, 0},
    {"AnswerInADetachedThread", u"true", "", true, 1, 0},
    {"NullAnswer", nullptr, "", false, 1, 1},
    {"NameNotConverted", u"true", "NewString", true, 0, -1},
    {"AnswerNotPinned", u"true", "GetStringChars", false, 0, -1},
    {"NoMethod", u"true", "GetMethodID", false, 0, -1},
};

class PropertyTest : public BindingTest, public ::testing::WithParamInterface<TPropertyCase> {};

TEST_P(PropertyTest, HandsTheAnswerOverOrLeavesTheDefault) {
  const TPropertyCase& c = GetParam();
  const int display = NewDisplay();
  // iObjectResult is what CallObjectMethod answers; the text's pointer is passed as the Java
  // string, and null as null.
  iJni.iObjectResult = reinterpret_cast<jobject>(const_cast<char16_t*>(c.javaAnswer));
  iJni.iFail = {c.fail};
  iJni.iEnvStatus = c.detached ? JNI_EDETACHED : JNI_OK;
  TPropertyAnswer answer;
  TPtrC16 name(u"com.vyx.qop.awt.symbian.WindowShadowDisabled");
  Info_GetProperty(display, &name, &OnProperty, &answer);
  EXPECT_EQ(answer.calls, c.calls);
  EXPECT_EQ(answer.isNull, c.isNull);
  if (c.calls && !c.isNull) {
    EXPECT_EQ(answer.value, c.javaAnswer);
    EXPECT_TRUE(iJni.Called("ReleaseStringChars"));
  }
  // Whatever path the query takes, a thread attached for it is detached again, and only such a
  // thread.
  EXPECT_EQ(iJni.iAttached, 0);
  EXPECT_EQ(iJni.Called("DetachCurrentThread"), c.detached);
  // A failed JNI function leaves an exception pending; it is cleared before the test ends.
  iJni.iPending = false;
}

INSTANTIATE_TEST_SUITE_P(Paths, PropertyTest, ::testing::ValuesIn(KPropertyCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.name); });

TEST_F(BindingTest, APropertyWithoutItsMethodIsNotAsked) {
  const int display = NewDisplay(false);
  TPropertyAnswer answer;
  TPtrC16 name(u"line.separator");
  Info_GetProperty(display, &name, &OnProperty, &answer);
  // Handle 0 has no registry; neither query, nor the one on a display without the property method,
  // asks Java or calls back.
  Info_GetProperty(0, &name, &OnProperty, &answer);
  EXPECT_EQ(answer.calls, 0);
  EXPECT_TRUE(iJni.iCalls.empty());
}

}  // namespace
