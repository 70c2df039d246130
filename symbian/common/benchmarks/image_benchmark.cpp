// Raw pixels of a 240 x 320 EColor16M image in and out, against copying
// the same ints with memcpy.
#include <benchmark/benchmark.h>
#include <e32base.h>

#include <cstring>
#include <vector>

#include "imagepeer.h"

namespace {

const TInt KWidth = 240;
const TInt KHeight = 320;

// Scrambles each index by a multiplication and keeps the low 24 bits, so neighbouring pixels
// differ and every value fits 24-bit colour: pixel 1 is 2654435761 = 0x9E3779B1, which becomes
// 0x3779B1.
std::vector<int> Pixels() {
  std::vector<int> pixels(size_t(KWidth) * KHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = int(i * 2654435761u) & 0xFFFFFF;
  return pixels;
}

// This is the reference: the same bytes copied once, with DoNotOptimize keeping the copy from
// being dropped.
void BM_Memcpy(benchmark::State& aState) {
  const std::vector<int> source = Pixels();
  std::vector<int> target(source.size());
  for (auto _ : aState) {
    std::memcpy(target.data(), source.data(), source.size() * sizeof(int));
    benchmark::DoNotOptimize(target.data());
  }
}

void BM_NewFromInts(benchmark::State& aState) {
  const std::vector<int> source = Pixels();
  const TSize size(KWidth, KHeight);
  const PaletteData format = {24, nullptr, -1, -1, nullptr};
  KIV_ErrorStruct error = {0, nullptr, 0};
  for (auto _ : aState) {
    // The image is built and deleted in each iteration, so the timed work includes allocating the
    // image as well as taking in the ints.
    CImagePeer* image = CImagePeer::New(&size, source.data(), &format, &error);
    benchmark::DoNotOptimize(image);
    delete image;
  }
}

void BM_GetPixelsHighColor(benchmark::State& aState) {
  const std::vector<int> source = Pixels();
  const TSize size(KWidth, KHeight);
  const PaletteData format = {24, nullptr, -1, -1, nullptr};
  KIV_ErrorStruct error = {0, nullptr, 0};
  // The image is made once, outside the loop, so only the pixels' read-back into target is timed.
  CImagePeer* image = CImagePeer::New(&size, source.data(), &format, &error);
  std::vector<int> target(source.size());
  for (auto _ : aState) {
    image->getPixelsHighColor(target.data(), TInt(target.size()), &error);
    benchmark::DoNotOptimize(target.data());
  }
  delete image;
}

}  // namespace

// All three benchmarks report in microseconds, so the peer's costs read directly against memcpy.
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewFromInts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetPixelsHighColor)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
