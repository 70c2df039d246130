// Natives through the whole stack against the real toolkit server, as a
// Java program calls them: the server runs over an application UI in a
// user-interface thread of its own, the VM finds the library's natives
// through its own lookup, and nativetest.ServerBench (Java) makes a display,
// a shown shell with a list of two rows in view, and 1024 x 1024 images
// with a graphics context on one of the screen's 16-bit mode.
//  - Drawing: Graphics_FillRectangle of the whole image beside
//    Graphics_DrawImage of a decoded 24-bit PNG of that size, of an opaque
//    image of the target's own mode and of a transparent one.
//  - Lists: 10,000 List_Add calls on the shown list (appended, most below
//    the rows in view) beside 10,000 plain requests of the same program:
//    Control_GetBorderWidth natives, and bare requests of kind 0 through the
//    calling thread's session.
#include <besidetiming.h>
#include <kivinterface.h>
#include <pixel_golden.h>
#include <serverthread.h>
#include <tarn.h>
#include <tavoclientsession.h>

#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The library's native lookup (its export at ordinal 1).
extern "C" TTarnFunc jni_lookup(const char* aName);

namespace {

JNIEnv* gEnv;
int gArgc;
char** gArgv;
jclass gBench;
jclass gR7kt;
jclass gEswt;

const TInt KSide = 1024;
const TInt KRequests = 10000;

jint Field(const char* aName) { return gEnv->GetStaticIntField(gBench, gEnv->GetStaticFieldID(gBench, aName, "I")); }

jmethodID Static(jclass aClass, const char* aName, const char* aSignature) {
  jmethodID method = gEnv->GetStaticMethodID(aClass, aName, aSignature);
  if (!method) std::abort();
  return method;
}

// ---- drawing

void BM_FillRectangle(benchmark::State& aState) {
  const jmethodID fill = Static(gR7kt, "Graphics_FillRectangle", "(IIIII)V");
  const jint gc = Field("gc");
  for (auto _ : aState) gEnv->CallStaticVoidMethod(gR7kt, fill, gc, 0, 0, KSide, KSide);
  aState.SetItemsProcessed(aState.iterations() * KSide * KSide);
}
BENCHMARK(BM_FillRectangle)->UseRealTime()->Unit(benchmark::kMicrosecond);

void DrawImage(benchmark::State& aState, const char* aImage) {
  const jmethodID draw = Static(gR7kt, "Graphics_DrawImage", "(IIII)V");
  const jint gc = Field("gc");
  const jint image = Field(aImage);
  if (!image) {
    aState.SkipWithError("no image");
    return;
  }
  for (auto _ : aState) gEnv->CallStaticVoidMethod(gR7kt, draw, gc, image, 0, 0);
  aState.SetItemsProcessed(aState.iterations() * KSide * KSide);
}
void BM_DrawImageDecodedPng(benchmark::State& aState) { DrawImage(aState, "decoded"); }
BENCHMARK(BM_DrawImageDecodedPng)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_DrawImageSameMode(benchmark::State& aState) { DrawImage(aState, "sameMode"); }
BENCHMARK(BM_DrawImageSameMode)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_DrawImageTransparent(benchmark::State& aState) { DrawImage(aState, "transparent"); }
BENCHMARK(BM_DrawImageTransparent)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Each image drawn beside the fill of the same area.
void DrawImageBesideFill(benchmark::State& aState, const char* aImage) {
  const jmethodID draw = Static(gR7kt, "Graphics_DrawImage", "(IIII)V");
  const jmethodID fill = Static(gR7kt, "Graphics_FillRectangle", "(IIIII)V");
  const jint gc = Field("gc");
  const jint image = Field(aImage);
  Beside(
      aState, 1, [&](TInt) { gEnv->CallStaticVoidMethod(gR7kt, draw, gc, image, 0, 0); },
      [&](TInt) { gEnv->CallStaticVoidMethod(gR7kt, fill, gc, 0, 0, KSide, KSide); });
}
void BM_DrawImageDecodedPngBesideFill(benchmark::State& aState) { DrawImageBesideFill(aState, "decoded"); }
BENCHMARK(BM_DrawImageDecodedPngBesideFill)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_DrawImageSameModeBesideFill(benchmark::State& aState) { DrawImageBesideFill(aState, "sameMode"); }
BENCHMARK(BM_DrawImageSameModeBesideFill)->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- lists

void BM_ListAdd(benchmark::State& aState) {
  const jmethodID add = Static(gEswt, "List_Add", "(ILjava/lang/String;I)V");
  const jmethodID removeAll = Static(gEswt, "List_RemoveAll", "(I)V");
  const jint list = Field("list");
  jstring text = gEnv->NewStringUTF("a list item");
  for (auto _ : aState) {
    for (TInt i = 0; i < KRequests; ++i) gEnv->CallStaticVoidMethod(gEswt, add, list, text, i);
    aState.PauseTiming();
    gEnv->CallStaticVoidMethod(gEswt, removeAll, list);
    aState.ResumeTiming();
  }
  gEnv->DeleteLocalRef(text);
}
BENCHMARK(BM_ListAdd)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainRequests(benchmark::State& aState) {
  const jmethodID borderWidth = Static(gEswt, "Control_GetBorderWidth", "(I)I");
  const jint list = Field("list");
  for (auto _ : aState) {
    for (TInt i = 0; i < KRequests; ++i) benchmark::DoNotOptimize(gEnv->CallStaticIntMethod(gEswt, borderWidth, list));
  }
}
BENCHMARK(BM_PlainRequests)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareRequests(benchmark::State& aState) {
  TavoClientSession* session = GetClientSession();
  for (auto _ : aState) {
    for (TInt i = 0; i < KRequests; ++i) benchmark::DoNotOptimize(session->SendMessageAndWait(0, 0, 0, 0, 0));
  }
}
BENCHMARK(BM_BareRequests)->UseRealTime()->Unit(benchmark::kMillisecond);

// 10,000 List_Add calls, each beside a plain request (a Control_GetBorderWidth
// native) or a bare request of kind 0; the list emptied outside the timing.
void ListAddBeside(benchmark::State& aState, TBool aNative) {
  const jmethodID add = Static(gEswt, "List_Add", "(ILjava/lang/String;I)V");
  const jmethodID removeAll = Static(gEswt, "List_RemoveAll", "(I)V");
  const jmethodID borderWidth = Static(gEswt, "Control_GetBorderWidth", "(I)I");
  const jint list = Field("list");
  TavoClientSession* session = GetClientSession();
  jstring text = gEnv->NewStringUTF("a list item");
  TInt added = 0;
  Beside(
      aState, KRequests,
      [&](TInt aIndex) {
        if (aIndex == 0 && added > 0) {
          gEnv->CallStaticVoidMethod(gEswt, removeAll, list);  // timed with the first add, once a pass
        }
        gEnv->CallStaticVoidMethod(gEswt, add, list, text, aIndex);
        ++added;
      },
      [&](TInt) {
        if (aNative) {
          benchmark::DoNotOptimize(gEnv->CallStaticIntMethod(gEswt, borderWidth, list));
        } else {
          benchmark::DoNotOptimize(session->SendMessageAndWait(0, 0, 0, 0, 0));
        }
      });
  gEnv->CallStaticVoidMethod(gEswt, removeAll, list);
  gEnv->DeleteLocalRef(text);
}
void BM_ListAddBesidePlainRequests(benchmark::State& aState) { ListAddBeside(aState, ETrue); }
BENCHMARK(BM_ListAddBesidePlainRequests)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_ListAddBesideBareRequests(benchmark::State& aState) { ListAddBeside(aState, EFalse); }
BENCHMARK(BM_ListAddBesideBareRequests)->UseRealTime()->Unit(benchmark::kMillisecond);

// A 1024 x 1024 PNG of colour gradients without alpha, as the platform's
// PNG writer stores it: decoded into a 24-bit image.
std::vector<TUint8> Png() {
  return golden::PngBytes(KSide, KSide, [](TInt aX, TInt aY) { return TRgb(aX & 0xFF, aY & 0xFF, (aX + aY) & 0xFF); });
}

extern "C" void Run(JNIEnv* aEnv, jclass aBench) {
  gEnv = aEnv;
  gBench = aBench;
  gR7kt = aEnv->FindClass("com/vyx/kiv/r7kt/OS");
  gEswt = aEnv->FindClass("com/vyx/kiv/eswt/OS");
  aEnv->CallStaticVoidMethod(aBench, Static(aBench, "stage", "()V"));
  const std::vector<TUint8> png = Png();
  jbyteArray bytes = aEnv->NewByteArray(jsize(png.size()));
  aEnv->SetByteArrayRegion(bytes, 0, jsize(png.size()), reinterpret_cast<const jbyte*>(png.data()));
  aEnv->CallStaticVoidMethod(aBench, Static(aBench, "images", "([B)V"), bytes);
  aEnv->DeleteLocalRef(bytes);
  if (aEnv->ExceptionCheck()) {
    aEnv->ExceptionDescribe();
    return;
  }
  benchmark::Initialize(&gArgc, gArgv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  aEnv->CallStaticVoidMethod(aBench, Static(aBench, "dispose", "()V"));
  ReleaseClientSession();
}

TTarnFunc Lookup(const char* aName) {
  if (std::strcmp(aName, "Java_nativetest_ServerBench_run") == 0) return reinterpret_cast<TTarnFunc>(&Run);
  return jni_lookup(aName);
}

}  // namespace

int main(int aArgc, char** aArgv) {
  gArgc = aArgc;
  gArgv = aArgv;
  TServerThread uiThread;
  if (uiThread.Started() != KErrNone) return 1;
  TTarnConfig config;
  config.iClassPath = {KIV_JAVA_CLASS_DIR, NATIVETEST_CLASSES};
  config.iNativeClasses = {"com/vyx/kiv/eswt/OS", "com/vyx/kiv/r7kt/OS", "nativetest/ServerBench"};
  config.iLookup = &Lookup;
  config.iMissing = [](const std::string&) {};
  config.iMainClass = "nativetest.ServerBench";
  return TarnRun(config) == KTarnMainReturned ? 0 : 1;
}
