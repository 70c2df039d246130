// A JNI environment and VM of function tables that record every call, fail
// the functions a test names (null result and a pending exception, as the
// VM's out-of-memory paths do) and count the calls made while an exception
// is pending, other than those JNI allows then. It drives the bindings
// through paths a real VM cannot be made to take.
#ifndef FAKEJNI_H
#define FAKEJNI_H

#include <jni.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct TFakeJni {
  TFakeJni();
  TFakeJni(const TFakeJni&) = delete;
  TFakeJni& operator=(const TFakeJni&) = delete;
  static TFakeJni& Current();

  JNIEnv* Env() { return &iEnv; }
  JavaVM* Vm() { return &iVm; }
  // An array of the elements at aElements, aLength of them.
  template <typename TArray, typename T> TArray Array(T* aElements, jsize aLength) {
    iArrayLengths[aElements] = aLength;
    return reinterpret_cast<TArray>(aElements);
  }
  // A new array with room for its elements, kept until Reset.
  template <typename TArray> TArray NewArray(jsize aLength, size_t aElementSize) {
    iNewArrays.emplace_back(size_t(aLength) * aElementSize + 1);
    return Array<TArray>(iNewArrays.back().data(), aLength);
  }
  // A distinct object for a test to pass.
  static jobject Object(int aNumber) { return reinterpret_cast<jobject>(0x1000 + 16 * aNumber); }

  // Inputs back to their defaults, the record of calls emptied.
  void Reset();
  std::string Calls() const;
  bool Called(const std::string& aName) const;

  // Input.
  std::set<std::string> iFail;          // functions that fail
  std::map<std::string, int> iFailNth;  // a function whose n-th call (from 1) fails
  // The arrays a test passes: their elements stand at the array's own
  // address; the lengths GetArrayLength answers.
  std::map<const void*, jsize> iArrayLengths;
  jobject iHandler = Object(1);  // the error handler field's value
  jint iEnvStatus = JNI_OK;      // what GetEnv answers
  jint iAttachStatus = JNI_OK;
  jboolean iBooleanResult = JNI_TRUE;
  jobject iObjectResult = nullptr;
  // Output.
  std::vector<std::string> iCalls;
  std::map<std::string, int> iCallCounts;
  std::vector<std::vector<char>> iNewArrays;
  int iCallsWhilePending = 0;
  bool iPending = false;
  std::vector<std::string> iStrings;  // the texts of NewString and NewStringUTF
  std::vector<std::string> iClasses;  // the names FindClass was asked for
  std::vector<jvalue> iArgs;          // the last call's arguments
  int iGlobalRefs = 0;                // alive
  int iAttached = 0;

  JNINativeInterface_ iTable;
  JNIEnv iEnv;
  JNIInvokeInterface_ iVmTable;
  JavaVM iVm;
};

// Frees of one watched cell (of any heap: the platform's heap is malloc's)
// are counted and not carried out, so that a cell freed twice shows. A
// sanitizer keeps free for itself: there the
// frees are carried out, and the sanitizer reports a message freed twice,
// or never freed, on its own. (GCC names the sanitizers by macros, clang by
// __has_feature.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KIV_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(KIV_SANITIZED)
#define KIV_FREES_COUNTED 0
#else
#define KIV_FREES_COUNTED 1
#endif
extern void* gWatched;
extern int gWatchedFrees;

// FatalError of the fake: the VM would stop; the test catches this.
struct TFatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

#endif
