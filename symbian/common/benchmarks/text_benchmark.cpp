// The graphics peer's drawString of one 40-character line on the screen's
// 240 x 320 EColor64K bitmap, in "System" (DejaVu Sans) 14 pixels high,
// opaque (flags 0) and transparent (8), against FreeType's own loading of
// the same 40 characters rendered as monochrome glyphs in the same face and
// pixel size (what drawing costs a font that keeps no glyphs).
#include <benchmark/benchmark.h>
#include <bitdev.h>
#include <bitstd.h>
#include <fontconfig/fontconfig.h>
#include <fontstore.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "graphicspeer.h"

namespace {

const TText16 KText[] = u"The quick brown fox jumps over a lazy do";
const TInt KLength = 40;
const TInt KPixelHeight = 14;

class TBitmapManager : public CGraphicsContextManager {
public:
  void deactivateGc(CGraphicsPeer*, CBitmapContext* aGc) override { delete aGc; }
};

void BM_DrawString(benchmark::State& aState) {
  CTrapCleanup* cleanup = CTrapCleanup::New();
  CFbsBitmap bitmap;
  bitmap.Create(TSize(240, 320), EColor64K);
  CFont* font = nullptr;
  FontStore::GetNearestFontInPixels(font, TFontSpec(TPtrC(u"System"), KPixelHeight));
  std::unique_ptr<CFbsBitmapDevice> device(CFbsBitmapDevice::NewL(&bitmap));
  CFbsBitGc* gc = nullptr;
  device->CreateContext(gc);
  TBitmapManager manager;
  {
    CGraphicsPeer peer(&manager, gc, font);
    const TPtrC text(KText, KLength);
    for (auto _ : aState) {
      peer.drawString(&text, TPoint(2, 100), TInt(aState.range(0)));
      benchmark::DoNotOptimize(bitmap.DataAddress());
    }
  }
  FontStore::ReleaseFont(font);
  delete cleanup;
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

}  // namespace

BENCHMARK_MAIN();
