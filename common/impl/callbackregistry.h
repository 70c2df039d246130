// The callback registry of a display: event ids mapped to the Java methods
// the Java side registered for them, and the per-widget callback target
// naming the Java object those methods are called on.
//
// Java threads fill the registry before events flow and every thread that
// runs an event reads it without a lock; the words written afterwards (a
// resolved method id, a target's display handle) are atomics, each written
// with the same value by whichever thread gets there first, and entries are
// published with release stores.
#ifndef CALLBACKREGISTRY_H
#define CALLBACKREGISTRY_H

#include <jni.h>

#include <atomic>
#include <type_traits>

class Callback {
public:
  const char* className;  // slash form, as FindClass takes it
  const char* methodName;
  std::atomic<jmethodID> methodID;  // null until the first dispatch resolves it
};

class CallbackEntry {
public:
  Callback callback;
  int id;
  std::atomic<CallbackEntry*> next;
};

class CallbackLookup {
public:
  static const int KBuckets = 20;
  // Bucket heads; the bucket of an id is its non-negative remainder by 20.
  std::atomic<CallbackEntry*>* callbacks;
  JavaVM* vm;
  jobject displayObject;  // global reference
};

class CallbackTarget {
public:
  jobject target;  // global reference to the widget's Java object
  int widgetHandle;
  std::atomic<int> displayHandle;  // 0 until the first dispatch resolves it
};

// The records are plain words: no destructor, no lock behind an atomic.
static_assert(std::atomic<jmethodID>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<CallbackEntry*>::is_always_lock_free);
static_assert(std::is_trivially_destructible_v<CallbackEntry> && std::is_trivially_destructible_v<CallbackTarget>);

// The event id of the property query.
const int KPropertyCallbackId = 0x56EB4ABD;

extern "C" {

int getDisplayHandle(CallbackTarget* aTarget);
CallbackLookup* getCallbackLookup(CallbackTarget* aTarget);
CallbackEntry* lookupCallback(CallbackLookup* aLookup, int aId);
// The entry's method, resolved on first use; null (the exception printed
// and cleared) when its class or method cannot be found.
jmethodID getMethodID(JNIEnv* aEnv, CallbackEntry* aEntry, const char* aSignature);
// The calling thread's environment, attaching the thread when it is not
// attached (*aDetach is then 1). Returns the JNI status.
jint getEnv(CallbackLookup* aLookup, JNIEnv** aEnv, int* aDetach);
}

// One up-call: the entry, the environment and the method resolved, the
// call made by aCall on aReceiver, a thread attached for it detached again. Answers
// aNotFound when nothing is registered, aNoEnv when the thread cannot get
// an environment, aNotFound when the method cannot be resolved or an
// exception is already pending in the thread (it must reach Java first).
template <typename TCall>
inline jboolean UpCall(CallbackLookup* aLookup, jobject aReceiver, int aId, const char* aSignature, jboolean aNotFound,
                       jboolean aNoEnv, TCall aCall) {
  CallbackEntry* entry = aLookup ? lookupCallback(aLookup, aId) : nullptr;
  if (!entry) {
    return aNotFound;
  }
  JNIEnv* env = nullptr;
  int detach = 0;
  if (getEnv(aLookup, &env, &detach) != JNI_OK) {
    return aNoEnv;
  }
  jboolean result = aNotFound;
  if (!env->ExceptionCheck()) {
    if (jmethodID method = getMethodID(env, entry, aSignature)) {
      result = aCall(env, aReceiver, method);
      // An exception the method threw stays pending for the native that
      // runs the event; checking it here is what JNI asks after a call.
      env->ExceptionCheck();
    }
  }
  if (detach) {
    aLookup->vm->DetachCurrentThread();
  }
  return result;
}

#endif
