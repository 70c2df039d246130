// The natives' helpers and the error up-call.
#include "jnihelpers.h"

#include <typeconverter.h>

namespace {

// The error handler sits in a static field of this class, and the field's type must match
// KHandlerSignature exactly or GetStaticFieldID fails.
const char KOsClass[] = "com/vyx/kiv/r7kt/OS";
const char KHandlerField[] = "kivErrorHandler";
const char KHandlerSignature[] = "Lcom/vyx/kiv/KIVErrorHandler;";
const char KRespond[] = "respond";
// respond takes the native's name, the error code and the message, in that order.
const char KRespondSignature[] = "(Ljava/lang/String;ILjava/lang/String;)V";
const char KNoHandler[] = "Error occured and no error handler has been set";

// A new int array of the values, each stored with a call of its own.
jintArray CreateIntArray(JNIEnv* aEnv, std::initializer_list<jint> aValues) {
  // Failure is detected through the pending exception. The values then go to indices 0 onward in
  // list order, so a rect becomes [x, y, width, height].
  jintArray array = aEnv->NewIntArray(jsize(aValues.size()));
  if (aEnv->ExceptionCheck()) {
    return nullptr;
  }
  jsize index = 0;
  for (const jint value : aValues) {
    aEnv->SetIntArrayRegion(array, index++, 1, &value);
  }
  return array;
}

// Frees the message only when the struct owns it, as KIV_SetErrorMessage recorded. The pointer
// itself is left in place.
void FreeOwnedMessage(KIV_ErrorStruct* aError) {
  if (aError->error_string && aError->free_error_string) {
    freeNativeString(aError->error_string);
  }
}

}  // namespace

extern "C" {

void KIV_SetErrorMessage(KIV_ErrorStruct* aError, int aCode, TDesC16* aMessage, int aShouldFreeMessage) {
  // A null struct is ignored, so callers may pass no error slot.
  if (aError) {
    aError->error_code = aCode;
    aError->error_string = aMessage;
    aError->free_error_string = aShouldFreeMessage;
  }
}

void KIV_SetError(KIV_ErrorStruct* aError, int aCode) { KIV_SetErrorMessage(aError, aCode, nullptr, 0); }

void KIV_ErrorHandler(JNIEnv* aEnv, const char* aMethod, KIV_ErrorStruct* aError) {
  jclass os = aEnv->FindClass(KOsClass);
  jfieldID field = os ? aEnv->GetStaticFieldID(os, KHandlerField, KHandlerSignature) : nullptr;
  if (!field) {
    // The lookup's exception stays pending; the error is dropped.
    FreeOwnedMessage(aError);
    return;
  }
  jobject handler = aEnv->GetStaticObjectField(os, field);
  if (!handler) {
    aEnv->FatalError(KNoHandler);
    return;
  }
  jstring function = convertToJavaStringUTF(aEnv, aMethod);
  // A failed conversion leaves its exception pending: nothing more is
  // asked of the VM, and the message is converted only after the name.
  jstring message = function ? convertToJavaString(aEnv, aError->error_string) : nullptr;
  // This is read before the free, because a null result means either there was no message or the
  // conversion failed, and only the second case stops the call. A missing message reaches respond
  // as null.
  const bool hadMessage = aError->error_string != nullptr;
  FreeOwnedMessage(aError);
  if (!function || (hadMessage && !message)) {
    return;
  }
  jclass handlerClass = aEnv->GetObjectClass(handler);
  jmethodID respond = handlerClass ? aEnv->GetMethodID(handlerClass, KRespond, KRespondSignature) : nullptr;
  if (!respond) {
    return;
  }
  // error_code is still intact after FreeOwnedMessage, which touches only the string.
  const jvalue args[3] = {{.l = function}, {.i = aError->error_code}, {.l = message}};
  aEnv->CallVoidMethodA(handler, respond, args);
  // An exception respond threw stays pending for the native to return with.
  aEnv->ExceptionCheck();
}

jstring convertToJavaString(JNIEnv* aEnv, const TDesC16* aString) {
  if (!aString) {
    return nullptr;
  }
  int shouldFree = 0;
  // The data may be a temporary copy, signalled through shouldFree; it is freed only after
  // NewString has copied it.
  const TText16* data = getNativeStringData(aString, &shouldFree);
  if (!data) {
    return nullptr;
  }
  jstring result = aEnv->NewString(reinterpret_cast<const jchar*>(data), getNativeStringLength(aString));
  if (shouldFree) {
    freeNativeStringData(data);
  }
  return result;
}

// Null text gives a null string, with no exception pending.
jstring convertToJavaStringUTF(JNIEnv* aEnv, const char* aText) { return aText ? aEnv->NewStringUTF(aText) : nullptr; }

jobjectArray convertToJavaStringArray(JNIEnv* aEnv, const CDesC16Array* aList) {
  jclass stringClass = aEnv->FindClass("java/lang/String");
  if (!stringClass) {
    return nullptr;
  }
  const int length = getNativeStringArrayLength(aList);
  jobjectArray array = aEnv->NewObjectArray(length, stringClass, nullptr);
  // The frame holds one local reference per element, and PopLocalFrame frees every element string.
  // The array was made before the push, so it survives the pop.
  if (aEnv->ExceptionCheck() || aEnv->PushLocalFrame(length) != JNI_OK) {
    return nullptr;
  }
  for (int i = 0; i < length; ++i) {
    int shouldFree = 0;
    TDesC16* element = getNativeStringArrayElement(aList, i, &shouldFree);
    jstring string = convertToJavaString(aEnv, element);
    if (shouldFree) {
      freeNativeString(element);
    }
    // A null element stays a null array entry; only a non-null element that failed to convert ends
    // the loop.
    if (element && !string) {
      // The conversion's exception stays pending.
      aEnv->PopLocalFrame(nullptr);
      return nullptr;
    }
    aEnv->SetObjectArrayElement(array, i, string);
  }
  aEnv->PopLocalFrame(nullptr);
  return array;
}

jintArray createJavaRect(JNIEnv* aEnv, int aX, int aY, int aWidth, int aHeight) {
  return CreateIntArray(aEnv, {aX, aY, aWidth, aHeight});
}

jintArray createJavaPoint(JNIEnv* aEnv, int aX, int aY) { return CreateIntArray(aEnv, {aX, aY}); }

jintArray createJavaInsets(JNIEnv* aEnv, int aLeft, int aTop, int aRight, int aBottom) {
  return CreateIntArray(aEnv, {aLeft, aTop, aRight, aBottom});
}

jintArray createJavaPaletteMasks(JNIEnv* aEnv, int aRedMask, int aGreenMask, int aBlueMask, int aAlphaMask) {
  return CreateIntArray(aEnv, {aRedMask, aGreenMask, aBlueMask, aAlphaMask});
}

const char* convertToNativeUTF8String(JNIEnv* aEnv, jstring aString) {
  // The characters must be released with ReleaseStringUTFChars against the same string.
  return aString ? aEnv->GetStringUTFChars(aString, nullptr) : nullptr;
}

void throwOutOfMemoryError(JNIEnv* aEnv, const char* aMessage) {
  // ThrowNew leaves the error pending for the native to return with. If FindClass fails without
  // leaving an exception, FatalError is the only report left.
  jclass error = aEnv->FindClass("java/lang/OutOfMemoryError");
  if (error) {
    aEnv->ThrowNew(error, aMessage);
  } else if (!aEnv->ExceptionCheck()) {
    aEnv->FatalError(aMessage);
  }
}
}
