// The text rows of pixman_benchmark, on the screen's 240 x 320 bitmap
// (EColor64K, and EColor16MU beside it): the context's DrawText of one line
// of 40 characters in "System" (DejaVu Sans) 14 pixels high, at a baseline
// (as a transparent drawString draws it) and in a box that a solid brush
// fills (an opaque one), beside pixman compositing a solid colour of the
// same value through the same glyphs' coverage as 8-bit masks (OVER) on the
// same bytes: with pixman_composite_glyphs_no_mask from a glyph cache, with
// pixman_composite_glyphs through its own mask, and one
// pixman_image_composite32 per glyph; the box rows add pixman's fill of the
// box. Then the extent of lines of 10 to 640 characters, which grows
// linearly with the length.
#include <benchmark/benchmark.h>
#include <bitstd.h>
#include <fontstore.h>
#include <pixman.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const TSize KScreen(240, 320);
const TText16 KText[] = u"The quick brown fox jumps over a lazy do";
const TInt KLength = 40;
const TInt KPixelHeight = 14;
const TPoint KOrigin(2, 100);
const TRgb KPen(0x20, 0x40, 0xC0);
const TRgb KBrush(0xF0, 0xE0, 0xD0);

struct TMode {
  TDisplayMode iMode;
  pixman_format_code_t iFormat;
  const char* iName;
};

const TMode KModes[] = {{EColor64K, PIXMAN_r5g6b5, "Color64K"}, {EColor16MU, PIXMAN_x8r8g8b8, "Color16MU"}};

pixman_color_t PixmanColour(const TRgb& aColour) {
  return {TUint16(aColour.Red() * 257), TUint16(aColour.Green() * 257), TUint16(aColour.Blue() * 257), 0xFFFF};
}

// The screen in one mode with a context in the System font, and pixman's
// view of the same bytes.
class TScreen {
public:
  explicit TScreen(const TMode& aMode) {
    FontStore::GetNearestFontInPixels(iFont, TFontSpec(TPtrC(u"System"), KPixelHeight));
    iBitmap.Create(KScreen, aMode.iMode);
    iGc.reset(CFbsBitGc::NewL());
    iGc->ActivateBitmap(&iBitmap);
    iGc->UseFont(iFont);
    iGc->SetPenColor(KPen);
    iGc->SetBrushColor(KBrush);
    iGc->Clear();
    iTarget = pixman_image_create_bits(aMode.iFormat, KScreen.iWidth, KScreen.iHeight,
                                       static_cast<uint32_t*>(iBitmap.DataAddress()), iBitmap.DataStride());
    const pixman_color_t pen = PixmanColour(KPen);
    iPen = pixman_image_create_solid_fill(&pen);
  }
  ~TScreen() {
    pixman_image_unref(iPen);
    pixman_image_unref(iTarget);
    iGc.reset();
    FontStore::ReleaseFont(iFont);
  }
  CFont* iFont = nullptr;
  CFbsBitmap iBitmap;
  std::unique_ptr<CFbsBitGc> iGc;
  pixman_image_t* iTarget;
  pixman_image_t* iPen;
};

// The line's glyphs as pixman's 8-bit masks (rows padded to 32 bits, as
// pixman wants them), at the places the context draws them, in a glyph
// cache too.
class TPixmanLine {
public:
  TPixmanLine(const CFont& aFont, const TDesC& aText, const TPoint& aOrigin) : iCache(pixman_glyph_cache_create()) {
    pixman_glyph_cache_freeze(iCache);  // glyphs are added only while frozen
    TInt pen = aOrigin.iX;
    for (TInt i = 0; i < aText.Length(); ++i) {
      TOpenFontCharMetrics metrics;
      const TUint8* ink = nullptr;
      TSize size;
      aFont.GetCharacterData(aText[i], metrics, ink, size);
      TGlyph glyph = {pen + metrics.HorizBearingX(),
                      aOrigin.iY - metrics.HorizBearingY(),
                      size.iWidth,
                      size.iHeight,
                      nullptr,
                      aText[i]};
      pen += metrics.HorizAdvance();
      if (!ink || size.iWidth <= 0 || size.iHeight <= 0) continue;
      const TInt stride = (size.iWidth + 3) & ~3;
      iCoverage.emplace_back(size_t(stride) * size.iHeight, 0);
      std::vector<TUint8>& bytes = iCoverage.back();
      for (TInt y = 0; y < size.iHeight; ++y)
        for (TInt x = 0; x < size.iWidth; ++x) bytes[y * stride + x] = ink[y * size.iWidth + x];
      glyph.iMask = pixman_image_create_bits(PIXMAN_a8, size.iWidth, size.iHeight,
                                             reinterpret_cast<uint32_t*>(bytes.data()), stride);
      iGlyphs.push_back(glyph);
      // A glyph at (x, y) shows its image from (x - origin x, y - origin y).
      const void* cached = pixman_glyph_cache_lookup(iCache, this, reinterpret_cast<void*>(uintptr_t(aText[i])));
      if (!cached) {
        cached = pixman_glyph_cache_insert(iCache, this, reinterpret_cast<void*>(uintptr_t(aText[i])),
                                           -metrics.HorizBearingX(), metrics.HorizBearingY(), glyph.iMask);
      }
      iPlaced.push_back({glyph.iX - metrics.HorizBearingX(), aOrigin.iY, cached});
    }
    pixman_glyph_cache_thaw(iCache);
  }
  ~TPixmanLine() {
    for (TGlyph& glyph : iGlyphs) pixman_image_unref(glyph.iMask);
    pixman_glyph_cache_destroy(iCache);
  }
  void PerGlyph(pixman_image_t* aPen, pixman_image_t* aTarget) const {
    for (const TGlyph& glyph : iGlyphs) {
      pixman_image_composite32(PIXMAN_OP_OVER, aPen, glyph.iMask, aTarget, 0, 0, 0, 0, glyph.iX, glyph.iY, glyph.iWidth,
                               glyph.iHeight);
    }
  }
  void NoMask(pixman_image_t* aPen, pixman_image_t* aTarget) const {
    pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, aPen, aTarget, 0, 0, 0, 0, iCache, int(iPlaced.size()),
                                    iPlaced.data());
  }
  void Masked(pixman_image_t* aPen, pixman_image_t* aTarget) const {
    pixman_box32_t extents;
    pixman_glyph_get_extents(iCache, int(iPlaced.size()), iPlaced.data(), &extents);
    pixman_composite_glyphs(PIXMAN_OP_OVER, aPen, aTarget, PIXMAN_a8, 0, 0, extents.x1, extents.y1, extents.x1,
                            extents.y1, extents.x2 - extents.x1, extents.y2 - extents.y1, iCache, int(iPlaced.size()),
                            iPlaced.data());
  }

