// An event's up-call into Java against a bare call of a static Java method
// from native code, in one VM. The event is posted in the user-interface
// thread while the Java thread's request runs, so it is handed over through
// the request pipe; the hand-over alone (an event that calls nothing) is
// measured beside it, the event run alone in the Java thread, and the
// posted event's parts handed over the same way: the widget's read lock
// alone, a bare static call, and the widget object's method called alone.
#include <callbacks.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <eventrunnable.h>
#include <kivaddress.h>
#include <kivinterface.h>
#include <registrysupport.h>
#include <widgetpeer.h>

#include <benchmark/benchmark.h>
#include <jni.h>

#include "benchmarkvm.h"
#include "callbackregistry.h"

#include <sys/resource.h>

#include <chrono>
#include <cstring>

namespace {

// An event whose work is nothing: what the hand-over costs.
class TEmptyEvent : public EventRunnable {
public:
  void Run() override {}
};

// An event of the widget that takes and releases its read lock and calls
// nothing: the lock's share of the up-call event.
class TLockOnlyEvent : public EventRunnable {
public:
  explicit TLockOnlyEvent(CallbackTarget* aTarget) : EventRunnable(aTarget) {}
};

// An event that makes one bare Java call: the static one, or the widget
// object's method called through the target's global reference as the
// up-call calls it, without the registry and the lock. What the Java call
// alone costs in the thread that has just been handed an event.
class TBareCallEvent : public EventRunnable {
public:
  TBareCallEvent(JNIEnv* aEnv, jclass aClass, jobject aObject, jmethodID aMethod)
      : iEnv(aEnv), iClass(aClass), iObject(aObject), iMethod(aMethod) {}
  void Run() override {
    if (iObject) {
      iEnv->CallVoidMethod(iObject, iMethod);
    } else {
      iEnv->CallStaticVoidMethod(iClass, iMethod);
    }
    iEnv->ExceptionCheck();
  }

private:
  JNIEnv* iEnv;
  jclass iClass;
  jobject iObject;
  jmethodID iMethod;
};

// The time the posted events' work took in the thread they were handed to,
// summed: what an event costs where it runs, without the hand-over's
// wake-ups and switches around it.
std::chrono::steady_clock::duration gRunTime;

// An event of kind TEvent whose run is timed.
template <typename TEvent> class TTimed : public TEvent {
public:
  using TEvent::TEvent;
  void Run() override {
    const auto start = std::chrono::steady_clock::now();
    TEvent::Run();
    gRunTime += std::chrono::steady_clock::now() - start;
  }
};

const TInt KPostButton = 0x7f0001;
const TInt KPostEmpty = 0x7f0002;
const TInt KPostLockOnly = 0x7f0003;
const TInt KPostBareCall = 0x7f0004;
const TInt KPostBareInstanceCall = 0x7f0005;

TTestDisplay gDisplay;
TTestWidget gWidget(gDisplay);
TUiThread* gUiThread;
JNIEnv* gEnv;
// The class and method of the bare static call, and the widget object's
// method that the up-call calls.
jclass gHarness;
jmethodID gNothing;
jmethodID gButton;

TInt Handle(TInt aCode, TInt a0, TInt a1, TInt, TInt) {
  TInt result = 0;
  if (AnswerRegistryRequest(gUiThread->Poster(), aCode, a0, a1, result)) {
    return result;
  }
  switch (aCode) {
    case KPostButton:
      gUiThread->Poster().PostEvent(new TTimed<IntegerCallbackRunnable>(gWidget.getData(), &ButtonCallback));
      return 0;
    case KPostEmpty:
      gUiThread->Poster().PostEvent(new TTimed<TEmptyEvent>);
      return 0;
    case KPostLockOnly:
      gUiThread->Poster().PostEvent(new TTimed<TLockOnlyEvent>(gWidget.getData()));
      return 0;
    case KPostBareCall:
      gUiThread->Poster().PostEvent(new TTimed<TBareCallEvent>(gEnv, gHarness, nullptr, gNothing));
      return 0;
    case KPostBareInstanceCall:
      gUiThread->Poster().PostEvent(new TTimed<TBareCallEvent>(gEnv, nullptr, gWidget.getData()->target, gButton));
      return 0;
  }
  return 0;
}

void BM_BareStaticCall(benchmark::State& aState) {
  for (auto _ : aState) {
    gEnv->CallStaticVoidMethod(gHarness, gNothing);
    gEnv->ExceptionCheck();
  }
}
BENCHMARK(BM_BareStaticCall);

// The up-call alone: callback lookup, environment, Java method.
void BM_UpCallOnly(benchmark::State& aState) {
  CallbackTarget* target = gWidget.getData();
  for (auto _ : aState) {
    ButtonCallback(target);
  }
}
BENCHMARK(BM_UpCallOnly);

// A bare call of an instance method through a global reference, as the
// up-call makes it.
void BM_BareInstanceCall(benchmark::State& aState) {
  jclass widgetClass = gEnv->FindClass("bindingtest/BenchMain$Widget");
  jmethodID button = gEnv->GetMethodID(widgetClass, "button", "()V");
  jobject widget = gEnv->AllocObject(widgetClass);
  for (auto _ : aState) {
    gEnv->CallVoidMethod(widget, button);
    gEnv->ExceptionCheck();
  }
  gEnv->DeleteLocalRef(widget);
  gEnv->DeleteLocalRef(widgetClass);
}
BENCHMARK(BM_BareInstanceCall);

// The event run in the Java thread: widget lock, lookup, Java method.
void BM_EventRun(benchmark::State& aState) {
  for (auto _ : aState) {
    IntegerCallbackRunnable event(gWidget.getData(), &ButtonCallback);
    event.setEventPoster(&gUiThread->Poster());
    event.Run();
  }
}
BENCHMARK(BM_EventRun);

// The context switches of every thread of the process so far.
long ContextSwitches() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// One request during which the user-interface thread posts the event that
// aCode names, handed over to this thread and run here. The CPU time is
// that of the whole process, both threads of the hand-over, so that other
// programs on the core do not count; the context switches per request show
// whether a case wakes a thread more often than the hand-over alone, and
// run_ns what the event's run took of it (the clock's own cost included,
// the same in every case).
void BM_Posted(benchmark::State& aState, TInt aCode) {
  TavoClientSession* session = GetClientSession();
  const long switches = ContextSwitches();
  gRunTime = {};
  for (auto _ : aState) {
    session->SendMessageAndWait(aCode, 0, 0, 0, 0);
  }
  aState.counters["switches"] =
      benchmark::Counter(double(ContextSwitches() - switches), benchmark::Counter::kAvgIterations);
  aState.counters["run_ns"] =
      benchmark::Counter(double(std::chrono::nanoseconds(gRunTime).count()), benchmark::Counter::kAvgIterations);
}
// The hand-over alone: an event that calls nothing.
BENCHMARK_CAPTURE(BM_Posted, HandOverOnly, KPostEmpty)->MeasureProcessCPUTime();
// Posted event -> hand-over -> callback lookup -> Java method.
BENCHMARK_CAPTURE(BM_Posted, EventUpCall, KPostButton)->MeasureProcessCPUTime();
// The posted event split in its parts: the widget's read lock alone, the
// bare static call alone and the widget object's method called alone, each
// handed over as the up-call is.
BENCHMARK_CAPTURE(BM_Posted, LockOnly, KPostLockOnly)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Posted, BareStaticCall, KPostBareCall)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Posted, BareInstanceCall, KPostBareInstanceCall)->MeasureProcessCPUTime();

