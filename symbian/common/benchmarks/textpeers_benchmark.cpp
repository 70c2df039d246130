// setText and getText of a text area through the peer, 10N characters in
// lines of 50 under a two-character Java separator, for N = 1,000 and
// 10,000: both walk the text once, so ten times the text takes about ten
// times as long.
#include <benchmark/benchmark.h>

#include <string>

#include "peerfixture.h"
#include "textpeers.h"

namespace {

class TTextScene : public TUiThread {
public:
  TTextScene() {
    Fakes().property = [](const TDesC16&, TStringCallback aCallback, void* aUserData) {
      const TPtrC16 separator(reinterpret_cast<const TText16*>(u"\r\n"), 2);
      aCallback(&separator, 0, aUserData);
    };
    iArea = new CTextAreaPeer(nullptr, 0x100);
    iArea->ConstructL();
    iArea->setBounds(0, 26, 240, 200);
  }
  ~TTextScene() { Dispose(iArea); }

  CTextAreaPeer* iArea;
};

std::u16string Text(TInt aLength) {
  std::u16string text;
  for (TInt i = 0; i < aLength; ++i) text += i % 50 == 49 ? u'\n' : char16_t('a' + i % 26);
  return text;
}

void BM_SetText(benchmark::State& aState) {
  TTextScene scene;
  const std::u16string text = Text(TInt(aState.range(0)) * 10);
  TPtrC16 view(reinterpret_cast<const TText16*>(text.data()), TInt(text.size()));
  for (auto _ : aState) scene.iArea->setText(&view);
  aState.SetItemsProcessed(aState.iterations() * TInt64(text.size()));
}

void BM_GetText(benchmark::State& aState) {
  TTextScene scene;
  const std::u16string text = Text(TInt(aState.range(0)) * 10);
  TPtrC16 view(reinterpret_cast<const TText16*>(text.data()), TInt(text.size()));
  scene.iArea->setText(&view);
  // The caller's buffer, made once: its allocation is not the peer's.
  std::u16string buffer(size_t(scene.iArea->getTextLength()), u' ');
  for (auto _ : aState) {
    // As the C interface reads: the Java length, the native length, the
    // characters.
    TPtr16 out(reinterpret_cast<TText16*>(buffer.data()), 0, scene.iArea->getTextLength());
    scene.iArea->getText(&out, 0, scene.iArea->getNativeTextLength());
    benchmark::DoNotOptimize(out.Length());
  }
  aState.SetItemsProcessed(aState.iterations() * TInt64(text.size()));
}

BENCHMARK(BM_SetText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