private:
  struct TGlyph {
    TInt iX, iY, iWidth, iHeight;
    pixman_image_t* iMask;
    TUint iCode;
  };
  pixman_glyph_cache_t* iCache;
  std::vector<std::vector<TUint8>> iCoverage;
  std::vector<TGlyph> iGlyphs;
  mutable std::vector<pixman_glyph_t> iPlaced;  // pixman takes them as writable
};

// The box of the opaque line: the font's cell over the line's advance.
TRect LineBox(const CFont& aFont, const TDesC& aText) {
  return TRect(TPoint(KOrigin.iX, KOrigin.iY - aFont.AscentInPixels()),
               TSize(aFont.TextWidthInPixels(aText), aFont.HeightInPixels()));
}

enum TKind { EDrawText, EDrawTextInBox, EPixmanNoMask, EPixmanMasked, EPixmanPerGlyph, EPixmanFillAndNoMask };

void BM_Line(benchmark::State& aState, const TMode& aMode, TKind aKind) {
  TScreen screen(aMode);
  const TPtrC text(KText, KLength);
  const TPixmanLine line(*screen.iFont, text, KOrigin);
  const TRect box = LineBox(*screen.iFont, text);
  const pixman_color_t brush = PixmanColour(KBrush);
  const pixman_box32_t fill = {box.iTl.iX, box.iTl.iY, box.iBr.iX, box.iBr.iY};
  for (auto _ : aState) {
    switch (aKind) {
      case EDrawText:
        screen.iGc->DrawText(text, KOrigin);
        break;
      case EDrawTextInBox:
        screen.iGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
        screen.iGc->DrawText(text, box, screen.iFont->AscentInPixels());
        screen.iGc->SetBrushStyle(CGraphicsContext::ENullBrush);
        break;
      case EPixmanNoMask:
        line.NoMask(screen.iPen, screen.iTarget);
        break;
      case EPixmanMasked:
        line.Masked(screen.iPen, screen.iTarget);
        break;
      case EPixmanPerGlyph:
        line.PerGlyph(screen.iPen, screen.iTarget);
        break;
      case EPixmanFillAndNoMask:
        pixman_image_fill_boxes(PIXMAN_OP_SRC, screen.iTarget, &brush, 1, &fill);
        line.NoMask(screen.iPen, screen.iTarget);
        break;
    }
    benchmark::DoNotOptimize(screen.iBitmap.DataAddress());
    benchmark::ClobberMemory();
  }
}

// The advance and ink bounds of a line of aState.range(0) characters.
void BM_TextExtent(benchmark::State& aState) {
  CFont* font = nullptr;
  FontStore::GetNearestFontInPixels(font, TFontSpec(TPtrC(u"System"), KPixelHeight));
  std::u16string text;
  while (TInt(text.size()) < aState.range(0)) text.append(KText, KLength);
  text.resize(size_t(aState.range(0)));
  const TPtrC line(reinterpret_cast<const TText16*>(text.data()), TInt(text.size()));
  for (auto _ : aState) {
    TMeasureTextOutput ink;
    benchmark::DoNotOptimize(font->MeasureText(line, nullptr, &ink));
    benchmark::DoNotOptimize(ink);
  }
  aState.SetComplexityN(aState.range(0));
  FontStore::ReleaseFont(font);
}
BENCHMARK(BM_TextExtent)->RangeMultiplier(4)->Range(10, 640)->Complexity(benchmark::oN);

const struct {
  TKind iKind;
  const char* iName;
} KKinds[] = {{EDrawText, "DrawText"},
              {EPixmanNoMask, "PixmanGlyphsNoMask"},
              {EPixmanMasked, "PixmanGlyphsMasked"},
              {EPixmanPerGlyph, "PixmanCompositePerGlyph"},
              {EDrawTextInBox, "DrawTextInBox"},
              {EPixmanFillAndNoMask, "PixmanFillAndGlyphsNoMask"}};

const bool KRegistered = [] {
  for (const TMode& mode : KModes)
    for (const auto& kind : KKinds) {
      benchmark::RegisterBenchmark((std::string("BM_Line40/") + mode.iName + "/" + kind.iName).c_str(), BM_Line, mode,
                                   kind.iKind);
    }
  return true;
}();

}  // namespace
