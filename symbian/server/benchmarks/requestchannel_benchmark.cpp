// The cost of the request channel: one request from a client thread to the
// toolkit server and back, one event handed back with one nested request,
// and, as the reference, a bare ping-pong between two threads through the
// request semaphores that both are built on. Then the event poster: events
// posted by the user-interface thread and run by a Java thread, through
// the event queue and through a request's pipe. Heap allocations are
// counted in every thread of the process while the loops run.
#include <e32base.h>
#include <e32std.h>
#include <eventposter.h>
#include <eventrunnable.h>
#include <tavoclientsession.h>
#include <tavoserver.h>

#include "serversideconnectionprovider.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

extern "C" void* __libc_malloc(std::size_t aSize);
extern "C" void* __libc_calloc(std::size_t aCount, std::size_t aSize);
extern "C" void* __libc_realloc(void* aPtr, std::size_t aSize);

namespace {
std::atomic<long> gAllocations;
}

// Every allocation of the process, operator new included, comes here.
extern "C" void* malloc(std::size_t aSize) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(aSize);
}
extern "C" void* calloc(std::size_t aCount, std::size_t aSize) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(aCount, aSize);
}
extern "C" void* realloc(void* aPtr, std::size_t aSize) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(aPtr, aSize);
}

namespace {

const TInt KEchoRequest = 0x7f0001;   // answers its first argument
const TInt KEventRequest = 0x7f0002;  // hands back one event, which makes one echo request
const TInt KStopRequest = 0x7f0003;   // stops the server thread
const TInt KPostRequest = 0x7f0004;   // posts a0 events, handed back through the pipe

// Events are posted in batches; the consumer reports each finished batch.
const TInt KBatch = 64;

TavoClientSession* gSession;

class TNestedRequestEvent : public EventRunnable {
public:
  void Run() override { gSession->SendMessageAndWait(KEchoRequest, 1, 0, 0, 0); }
};

// An event that only counts its runs.
class TCountedEvent : public EventRunnable {
public:
  explicit TCountedEvent(std::atomic<long>& aRuns) : iRuns(aRuns) {}
  void Run() override { iRuns.fetch_add(1, std::memory_order_relaxed); }

private:
  std::atomic<long>& iRuns;
};

std::atomic<long> gPipeRuns;

class TBenchmarkServer : public TavoServer {
public:
  TBenchmarkServer() : TavoServer(nullptr, nullptr) {}
  void StartL(const TDesC16& aName) {
    TavoServer::StartL(aName);
    iPoster.ConstructL();
    iPoster.SetConnectionProvider(fConnectionProvider);
  }
  TInt ServiceDispatchL(TInt aCode, TInt a0, TInt, TInt, TInt) override {
    switch (aCode) {
      case KEventRequest:
        fConnectionProvider->getCurrentConnection()->Send(new TNestedRequestEvent);
        return 0;
      case KPostRequest:
        for (TInt i = 0; i < a0; ++i) {
          iPoster.PostEvent(new TCountedEvent(gPipeRuns));
        }
        return 0;
      case KStopRequest:
        CActiveScheduler::Stop();
        return 0;
      default:
        return a0;
    }
  }

private:
  CEventPoster iPoster;
};

// The toolkit server in a user-interface thread of its own, and this
// thread's session to it.
class TServerThread {
public:
  TServerThread() {
    std::promise<void> started;
    iThread = std::thread([&] {
      CTrapCleanup* cleanup = CTrapCleanup::New();
      CActiveScheduler* scheduler = new CActiveScheduler;
      CActiveScheduler::Install(scheduler);
      TBenchmarkServer* server = new TBenchmarkServer;
      TFullName name;
      TavoServer::GetServerName(name);
      TRAPD(error, server->StartL(name));
      started.set_value();
      if (error == KErrNone) {
        CActiveScheduler::Start();
      }
      delete server;
      delete scheduler;
      delete cleanup;
    });
    started.get_future().wait();
    if (iSession.Connect() != KErrNone) {
      std::abort();
    }
    gSession = &iSession;
  }
  ~TServerThread() {
    iSession.SendMessageAndWait(KStopRequest, 0, 0, 0, 0);
    iSession.Close();
    iThread.join();
  }

private:
  std::thread iThread;
  TavoClientSession iSession;
};

void ReportAllocations(benchmark::State& aState, long aBefore) {
  aState.counters["allocs/iter"] =
      benchmark::Counter(double(gAllocations.load() - aBefore) / double(aState.iterations()));
  aState.counters["per_second"] = benchmark::Counter(double(aState.iterations()), benchmark::Counter::kIsRate);
}

void BM_Request(benchmark::State& aState) {
  TServerThread server;
  const long before = gAllocations.load();
  TInt i = 0;
  for (auto _ : aState) {
    benchmark::DoNotOptimize(gSession->SendMessageAndWait(KEchoRequest, ++i, 0, 0, 0));
  }
  ReportAllocations(aState, before);
}
BENCHMARK(BM_Request)->UseRealTime();

// The outer request, its event and the event's nested request: two round
// trips and one hand-over each way; the event itself is the one allocation.
void BM_EventWithNestedRequest(benchmark::State& aState) {
  TServerThread server;
  const long before = gAllocations.load();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(gSession->SendMessageAndWait(KEventRequest, 0, 0, 0, 0));
  }
  ReportAllocations(aState, before);
}
BENCHMARK(BM_EventWithNestedRequest)->UseRealTime();

