// The cost of the toolkit's requests through the real server: the server
// runs in a user-interface thread of its own over an application UI with
// its view, as the launcher starts it, and the benchmark's thread sends as
// a Java thread does. Each request kind is measured beside the round trip
// of kind 0, which the dispatcher answers without any action. Heap
// allocations are counted in every thread of the process while a loop
// runs.
//
// Other kinds' benchmarks belong here too: each starts a TServerThread,
// connects a TClient and makes what it needs by request.
#include <e32base.h>
#include <e32std.h>
#include <eikenv.h>
#include <kivaddress.h>
#include <kivrequests.h>
#include <qikcommandmanager.h>
#include <tavoclientsession.h>
#include <tavoserver.h>

#include <besidetiming.h>
#include <heapcells.h>
#include <imageconversion.h>
#include <kiverror.h>
#include <kivinterface.h>
#include <pixel_golden.h>
#include <serverthread.h>
#include <stoponcompletion.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

// This thread as a Java thread: its session, a display, a shown frame and
// a container filling it, made by request and disposed of at the end.
class TClient {
public:
  TClient() {
    if (iSession.Connect() != KErrNone) {
      std::abort();
    }
    iDisplay = Send(EDisplay_New);
    iFrame = Send(EShell_New, iDisplay, 0);
    iContainer = Send(EComposite_New, iFrame, 0);
    if (!iContainer) {
      std::abort();
    }
    Send(EControl_SetVisible, iContainer, 1);
    Send(EControl_SetVisible, iFrame, 1);
  }
  ~TClient() {
    Send(EWidget_Dispose, iFrame);
    Send(EDevice_Dispose, iDisplay);
    iSession.Close();
  }
  TInt Send(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
    return iSession.SendMessageAndWait(aCode, a0, a1, a2, a3);
  }
  // A control of the container, placed and shown.
  TInt Control(TInt aNewCode, TInt aStyle, const TPoint& aPosition, const TSize& aSize) {
    const TInt control = Send(aNewCode, iContainer, aStyle);
    if (!control) {
      std::abort();
    }
    Send(EControl_SetBounds, control, AddressValue(&aPosition), AddressValue(&aSize));
    Send(EControl_SetVisible, control, 1);
    return control;
  }

  TavoClientSession iSession;
  TInt iDisplay = 0;
  TInt iFrame = 0;
  TInt iContainer = 0;
};

void Report(benchmark::State& aState, long aAllocationsBefore) {
  aState.counters["allocs/iter"] =
      benchmark::Counter(double(HeapAllocations() - aAllocationsBefore) / double(aState.iterations()));
}

// ---- the reference

void BM_KindZeroRequest(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  const long before = HeapAllocations();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(client.Send(0, 0));
  }
  Report(aState, before);
}
BENCHMARK(BM_KindZeroRequest)->UseRealTime();

// ---- controls

// A scroll bar's value (0x15000a), as Adjustable_GetValue asks for it.
void BM_ScrollbarValue(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  const TInt bar = client.Control(EScrollbar_New, 0, TPoint(220, 0), TSize(20, 200));
  client.Send(EAdjustable_SetMaximum, bar, 100);
  client.Send(EAdjustable_SetValue, bar, 40);
  const long before = HeapAllocations();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(client.Send(EAdjustable_GetValue, bar));
  }
  Report(aState, before);
  if (client.Send(EAdjustable_GetValue, bar) != 40) {
    aState.SkipWithError("the bar lost its value");
  }
}
BENCHMARK(BM_ScrollbarValue)->UseRealTime();

