// The blits of the graphics context beside pixman's same operation on the
// same bytes, in one run: each row pair is the context's BitBlt,
// BitBltMasked (through an opaque mask and through a mask of partial
// alpha) or DrawBitmap (scaled up from two thirds of the size), then
// pixman_image_composite32 on pixman images that wrap the very memory of
// the source, mask and target bitmaps. Sources are gradients (with alpha in
// EColor16MA); sizes 240 x 320 (the screen) and 1024 x 1024. Then the fill
// of each mode beside memset of the same bytes.
//
// The figures compare work, not results: the context keeps its own
// arithmetic. Where pixman's differs, the pixman row's name says how:
//   truncates      channels cut to the target's bits (the context rounds)
//   inverse_map    an indexed target through pixman's 15-bit inverse colour
//                  map (the context stores the nearest palette entry)
//   alpha_kept     a target with alpha keeps m + d (1 - m) (the context
//                  stores it opaque)
//   own_centres    nearest-neighbour sampling at pixel centres (the context
//                  takes the source pixel under each top-left corner)
#include <benchmark/benchmark.h>
#include <pixman.h>

#include "blits.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace blits;

const TMode KDirect[] = {{EColor4K, "Color4K"},
                         {EColor64K, "Color64K"},
                         {EColor16M, "Color16M"},
                         {EColor16MU, "Color16MU"},
                         {EColor16MA, "Color16MA"}};
const TMode KTargets[] = {{EColor4K, "Color4K"},     {EColor64K, "Color64K"},   {EColor16M, "Color16M"},
                          {EColor16MU, "Color16MU"}, {EColor16MA, "Color16MA"}, {EColor256, "Color256"},
                          {EColor16, "Color16"},     {EGray256, "Gray256"}};

const TSize KSizes[] = {TSize(240, 320), TSize(1024, 1024)};

// pixman's palette of an indexed mode: its colours, and the inverse map of
// each 15-bit colour to the mode's index of that colour.
std::unique_ptr<pixman_indexed_t> Indexed(TDisplayMode aMode) {
  auto indexed = std::make_unique<pixman_indexed_t>();
  std::memset(indexed.get(), 0, sizeof(pixman_indexed_t));
  indexed->color = aMode != EGray256;
  const TInt entries = aMode == EColor16 ? 16 : 256;
  for (TInt i = 0; i < entries; ++i) {
    const TRgb colour = aMode == EColor16    ? TRgb::Color16(i)
                        : aMode == EColor256 ? TRgb::Color256(i)
                                             : TRgb::Gray256(i);
    indexed->rgba[i] = 0xFF000000u | colour.Value();
  }
  for (TUint32 c = 0; c < 32768; ++c) {
    const TRgb colour(TInt((c >> 10 & 31) << 3 | (c >> 12 & 7)), TInt((c >> 5 & 31) << 3 | (c >> 7 & 7)),
                      TInt((c & 31) << 3 | (c >> 2 & 7)));
    indexed->ent[c] = pixman_index_type(TDisplayModeUtils::PixelValue(aMode, colour));
  }
  return indexed;
}

pixman_format_code_t Format(TDisplayMode aMode, TBool aAlphaIgnored) {
  switch (aMode) {
    case EColor4K:
      return PIXMAN_x4r4g4b4;
    case EColor64K:
      return PIXMAN_r5g6b5;
    case EColor16M:
      return PIXMAN_r8g8b8;
    case EColor16MU:
      return PIXMAN_x8r8g8b8;
    case EColor16MA:
      return aAlphaIgnored ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
    case EColor256:
      return PIXMAN_c8;
    case EColor16:
      return PIXMAN_c4;
    case EGray256:
      return PIXMAN_g8;
    default:
      return PIXMAN_a8;
  }
}

// A pixman image over a bitmap's own pixels.
struct TWrapped {
  TWrapped(CFbsBitmap& aBitmap, pixman_format_code_t aFormat, pixman_indexed_t* aIndexed) {
    const TSize size = aBitmap.SizeInPixels();
    iImage = pixman_image_create_bits(aFormat, size.iWidth, size.iHeight,
                                      reinterpret_cast<uint32_t*>(aBitmap.DataAddress()), aBitmap.DataStride());
    if (aIndexed) pixman_image_set_indexed(iImage, aIndexed);
  }
  ~TWrapped() { pixman_image_unref(iImage); }
  TWrapped(const TWrapped&) = delete;
  TWrapped& operator=(const TWrapped&) = delete;
  pixman_image_t* iImage;
};

void ProjectBlit(benchmark::State& aState, TDisplayMode aFrom, TDisplayMode aTo, TBlitKind aKind, TSize aSize) {
  TBlit blit(aFrom, aTo, aKind, aSize);
  for (auto _ : aState) {
    blit.Project();
    benchmark::DoNotOptimize(blit.iTarget.DataAddress());
  }
  aState.SetItemsProcessed(aState.iterations() * aSize.iWidth * aSize.iHeight);
}

