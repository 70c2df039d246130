/*
 * Defines the fake JNI's behaviour. The constructor fills the environment and VM function tables
 * with capture-free lambdas. Each lambda calls Enter to record, count and maybe fail the call,
 * then answers from the fields of the current instance. Because table entries are plain function
 * pointers, they reach that instance only through the file's global pointer, which the latest
 * constructed TFakeJni sets, so a TFakeJni must exist before any native runs. Method ids are the
 * signature strings themselves, which lets the variadic Call...V entries walk their arguments.
 */
#include "fakejni.h"

#include <cstdarg>
#include <cstring>

// Only a non-null cell equal to this one is counted, so null watches nothing.
void* gWatched = nullptr;
int gWatchedFrees = 0;

#if KIV_FREES_COUNTED
extern "C" void __libc_free(void*);
// For the watched cell this counts and returns without freeing, so a cell freed twice shows as a
// count of 2 and not as a corrupted heap; every other cell goes to glibc's own free.
extern "C" void free(void* aCell) {
  if (aCell && aCell == gWatched) {
    ++gWatchedFrees;
    return;
  }
  __libc_free(aCell);
}
#endif

namespace {

// Set by each constructor and never cleared; Current dereferences it unchecked.
TFakeJni* gCurrent = nullptr;

// The functions JNI allows while an exception is pending (and those of the
// VM, which are not the thread's).
const std::set<std::string> KSafeWhilePending = {"ExceptionCheck",
                                                 "ExceptionOccurred",
                                                 "ExceptionDescribe",
                                                 "ExceptionClear",
                                                 "DeleteLocalRef",
                                                 "DeleteGlobalRef",
                                                 "ReleaseStringChars",
                                                 "ReleaseStringUTFChars",
                                                 "ReleaseIntArrayElements",
                                                 "ReleaseByteArrayElements",
                                                 "PopLocalFrame",
                                                 "PushLocalFrame",
                                                 "DetachCurrentThread",
                                                 "FatalError",
                                                 "GetEnv",
                                                 "AttachCurrentThread"};

// Records the call; true when the test makes it fail.
bool Enter(const char* aName) {
  TFakeJni& jni = TFakeJni::Current();
  jni.iCalls.push_back(aName);
  // Only calls outside KSafeWhilePending count, so a test can require zero JNI use between a
  // failure and its check.
  if (jni.iPending && !KSafeWhilePending.count(aName)) {
    ++jni.iCallsWhilePending;
  }
  // Counts start at 1: iFailNth["NewStringUTF"] = 2 fails just the second call, while iFail fails
  // every call; either way an exception is left pending, as the VM's failing paths leave one.
  const int call = ++jni.iCallCounts[aName];
  const auto nth = jni.iFailNth.find(aName);
  if (jni.iFail.count(aName) || (nth != jni.iFailNth.end() && nth->second == call)) {
    jni.iPending = true;
    return true;
  }
  return false;
}

// A failed call yields null; otherwise a distinct fake handle, e.g. FindClass's number 2 gives
// 0x1000 + 2 * 16 = 0x1020.
template <typename T> T Result(const char* aName, int aNumber) {
  return Enter(aName) ? nullptr : reinterpret_cast<T>(TFakeJni::Object(aNumber));
}

// Each UTF-16 unit is narrowed to one char by keeping its low byte, e.g. 'A' (0x41) stays 'A'; no
// multi-byte encoding is produced.
std::string Utf8(const jchar* aChars, jsize aLength) {
  std::string text;
  for (jsize i = 0; i < aLength; ++i) {
    text += char(aChars[i]);
  }
  return text;
}

// Walks the parameter list from after '(' up to ')': an 'L' reads a jobject and skips to its ';',
// any other letter reads a jint. For example, "(ILjava/lang/String;Z)V" stores i, l, i. Boolean,
// byte, char and short reach a va_list promoted to int, which is why they are read as jint.
void KeepArgs(const char* aSignature, va_list aArgs) {
  std::vector<jvalue>& args = TFakeJni::Current().iArgs;
  args.clear();
  for (const char* p = aSignature + 1; *p && *p != ')'; ++p) {
    jvalue value;
    if (*p == 'L') {
      value.l = va_arg(aArgs, jobject);
      p = std::strchr(p, ';');
    } else {
      value.i = va_arg(aArgs, jint);
    }
    args.push_back(value);
  }
}

// Method ids carry their signature, so that the variadic calls can read
// their arguments.
jmethodID MethodOf(const char* aSignature) { return reinterpret_cast<jmethodID>(const_cast<char*>(aSignature)); }

}  // namespace

