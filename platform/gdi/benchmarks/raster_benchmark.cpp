// The rasteriser against its references on the screen's 240 x 320 EColor64K
// bitmap: a filled rectangle (as the graphics peer's fillRectangle draws it)
// against memset of its 153,600 bytes, and 1,000 random lines against a bare
// Bresenham loop over the same pixels.
#include <benchmark/benchmark.h>
#include <bitstd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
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

}  // namespace

BENCHMARK_MAIN();