// The same operation in pixman: SRC for a plain or scaled copy, OVER
// through the mask for a masked one (the source's alpha is not used by the
// context's masked blits, so an EColor16MA source is read as x8r8g8b8
// there).
void PixmanBlit(benchmark::State& aState, TDisplayMode aFrom, TDisplayMode aTo, TBlitKind aKind, TSize aSize) {
  TBlit blit(aFrom, aTo, aKind, aSize);
  const TBool masked = aKind == EMasked || aKind == EAlpha;
  const std::unique_ptr<pixman_indexed_t> indexed =
      aTo == EColor256 || aTo == EColor16 || aTo == EGray256 ? Indexed(aTo) : nullptr;
  TWrapped source(*blit.iSource, Format(aFrom, masked), nullptr);
  TWrapped target(blit.iTarget, Format(aTo, EFalse), indexed.get());
  std::unique_ptr<TWrapped> mask = masked ? std::make_unique<TWrapped>(*blit.iMask, PIXMAN_a8, nullptr) : nullptr;
  if (aKind == EScaled) {
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_int_to_fixed(2) / 3, pixman_int_to_fixed(2) / 3);
    pixman_image_set_transform(source.iImage, &transform);
    pixman_image_set_filter(source.iImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
  }
  const pixman_op_t op = masked ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  for (auto _ : aState) {
    pixman_image_composite32(op, source.iImage, mask ? mask->iImage : nullptr, target.iImage, 0, 0, 0, 0, 0, 0,
                             aSize.iWidth, aSize.iHeight);
    benchmark::DoNotOptimize(blit.iTarget.DataAddress());
  }
  aState.SetItemsProcessed(aState.iterations() * aSize.iWidth * aSize.iHeight);
}

// How pixman's arithmetic differs from the context's for a pair, as a
// suffix of the pixman row's name.
std::string Differences(TDisplayMode aTo, TBlitKind aKind) {
  std::string name = "pixman";
  if (aTo == EColor4K || aTo == EColor64K) name += "_truncates";
  if (aTo == EColor256 || aTo == EColor16 || aTo == EGray256) name += "_inverse_map";
  if (aTo == EColor16MA && (aKind == EMasked || aKind == EAlpha)) name += "_alpha_kept";
  if (aKind == EScaled) name += "_own_centres";
  return name;
}

std::string SizeName(const TSize& aSize) { return std::to_string(aSize.iWidth) + "x" + std::to_string(aSize.iHeight); }

// The fill of a bitmap in its mode, and memset of the same bytes.
void ProjectFill(benchmark::State& aState, TDisplayMode aMode, TRgb aColour, TSize aSize) {
  CFbsBitmap target;
  target.Create(aSize, aMode);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&target);
  gc->SetBrushColor(aColour);
  gc->SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc->SetPenStyle(CGraphicsContext::ENullPen);
  for (auto _ : aState) {
    gc->DrawRect(TRect(aSize));
    benchmark::DoNotOptimize(target.DataAddress());
  }
  aState.SetBytesProcessed(aState.iterations() * TInt64(target.DataStride()) * aSize.iHeight);
}

void Memset(benchmark::State& aState, TDisplayMode aMode, TSize aSize) {
  CFbsBitmap target;
  target.Create(aSize, aMode);
  const size_t bytes = size_t(target.DataStride()) * size_t(aSize.iHeight);
  for (auto _ : aState) {
    std::memset(target.DataAddress(), 0x5A, bytes);
    benchmark::DoNotOptimize(target.DataAddress());
  }
  aState.SetBytesProcessed(aState.iterations() * TInt64(bytes));
}

// For each size: every kind of blit from each direct-colour mode into each
// target, the context's row then pixman's; then each mode's fills.
const int KRegistered = [] {
  const struct {
    TBlitKind iKind;
    const char* iName;
  } kinds[] = {{EPlain, "BitBlt"}, {EMasked, "BitBltMasked"}, {EAlpha, "BitBltAlpha"}, {EScaled, "Scaled"}};
  const struct {
    TRgb iColour;
    const char* iName;
  } fills[] = {{KRgbWhite, "White"}, {KRgbBlack, "Black"}, {KRgbRed, "Red"}, {TRgb(0x12, 0x34, 0x56), "Blue56"}};
  for (const TSize& size : KSizes) {
    const std::string sizeName = SizeName(size);
    for (const auto& kind : kinds) {
      for (const TMode& from : KDirect) {
        for (const TMode& to : KTargets) {
          const std::string pair = std::string(kind.iName) + "/" + from.iName + "/" + to.iName + "/" + sizeName + "/";
          benchmark::RegisterBenchmark((pair + "project").c_str(), ProjectBlit, from.iMode, to.iMode, kind.iKind, size);
          benchmark::RegisterBenchmark((pair + Differences(to.iMode, kind.iKind)).c_str(), PixmanBlit, from.iMode,
                                       to.iMode, kind.iKind, size);
        }
      }
    }
    for (const TMode& mode : KTargets) {
      for (const auto& fill : fills) {
        benchmark::RegisterBenchmark(
            (std::string("Fill/") + mode.iName + "/" + fill.iName + "/" + sizeName + "/project").c_str(), ProjectFill,
            mode.iMode, fill.iColour, size);
      }
      benchmark::RegisterBenchmark((std::string("Fill/") + mode.iName + "/" + sizeName + "/memset").c_str(), Memset,
                                   mode.iMode, size);
    }
  }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