// The tables start zeroed, so any entry not assigned below is null.
TFakeJni::TFakeJni() : iTable{}, iVmTable{} {
  gCurrent = this;
  iEnv.functions = &iTable;
  iVm.functions = &iVmTable;
  // The name is recorded even when the call then fails.
  iTable.FindClass = [](JNIEnv*, const char* aName) {
    Current().iClasses.push_back(aName);
    return Result<jclass>("FindClass", 2);
  };
  iTable.GetStaticFieldID = [](JNIEnv*, jclass, const char*, const char*) {
    return Result<jfieldID>("GetStaticFieldID", 3);
  };
  iTable.GetStaticObjectField = [](JNIEnv*, jclass, jfieldID) {
    // After Reset the handler is Object(1).
    return Enter("GetStaticObjectField") ? nullptr : Current().iHandler;
  };
  iTable.FatalError = [](JNIEnv*, const char* aMessage) {
    Enter("FatalError");
    // Throws instead of stopping, so a test can catch TFatalError.
    throw TFatalError(aMessage);
  };
  iTable.ExceptionCheck = [](JNIEnv*) {
    Enter("ExceptionCheck");
    return jboolean(Current().iPending);
  };
  iTable.ExceptionDescribe = [](JNIEnv*) {
    Enter("ExceptionDescribe");
    // Describing clears the pending exception.
    Current().iPending = false;
  };
  iTable.NewStringUTF = [](JNIEnv*, const char* aText) {
    jstring result = Result<jstring>("NewStringUTF", 4);
    if (result) {
      // Only successful calls leave a text.
      Current().iStrings.push_back(aText);
    }
    return result;
  };
  iTable.NewString = [](JNIEnv*, const jchar* aChars, jsize aLength) {
    jstring result = Result<jstring>("NewString", 5);
    if (result) {
      Current().iStrings.push_back(Utf8(aChars, aLength));
    }
    return result;
  };
  iTable.GetObjectClass = [](JNIEnv*, jobject) { return Result<jclass>("GetObjectClass", 6); };
  iTable.GetMethodID = [](JNIEnv*, jclass, const char*, const char* aSignature) {
    return Enter("GetMethodID") ? nullptr : MethodOf(aSignature);
  };
  iTable.CallVoidMethodA = [](JNIEnv*, jobject, jmethodID, const jvalue* aArgs) {
    Enter("CallVoidMethodA");
    // Always copies three jvalues, so the caller's array must hold at least three.
    Current().iArgs.assign(aArgs, aArgs + 3);
  };
  iTable.CallVoidMethodV = [](JNIEnv*, jobject, jmethodID aMethod, va_list aArgs) {
    Enter("CallVoidMethodV");
    KeepArgs(reinterpret_cast<const char*>(aMethod), aArgs);
  };
  iTable.CallBooleanMethodV = [](JNIEnv*, jobject, jmethodID aMethod, va_list aArgs) {
    Enter("CallBooleanMethodV");
    KeepArgs(reinterpret_cast<const char*>(aMethod), aArgs);
    return Current().iBooleanResult;
  };
  iTable.CallObjectMethodV = [](JNIEnv*, jobject, jmethodID aMethod, va_list aArgs) {
    Enter("CallObjectMethodV");
    KeepArgs(reinterpret_cast<const char*>(aMethod), aArgs);
    return Current().iObjectResult;
  };
  iTable.ThrowNew = [](JNIEnv*, jclass, const char* aMessage) {
    Enter("ThrowNew");
    Current().iStrings.push_back(aMessage);
    // The message is kept and an exception left pending whether or not Enter fails the call.
    Current().iPending = true;
    return jint(0);
  };
  iTable.NewGlobalRef = [](JNIEnv*, jobject aObject) {
    if (Enter("NewGlobalRef")) {
      return jobject(nullptr);
    }
    // iGlobalRefs counts live references; balanced New and Delete calls bring it back to its
    // start, and the handle returned is the object itself.
    ++Current().iGlobalRefs;
    return aObject;
  };
  iTable.DeleteGlobalRef = [](JNIEnv*, jobject) {
    Enter("DeleteGlobalRef");
    --Current().iGlobalRefs;
  };
  iTable.DeleteLocalRef = [](JNIEnv*, jobject) { Enter("DeleteLocalRef"); };
  iTable.GetStringUTFChars = [](JNIEnv*, jstring aString, jboolean*) {
    // A test's jstring points straight at its characters, so the chars are the handle itself.
    return Enter("GetStringUTFChars") ? nullptr : reinterpret_cast<const char*>(aString);
  };
  iTable.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) { Enter("ReleaseStringUTFChars"); };
  iTable.GetStringChars = [](JNIEnv*, jstring aString, jboolean*) {
    return Enter("GetStringChars") ? nullptr : reinterpret_cast<const jchar*>(aString);
  };
  iTable.GetStringLength = [](JNIEnv*, jstring aString) {
    Enter("GetStringLength");
    jsize length = 0;
    // The length is the number of units before the first zero, so a test's jchar text must end in
    // a zero unit.
    while (reinterpret_cast<const jchar*>(aString)[length]) {
      ++length;
    }
    return length;
  };
  iTable.ReleaseStringChars = [](JNIEnv*, jstring, const jchar*) { Enter("ReleaseStringChars"); };
  iTable.GetJavaVM = [](JNIEnv*, JavaVM** aVm) {
    if (Enter("GetJavaVM")) {
      // On failure *aVm is left as it was.
      return jint(JNI_ERR);
    }
    *aVm = Current().Vm();
    return jint(JNI_OK);
  };
  iTable.NewIntArray = [](JNIEnv*, jsize aLength) {
    // The buffer lives in iNewArrays, one byte over its size, until Reset.
    return Enter("NewIntArray") ? nullptr : Current().NewArray<jintArray>(aLength, sizeof(jint));
  };
  iTable.SetIntArrayRegion = [](JNIEnv*, jintArray, jsize aStart, jsize, const jint* aValue) {
    Enter("SetIntArrayRegion");
    // Records only the first value, as "start=value", e.g. a region at 2 holding 7 gives "2=7".
    Current().iStrings.push_back(std::to_string(aStart) + "=" + std::to_string(*aValue));
  };
  iTable.NewByteArray = [](JNIEnv*, jsize aLength) {
    return Enter("NewByteArray") ? nullptr : Current().NewArray<jbyteArray>(aLength, 1);
  };
  iTable.GetArrayLength = [](JNIEnv*, jarray aArray) {
    Enter("GetArrayLength");
    const auto length = Current().iArrayLengths.find(aArray);
    // Arrays the fake does not know answer length 0.
    return length == Current().iArrayLengths.end() ? jsize(0) : length->second;
  };
  iTable.GetIntArrayElements = [](JNIEnv*, jintArray aArray, jboolean*) {
    return Enter("GetIntArrayElements") ? nullptr : reinterpret_cast<jint*>(aArray);
  };
  iTable.ReleaseIntArrayElements = [](JNIEnv*, jintArray, jint*, jint aMode) {
    Enter("ReleaseIntArrayElements");
    // The mode is recorded, e.g. "mode 0" for copy back and free, or "mode 2" for JNI_ABORT.
    Current().iStrings.push_back("mode " + std::to_string(aMode));
  };
  iTable.GetByteArrayElements = [](JNIEnv*, jbyteArray aArray, jboolean*) {
    return Enter("GetByteArrayElements") ? nullptr : reinterpret_cast<jbyte*>(aArray);
  };
  iTable.ReleaseByteArrayElements = [](JNIEnv*, jbyteArray, jbyte*, jint aMode) {
    Enter("ReleaseByteArrayElements");
    Current().iStrings.push_back("mode " + std::to_string(aMode));
  };
  iTable.NewObjectArray = [](JNIEnv*, jsize, jclass, jobject) { return Result<jobjectArray>("NewObjectArray", 8); };
  iTable.SetObjectArrayElement = [](JNIEnv*, jobjectArray, jsize, jobject) { Enter("SetObjectArrayElement"); };
  iTable.PushLocalFrame = [](JNIEnv*, jint) { return Enter("PushLocalFrame") ? jint(JNI_ERR) : jint(JNI_OK); };
  iTable.PopLocalFrame = [](JNIEnv*, jobject) {
    Enter("PopLocalFrame");
    return jobject(nullptr);
  };
  iVmTable.GetEnv = [](JavaVM*, void** aEnv, jint) {
    Enter("GetEnv");
    *aEnv = Current().Env();
    // The environment is always written; until a thread attaches, the answer is iEnvStatus, so a
    // test can make the code take its attach path.
    return Current().iAttached ? jint(JNI_OK) : Current().iEnvStatus;
  };
  iVmTable.AttachCurrentThread = [](JavaVM*, void** aEnv, void*) {
    Enter("AttachCurrentThread");
    *aEnv = Current().Env();
    // Only an attach answering JNI_OK adds 1 to iAttached.
    Current().iAttached += Current().iAttachStatus == JNI_OK;
    return Current().iAttachStatus;
  };
  iVmTable.DetachCurrentThread = [](JavaVM*) {
    Enter("DetachCurrentThread");
    --Current().iAttached;
    return jint(JNI_OK);
  };
}

TFakeJni& TFakeJni::Current() { return *gCurrent; }

// iGlobalRefs and iAttached are not touched here, so they carry over across a Reset.
void TFakeJni::Reset() {
  iFail.clear();
  iFailNth.clear();
  iArrayLengths.clear();
  iCallCounts.clear();
  // Frees every array NewArray handed out; their lengths go with iArrayLengths above.
  iNewArrays.clear();
  iHandler = Object(1);
  iEnvStatus = JNI_OK;
  iAttachStatus = JNI_OK;
  iBooleanResult = JNI_TRUE;
  iObjectResult = nullptr;
  iCalls.clear();
  iCallsWhilePending = 0;
  iPending = false;
  iStrings.clear();
  iClasses.clear();
  iArgs.clear();
}

// Space-separated in call order, e.g. "FindClass GetStaticFieldID".
std::string TFakeJni::Calls() const {
  std::string joined;
  for (const std::string& call : iCalls) {
    joined += (joined.empty() ? "" : " ") + call;
  }
  return joined;
}

bool TFakeJni::Called(const std::string& aName) const {
  for (const std::string& call : iCalls) {
    if (call == aName) {
      return true;
    }
  }
  return false;
}
