// The callback registry's natives and the up-calls into Java that events
// make.
#include "callbackregistry.h"

#include <callbacks.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <kivinterface.h>
#include <tavoclientsession.h>

#include <e32std.h>

#include <cstdarg>
#include <new>

#include "jnihelpers.h"

namespace {

// Passed to FatalError when RegisterCallback finds no lookup for the display handle it is given.
const char KNoRegistry[] = "Display_GetCallbacks() returned NULL and should not have";
// Passed to FatalError when the id's bucket chain already holds an entry with the same id, so each
// id appears at most once per display.
const char KDuplicate[] = "An event callback with that ID has already been registered";

// Records on the platform heap, zero-filled (their atomics constructed
// with the value 0); freed with User::Free, as none has a destructor.
template <typename T> T* AllocZ(int aCount = 1) {
  // All aCount records come from one allocation. A null result skips the loop and is returned as
  // it is, and each caller reports it as out of memory.
  T* cells = static_cast<T*>(User::AllocZ(int(sizeof(T)) * aCount));
  for (int i = 0; cells && i < aCount; ++i) {
    // Placement new value-initialises each record in its zeroed memory, so every atomic member is
    // a constructed object before any load or store. No destructor ever runs on these records.
    new (&cells[i]) T();
  }
  return cells;
}

int BucketOf(int aId) {
  // In C++ the % operator truncates toward zero, so a negative id gives a negative remainder, and
  // adding KBuckets brings it into 0..19. Example: -7 % 20 is -7, which gives bucket 13; 45 gives
  // bucket 5.
  const int remainder = aId % CallbackLookup::KBuckets;
  return remainder < 0 ? remainder + CallbackLookup::KBuckets : remainder;
}

// Up-call for void Java methods. The variadic arguments reach CallVoidMethodV through the va_list
// at their promoted widths, so the signature must agree with what the caller passes. A null target
// or any failure inside UpCall drops the event without a sign.
void vaCallback(int aId, const char* aSignature, CallbackTarget* aTarget, ...) {
  if (!aTarget) {
    return;
  }
  va_list args;
  // The lambda captures args by reference and consumes it only inside UpCall, so va_start must
  // come before the call and va_end after it.
  va_start(args, aTarget);
  UpCall(getCallbackLookup(aTarget), aTarget->target, aId, aSignature, JNI_FALSE, JNI_FALSE,
         [&](JNIEnv* aEnv, jobject aReceiver, jmethodID aMethod) {
           aEnv->CallVoidMethodV(aReceiver, aMethod, args);
           return JNI_FALSE;
         });
  va_end(args);
}

// Answers 1 when the Java method returned true, and when the thread cannot
// be attached (the event counts as consumed).
int vaCallbackBoolean(int aId, const char* aSignature, CallbackTarget* aTarget, ...) {
  // A null target answers 0, meaning the event was not consumed.
  if (!aTarget) {
    return 0;
  }
  va_list args;
  va_start(args, aTarget);
  // aNoEnv is JNI_TRUE here, so a thread that cannot get an environment consumes the event. A
  // missing registration or a method that cannot be resolved answers JNI_FALSE.
  const jboolean result = UpCall(getCallbackLookup(aTarget), aTarget->target, aId, aSignature, JNI_FALSE, JNI_TRUE,
                                 [&](JNIEnv* aEnv, jobject aReceiver, jmethodID aMethod) {
                                   return aEnv->CallBooleanMethodV(aReceiver, aMethod, args);
                                 });
  va_end(args);
  return result ? 1 : 0;
}

// Frees a target that Widget_SetData made, with its global reference.
void ReleaseTarget(JNIEnv* aEnv, CallbackTarget* aTarget) {
  // A null target is allowed. Widget_SetData passes one when neither the old nor the new target
  // exists.
  if (!aTarget) {
    return;
  }
  // The global reference is read out of the record, so it must be deleted before the record's
  // memory is freed.
  aEnv->DeleteGlobalRef(aTarget->target);
  User::Free(aTarget);
}

}  // namespace

