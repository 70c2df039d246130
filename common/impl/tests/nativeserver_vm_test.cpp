// The natives under the i386 VM with -Xcheck:jni against the real toolkit
// server: a user-interface thread of the test hosts the server over an
// application UI and its view, as the launcher does, and the library's own
// lookup gives the VM every native. A Java program creates a display, a
// shown shell and a composite, runs its event loop in a Java thread that
// sleeps until the pen taps the composite, uses the clipboard and the
// device queries and disposes everything.
#include <active_helpers.h>
#include <displayhost.h>
#include <eikappui.h>
#include <eikenv.h>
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

class TObserver : public MDisplayObserver {
public:
  void DisplayChanged(CDisplay*) override {}
  const CCoeControl* BackgroundWindow() override { return nullptr; }
  void FrameActivated(CFramePeer*) override {}
};

class TView : public MView {
public:
  void SetTextL(const TDesC&) override {}
  void SetImageL(CFbsBitmap*, CFbsBitmap*) override {}
  void HandleCommandL(CQikCommand&) override {}
};

class TAppUi : public CEikAppUi, public MViewOwner {
public:
  MView* getView() override { return iView; }
  TView* iView = nullptr;
};

// The user-interface thread: the environment, the application UI with its
// view and the server, serving until Stop.
class TServerThread {
public:
  TServerThread() {
    std::promise<TInt> started;
    std::future<TInt> result = started.get_future();
    iThread = std::thread([this, &started] { Run(started); });
    iStarted = result.get();
  }
  ~TServerThread() { iThread.join(); }
  TInt Started() const { return iStarted; }
  void Stop() {
    if (iStop) iStop->Release();
  }

private:
  void Run(std::promise<TInt>& aStarted) {
    CTrapCleanup* cleanup = CTrapCleanup::New();
    CActiveScheduler* scheduler = new CActiveScheduler;
    CActiveScheduler::Install(scheduler);
    CEikonEnv* env = new CEikonEnv;
    TAppUi* appUi = new TAppUi;
    TView* view = new TView;
    TavoServer* server = nullptr;
    TRAPD(error, {
      env->ConstructL();
      appUi->ConstructL();
      view->ConstructL();
      view->ActivateL();
      appUi->iView = view;
      server = StartTavoServerL(appUi, &iObserver, nullptr);
    });
    CSchedulerStop stop;
    iStop = &stop;
    aStarted.set_value(error);
    if (error == KErrNone) stop.Serve();
    iStop = nullptr;
    delete server;
    delete view;
    delete appUi;
    delete env;
    delete scheduler;
    delete cleanup;
  }

  TObserver iObserver;
  CSchedulerStop* iStop = nullptr;
  TInt iStarted = KErrGeneral;
  std::thread iThread;
};

class NativeServerVmTest : public vmtest::VmTest {};

TEST_F(NativeServerVmTest, AProgramRunsItsWindowAndEventLoopOnTheRealServer) {
  JNIEnv* env = vmtest::Env();
  jclass app = env->FindClass("nativetest/ServerApp");
  ASSERT_NE(app, nullptr);
  jmethodID run = env->GetStaticMethodID(app, "run", "()Ljava/lang/String;");
  ASSERT_NE(run, nullptr);
  jstring record = jstring(env->CallStaticObjectMethod(app, run));
  ASSERT_FALSE(env->ExceptionCheck());
  const char* chars = env->GetStringUTFChars(record, nullptr);
  const std::string text = chars;
  env->ReleaseStringUTFChars(record, chars);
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
  const int result = vmtest::Main(aArgc, aArgv, config);
  uiThread.Stop();
  return result;
}
