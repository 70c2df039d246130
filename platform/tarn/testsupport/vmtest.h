// Test programs that need a Java VM: the program runs its Java main class
// under the VM stand-in, and that class calls back into the program, whose
// GoogleTest cases then run in the Java main thread with its JNI
// environment. One VM per process, so --gtest_repeat runs every round in
// the same VM. The VM runs with -Xcheck:jni (the emulated 32-bit one
// interpreted); a case during which it wrote a warning fails.
#ifndef VMTEST_H
#define VMTEST_H

#include <tarn.h>

#include <casewatchdog.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace vmtest {

struct TState {
  JNIEnv* iEnv = nullptr;
  int iArgc = 0;
  char** iArgv = nullptr;
  int iResult = 1;
  TTarnLookup iLookup = nullptr;
  std::mutex iOutputLock;
  std::string iOutput;
};

inline TState& State() {
  static TState state;
  return state;
}

// The Java main thread's environment, for the cases.
inline JNIEnv* Env() { return State().iEnv; }

// A Java string's characters as UTF-8; "(null)" for none.
inline std::string Utf8(JNIEnv* aEnv, jstring aText) {
  if (!aText) return "(null)";
  const char* chars = aEnv->GetStringUTFChars(aText, nullptr);
  std::string text = chars ? chars : "(null)";
  if (chars) aEnv->ReleaseStringUTFChars(aText, chars);
  return text;
}

// The text that the static method `run` of a Java class answers: `run()`
// without a case, `run(case)` with one. A missing class or method, or an
// exception the call throws, fails the calling test (the exception is
// described and cleared, so that the next case starts clean).
inline std::string RunJava(const char* aClass, const char* aCase = nullptr) {
  JNIEnv* env = Env();
  jclass target = env->FindClass(aClass);
  jmethodID run = target ? env->GetStaticMethodID(
                               target, "run", aCase ? "(Ljava/lang/String;)Ljava/lang/String;" : "()Ljava/lang/String;")
                         : nullptr;
  if (!run) {
    env->ExceptionClear();
    ADD_FAILURE() << "no static String run(" << (aCase ? "String" : "") << ") in " << aClass;
    if (target) env->DeleteLocalRef(target);
    return "(no run method)";
  }
  jstring name = aCase ? env->NewStringUTF(aCase) : nullptr;
  jstring text =
      jstring(aCase ? env->CallStaticObjectMethod(target, run, name) : env->CallStaticObjectMethod(target, run));
  std::string result;
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << aClass << ".run threw";
    result = "(thrown)";
  } else {
    result = Utf8(env, text);
  }
  for (jobject local : {jobject(text), jobject(name), jobject(target)}) {
    if (local) env->DeleteLocalRef(local);
  }
  return result;
}

// What the VM has written so far.
inline std::string Output() {
  std::lock_guard lock(State().iOutputLock);
  return State().iOutput;
}

inline int CaptureOutput(FILE* aStream, const char* aFormat, va_list aArgs) {
  va_list copy;
  va_copy(copy, aArgs);
  char text[4096];
  const int length = std::vsnprintf(text, sizeof text, aFormat, copy);
  va_end(copy);
  {
    std::lock_guard lock(State().iOutputLock);
    State().iOutput += text;
  }
  return std::vfprintf(aStream, aFormat, aArgs) < 0 ? -1 : length;
}

// The native of the Java main class vmtest.Main: runs the cases.
extern "C" inline jint RunCases(JNIEnv* aEnv, jclass) {
  State().iEnv = aEnv;
  return State().iResult = RUN_ALL_TESTS();
}

inline TTarnFunc Lookup(const char* aName) {
  if (std::strcmp(aName, "Java_vmtest_Main_runCases") == 0) {
    return reinterpret_cast<TTarnFunc>(&RunCases);
  }
  return State().iLookup ? State().iLookup(aName) : nullptr;
}

// A case with a local frame of its own; it fails when the VM warned or an
// exception is left pending.
class VmTest : public ::testing::Test {
protected:
  void SetUp() override {
    iOutputStart = Output().size();
    ASSERT_EQ(Env()->PushLocalFrame(64), JNI_OK);
  }
  void TearDown() override {
    const bool pending = Env()->ExceptionCheck();
    if (pending) {
      Env()->ExceptionDescribe();
    }
    Env()->PopLocalFrame(nullptr);
    EXPECT_FALSE(pending) << "an exception was left pending";
    EXPECT_EQ(Output().find("WARNING", iOutputStart), std::string::npos) << Output().substr(iOutputStart);
  }

  size_t iOutputStart = 0;
};

// The VM options that the 32-bit VM needs under qemu-user, where this
// kernel runs every i386 program: interpreted only, because on a loaded
// machine the emulated VM's compiled code crashes now and then at a
// safepoint (SIGSEGV in SafepointBlob or while the sweeper walks compiled
// frames), whatever the natives do. The native 64-bit VM compiles.
inline void AddEmulationOptions(std::vector<std::string>& aOptions) {
  if (sizeof(void*) == 4) {
    aOptions.push_back("-Xint");
  }
}

// The program's main: aConfig names the class path, the natives (the
// toolkit's two classes when it names none) and the lookup; vmtest.Main (in the test-support classes) becomes the main
// class. Listing the cases needs no VM.
inline int Main(int aArgc, char** aArgv, TTarnConfig aConfig) {
  ::testing::InitGoogleTest(&aArgc, aArgv);
  kivtest::InstallCaseWatchdog();
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  State().iArgc = aArgc;
  State().iArgv = aArgv;
  State().iLookup = aConfig.iLookup;
  aConfig.iLookup = &Lookup;
  aConfig.iMainClass = "vmtest.Main";
  if (aConfig.iNativeClasses.empty()) {
    aConfig.iNativeClasses = {"com/vyx/kiv/eswt/OS", "com/vyx/kiv/r7kt/OS"};
  }
  aConfig.iNativeClasses.push_back("vmtest/Main");
  aConfig.iOptions.push_back("-Xcheck:jni");
  AddEmulationOptions(aConfig.iOptions);
  aConfig.iOutput = &CaptureOutput;
  const int run = TarnRun(aConfig);
  if (run != KTarnMainReturned) {
    std::fprintf(stderr, "the VM run ended with %d\n", run);
    return 1;
  }
  return State().iResult;
}

}  // namespace vmtest

#endif