extern "C" {

// Builds a display's registry: the lookup record, a table of 20 empty bucket heads, the VM pointer
// that threads without an environment need, and a global reference to the display object that
// receives timer up-calls. The lookup goes to Display_SetCallbacks only once it is fully built;
// any failure frees what was allocated.
JNIEXPORT void JNICALL Java_com_vyx_kiv_r7kt_OS_Display_1InitCallbacks(JNIEnv* aEnv, jclass, jint aHandle,
                                                                       jobject aDisplay) {
  CallbackLookup* lookup = AllocZ<CallbackLookup>();
  if (!lookup) {
    throwOutOfMemoryError(aEnv, "Failed to allocate space for callback lookup");
    return;
  }
  lookup->callbacks = AllocZ<std::atomic<CallbackEntry*>>(CallbackLookup::KBuckets);
  if (!lookup->callbacks) {
    User::Free(lookup);
    throwOutOfMemoryError(aEnv, "Failed to allocate space for callback table");
    return;
  }
  // Event threads have no JNIEnv of their own, so the VM is kept. The display must be a global
  // reference because local references die when this native returns. This failure path throws no
  // OutOfMemoryError of its own.
  if (aEnv->GetJavaVM(&lookup->vm) != JNI_OK || !(lookup->displayObject = aEnv->NewGlobalRef(aDisplay))) {
    User::Free(lookup->callbacks);
    User::Free(lookup);
    return;
  }
  Display_SetCallbacks(aHandle, lookup);
}

// Appends an entry for aId at the tail of its bucket chain. Both names stay pinned as UTF-8 for
// the life of the entry, because getMethodID resolves from them only at the first dispatch.
JNIEXPORT void JNICALL Java_com_vyx_kiv_r7kt_OS_Display_1RegisterCallback(JNIEnv* aEnv, jclass, jint aHandle, jint aId,
                                                                          jstring aClassName, jstring aMethodName) {
  CallbackLookup* lookup = Display_GetCallbacks(aHandle);
  if (!lookup) {
    aEnv->FatalError(KNoRegistry);
    return;
  }
  // A null name has no characters to pin: nothing is registered.
  if (!aClassName || !aMethodName) {
    return;
  }
  // AllocZ leaves next null, which is what makes the new entry the tail of its chain, and leaves
  // methodID unresolved.
  CallbackEntry* entry = AllocZ<CallbackEntry>();
  if (!entry) {
    throwOutOfMemoryError(aEnv, "Failed to allocate space for callback entry");
    return;
  }
  entry->callback.className = convertToNativeUTF8String(aEnv, aClassName);
  // The method name is pinned only when the class name was pinned, so at most one pin can fail.
  entry->callback.methodName = entry->callback.className ? convertToNativeUTF8String(aEnv, aMethodName) : nullptr;
  if (!entry->callback.methodName) {
    // The failed pin's exception stays pending.
    if (entry->callback.className) {
      aEnv->ReleaseStringUTFChars(aClassName, entry->callback.className);
    }
    User::Free(entry);
    return;
  }
  // The id is set before publishing. The release store below makes the id, the names and next
  // visible to any reader that acquires the link.
  entry->id = aId;
  std::atomic<CallbackEntry*>* link = &lookup->callbacks[BucketOf(aId)];
  // Walks to the null link at the tail, comparing each entry's id on the way. The plain store that
  // follows relies on registrations for a display being made one at a time.
  while (CallbackEntry* met = link->load(std::memory_order_acquire)) {
    if (met->id == aId) {
      User::Free(entry);
      aEnv->FatalError(KDuplicate);
      return;
    }
    link = &met->next;
  }
  // Pairs with the acquire loads in lookupCallback, so a dispatching thread sees the entry only
  // once it is complete.
  link->store(entry, std::memory_order_release);
}

// Installs a target holding a global reference to aObj, or no target when aObj is null. Whichever
// target loses is then freed.
JNIEXPORT void JNICALL Java_com_vyx_kiv_r7kt_OS_Widget_1SetData(JNIEnv* aEnv, jclass, jint aWidgetHandle,
                                                                jobject aObj) {
  // No widget: a target would never be installed, nor freed.
  if (!aWidgetHandle) {
    return;
  }
  CallbackTarget* target = nullptr;
  if (aObj) {
    // The global reference is made first so that it can be deleted if allocating the record fails.
    jobject reference = aEnv->NewGlobalRef(aObj);
    if (!reference) {
      return;
    }
    target = AllocZ<CallbackTarget>();
    if (!target) {
      aEnv->DeleteGlobalRef(reference);
      throwOutOfMemoryError(aEnv, "Failed to allocate space for callback target");
      return;
    }
    target->target = reference;
    // displayHandle stays 0 from AllocZ until the first dispatch resolves it.
    target->widgetHandle = aWidgetHandle;
  }
  // A request that is not made, or whose handler leaves, installs nothing:
  // the new target is not the widget's, and the old one stays.
  CallbackTarget* previous = Widget_SetCallbackTarget(aWidgetHandle, target);
  // KErrNone means the swap took place, so the previous target is freed; otherwise the new target
  // is. Example: aObj is null and the request fails, so null is passed and nothing is freed.
  ReleaseTarget(aEnv, TavoClientSession::LastError() == KErrNone ? previous : target);
}

// There is no null check, so callers must pass a target.
int getWidgetHandle(CallbackTarget* aTarget) { return aTarget->widgetHandle; }

// Frees a target from a thread that may have no environment, attaching that thread only for the
// release. With a null lookup or no environment, the target and its reference are left as they
// are.
void releaseCallbackTarget(CallbackLookup* aLookup, CallbackTarget* aTarget) {
  JNIEnv* env = nullptr;
  int detach = 0;
  if (!aTarget || !aLookup || getEnv(aLookup, &env, &detach) != JNI_OK) {
    return;
  }
  ReleaseTarget(env, aTarget);
  if (detach) {
    aLookup->vm->DetachCurrentThread();
  }
}

int getDisplayHandle(CallbackTarget* aTarget) {
  // 0 means unresolved, so a widget whose display handle really is 0 is asked again on every
  // dispatch. Relaxed order is enough because nothing else is published through this word.
  int handle = aTarget->displayHandle.load(std::memory_order_relaxed);
  if (!handle) {
    handle = Widget_GetDisplay(aTarget->widgetHandle);
    aTarget->displayHandle.store(handle, std::memory_order_relaxed);
  }
  return handle;
}

// Can yield null, which UpCall treats as nothing registered.
CallbackLookup* getCallbackLookup(CallbackTarget* aTarget) { return Display_GetCallbacks(getDisplayHandle(aTarget)); }

CallbackEntry* lookupCallback(CallbackLookup* aLookup, int aId) {
  // The acquire loads pair with RegisterCallback's release stores. The first entry with aId is
  // returned, or null; aLookup must not be null.
  CallbackEntry* entry = aLookup->callbacks[BucketOf(aId)].load(std::memory_order_acquire);
  while (entry && entry->id != aId) {
    entry = entry->next.load(std::memory_order_acquire);
  }
  return entry;
}

jmethodID getMethodID(JNIEnv* aEnv, CallbackEntry* aEntry, const char* aSignature) {
  // Relaxed order is enough: a jmethodID is a plain value with no other data published behind it.
  if (jmethodID cached = aEntry->callback.methodID.load(std::memory_order_relaxed)) {
    return cached;
  }
  jclass cls = aEnv->FindClass(aEntry->callback.className);
  jmethodID method = cls ? aEnv->GetMethodID(cls, aEntry->callback.methodName, aSignature) : nullptr;
  // On a thread that stays attached, local references are not freed until it detaches, so the
  // class reference is dropped here on both paths.
  aEnv->DeleteLocalRef(cls);
  if (!method) {
    // Nothing negative is cached: the next dispatch looks again.
    aEnv->ExceptionDescribe();
    return nullptr;
  }
  aEntry->callback.methodID.store(method, std::memory_order_relaxed);
  return method;
}

jint getEnv(CallbackLookup* aLookup, JNIEnv** aEnv, int* aDetach) {
  const jint status = aLookup->vm->GetEnv(reinterpret_cast<void**>(aEnv), JNI_VERSION_1_1);
  *aDetach = status == JNI_EDETACHED ? 1 : 0;
  // Only JNI_EDETACHED leads to an attach. Any other failing status, such as JNI_EVERSION, is
  // returned unchanged with *aDetach at 0, and callers stop before detaching on any status other
  // than JNI_OK.
  return *aDetach ? aLookup->vm->AttachCurrentThread(reinterpret_cast<void**>(aEnv), nullptr) : status;
}

// These ids 0 to 14 must match the ids the Java side registers. Each signature must match both the
// registered method and the arguments passed; for example, ListCallback's two ints fit (II)V.
void ButtonCallback(CallbackTarget* aTarget) { vaCallback(0, "()V", aTarget); }
void ListCallback(CallbackTarget* aTarget, int aIndex, int aType) { vaCallback(1, "(II)V", aTarget, aIndex, aType); }
void ShellCallback(CallbackTarget* aTarget, int aEvent) { vaCallback(2, "(I)V", aTarget, aEvent); }
void ScrollbarCallback(CallbackTarget* aTarget, int aValue, int aActionType) {
  vaCallback(3, "(II)V", aTarget, aValue, aActionType);
}
void ChoiceCallback(CallbackTarget* aTarget, int aIndex) { vaCallback(4, "(I)V", aTarget, aIndex); }
int ControlKeyCallback(CallbackTarget* aTarget, int aType, unsigned short aCharacter, int aKeycode, int aModifiers) {
  // aCharacter, an unsigned short, is promoted to int through the ellipsis, which is the width at
  // which CallBooleanMethodV reads the C in the signature.
  return vaCallbackBoolean(5, "(ICII)Z", aTarget, aType, aCharacter, aKeycode, aModifiers);
}
void TextModifyCallback(CallbackTarget* aTarget) { vaCallback(6, "()V", aTarget); }
void PointerCallback(CallbackTarget* aTarget, int aType, int aX, int aY, int aButton, int aModifiers) {
  vaCallback(7, "(IIIII)V", aTarget, aType, aX, aY, aButton, aModifiers);
}
void MenuSelectionCallback(CallbackTarget* aTarget, int aModifiers) { vaCallback(8, "(I)V", aTarget, aModifiers); }
void FocusCallback(CallbackTarget* aTarget, int aType) { vaCallback(9, "(I)V", aTarget, aType); }
void PaintCallback(CallbackTarget* aTarget, int aX, int aY, int aWidth, int aHeight) {
  vaCallback(10, "(IIII)V", aTarget, aX, aY, aWidth, aHeight);
}
void ShellResizeCallback(CallbackTarget* aTarget, int aWidth, int aHeight) {
  vaCallback(11, "(II)V", aTarget, aWidth, aHeight);
}
void ShellMoveCallback(CallbackTarget* aTarget, int aX, int aY) { vaCallback(12, "(II)V", aTarget, aX, aY); }
// Timer events have no widget, so the receiver is the display's global reference. The id is passed
// directly, with the jint cast matching (I)V. A display without a registry drops the event.
void DisplayTimerCallback(int aDisplayHandle, int aTimerId) {
  CallbackLookup* lookup = Display_GetCallbacks(aDisplayHandle);
  UpCall(lookup, lookup ? lookup->displayObject : nullptr, 13, "(I)V", JNI_FALSE, JNI_FALSE,
         [&](JNIEnv* aEnv, jobject aReceiver, jmethodID aMethod) {
           aEnv->CallVoidMethod(aReceiver, aMethod, jint(aTimerId));
           return JNI_FALSE;
         });
}
void ComboCallback(CallbackTarget* aTarget, int aType) { vaCallback(14, "(I)V", aTarget, aType); }
}
