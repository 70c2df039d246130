// The property query: a synchronous up-call to the Java display object.
#include <callbacks.h>
#include <kivinterface.h>
#include <typeconverter.h>

#include "callbackregistry.h"
#include "jnihelpers.h"

namespace {

const char KPropertySignature[] = "(Ljava/lang/String;)Ljava/lang/String;";

// Asks and answers with the environment of the calling thread.
void Query(JNIEnv* aEnv, jobject aDisplay, jmethodID aMethod, const TDesC16* aProperty, TStringCallback aCallback,
           void* aUserData) {
  jstring name = convertToJavaString(aEnv, aProperty);
  if (aEnv->ExceptionCheck()) {
    return;
  }
  jstring answer = jstring(aEnv->CallObjectMethod(aDisplay, aMethod, name));
  // A method that threw answers null; its exception is left pending.
  if (aEnv->ExceptionCheck()) {
    answer = nullptr;
  }
  aEnv->DeleteLocalRef(name);
  if (!answer) {
    // Also when the method threw: its exception is left alone.
    aCallback(nullptr, 1, aUserData);
    return;
  }
  const jchar* chars = aEnv->GetStringChars(answer, nullptr);
  if (!aEnv->ExceptionCheck() && chars) {
    int shouldFree = 0;
    TDesC16* value =
        convertToNativeString(reinterpret_cast<const TText16*>(chars), aEnv->GetStringLength(answer), &shouldFree);
    // Without a view the caller keeps its default.
    if (value) {
      aCallback(value, 0, aUserData);
    }
    if (shouldFree) {
      freeNativeString(value);
    }
    aEnv->ReleaseStringChars(answer, chars);
  }
  aEnv->DeleteLocalRef(answer);
}

}  // namespace

extern "C" void Info_GetProperty(int aDisplayHandle, const TDesC16* aProperty, TStringCallback aCallback,
                                 void* aUserData) {
  CallbackLookup* lookup = Display_GetCallbacks(aDisplayHandle);
  UpCall(lookup, lookup ? lookup->displayObject : nullptr, KPropertyCallbackId, KPropertySignature, JNI_FALSE,
         JNI_FALSE, [&](JNIEnv* aEnv, jobject aDisplay, jmethodID aMethod) {
           Query(aEnv, aDisplay, aMethod, aProperty, aCallback, aUserData);
           return JNI_FALSE;
         });
}