// The two in turn in one loop, so that the machine's load weighs on both
// alike, each first as often as the other; each request is timed on its own and the medians are compared, so
// that a thread preempted now and then does not weigh on one side: "ratio"
// is the scroll bar's median over kind 0's.
void BM_ScrollbarValueBesideKindZero(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  const TInt bar = client.Control(EScrollbar_New, 0, TPoint(220, 0), TSize(20, 200));
  client.Send(EAdjustable_SetValue, bar, 40);
  typedef std::chrono::steady_clock TClock;
  std::vector<TClock::duration> zero;
  std::vector<TClock::duration> value;
  zero.reserve(aState.max_iterations);
  value.reserve(aState.max_iterations);
  const long before = HeapAllocations();
  // Which of the two goes first changes each time.
  const auto timed = [&](TInt aCode, TInt aHandle, std::vector<TClock::duration>& aTimes) {
    const auto start = TClock::now();
    benchmark::DoNotOptimize(client.Send(aCode, aHandle));
    aTimes.push_back(TClock::now() - start);
  };
  bool zeroFirst = true;
  for (auto _ : aState) {
    if (zeroFirst) timed(0, 0, zero);
    timed(EAdjustable_GetValue, bar, value);
    if (!zeroFirst) timed(0, 0, zero);
    zeroFirst = !zeroFirst;
  }
  Report(aState, before);
  const auto median = [](std::vector<TClock::duration>& aTimes) {
    std::nth_element(aTimes.begin(), aTimes.begin() + aTimes.size() / 2, aTimes.end());
    return double(std::chrono::nanoseconds(aTimes[aTimes.size() / 2]).count());
  };
  const double zeroMedian = median(zero);
  const double valueMedian = median(value);
  aState.counters["kind0_median_ns"] = zeroMedian;
  aState.counters["value_median_ns"] = valueMedian;
  aState.counters["ratio"] = valueMedian / zeroMedian;
}
BENCHMARK(BM_ScrollbarValueBesideKindZero)->UseRealTime();

// ---- images

const TInt KImageWidth = 240;
const TInt KImageHeight = 320;

// A 240x320 PNG of colour gradients, as the platform's PNG writer stores
// it.
std::vector<TUint8> Png() {
  return golden::PngBytes(KImageWidth, KImageHeight,
                          [](TInt aX, TInt aY) { return TRgb(aX, aY * 255 / (KImageHeight - 1), (aX + aY) & 0xFF); });
}

// The decoder stand-in on the bytes, as the image peer drives it: a
// decoder, a bitmap of the frame's size, one conversion.
TInt DecodeAlone(RFs& aFs, const TDesC8& aBytes) {
  CImageDecoder* decoder = nullptr;
  TRAPD(error, decoder = CImageDecoder::DataNewL(aFs, aBytes, CImageDecoder::EAllowGeneratedMask));
  if (error != KErrNone) return error;
  CFbsBitmap bitmap;
  error = bitmap.Create(decoder->FrameInfo(0).iOverallSizeInPixels, EColor16M);
  if (error == KErrNone) {
    CStopOnCompletion done;
    TRequestStatus* status = done.Arm();
    decoder->Convert(status, bitmap);
    CActiveScheduler::Start();
    error = status->Int();
  }
  delete decoder;
  return error;
}

// Image_NewFromFileData (0x170004) as an outer request, the image disposed
// of outside the timing, beside the decoder alone on the same bytes in one
// loop: "ratio" is the request's time over the decoder's.
void BM_ImageFromFileDataBesideTheDecoder(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CActiveScheduler* scheduler = new CActiveScheduler;
  CActiveScheduler::Install(scheduler);
  RFs fs;
  if (fs.Connect() != KErrNone) std::abort();
  const std::vector<TUint8> png = Png();
  const TPtrC8 bytes(png.data(), TInt(png.size()));
  KIV_ErrorStruct error = {0, nullptr, 0};
  std::chrono::steady_clock::duration alone{};
  std::chrono::steady_clock::duration request{};
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    const TInt decoded = DecodeAlone(fs, bytes);
    const auto between = std::chrono::steady_clock::now();
    const TInt image =
        client.Send(EImage_NewFromFileData, AddressValue(png.data()), TInt(png.size()), AddressValue(&error));
    const auto end = std::chrono::steady_clock::now();
    alone += between - start;
    request += end - between;
    if (decoded != KErrNone || !image) {
      aState.SkipWithError("the PNG did not decode");
      break;
    }
    client.Send(EImage_Dispose, image);
  }
  aState.counters["decoder_us"] =
      double(std::chrono::duration_cast<std::chrono::microseconds>(alone).count()) / double(aState.iterations());
  aState.counters["request_us"] =
      double(std::chrono::duration_cast<std::chrono::microseconds>(request).count()) / double(aState.iterations());
  aState.counters["ratio"] = double(request.count()) / double(alone.count());
  fs.Close();
  CActiveScheduler::Install(nullptr);
  delete scheduler;
  delete cleanup;
}
BENCHMARK(BM_ImageFromFileDataBesideTheDecoder)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- drawing and lists through the C interface

