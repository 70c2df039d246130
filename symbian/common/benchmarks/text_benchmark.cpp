// The graphics peer's drawString of one 40-character line on the screen's
// 240 x 320 EColor64K bitmap, in "System" (DejaVu Sans) 14 pixels high,
// opaque (flags 0) and transparent (8), against FreeType's own loading of
// the same 40 characters rendered as monochrome glyphs in the same face and
// pixel size (what drawing costs a font that keeps no glyphs).
//
// Then the font peer's stringExtent and drawString of one line of 1,000,
// 10,000 and 100,000 letters, TABs (tab flag) or '&' (mnemonic flag),
// beside a plain copy of as many characters: each walks the text once, so
// ten times the text takes about ten times as long.
#include <benchmark/benchmark.h>
#include <bitdev.h>
#include <bitstd.h>
#include <fontconfig/fontconfig.h>
#include <fontstore.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>
#include <vector>

#include "fontpeer.h"
#include "graphicspeer.h"
#include "graphicsutils.h"

namespace {

const TText16 KText[] = u"The quick brown fox jumps over a lazy do";
const TInt KLength = 40;
const TInt KPixelHeight = 14;

class TBitmapManager : public CGraphicsContextManager {
public:
  void deactivateGc(CGraphicsPeer*, CBitmapContext* aGc) override { delete aGc; }
};

// The System font, and a cleanup stack, for a row.
class TSystemFont {
public:
  TSystemFont() : iCleanup(CTrapCleanup::New()) {
    FontStore::GetNearestFontInPixels(iFont, TFontSpec(TPtrC(u"System"), KPixelHeight));
  }
  ~TSystemFont() {
    FontStore::ReleaseFont(iFont);
    delete iCleanup;
  }
  CFont* iFont = nullptr;

private:
  CTrapCleanup* iCleanup;
};

// A graphics peer in the System font over a screen-sized bitmap.
class TScreenPeer : public TSystemFont {
public:
  TScreenPeer() {
    iBitmap.Create(TSize(240, 320), EColor64K);
    iDevice.reset(CFbsBitmapDevice::NewL(&iBitmap));
    CFbsBitGc* gc = nullptr;
    iDevice->CreateContext(gc);
    iPeer.reset(new CGraphicsPeer(&iManager, gc, iFont));
  }
  ~TScreenPeer() { iPeer.reset(); }
  // Draws, and keeps the pixels from being optimised away.
  void Draw(const TDesC16& aText, TInt aFlags) {
    iPeer->drawString(&aText, TPoint(2, 100), aFlags);
    benchmark::DoNotOptimize(iBitmap.DataAddress());
  }

private:
  CFbsBitmap iBitmap;
  std::unique_ptr<CFbsBitmapDevice> iDevice;
  TBitmapManager iManager;
  std::unique_ptr<CGraphicsPeer> iPeer;
};

void BM_DrawString(benchmark::State& aState) {
  TScreenPeer screen;
  const TPtrC text(KText, KLength);
  for (auto _ : aState) screen.Draw(text, TInt(aState.range(0)));
}
BENCHMARK(BM_DrawString)->Arg(0)->Arg(8);

// The face fontconfig finds for DejaVu Sans.
std::string FaceFile() {
  FcInit();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* file = nullptr;
  std::string path;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  return path;
}

void BM_FreeTypeLoadChar(benchmark::State& aState) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FaceFile().c_str(), 0, &face) != 0) {
    aState.SkipWithError("no face");
    return;
  }
  FT_Set_Pixel_Sizes(face, 0, KPixelHeight);
  for (auto _ : aState) {
    for (TInt i = 0; i < KLength; ++i) {
      FT_Load_Char(face, KText[i], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeLoadChar);

// The long lines: range(0) characters of one kind, with the flag that
// gives that kind its meaning.
enum TLineKind { ELetters, ETabs, EAmpersands };

std::vector<TText16> LongLine(benchmark::State& aState) {
  const TText16 KKinds[] = {'a', '\t', '&'};
  return std::vector<TText16>(size_t(aState.range(0)), KKinds[aState.range(1)]);
}

TInt LineFlags(benchmark::State& aState) {
  const TInt KFlags[] = {0, KTextFlagTab, KTextFlagMnemonic};
  return KFlags[aState.range(1)];
}

void LongLines(benchmark::internal::Benchmark* aBenchmark) {
  for (TInt kind : {ELetters, ETabs, EAmpersands}) {
    for (TInt length : {1000, 10000, 100000}) aBenchmark->Args({length, kind});
  }
  aBenchmark->ArgNames({"chars", "kind"})->Unit(benchmark::kMicrosecond);
}

void BM_StringExtentLong(benchmark::State& aState) {
  TSystemFont system;
  const std::vector<TText16> line = LongLine(aState);
  const TPtrC text(line.data(), TInt(line.size()));
  const TInt flags = LineFlags(aState);
  CFontPeer font(nullptr, system.iFont);
  for (auto _ : aState) {
    TSize extent;
    font.stringExtent(&text, flags, &extent);
    benchmark::DoNotOptimize(extent);
  }
  aState.SetItemsProcessed(aState.iterations() * aState.range(0));
}
BENCHMARK(BM_StringExtentLong)->Apply(LongLines);

void BM_DrawStringLong(benchmark::State& aState) {
  TScreenPeer screen;
  const std::vector<TText16> line = LongLine(aState);
  const TPtrC text(line.data(), TInt(line.size()));
  const TInt flags = LineFlags(aState);
  for (auto _ : aState) screen.Draw(text, flags);
  aState.SetItemsProcessed(aState.iterations() * aState.range(0));
}
BENCHMARK(BM_DrawStringLong)->Apply(LongLines);

// The reference: the same characters copied into a buffer of their size.
void BM_CopyLine(benchmark::State& aState) {
  const std::vector<TText16> line = LongLine(aState);
  std::vector<TText16> copy(line.size());
  for (auto _ : aState) {
    TPtr(copy.data(), TInt(copy.size())).Copy(TPtrC(line.data(), TInt(line.size())));
    benchmark::DoNotOptimize(copy.data());
  }
  aState.SetItemsProcessed(aState.iterations() * aState.range(0));
}
BENCHMARK(BM_CopyLine)
    ->ArgNames({"chars", "kind"})
    ->Args({1000, ELetters})
    ->Args({10000, ELetters})
    ->Args({100000, ELetters})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