// Two threads completing each other's request status in turn.
void BM_PingPong(benchmark::State& aState) {
  TRequestStatus toPartner(KRequestPending);
  TRequestStatus toMain(KRequestPending);
  std::atomic<bool> stop = false;
  RThread main;
  if (main.Open(RThread().Id()) != KErrNone) {
    std::abort();
  }
  std::promise<TThreadId> partnerId;
  std::thread partnerThread([&] {
    partnerId.set_value(RThread().Id());
    for (;;) {
      User::WaitForRequest(toPartner);
      if (stop) {
        break;
      }
      toPartner = KRequestPending;
      TRequestStatus* status = &toMain;
      main.RequestComplete(status, KErrNone);
    }
  });
  RThread partner;
  if (partner.Open(partnerId.get_future().get()) != KErrNone) {
    std::abort();
  }
  const long before = gAllocations.load();
  for (auto _ : aState) {
    toMain = KRequestPending;
    TRequestStatus* status = &toPartner;
    partner.RequestComplete(status, KErrNone);
    User::WaitForRequest(toMain);
  }
  ReportAllocations(aState, before);
  stop = true;
  TRequestStatus* status = &toPartner;
  partner.RequestComplete(status, KErrNone);
  partnerThread.join();
  partner.Close();
  main.Close();
}
BENCHMARK(BM_PingPong)->UseRealTime();

// The user-interface thread posts a batch; the Java event loop sleeps until
// events arrive, runs and removes them, and reports the finished batch.
void BM_EventThroughQueue(benchmark::State& aState) {
  CEventPoster poster;
  poster.ConstructL();
  std::atomic<long> runs = 0;
  std::atomic<bool> stop = false;
  RSemaphore batchDone;
  if (batchDone.CreateLocal(0) != KErrNone) {
    std::abort();
  }
  std::thread eventLoop([&] {
    RSemaphore sleeper;
    if (sleeper.CreateLocal(0) != KErrNone) {
      std::abort();
    }
    long ran = 0;
    for (;;) {
      EventRunnable* event = poster.NextEvent();
      if (!event) {
        if (stop) {
          break;
        }
        poster.WaitForEvent(&sleeper);
        sleeper.Wait();
        continue;
      }
      event->Run();
      poster.RemoveEvent(event);
      if (++ran % KBatch == 0) {
        batchDone.Signal();
      }
    }
    sleeper.Close();
  });
  const long before = gAllocations.load();
  for (auto _ : aState) {
    for (TInt i = 0; i < KBatch; ++i) {
      poster.PostEvent(new TCountedEvent(runs));
    }
    batchDone.Wait();
  }
  ReportAllocations(aState, before);
  aState.SetItemsProcessed(aState.iterations() * KBatch);
  // A wake could come before the event loop sleeps and be lost: a last
  // event ends it.
  stop = true;
  poster.PostEvent(new TCountedEvent(runs));
  eventLoop.join();
  batchDone.Close();
}
BENCHMARK(BM_EventThroughQueue)->UseRealTime();

// One request during which the server posts a batch, each event handed to
// the requesting thread, which runs and deletes it.
void BM_EventThroughPipe(benchmark::State& aState) {
  TServerThread server;
  const long before = gAllocations.load();
  for (auto _ : aState) {
    benchmark::DoNotOptimize(gSession->SendMessageAndWait(KPostRequest, KBatch, 0, 0, 0));
  }
  ReportAllocations(aState, before);
  aState.SetItemsProcessed(aState.iterations() * KBatch);
}
BENCHMARK(BM_EventThroughPipe)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