// A 1024 x 1024 image of the screen's mode with a graphics context, drawn on
// with images of its size: a decoded 24-bit PNG and an opaque image of its
// own mode, each beside the fill of the whole image ("ratio": the draw over
// the fill).
const TInt KSide = 1024;

std::vector<TUint8> LargePng() {
  return golden::PngBytes(KSide, KSide, [](TInt aX, TInt aY) { return TRgb(aX & 0xFF, aY & 0xFF, (aX + aY) & 0xFF); });
}

void DrawImageBesideFill(benchmark::State& aState, TBool aDecoded) {
  TServerThread server;
  TClient client;
  KIV_ErrorStruct error = {0, nullptr, 0};
  const TInt target = Image_NewFromSize(client.iDisplay, KSide, KSide, TInt(0xFF000000), &error);
  const TInt gc = Image_NewGraphics(target, &error);
  std::vector<TUint8> png = aDecoded ? LargePng() : std::vector<TUint8>();
  const TInt image = aDecoded ? Image_NewFromFileData(client.iDisplay, png.data(), TInt(png.size()), &error)
                              : Image_NewFromSize(client.iDisplay, KSide, KSide, TInt(0xFF336699), &error);
  if (!target || !gc || !image) {
    aState.SkipWithError("no images");
    return;
  }
  Beside(
      aState, 1, [&](int) { Graphics_DrawImage(gc, image, 0, 0, &error); },
      [&](int) { Graphics_FillRectangle(gc, 0, 0, KSide, KSide, &error); });
  Graphics_Dispose(gc, &error);
  Image_Dispose(image, &error);
  Image_Dispose(target, &error);
  ReleaseClientSession();
}
void BM_DrawDecodedPngBesideFill(benchmark::State& aState) { DrawImageBesideFill(aState, ETrue); }
BENCHMARK(BM_DrawDecodedPngBesideFill)->UseRealTime()->Unit(benchmark::kMicrosecond);
void BM_DrawSameModeBesideFill(benchmark::State& aState) { DrawImageBesideFill(aState, EFalse); }
BENCHMARK(BM_DrawSameModeBesideFill)->UseRealTime()->Unit(benchmark::kMicrosecond);

// 10,000 items appended to a shown list of two rows in view, each add beside
// one round trip of kind 0 ("ratio": the adds over the round trips); the
// list emptied with the first add of each pass.
void BM_ListAddBesideKindZero(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  KIV_ErrorStruct error = {0, nullptr, 0};
  const TInt list = List_New(client.iContainer, 0, &error);
  Control_SetBounds(list, 0, 0, 240, 50, &error);
  Control_SetVisible(list, 1, &error);
  TBuf<16> text(TPtrC(u"a list item"));
  TInt added = 0;
  Beside(
      aState, 10000,
      [&](int aIndex) {
        if (aIndex == 0 && added > 0) List_RemoveAll(list, &error);
        List_Add(list, &text, aIndex, &error);
        ++added;
      },
      [&](int) { benchmark::DoNotOptimize(client.Send(0, 0)); });
  ReleaseClientSession();
}
BENCHMARK(BM_ListAddBesideKindZero)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
