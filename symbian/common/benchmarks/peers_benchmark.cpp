// Drawing and input through the peers: a container with 20 children and a
// scroll bar invalidated whole, redrawn and composed to the screen,
// against copying the screen's bytes; and pen events from injection to
// the Java event.
#include <active_helpers.h>
#include <benchmark/benchmark.h>
#include <eikappui.h>
#include <eikenv.h>
#include <eventrunnable.h>
#include <fbs.h>

#include <cstring>
#include <deque>
#include <vector>

#include "colorpeer.h"
#include "containerpeer.h"
#include "display.h"
#include "toolkitfakes.h"

namespace {

// The user-interface thread with a container of 20 coloured children in a
// 5x4 grid and a vertical bar, shown at (0, 26) in 240x294.
class TScene {
public:
  TScene() {
    iCleanup = CTrapCleanup::New();
    CActiveScheduler::Install(iScheduler = new CActiveScheduler);
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
    iAppUi = new CEikAppUi;
    iAppUi->ConstructL();
    iDisplay = new CDisplay(iAppUi, nullptr, nullptr);
    iDisplay->ConstructL();
    iDisplay->getEventPoster()->SetConnectionProvider(&iConnection);
    iContainer = new CContainerPeer(nullptr, 0x20000);
    iContainer->ConstructL();
    iContainer->setBounds(0, 26, 240, 294);
    iContainer->setBackground(&iRed);
    Bind(iContainer);
    for (TInt i = 0; i < 20; ++i) {
      CContainerPeer* child = new CContainerPeer(iContainer, 0);
      child->ConstructL();
      child->setBounds(4 + (i % 5) * 46, 4 + (i / 5) * 70, 40, 60);
      child->setBackground(i % 2 ? &iBlue : &iGreen);
      Bind(child);
      iChildren.push_back(child);
    }
    iContainer->setVisible(1);
    for (CContainerPeer* child : iChildren) child->setVisible(1);
    RunReady();
    Dispatch();
    iScreen.Create(TSize(240, 320), EColor64K);
  }
  ~TScene() {
    for (auto it = iChildren.rbegin(); it != iChildren.rend(); ++it) Dispose(*it);
    Dispose(iContainer);
    delete iDisplay;
    delete iAppUi;
    delete iEnv;
    delete iScheduler;
    delete iCleanup;
  }
  void Bind(CComponentPeer* aPeer) {
    iTargets.push_back({HandleOf(aPeer), "peer"});
    aPeer->setData(&iTargets.back());
  }
  void Dispose(CComponentPeer* aPeer) {
    aPeer->setData(nullptr);
    aPeer->Destruct();
    delete aPeer;
  }
  // Runs the queued Java events; answers how many ran.
  TInt Dispatch() {
    TInt count = 0;
    CEventPoster& poster = *iDisplay->getEventPoster();
    while (EventRunnable* event = poster.NextEvent()) {
      event->Run();
      poster.RemoveEvent(event);
      ++count;
    }
    Fakes().calls.clear();
    return count;
  }
  void Pen(TRawEvent::TType aType, TInt aX, TInt aY) {
    TRawEvent event;
    event.Set(aType, aX, aY);
    iEnv->WsSession().SimulateRawEvent(event);
  }

  CTrapCleanup* iCleanup;
  CActiveScheduler* iScheduler;
  CEikonEnv* iEnv;
  CEikAppUi* iAppUi;
  CDisplay* iDisplay;
  TTestConnection iConnection;
  CColorPeer iRed{KRgbRed}, iBlue{KRgbBlue}, iGreen{KRgbGreen};
  CContainerPeer* iContainer;
  std::vector<CContainerPeer*> iChildren;
  std::deque<CallbackTarget> iTargets;
  CFbsBitmap iScreen;
};

void BM_RedrawAndCompose(benchmark::State& aState) {
  TScene scene;
  for (auto _ : aState) {
    scene.iContainer->redraw();
    for (CContainerPeer* child : scene.iChildren) child->redraw();
    RunReady();
    scene.iEnv->ScreenDevice()->CopyScreenToBitmap(&scene.iScreen);
    benchmark::DoNotOptimize(scene.iScreen.DataAddress());
    scene.Dispatch();
  }
}
BENCHMARK(BM_RedrawAndCompose);

// The reference: the screen's bytes copied once.
void BM_ScreenMemcpy(benchmark::State& aState) {
  std::vector<TUint8> from(240 * 320 * 2, 1), to(240 * 320 * 2);
  for (auto _ : aState) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenMemcpy);

// A tap on a child: the press and release with the simulated move before
// them, each through the window server's queue and the environment's
// active object to the Java events they post.
void BM_PenToJavaEvent(benchmark::State& aState) {
  TScene scene;
  TInt events = 0;
  TInt x = 0;
  for (auto _ : aState) {
    x = 1 - x;  // a new place each time, so that a simulated move comes first
    scene.Pen(TRawEvent::EButton1Down, 10 + x, 40);
    scene.Pen(TRawEvent::EButton1Up, 10 + x, 40);
    RunReady();
    events += scene.Dispatch();
  }
  aState.counters["java_events_per_second"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
  aState.counters["java_events_per_tap"] = benchmark::Counter(double(events) / double(aState.iterations()));
}
BENCHMARK(BM_PenToJavaEvent);

}  // namespace

BENCHMARK_MAIN();