extern "C" void Run(JNIEnv* aEnv, jclass aMain) {
  gEnv = aEnv;
  jmethodID setUp = aEnv->GetStaticMethodID(aMain, "setUp", "(II)V");
  aEnv->CallStaticVoidMethod(aMain, setUp, AddressValue(&gDisplay), AddressValue(&gWidget));
  if (aEnv->ExceptionCheck()) {
    return;
  }
  gHarness = aEnv->FindClass("bindingtest/Harness");
  gNothing = gHarness ? aEnv->GetStaticMethodID(gHarness, "nothing", "()V") : nullptr;
  jclass widgetClass = gNothing ? aEnv->FindClass("bindingtest/BenchMain$Widget") : nullptr;
  gButton = widgetClass ? aEnv->GetMethodID(widgetClass, "button", "()V") : nullptr;
  if (!gButton) {
    return;
  }
  aEnv->DeleteLocalRef(widgetClass);
  RunBenchmarks();
  aEnv->DeleteLocalRef(gHarness);
}

TTarnFunc Lookup(const char* aName) {
  return LookupNative(aName, {{"Java_bindingtest_BenchMain_run", reinterpret_cast<TTarnFunc>(&Run)}});
}

}  // namespace

int main(int aArgc, char** aArgv) {
  return RunInVm(aArgc, aArgv, &Handle, {KIV_JAVA_CLASS_DIR, BINDINGTEST_CLASSES},
                 {"com/vyx/kiv/r7kt/OS", "bindingtest/BenchMain"}, &Lookup, "bindingtest.BenchMain",
                 [](TUiThread& aUiThread) { gUiThread = &aUiThread; });
}
