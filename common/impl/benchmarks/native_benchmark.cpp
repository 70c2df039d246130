// One native through the whole stack (JNI call -> native -> C function ->
// request -> server -> handler -> back), a control's and a widget's,
// against its parts measured in the same run: a bare JNI call of a native
// that does nothing, and one bare request round trip through the calling
// thread's session; and a screen of pixels read out of an image against a
// plain copy of as many bytes. The heap allocations of the calling and the
// user-interface thread are counted per iteration ("allocs").
#include <com_vyx_kiv_eswt_OS.h>
#include <com_vyx_kiv_r7kt_OS.h>
#include <kivaddress.h>
#include <kivinterface.h>

#include <benchmark/benchmark.h>
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "benchmarkvm.h"
#include "nativetable.h"
#include "nativetemplates.h"

// Allocations of the threads that count them.
extern "C" void* __libc_malloc(size_t);
namespace {
thread_local bool tCounting = false;
std::atomic<long> gAllocations = 0;
}  // namespace
extern "C" void* malloc(size_t aSize) {
  if (tCounting) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  }
  return __libc_malloc(aSize);
}

namespace {
const TInt KHandle = 0x1000;
JNIEnv* gEnv;

TInt Handle(TInt aCode, TInt, TInt, TInt, TInt) {
  tCounting = true;
  return aCode == EControl_GetBorderWidth ? 2 : aCode == EAdjustable_GetValue ? 40 : 0;
}

// Counts the allocations of the loop and reports them per iteration.
class TAllocations {
public:
  explicit TAllocations(benchmark::State& aState) : iState(aState), iStart(gAllocations.load()) { tCounting = true; }
  ~TAllocations() {
    tCounting = false;
    iState.counters["allocs"] =
        benchmark::Counter(double(gAllocations.load() - iStart), benchmark::Counter::kAvgIterations);
  }

private:
  benchmark::State& iState;
  long iStart;
};

void BM_BareJniCall(benchmark::State& aState) {
  jclass bench = gEnv->FindClass("nativetest/BenchMain");
  jmethodID bare = gEnv->GetStaticMethodID(bench, "bare", "(I)I");
  TAllocations allocations(aState);
  for (auto _ : aState) {
    benchmark::DoNotOptimize(gEnv->CallStaticIntMethod(bench, bare, KHandle));
  }
}
BENCHMARK(BM_BareJniCall);

void BM_BareRequest(benchmark::State& aState) {
  TavoClientSession* session = GetClientSession();
  TAllocations allocations(aState);
  for (auto _ : aState) {
    benchmark::DoNotOptimize(session->SendMessageAndWait(EControl_GetBorderWidth, KHandle, 0, 0, 0));
  }
}
BENCHMARK(BM_BareRequest);

// An (I)I native of com.vyx.kiv.eswt.OS through the scalar template, its
// one-request C function, the request and its handler.
void WholeStack(benchmark::State& aState, const char* aNative) {
  jclass os = gEnv->FindClass("com/vyx/kiv/eswt/OS");
  jmethodID native = gEnv->GetStaticMethodID(os, aNative, "(I)I");
  GetClientSession();
  TAllocations allocations(aState);
  for (auto _ : aState) {
    benchmark::DoNotOptimize(gEnv->CallStaticIntMethod(os, native, KHandle));
  }
}

// A control's native and a widget's.
void BM_WholeStack(benchmark::State& aState) { WholeStack(aState, "Control_GetBorderWidth"); }
BENCHMARK(BM_WholeStack);
void BM_WholeStackWidget(benchmark::State& aState) { WholeStack(aState, "Adjustable_GetValue"); }
BENCHMARK(BM_WholeStackWidget);

// The pixels of a screen-sized image of 24 bits (EColor16M) through the
// whole stack (Image_GetPixelsHighColor: its bounds, a Java int array, the
// pixel request the image peer answers, the release back to Java), against
// a plain copy of its 307,200 bytes of pixel data.
const TInt KScreenWidth = 240;
const TInt KScreenHeight = 320;
const size_t KScreenBytes = size_t(KScreenWidth) * KScreenHeight * 4;

void BM_ImagePixelsHighColor(benchmark::State& aState) {
  jclass r7kt = gEnv->FindClass("com/vyx/kiv/r7kt/OS");
  jclass eswt = gEnv->FindClass("com/vyx/kiv/eswt/OS");
  jmethodID newFromInts = gEnv->GetStaticMethodID(r7kt, "Image_NewFromIntData", "(III[IIII[B)I");
  jmethodID pixels = gEnv->GetStaticMethodID(eswt, "Image_GetPixelsHighColor", "(I)[I");
  jmethodID dispose = gEnv->GetStaticMethodID(r7kt, "Image_Dispose", "(I)V");
  jintArray data = gEnv->NewIntArray(KScreenWidth * KScreenHeight);
  const jint image =
      gEnv->CallStaticIntMethod(r7kt, newFromInts, 0, KScreenWidth, KScreenHeight, data, 24, -1, -1, nullptr);
  if (image == 0 || gEnv->ExceptionCheck()) {
    aState.SkipWithError("no image");
    return;
  }
  for (auto _ : aState) {
    jobject result = gEnv->CallStaticObjectMethod(eswt, pixels, image);
    benchmark::DoNotOptimize(result);
    gEnv->DeleteLocalRef(result);
  }
  aState.SetBytesProcessed(int64_t(aState.iterations()) * int64_t(KScreenBytes));
  gEnv->CallStaticVoidMethod(r7kt, dispose, image);
  gEnv->DeleteLocalRef(data);
  gEnv->DeleteLocalRef(eswt);
  gEnv->DeleteLocalRef(r7kt);
}
BENCHMARK(BM_ImagePixelsHighColor);

void BM_MemcpyScreenPixels(benchmark::State& aState) {
  std::vector<char> from(KScreenBytes, 1);
  std::vector<char> to(KScreenBytes);
  for (auto _ : aState) {
    std::memcpy(to.data(), from.data(), KScreenBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  aState.SetBytesProcessed(int64_t(aState.iterations()) * int64_t(KScreenBytes));
}
BENCHMARK(BM_MemcpyScreenPixels);

extern "C" jint Bare(JNIEnv*, jclass, jint aHandle) { return aHandle; }

// The allocations of aCount plain requests and native calls, outside the
// benchmark library: what a request itself allocates.
void CountAllocations(int aCount) {
  jclass os = gEnv->FindClass("com/vyx/kiv/eswt/OS");
  jmethodID borderWidth = gEnv->GetStaticMethodID(os, "Control_GetBorderWidth", "(I)I");
  TavoClientSession* session = GetClientSession();
  session->SendMessageAndWait(EControl_GetBorderWidth, KHandle, 0, 0, 0);
  const long start = gAllocations.load();
  tCounting = true;
  for (int i = 0; i < aCount; ++i) {
    session->SendMessageAndWait(EControl_GetBorderWidth, KHandle, 0, 0, 0);
  }
  const long requests = gAllocations.load() - start;
  for (int i = 0; i < aCount; ++i) {
    gEnv->CallStaticIntMethod(os, borderWidth, KHandle);
  }
  tCounting = false;
  std::printf("heap allocations in %d plain requests: %ld; in %d natives through the whole stack: %ld\n", aCount,
              requests, aCount, gAllocations.load() - start - requests);
  gEnv->DeleteLocalRef(os);
}

extern "C" void Run(JNIEnv* aEnv, jclass) {
  gEnv = aEnv;
  CountAllocations(1000);
  CountAllocations(10000);
  RunBenchmarks();
}

#define KIV_LOOKUP_ROW(aClass, aFamily, aOperation, ...)                                       \
  if (std::strcmp(aName, "Java_com_vyx_kiv_" #aClass "_OS_" #aFamily "_1" #aOperation) == 0) { \
    return reinterpret_cast<TTarnFunc>(&KIV_NATIVE_NAME(aClass, aFamily, aOperation));         \
  }

TTarnFunc Lookup(const char* aName) {
  if (std::strcmp(aName, "Java_nativetest_BenchMain_run") == 0) {
    return reinterpret_cast<TTarnFunc>(&Run);
  }
  if (std::strcmp(aName, "Java_nativetest_BenchMain_bare") == 0) {
    return reinterpret_cast<TTarnFunc>(&Bare);
  }
  KIV_TEMPLATE_NATIVES(KIV_LOOKUP_ROW)
  return nullptr;
}

}  // namespace

int main(int aArgc, char** aArgv) {
  return RunInVm(aArgc, aArgv, &Handle, {KIV_JAVA_CLASS_DIR, NATIVETEST_CLASSES},
                 {"com/vyx/kiv/eswt/OS", "com/vyx/kiv/r7kt/OS", "nativetest/BenchMain"}, &Lookup,
                 "nativetest.BenchMain");
}
