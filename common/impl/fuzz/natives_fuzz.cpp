// libFuzzer target for the natives' argument handling: each input is a run
// of native calls with Java arguments made from its bytes, over the
// recording JNI environment and down through the C interface to a scripted
// server in a user-interface thread of its own, which reads every string,
// record and array that a request names.
//
// A call is two bytes naming the native (its row of the native table),
// then one byte saying how the JNI environment and the server behave for it
// (a JNI function that fails at its n-th call; the server's answer; an
// error the server fills in or a leave), then its arguments in parameter
// order: an int is 0, a small value or any value; a boolean or a char its
// bytes; a String null or up to 63 characters; an int[] or byte[] null or
// up to 63 elements, each in memory of exactly its size. Handles reach the
// server unchecked, as the natives pass them; only the natives whose C
// functions read their object in the calling thread (a colour, the display's
// event loop) get 0.
//
// After every call no JNI function may have been called while an exception
// was pending (but those JNI allows), every string and array pinned must
// have been released, and no global reference may be left.
#include <e32base.h>
#include <kivinterface.h>
#include <kivrequests.h>
#include <scriptedserver.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <com_vyx_kiv_eswt_OS.h>
#include <com_vyx_kiv_r7kt_OS.h>

#include "fakejni.h"
#include "nativetable.h"
#include "nativetemplates.h"

namespace {

// The JNI functions the natives call that can fail, as out of memory or a
// failed pin fails them.
const char* const KFailing[] = {"GetStringChars", "GetIntArrayElements", "GetByteArrayElements", "NewIntArray",
                                "NewByteArray",   "NewString",           "NewStringUTF",         "NewObjectArray",
                                "PushLocalFrame", "FindClass",           "GetStaticFieldID",     "GetObjectClass",
                                "GetMethodID"};

// The pins and their releases.
const char* const KPins[][2] = {{"GetStringChars", "ReleaseStringChars"},
                                {"GetIntArrayElements", "ReleaseIntArrayElements"},
                                {"GetByteArrayElements", "ReleaseByteArrayElements"}};

// The natives whose C functions read the object of their handle in the
// calling thread: the run has no such objects.
const char* const KInThread[] = {"Color_GetRed",  "Color_GetGreen", "Color_GetBlue", "Display_ReadAndDispatch",
                                 "Display_Sleep", "Display_Wake"};

class TInput {
public:
  TInput(const uint8_t* aData, size_t aSize) : iData(aData), iSize(aSize) {}
  bool AtEnd() const { return iSize == 0; }
  TUint8 Byte() {
    if (iSize == 0) {
      return 0;
    }
    --iSize;
    return *iData++;
  }
  TUint32 Word() {
    TUint32 word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | Byte();
    }
    return word;
  }

  // The Java arguments of one call, kept until the input ends.
  template <typename J> J Arg();

  bool iHandleZero = false;  // the next int is the call's handle, and 0

private:
  // Null, or an array of up to 63 elements made by aElement, in memory of
  // exactly their size.
  template <typename TArray, typename TElement, typename TMake>
  TArray NewArray(std::vector<std::unique_ptr<TElement[]>>& aArrays, TMake aElement) {
    const TUint8 kind = Byte();
    if (kind < 32) {
      return nullptr;
    }
    const jsize length = kind & 63;
    aArrays.emplace_back(new TElement[size_t(length)]);
    TElement* elements = aArrays.back().get();
    for (jsize i = 0; i < length; ++i) {
      elements[i] = aElement();
    }
    return TFakeJni::Current().Array<TArray>(elements, length);
  }

  const uint8_t* iData;
  size_t iSize;
  std::vector<std::unique_ptr<jchar[]>> iStrings;
  std::vector<std::unique_ptr<jint[]>> iInts;
  std::vector<std::unique_ptr<jbyte[]>> iBytes;
};

template <> jint TInput::Arg<jint>() {
  const TUint8 kind = Byte();
  if (iHandleZero) {
    iHandleZero = false;
    return 0;
  }
  if (kind < 64) {
    return 0;
  }
  return kind < 224 ? jint(Byte()) - 16 : jint(Word());
}

template <> jboolean TInput::Arg<jboolean>() { return jboolean(Byte()); }

template <> jchar TInput::Arg<jchar>() {
  const TUint low = Byte();
  return jchar(low | Byte() << 8);
}

// The fake's strings are their characters up to a terminating 0.
template <> jstring TInput::Arg<jstring>() {
  const TUint8 kind = Byte();
  if (kind < 32) {
    return nullptr;
  }
  const size_t length = kind & 63;
  iStrings.emplace_back(new jchar[length + 1]);
  jchar* chars = iStrings.back().get();
  for (size_t i = 0; i < length; ++i) {
    const TUint8 unit = Byte();
    chars[i] = unit < 0x80 ? jchar(unit ? unit : 'a') : jchar(unit << 8 | Byte());
  }
  chars[length] = 0;
  return reinterpret_cast<jstring>(chars);
}

