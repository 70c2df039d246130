// The C interface's own cost, against a server that answers every request
// at once in a user-interface thread of its own: a one-request function
// (Adjustable_SetValue) against a bare SendMessageAndWait with the same
// slots, and a filled polygon of 10,000 points against copying its 80,000
// bytes of ints plus one bare request. Heap allocations are counted in
// every thread of the process while the loops run.
#include <heapcells.h>
#include <kivinterface.h>
#include <tavoclientsession.h>
#include <uithread.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int KAdjustable = 7;
const TInt KAdjustableSetValue = 0x15000C;
const TInt KGraphicsFillPolygon = 0x110018;
const int KPoints = 10000;

// The user-interface thread, for the whole run, and this thread's session.
class TRun {
public:
  TRun() : iUi([](TInt, TInt, TInt, TInt, TInt) { return 0; }) {
    if (iUi.Started() != KErrNone || !GetClientSession()) {
      std::abort();
    }
  }
  ~TRun() {
    ReleaseClientSession();
    TUiThread::StopFromClient();
  }

private:
  TUiThread iUi;
};

TRun& Run() {
  static TRun run;
  return run;
}

void ReportAllocations(benchmark::State& aState, long aBefore) {
  aState.counters["allocs/iter"] =
      benchmark::Counter(double(HeapAllocations() - aBefore) / double(aState.iterations()));
}

void BM_BareRequest(benchmark::State& aState) {
  Run();
  TavoClientSession* session = GetClientSession();
  const long before = HeapAllocations();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(session->SendMessageAndWait(KAdjustableSetValue, KAdjustable, 6, 0, 0));
  }
  ReportAllocations(aState, before);
}
BENCHMARK(BM_BareRequest)->UseRealTime();

void BM_AdjustableSetValue(benchmark::State& aState) {
  Run();
  KIV_ErrorStruct error = {0, nullptr, 0};
  const long before = HeapAllocations();
  for (auto _ : aState) {
    Adjustable_SetValue(KAdjustable, 6, &error);
  }
  ReportAllocations(aState, before);
}
BENCHMARK(BM_AdjustableSetValue)->UseRealTime();

std::vector<int> PointPairs() {
  std::vector<int> ints(2 * KPoints);
  for (size_t i = 0; i < ints.size(); ++i) {
    ints[i] = int(i % 240);
  }
  return ints;
}

void BM_CopyAndBareRequest(benchmark::State& aState) {
  Run();
  TavoClientSession* session = GetClientSession();
  std::vector<int> ints = PointPairs();
  std::vector<int> copy(ints.size());
  for (auto _ : aState) {
    std::memcpy(copy.data(), ints.data(), ints.size() * sizeof(int));
    benchmark::ClobberMemory();
    benchmark::DoNotOptimize(session->SendMessageAndWait(KGraphicsFillPolygon, KAdjustable,
                                                         TInt(Address32::ToValue(copy.data())), KPoints, 0));
  }
}
BENCHMARK(BM_CopyAndBareRequest)->UseRealTime();

void BM_FillPolygon(benchmark::State& aState) {
  Run();
  std::vector<int> ints = PointPairs();
  KIV_ErrorStruct error = {0, nullptr, 0};
  const long before = HeapAllocations();
  for (auto _ : aState) {
    Graphics_FillPolygon(KAdjustable, ints.data(), int(ints.size()), &error);
  }
  ReportAllocations(aState, before);
}
BENCHMARK(BM_FillPolygon)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
