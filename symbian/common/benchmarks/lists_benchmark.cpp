// The list's item and selection operations at N = 1,000 and 10,000 items:
// each grows linearly when every item call takes constant time, so the
// 10,000 figure is about ten times the 1,000 one (a quadratic step shows
// as a hundred).
#include <benchmark/benchmark.h>

#include <vector>

#include "listpeer.h"
#include "peerfixture.h"

namespace {

// The user-interface thread with a visible multiple-selection list of
// aItems items in a container, two rows in view.
class TListScene : public TUiThread {
public:
  explicit TListScene(TInt aItems) {
    iContainer = new CContainerPeer(nullptr, 0);
    iContainer->ConstructL();
    iContainer->setBounds(0, 26, 240, 294);
    iList = new CQikListPeer(iContainer, 0x20000);
    iList->ConstructL();
    iList->setBounds(0, 0, 240, 50);
    iList->setMultipleMode(1);
    iContainer->setVisible(1);
    iList->setVisible(1);
    Bind(iList, "list");
    Add(aItems);
    RunReady();
  }
  ~TListScene() {
    Dispose(iList);
    Dispose(iContainer);
  }
  void Add(TInt aCount) {
    const TPtrC text(u"a list item");
    for (TInt i = 0; i < aCount; ++i) iList->add(&text, iList->Model().Count());
  }
  // One select request per item, as Java selects them one by one.
  void SelectEach() {
    const TInt count = iList->Model().Count();
    for (TInt i = 0; i < count; ++i) iList->select(i);
  }
  // Every item selected at once (the preparation of the other steps).
  void SelectAll() {
    std::vector<int> all(iList->Model().Count());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    iList->select(all.data(), int(all.size()));
  }

  CContainerPeer* iContainer;
  CQikListPeer* iList;
};

void BM_ListAdd(benchmark::State& aState) {
  const TInt n = TInt(aState.range(0));
  TListScene scene(0);
  for (auto _ : aState) {
    scene.Add(n);
    aState.PauseTiming();
    scene.iList->removeAll();
    aState.ResumeTiming();
  }
}

void BM_ListSelectMultiple(benchmark::State& aState) {
  const TInt n = TInt(aState.range(0));
  TListScene scene(n);
  for (auto _ : aState) {
    scene.SelectEach();
    aState.PauseTiming();
    scene.iList->select(nullptr, 0);
    aState.ResumeTiming();
  }
}

void BM_ListGetSelectionIndices(benchmark::State& aState) {
  const TInt n = TInt(aState.range(0));
  TListScene scene(n);
  scene.SelectAll();
  std::vector<int> out(n);
  for (auto _ : aState) {
    scene.iList->getSelectionIndices(out.data(), n);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_ListDeselectAll(benchmark::State& aState) {
  const TInt n = TInt(aState.range(0));
  TListScene scene(n);
  for (auto _ : aState) {
    aState.PauseTiming();
    scene.SelectAll();
    aState.ResumeTiming();
    scene.iList->deselectAll();
  }
}

void BM_ListRemoveAll(benchmark::State& aState) {
  const TInt n = TInt(aState.range(0));
  TListScene scene(0);
  for (auto _ : aState) {
    aState.PauseTiming();
    scene.Add(n);
    scene.SelectAll();
    aState.ResumeTiming();
    scene.iList->removeAll();
  }
}

BENCHMARK(BM_ListAdd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListSelectMultiple)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListGetSelectionIndices)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDeselectAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRemoveAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