template <> jintArray TInput::Arg<jintArray>() {
  return NewArray<jintArray>(iInts, [this] {
    const TUint8 value = Byte();
    return value < 240 ? jint(value) - 16 : jint(Word());
  });
}

template <> jbyteArray TInput::Arg<jbyteArray>() {
  return NewArray<jbyteArray>(iBytes, [this] { return jbyte(Byte()); });
}

// One native of the table and the call of it with arguments from the input.
struct TNative {
  const char* iName;
  bool iInThread;
  void (*iCall)(JNIEnv* aEnv, TInput& aInput);
};

template <typename R, typename... J> void Call(R (*aNative)(JNIEnv*, jclass, J...), JNIEnv* aEnv, TInput& aInput) {
  // Braces evaluate the arguments in order.
  const std::tuple<J...> args{aInput.Arg<J>()...};
  std::apply([&](J... aArgs) { aNative(aEnv, nullptr, aArgs...); }, args);
}

bool InThread(const char* aName) {
  for (const char* name : KInThread) {
    if (std::strcmp(name, aName) == 0) {
      return true;
    }
  }
  return false;
}

#define KIV_FUZZ_NATIVE(aClass, aFamily, aOperation, aResult, aParams, ...) \
  {#aFamily "_" #aOperation, InThread(#aFamily "_" #aOperation),            \
   [](JNIEnv* aEnv, TInput& aInput) { Call(&KIV_NATIVE_NAME(aClass, aFamily, aOperation), aEnv, aInput); }},
const TNative KNatives[] = {KIV_TEMPLATE_NATIVES(KIV_FUZZ_NATIVE)};
#undef KIV_FUZZ_NATIVE

const std::map<TInt, std::string> KSlotKinds = ReadSlotKinds(KIV_REQUEST_CODES);
// The chosen path that the file dialogs answer.
const TPtrC16 KChosenPath(u"C:\\Images\\picture.png");

TScriptedServer* gServer = nullptr;
CTrapCleanup* gServerCleanup = nullptr;  // the server thread's, for the whole run

// The user-interface thread, serving for the whole run.
void Serve(std::promise<TInt>& aStarted) {
  gServerCleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CActiveScheduler::Install(scheduler);
  gServer = new TScriptedServer(KSlotKinds, {});
  TFullName name;
  TavoServer::GetServerName(name);
  TRAPD(error, gServer->StartL(name));
  aStarted.set_value(error);
  if (error == KErrNone) {
    CActiveScheduler::Start();
  }
}

// How the JNI environment and the server behave for one call.
void Script(TFakeJni& aJni, TUint8 aScript, TUint8 aNth) {
  aJni.Reset();
  if (aScript & 1) {
    aJni.iFailNth[KFailing[(aScript >> 1) % (sizeof KFailing / sizeof KFailing[0])]] = 1 + aNth % 4;
  }
  // Written between calls, while no request is served.
  gServer->iDefaultAnswer = (aScript & 0x30) == 0x30 ? -1 : aNth & 63;
  gServer->iErrorCode = aScript & 0x40 ? -8 : 0;
  gServer->iLeave = (aScript & 0xC0) == 0xC0 ? KErrNoMemory : KErrNone;
  gServer->iAnswers[EFileDialog_GetFile] = aScript & 0x20 ? AddressValue(&KChosenPath) : 0;
  gServer->ClearLog();
}

void Check(const TFakeJni& aJni) {
  if (aJni.iCallsWhilePending != 0 || aJni.iGlobalRefs != 0) {
    abort();
  }
  for (const auto& pin : KPins) {
    const auto count = [&](const char* aName) {
      const auto found = aJni.iCallCounts.find(aName);
      return found == aJni.iCallCounts.end() ? 0 : found->second;
    };
    const auto failing = aJni.iFailNth.find(pin[0]);
    const int failed = failing != aJni.iFailNth.end() && count(pin[0]) >= failing->second ? 1 : 0;
    if (count(pin[0]) - failed != count(pin[1])) {
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new TFakeJni;  // the run's, current from here on
  std::promise<TInt> started;
  std::thread(Serve, std::ref(started)).detach();
  if (started.get_future().get() != KErrNone) {
    abort();
  }
  // The server's fixed answers for the requests whose answers the C
  // interface reads as records: no typeface lists.
  gServer->iAnswers[EDevice_GetTypefaces] = 0;
  gServer->iAnswers[EDevice_GetTypefaceVariants] = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  TFakeJni& jni = TFakeJni::Current();
  TInput input(aData, aSize);
  while (!input.AtEnd()) {
    const TUint high = input.Byte();
    const TNative& native = KNatives[(high << 8 | input.Byte()) % (sizeof KNatives / sizeof KNatives[0])];
    const TUint8 script = input.Byte();
    Script(jni, script, input.Byte());
    input.iHandleZero = native.iInThread;
    native.iCall(jni.Env(), input);
    Check(jni);
  }
  jni.Reset();
  return 0;
}
