// The rasteriser against its references on the screen's 240 x 320 EColor64K
// bitmap: a filled rectangle (as the graphics peer's fillRectangle draws it)
// against memset of its 153,600 bytes, and 1,000 random lines against a bare
// Bresenham loop over the same pixels. Then the blits of a 240 x 320 image
// between every pair of display modes (plain, through an opaque mask,
// through a mask of partial alpha, and scaled up from two thirds of the
// size), beside a fill and a row-by-row memcpy of the same area in the
// target's mode.
#include <benchmark/benchmark.h>
#include <bitstd.h>

#include "blits.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const TSize KScreen(240, 320);

struct TScreen {
  TScreen() {
    iBitmap.Create(KScreen, EColor64K);
    iGc.reset(CFbsBitGc::NewL());
    iGc->ActivateBitmap(&iBitmap);
  }
  CFbsBitmap iBitmap;
  std::unique_ptr<CFbsBitGc> iGc;
};

void BM_FillRectangle(benchmark::State& aState) {
  TScreen screen;
  screen.iGc->SetBrushColor(KRgbRed);
  for (auto _ : aState) {
    screen.iGc->SetBrushStyle(CGraphicsContext::ESolidBrush);
    screen.iGc->SetPenStyle(CGraphicsContext::ENullPen);
    screen.iGc->DrawRect(TRect(KScreen));
    screen.iGc->SetPenStyle(CGraphicsContext::ESolidPen);
    screen.iGc->SetBrushStyle(CGraphicsContext::ENullBrush);
    benchmark::DoNotOptimize(screen.iBitmap.DataAddress());
  }
}
BENCHMARK(BM_FillRectangle);

void BM_FillMemset(benchmark::State& aState) {
  TScreen screen;
  for (auto _ : aState) {
    std::memset(screen.iBitmap.DataAddress(), 0xF8, size_t(screen.iBitmap.DataStride()) * KScreen.iHeight);
    benchmark::DoNotOptimize(screen.iBitmap.DataAddress());
  }
}
BENCHMARK(BM_FillMemset);

std::vector<TPoint> RandomEnds() {
  std::mt19937 random(7);
  std::vector<TPoint> ends;
  for (int i = 0; i < 2000; ++i) ends.emplace_back(TInt(random() % KScreen.iWidth), TInt(random() % KScreen.iHeight));
  return ends;
}

void BM_Lines(benchmark::State& aState) {
  TScreen screen;
  const std::vector<TPoint> ends = RandomEnds();
  for (auto _ : aState) {
    for (size_t i = 0; i < ends.size(); i += 2) screen.iGc->DrawLine(ends[i], ends[i + 1]);
    benchmark::DoNotOptimize(screen.iBitmap.DataAddress());
  }
}
BENCHMARK(BM_Lines);

// The textbook loop: the same pixels (end point left out), no clipping.
void BM_BareBresenham(benchmark::State& aState) {
  TScreen screen;
  const std::vector<TPoint> ends = RandomEnds();
  TUint8* data = reinterpret_cast<TUint8*>(screen.iBitmap.DataAddress());
  const TInt stride = screen.iBitmap.DataStride();
  for (auto _ : aState) {
    for (size_t i = 0; i < ends.size(); i += 2) {
      TInt x = ends[i].iX, y = ends[i].iY;
      const TInt dx = std::abs(ends[i + 1].iX - x), dy = -std::abs(ends[i + 1].iY - y);
      const TInt sx = x < ends[i + 1].iX ? 1 : -1, sy = y < ends[i + 1].iY ? 1 : -1;
      TInt error = dx + dy;
      while (x != ends[i + 1].iX || y != ends[i + 1].iY) {
        reinterpret_cast<TUint16*>(data + y * stride)[x] = 0;
        const TInt twice = 2 * error;
        if (twice >= dy) {
          error += dy;
          x += sx;
        }
        if (twice <= dx) {
          error += dx;
          y += sy;
        }
      }
    }
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_BareBresenham);

// ---- blits

using namespace blits;

const TMode KModes[] = {{EGray2, "Gray2"},         {EGray4, "Gray4"},        {EGray16, "Gray16"},
                        {EGray256, "Gray256"},     {EColor16, "Color16"},    {EColor256, "Color256"},
                        {EColor4K, "Color4K"},     {EColor64K, "Color64K"},  {EColor16M, "Color16M"},
                        {EColor16MU, "Color16MU"}, {EColor16MA, "Color16MA"}};

void Blit(benchmark::State& aState, TDisplayMode aFrom, TDisplayMode aTo, TBlitKind aKind) {
  TBlit blit(aFrom, aTo, aKind, KScreen);
  for (auto _ : aState) {
    blit.Project();
    benchmark::DoNotOptimize(blit.iTarget.DataAddress());
  }
}

// The fill of the target's area in its mode, and its rows copied one by one.
void Fill(benchmark::State& aState, TDisplayMode aMode) {
  CFbsBitmap target;
  target.Create(KScreen, aMode);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&target);
  gc->SetBrushColor(KRgbRed);
  gc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc->SetPenStyle(CGraphicsContext::ENullPen);
  for (auto _ : aState) {
    gc->DrawRect(TRect(KScreen));
    benchmark::DoNotOptimize(target.DataAddress());
  }
}

void MemcpyRows(benchmark::State& aState, TDisplayMode aMode) {
  CFbsBitmap from;
  CFbsBitmap to;
  from.Create(KScreen, aMode);
  to.Create(KScreen, aMode);
  const size_t bytes = size_t(CFbsBitmap::ScanLineLength(KScreen.iWidth, aMode));
  for (auto _ : aState) {
    for (TInt y = 0; y < KScreen.iHeight; ++y) {
      std::memcpy(reinterpret_cast<TUint8*>(to.DataAddress()) + y * to.DataStride(),
                  reinterpret_cast<const TUint8*>(from.DataAddress()) + y * from.DataStride(), bytes);
    }
    benchmark::DoNotOptimize(to.DataAddress());
  }
}

// Each target mode's fill and row copy, then each source mode's blits of
// every kind into it.
const int KRegistered = [] {
  const struct {
    TBlitKind iKind;
    const char* iName;
  } kinds[] = {{EPlain, "BM_BitBlt"}, {EMasked, "BM_BitBltMasked"}, {EAlpha, "BM_BitBltAlpha"}, {EScaled, "BM_Scaled"}};
  for (const TMode& to : KModes) {
    benchmark::RegisterBenchmark((std::string("BM_Fill/") + to.iName).c_str(), Fill, to.iMode);
    benchmark::RegisterBenchmark((std::string("BM_MemcpyRows/") + to.iName).c_str(), MemcpyRows, to.iMode);
    for (const auto& kind : kinds) {
      for (const TMode& from : KModes) {
        benchmark::RegisterBenchmark((std::string(kind.iName) + "/" + from.iName + "/" + to.iName).c_str(), Blit,
                                     from.iMode, to.iMode, kind.iKind);
      }
    }
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
