// The natives under the i386 VM with -Xcheck:jni against the real toolkit
// server: a user-interface thread of the test hosts the server over an
// application UI and its view, as the launcher does, and the library's own
// lookup gives the VM every native. A Java program creates a display, a
// shown shell and a composite, runs its event loop in a Java thread that
// sleeps until the pen taps the composite, uses the clipboard and the
// device queries and disposes everything.
#include <serverthread.h>
#include <tarn.h>
#include <tavoserver.h>
#include <vmtest.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

// The library's native lookup (its export at ordinal 1).
extern "C" TTarnFunc jni_lookup(const char* aName);

namespace {

class NativeServerVmTest : public vmtest::VmTest {};

TEST_F(NativeServerVmTest, AProgramRunsItsWindowAndEventLoopOnTheRealServer) {
  JNIEnv* env = vmtest::Env();
  jclass app = env->FindClass("nativetest/ServerApp");
  ASSERT_NE(app, nullptr);
  jmethodID run = env->GetStaticMethodID(app, "run", "()Ljava/lang/String;");
  ASSERT_NE(run, nullptr);
  jstring record = jstring(env->CallStaticObjectMethod(app, run));
  ASSERT_FALSE(env->ExceptionCheck());
  const std::string text = vmtest::Utf8(env, record);
  EXPECT_EQ(text,
            "bounds [10, 20, 30, 40] | composite.pointer 1 10 10 8 0 in event loop | composite.pointer 2 10 10 8 0 in "
            "event loop | posted true true true | pen arrived true | clipboard clip \u00fc | device [0, 0, 240, 320] "
            "[72, 72] 16 true");
}

}  // namespace

int main(int aArgc, char** aArgv) {
  TServerThread uiThread;
  if (uiThread.Started() != KErrNone) {
    return 1;
  }
  TTarnConfig config;
  config.iClassPath = {TARN_VMTEST_JAR, KIV_JAVA_CLASS_DIR, NATIVETEST_CLASSES};
  config.iLookup = &jni_lookup;
  return vmtest::Main(aArgc, aArgv, config);
}
