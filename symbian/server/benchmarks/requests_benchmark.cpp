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
#include <qikcommandmanager.h>
#include <tavoclientsession.h>
#include <tavoserver.h>

#include <heapcells.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "displayfixture.h"

namespace {

// Stops the user-interface thread's scheduler when another thread
// completes it.
class CStopper : public CActive {
public:
  CStopper() : CActive(EPriorityStandard) {
    CActiveScheduler::Add(this);
    iStatus = KRequestPending;
    SetActive();
  }
  ~CStopper() override { Cancel(); }
  TRequestStatus* Status() { return &iStatus; }

private:
  void RunL() override { CActiveScheduler::Stop(); }
  void DoCancel() override {
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrCancel);
  }
};

// The real toolkit server in a user-interface thread of its own, over an
// application UI with a view; it serves until the object goes.
class TServerThread {
public:
  TServerThread() {
    std::promise<TThreadId> started;
    iThread = std::thread([&] { Run(started); });
    if (iUiThread.Open(started.get_future().get()) != KErrNone || !iStopper) {
      std::abort();
    }
  }
  ~TServerThread() {
    TRequestStatus* status = iStopper->Status();
    iUiThread.RequestComplete(status, KErrNone);
    iThread.join();
    iUiThread.Close();
  }

private:
  void Run(std::promise<TThreadId>& aStarted) {
    CTrapCleanup* cleanup = CTrapCleanup::New();
    CActiveScheduler* scheduler = new CActiveScheduler;
    CActiveScheduler::Install(scheduler);
    CEikonEnv* env = new CEikonEnv;
    THostAppUi* appUi = new THostAppUi;
    TTestView* view = new TTestView;
    std::vector<std::string> log;
    TTestObserver observer(log);
    TavoServer* server = nullptr;
    TRAPD(error, {
      env->ConstructL();
      appUi->ConstructL();
      view->ConstructL();
      view->ActivateL();
      appUi->iView = view;
      server = StartTavoServerL(appUi, &observer, nullptr);
    });
    iStopper = error == KErrNone ? new CStopper : nullptr;
    aStarted.set_value(RThread().Id());
    if (iStopper) {
      CActiveScheduler::Start();
    }
    delete iStopper;
    delete server;
    CQikCommandManager::Static().DeleteCommandList(*view, CQUiConfigClient::SystemDefaultUiConfigMode());
    delete view;
    delete appUi;
    delete env;
    delete scheduler;
    delete cleanup;
  }

  std::thread iThread;
  RThread iUiThread;
  CStopper* iStopper = nullptr;
};

// This thread as a Java thread: its session, a display, a shown frame and
// a container filling it, made by request and disposed of at the end.
class TClient {
public:
  TClient() {
    if (iSession.Connect() != KErrNone) {
      std::abort();
    }
    iDisplay = Send(0x50001);
    iFrame = Send(0x40001, iDisplay, 0);
    iContainer = Send(0x20001, iFrame, 0);
    if (!iContainer) {
      std::abort();
    }
    Send(0x30006, iContainer, 1);
    Send(0x30006, iFrame, 1);
  }
  ~TClient() {
    Send(0xB0002, iFrame);
    Send(0x60004, iDisplay);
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
    Send(0x30001, control, AddressValue(&aPosition), AddressValue(&aSize));
    Send(0x30006, control, 1);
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
  const TInt bar = client.Control(0x150001, 0, TPoint(220, 0), TSize(20, 200));
  client.Send(0x150003, bar, 100);
  client.Send(0x15000C, bar, 40);
  const long before = HeapAllocations();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(client.Send(0x15000A, bar));
  }
  Report(aState, before);
  if (client.Send(0x15000A, bar) != 40) {
    aState.SkipWithError("the bar lost its value");
  }
}
BENCHMARK(BM_ScrollbarValue)->UseRealTime();

// The two in turn in one loop, so that the machine's load weighs on both
// alike: "ratio" is the scroll bar's time over kind 0's.
void BM_ScrollbarValueBesideKindZero(benchmark::State& aState) {
  TServerThread server;
  TClient client;
  const TInt bar = client.Control(0x150001, 0, TPoint(220, 0), TSize(20, 200));
  client.Send(0x15000C, bar, 40);
  std::chrono::steady_clock::duration zero{};
  std::chrono::steady_clock::duration value{};
  const long before = HeapAllocations();
  for (auto _ : aState) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(client.Send(0, 0));
    const auto between = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(client.Send(0x15000A, bar));
    const auto end = std::chrono::steady_clock::now();
    zero += between - start;
    value += end - between;
  }
  Report(aState, before);
  aState.counters["kind0_ns"] = double(std::chrono::nanoseconds(zero).count()) / double(aState.iterations());
  aState.counters["value_ns"] = double(std::chrono::nanoseconds(value).count()) / double(aState.iterations());
  aState.counters["ratio"] = double(value.count()) / double(zero.count());
}
BENCHMARK(BM_ScrollbarValueBesideKindZero)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
