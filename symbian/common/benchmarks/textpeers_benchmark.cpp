// setText and getText of a text area through the peer, 10N characters in
// lines of 50 under a two-character Java separator, for N = 1,000 and
// 10,000: both walk the text once, so ten times the text takes about ten
// times as long.
//
// Then the replacement of the first half of a text of 1,000, 10,000 and
// 100,000 characters (lines of 50) by the same characters, through the text
// area and through the combo, beside a plain copy of the whole text: the
// text after the range moves once, so these grow as the copy does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "combopeer.h"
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

// The text's first half, in the form setText and replacement take it.
std::u16string FirstHalf(const std::u16string& aText) { return aText.substr(0, aText.size() / 2); }

void BM_ReplaceText(benchmark::State& aState) {
  TTextScene scene;
  const std::u16string text = Text(TInt(aState.range(0)));
  TPtrC16 view(reinterpret_cast<const TText16*>(text.data()), TInt(text.size()));
  scene.iArea->setText(&view);
  const std::u16string half = FirstHalf(text);
  TPtrC16 halfView(reinterpret_cast<const TText16*>(half.data()), TInt(half.size()));
  // In Java positions: each line break counts the separator's two.
  const TInt javaEnd = TInt(half.size() + std::count(half.begin(), half.end(), u'\n'));
  for (auto _ : aState) scene.iArea->ReplaceText(&halfView, 0, javaEnd);
  aState.SetItemsProcessed(aState.iterations() * TInt64(text.size()));
}

void BM_ComboReplaceText(benchmark::State& aState) {
  TUiThread thread;
  CComboPeer* combo = new CComboPeer(nullptr, 0);
  combo->ConstructL();
  combo->setBounds(0, 26, 240, 24);
  const std::u16string text = Text(TInt(aState.range(0)));
  TPtrC16 view(reinterpret_cast<const TText16*>(text.data()), TInt(text.size()));
  combo->setText(&view);
  const std::u16string half = FirstHalf(text);
  TPtrC16 halfView(reinterpret_cast<const TText16*>(half.data()), TInt(half.size()));
  for (auto _ : aState) combo->replaceText(&halfView, 0, TInt(half.size()));
  aState.SetItemsProcessed(aState.iterations() * TInt64(text.size()));
  thread.Dispose(combo);
}

// The reference: the whole text copied into a buffer of its size.
void BM_CopyText(benchmark::State& aState) {
  const std::u16string text = Text(TInt(aState.range(0)));
  std::u16string copy(text.size(), u' ');
  for (auto _ : aState) {
    TPtr16(reinterpret_cast<TText16*>(copy.data()), TInt(copy.size()))
        .Copy(TPtrC16(reinterpret_cast<const TText16*>(text.data()), TInt(text.size())));
    benchmark::DoNotOptimize(copy.data());
  }
  aState.SetItemsProcessed(aState.iterations() * TInt64(text.size()));
}

void TextSizes(benchmark::internal::Benchmark* aBenchmark) {
  aBenchmark->ArgName("chars")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ReplaceText)->Apply(TextSizes);
BENCHMARK(BM_ComboReplaceText)->Apply(TextSizes);
BENCHMARK(BM_CopyText)->Apply(TextSizes);

}  // namespace

BENCHMARK_MAIN();
