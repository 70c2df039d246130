// Drawing and input through the peers: a container with 20 children and a
// scroll bar invalidated whole, redrawn and composed to the screen,
// against copying the screen's bytes; and pen events from injection to
// the Java event.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "colorpeer.h"
#include "containerpeer.h"
#include "peerfixture.h"

namespace {

// The user-interface thread with a container of 20 coloured children in a
// 5x4 grid and a vertical bar, shown at (0, 26) in 240x294.
class TScene : public TUiThread {
public:
  TScene() {
    iContainer = new CContainerPeer(nullptr, 0x20000);
    iContainer->ConstructL();
    iContainer->setBounds(0, 26, 240, 294);
    iContainer->setBackground(&iRed);
    Bind(iContainer, "container");
    for (TInt i = 0; i < 20; ++i) {
      CContainerPeer* child = new CContainerPeer(iContainer, 0);
      child->ConstructL();
      child->setBounds(4 + (i % 5) * 46, 4 + (i / 5) * 70, 40, 60);
      child->setBackground(i % 2 ? &iBlue : &iGreen);
      Bind(child, "child");
      iChildren.push_back(child);
    }
    iContainer->setVisible(1);
    for (CContainerPeer* child : iChildren) child->setVisible(1);
    RunReady();
    Forget();
    iScreen.Create(TSize(240, 320), EColor64K);
  }
  ~TScene() {
    for (auto it = iChildren.rbegin(); it != iChildren.rend(); ++it) Dispose(*it);
    Dispose(iContainer);
  }
  // Runs the Java events and forgets their calls; answers how many ran.
  TInt Forget() {
    const TInt count = Dispatch();
    Fakes().calls.clear();
    return count;
  }
  void Press(TRawEvent::TType aType, TInt aX, TInt aY) { SimulatePen(iEnv->WsSession(), aType, aX, aY); }

  CColorPeer iRed{KRgbRed}, iBlue{KRgbBlue}, iGreen{KRgbGreen};
  CContainerPeer* iContainer;
  std::vector<CContainerPeer*> iChildren;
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
    scene.Forget();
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
    scene.Press(TRawEvent::EButton1Down, 10 + x, 40);
    scene.Press(TRawEvent::EButton1Up, 10 + x, 40);
    RunReady();
    events += scene.Forget();
  }
  aState.counters["java_events_per_second"] = benchmark::Counter(events, benchmark::Counter::kIsRate);
  aState.counters["java_events_per_tap"] = benchmark::Counter(double(events) / double(aState.iterations()));
}
BENCHMARK(BM_PenToJavaEvent);

}  // namespace

BENCHMARK_MAIN();
