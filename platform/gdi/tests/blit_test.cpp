// The context's blits, a row at a time, against the reference that draws one
// pixel at a time: for every pair of display modes, a table of images and a
// table of blits (plain, masked, blended and scaled, clipped and cut by the
// bitmaps' edges), the target's bytes must be the reference's.
#include <bitdev.h>
#include <bitstd.h>
#include <blit_reference.h>
#include <gtest/gtest.h>
#include <noise.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../src/rowconvert.h"

namespace {

const TDisplayMode KModes[] = {EGray2,   EGray4,    EGray16,   EGray256,   EColor16,  EColor256,
                               EColor4K, EColor64K, EColor16M, EColor16MU, EColor16MA};

std::string ModeName(TDisplayMode aMode) {
  switch (aMode) {
    case EGray2:
      return "Gray2";
    case EGray4:
      return "Gray4";
    case EGray16:
      return "Gray16";
    case EGray256:
      return "Gray256";
    case EColor16:
      return "Color16";
    case EColor256:
      return "Color256";
    case EColor4K:
      return "Color4K";
    case EColor64K:
      return "Color64K";
    case EColor16M:
      return "Color16M";
    case EColor16MU:
      return "Color16MU";
    default:
      return "Color16MA";
  }
}

void Paint(CFbsBitmap& aBitmap, const std::function<TRgb(TInt, TInt)>& aColor) {
  const TSize size = aBitmap.SizeInPixels();
  TBitmapUtil util(&aBitmap);
  for (TInt y = 0; y < size.iHeight; ++y) {
    for (TInt x = 0; x < size.iWidth; ++x) {
      util.Begin(TPoint(x, y));
      util.SetPixel(TDisplayModeUtils::PixelValue(aBitmap.DisplayMode(), aColor(x, y)));
      util.End();
    }
  }
}

// The source images: raw noise, a colour gradient and one colour.
struct TImage {
  const char* iName;
  std::function<void(CFbsBitmap&)> iMake;
};

const TImage KImages[] = {
    {"noise", [](CFbsBitmap& aBitmap) { Noise(aBitmap, 7); }},
    {"gradient",
     [](CFbsBitmap& aBitmap) {
       Paint(aBitmap, [](TInt aX, TInt aY) { return TRgb(aX * 19, aY * 37, (aX * aY * 11) & 0xFF); });
     }},
    {"plain", [](CFbsBitmap& aBitmap) { Paint(aBitmap, [](TInt, TInt) { return TRgb(0x33, 0x99, 0xCC); }); }},
};

const TSize KSourceSize(13, 7);
const TSize KTargetSize(21, 12);

// The masks of the masked blits: opaque, transparent and partial bands over
// noise in the usual 8-bit gray, a mask smaller than the source, and masks
// of other modes.
std::unique_ptr<CFbsBitmap> Mask(TDisplayMode aMode, const TSize& aSize, TBool aBanded) {
  auto mask = std::make_unique<CFbsBitmap>();
  mask->Create(aSize, aMode);
  Noise(*mask, 99);
  TBitmapUtil util(mask.get());
  for (TInt y = 0; aBanded && y < aSize.iHeight; ++y) {
    for (TInt x = 0; x < aSize.iWidth; ++x) {
      if (x % 5 == 0 || x % 5 == 1) {
        util.Begin(TPoint(x, y));
        util.SetPixel(TDisplayModeUtils::PixelValue(aMode, x % 5 ? KRgbWhite : KRgbBlack));
        util.End();
      }
    }
  }
  return mask;
}

// One blit, done by the context and by the reference.
struct TBlit {
  const char* iName;
  TRect iClip;  // the context's clipping rectangle; empty for none
  std::function<void(CFbsBitGc&, const CFbsBitmap&, const CFbsBitmap*)> iDraw;
  std::function<void(CFbsBitmap&, const TRect&, const CFbsBitmap&, const CFbsBitmap*)> iReference;
  TDisplayMode iMaskMode;  // ENone: no mask
  TSize iMaskSize;
  TBool iBanded = ETrue;  // the mask's opaque and transparent bands over its noise
};

const TRect KAll(KSourceSize);

const TBlit KBlits[] = {
    {"BitBlt", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) { aGc.BitBlt(TPoint(3, 2), &aSource); },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::BitBlt(aTarget, aClip, TPoint(3, 2), aSource, KAll);
     },
     ENone, TSize()},
    {"BitBltCutByBothEdges", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) {
       aGc.BitBlt(TPoint(-3, 9), &aSource, TRect(-2, 1, 11, 9));
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::BitBlt(aTarget, aClip, TPoint(-3, 9), aSource, TRect(-2, 1, 11, 9));
     },
     ENone, TSize()},
    {"BitBltClippedAtAnOddPixel", TRect(5, 1, 12, 6),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) {
       aGc.BitBlt(TPoint(1, 0), &aSource, TRect(1, 1, 12, 7));
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::BitBlt(aTarget, aClip, TPoint(1, 0), aSource, TRect(1, 1, 12, 7));
     },
     ENone, TSize()},
    {"Masked", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(2, 3), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(2, 3), aSource, KAll, *aMask, EFalse);
     },
     EGray256, KSourceSize},
    {"MaskedInvertedAndCut", TRect(0, 0, 15, 10),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(-1, 4), &aSource, TRect(1, -1, 14, 6), aMask, ETrue);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(-1, 4), aSource, TRect(1, -1, 14, 6), *aMask, ETrue);
     },
     EGray256, KSourceSize},
    {"PartialAlphaEverywhere", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(0, 2), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(0, 2), aSource, KAll, *aMask, EFalse);
     },
     EGray256, KSourceSize, EFalse},
    // Source pixels beyond the mask are transparent, opaque when inverted.
    {"MaskSmallerThanTheSource", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(4, 1), &aSource, KAll, aMask, ETrue);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(4, 1), aSource, KAll, *aMask, ETrue);
     },
     EGray256, TSize(9, 5)},
    // A mask as wide as the source but shorter: the rows below it are
    // transparent, opaque when inverted, whichever path draws them.
    {"MaskShorterThanTheSource", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(4, 1), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(4, 1), aSource, KAll, *aMask, EFalse);
     },
     EGray256, TSize(13, 4)},
    {"MaskShorterThanTheSourceInverted", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(4, 1), &aSource, KAll, aMask, ETrue);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(4, 1), aSource, KAll, *aMask, ETrue);
     },
     EGray256, TSize(13, 4)},
    {"DrawBitmapMaskedShorterMask", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.DrawBitmapMasked(TRect(2, 3, 13, 9), &aSource, TRect(1, 1, 12, 7), aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::Scale(aTarget, aClip, TRect(2, 3, 13, 9), aSource, TRect(1, 1, 12, 7), aMask, EFalse);
     },
     EGray256, TSize(13, 3)},
    {"ScaledShorterMask", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.DrawBitmapMasked(TRect(0, 0, 20, 12), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::Scale(aTarget, aClip, TRect(0, 0, 20, 12), aSource, KAll, aMask, EFalse);
     },
     EGray256, TSize(13, 4)},
    {"ShorterMaskOfTwoGrays", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(1, 1), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(1, 1), aSource, KAll, *aMask, EFalse);
     },
     EGray2, TSize(13, 4)},
    {"MaskOfTwoGrays", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(1, 1), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(1, 1), aSource, KAll, *aMask, EFalse);
     },
     EGray2, KSourceSize},
    {"MaskOfColours", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.BitBltMasked(TPoint(1, 1), &aSource, KAll, aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::BitBltMasked(aTarget, aClip, TPoint(1, 1), aSource, KAll, *aMask, EFalse);
     },
     EColor16M, KSourceSize},
    {"DrawBitmapOneToOne", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) {
       aGc.DrawBitmap(TRect(TPoint(5, 4), KSourceSize), &aSource);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::Scale(aTarget, aClip, TRect(TPoint(5, 4), KSourceSize), aSource, KAll, nullptr, EFalse);
     },
     ENone, TSize()},
    {"ScaledUpPastTheTarget", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) {
       aGc.DrawBitmap(TRect(-3, -2, 18, 12), &aSource, TRect(-2, -1, 16, 9));
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::Scale(aTarget, aClip, TRect(-3, -2, 18, 12), aSource, TRect(-2, -1, 16, 9), nullptr, EFalse);
     },
     ENone, TSize()},
    {"ScaledDownAndClipped", TRect(2, 2, 9, 7),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap*) { aGc.DrawBitmap(TRect(1, 1, 8, 6), &aSource); },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap*) {
       blitreference::Scale(aTarget, aClip, TRect(1, 1, 8, 6), aSource, KAll, nullptr, EFalse);
     },
     ENone, TSize()},
    {"ScaledMasked", TRect(),
     [](CFbsBitGc& aGc, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       aGc.DrawBitmapMasked(TRect(0, 1, 20, 11), &aSource, TRect(2, 0, 12, 7), aMask, EFalse);
     },
     [](CFbsBitmap& aTarget, const TRect& aClip, const CFbsBitmap& aSource, const CFbsBitmap* aMask) {
       blitreference::Scale(aTarget, aClip, TRect(0, 1, 20, 11), aSource, TRect(2, 0, 12, 7), aMask, EFalse);
     },
     EGray256, KSourceSize},
};

std::vector<TUint8> Bytes(const CFbsBitmap& aBitmap) {
  const TUint8* data = reinterpret_cast<const TUint8*>(aBitmap.DataAddress());
  return std::vector<TUint8>(data, data + aBitmap.DataStride() * aBitmap.SizeInPixels().iHeight);
}

struct TModePair {
  TDisplayMode iSource;
  TDisplayMode iTarget;
};

std::vector<TModePair> AllPairs() {
  std::vector<TModePair> pairs;
  for (TDisplayMode source : KModes)
    for (TDisplayMode target : KModes) pairs.push_back({source, target});
  return pairs;
}

class Blit : public ::testing::TestWithParam<TModePair> {};

TEST_P(Blit, RowsMatchThePixelAtATimeReference) {
  const TModePair& pair = GetParam();
  for (const TImage& image : KImages) {
    CFbsBitmap source;
    ASSERT_EQ(source.Create(KSourceSize, pair.iSource), KErrNone);
    image.iMake(source);
    for (const TBlit& blit : KBlits) {
      SCOPED_TRACE(std::string(image.iName) + " " + blit.iName);
      const std::unique_ptr<CFbsBitmap> mask =
          blit.iMaskMode == ENone ? nullptr : Mask(blit.iMaskMode, blit.iMaskSize, blit.iBanded);
      CFbsBitmap target;
      CFbsBitmap expected;
      ASSERT_EQ(target.Create(KTargetSize, pair.iTarget), KErrNone);
      ASSERT_EQ(expected.Create(KTargetSize, pair.iTarget), KErrNone);
      Noise(target, 5);  // blending reads what lies under
      Noise(expected, 5);
      std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
      gc->ActivateBitmap(&target);
      TRect clip(KTargetSize);
      if (!blit.iClip.IsEmpty()) {
        gc->SetClippingRect(blit.iClip);
        clip = blitreference::Intersection(clip, blit.iClip);
      }
      blit.iDraw(*gc, source, mask.get());
      blit.iReference(expected, clip, source, mask.get());
      EXPECT_EQ(Bytes(target), Bytes(expected));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ModePairs, Blit, ::testing::ValuesIn(AllPairs()), [](const auto& aInfo) {
  return ModeName(aInfo.param.iSource) + "_to_" + ModeName(aInfo.param.iTarget);
});

// The wide steps of the direct-colour conversions and blends over every
// 16-bit value and a large spread of the others: each source of 256 x 256
// pixels (the 16-bit ones hold each value once, neighbours far apart)
// drawn whole into each mode, plain, through a mask of noise (long runs of
// partial opacities), through one of opaque and transparent bands, and
// scaled (every row gathered), plain and masked.
TEST(BlitEveryValue, WideRowsMatchThePixelAtATimeReference) {
  const TSize size(256, 256);
  const TRect all(size);
  const TRect part(3, 5, 200, 180);  // scaled up to the whole target
  for (TDisplayMode from : {EColor4K, EColor64K, EColor16M, EColor16MU, EColor16MA}) {
    CFbsBitmap source;
    ASSERT_EQ(source.Create(size, from), KErrNone);
    if (from == EColor4K || from == EColor64K) {
      for (TInt y = 0; y < size.iHeight; ++y) {
        TUint16* row =
            reinterpret_cast<TUint16*>(reinterpret_cast<TUint8*>(source.DataAddress()) + y * source.DataStride());
        for (TInt x = 0; x < size.iWidth; ++x) row[x] = TUint16((y << 8 | x) * 40503u);  // odd: each value once
      }
    } else {
      Noise(source, 31);
      // The first row holds every value in each channel: x, 255 - x, 7x and
      // 13x (mod 256) from blue up.
      TUint8* row = reinterpret_cast<TUint8*>(source.DataAddress());
      const TInt bytes = from == EColor16M ? 3 : 4;
      for (TInt x = 0; x < size.iWidth; ++x) {
        const TUint8 channels[] = {TUint8(x), TUint8(255 - x), TUint8(7 * x), TUint8(13 * x)};
        std::memcpy(row + bytes * x, channels, size_t(bytes));
      }
    }
    const std::unique_ptr<CFbsBitmap> noise = Mask(EGray256, size, EFalse);
    const std::unique_ptr<CFbsBitmap> bands = Mask(EGray256, size, ETrue);
    for (TDisplayMode to : KModes) {
      const struct {
        const char* iName;
        const CFbsBitmap* iMask;
        TBool iScaled;
      } draws[] = {{"plain", nullptr, EFalse},
                   {"through noise", noise.get(), EFalse},
                   {"through bands", bands.get(), EFalse},
                   {"scaled", nullptr, ETrue},
                   {"scaled through noise", noise.get(), ETrue}};
      for (const auto& draw : draws) {
        SCOPED_TRACE(ModeName(from) + " to " + ModeName(to) + " " + draw.iName);
        CFbsBitmap target;
        CFbsBitmap expected;
        ASSERT_EQ(target.Create(size, to), KErrNone);
        ASSERT_EQ(expected.Create(size, to), KErrNone);
        Noise(target, 3);
        Noise(expected, 3);
        std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
        gc->ActivateBitmap(&target);
        if (draw.iScaled) {
          gc->DrawBitmapMasked(all, &source, part, draw.iMask, EFalse);
          blitreference::Scale(expected, all, all, source, part, draw.iMask, EFalse);
        } else if (draw.iMask) {
          gc->BitBltMasked(TPoint(), &source, all, draw.iMask, EFalse);
          blitreference::BitBltMasked(expected, all, TPoint(), source, all, *draw.iMask, EFalse);
        } else {
          gc->BitBlt(TPoint(), &source);
          blitreference::BitBlt(expected, all, TPoint(), source, all);
        }
        EXPECT_EQ(Bytes(target), Bytes(expected));
        if (from == EColor16MU && to == EColor64K && !draw.iMask && !draw.iScaled) {
          // Pixel 70 of the first row: blue 70, green 185 and red 234 at
          // levels 8, 46 and 28.
          EXPECT_EQ(reinterpret_cast<const TUint16*>(target.DataAddress())[70], 0xE5C8);
        }
      }
    }
  }
}

// Every colour, as EColor16MU pixels, into EColor256 and EColor16, and the
// writers' pixel of every colour: each is the index that TRgb::Color256 and
// TRgb::Color16 give.
TEST(BlitEveryColour, IndexedTargetsHoldTheNearestEntry) {
  const TSize size(4096, 256);  // a sixteenth of the colours a time
  CFbsBitmap source;
  CFbsBitmap to256;
  CFbsBitmap to16;
  ASSERT_EQ(source.Create(size, EColor16MU), KErrNone);
  ASSERT_EQ(to256.Create(size, EColor256), KErrNone);
  ASSERT_EQ(to16.Create(size, EColor16), KErrNone);
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  for (TUint32 part = 0; part < 16; ++part) {
    for (TInt y = 0; y < size.iHeight; ++y) {
      TUint32* row =
          reinterpret_cast<TUint32*>(reinterpret_cast<TUint8*>(source.DataAddress()) + y * source.DataStride());
      for (TInt x = 0; x < size.iWidth; ++x) row[x] = part << 20 | TUint32(y) << 12 | TUint32(x);
    }
    gc->ActivateBitmap(&to256);
    gc->BitBlt(TPoint(), &source);
    gc->ActivateBitmap(&to16);
    gc->BitBlt(TPoint(), &source);
    TInt wrong256 = 0;
    TInt wrong16 = 0;
    const gdi::TRowWriter writer256(EColor256);
    const gdi::TRowWriter writer16(EColor16);
    for (TInt y = 0; y < size.iHeight; ++y) {
      const TUint8* row256 = reinterpret_cast<const TUint8*>(to256.DataAddress()) + y * to256.DataStride();
      const TUint8* row16 = reinterpret_cast<const TUint8*>(to16.DataAddress()) + y * to16.DataStride();
      for (TInt x = 0; x < size.iWidth; ++x) {
        const TRgb colour(part << 20 | TUint32(y) << 12 | TUint32(x));
        // The rows eight pixels a step, and one colour's pixel.
        wrong256 += row256[x] != colour.Color256() || TInt(writer256.Pixel(colour.Value())) != colour.Color256();
        wrong16 += TInt(row16[x / 2] >> (x % 2 * 4) & 15) != colour.Color16() ||
                   TInt(writer16.Pixel(colour.Value())) != colour.Color16();
      }
    }
    EXPECT_EQ(wrong256, 0) << "colours " << (part << 20) << " on";
    EXPECT_EQ(wrong16, 0) << "colours " << (part << 20) << " on";
  }
}

// The row writer's blend where the opacities of one row mix 0, 255 and
// those between within every eight pixels (the blits hand it runs of one
// kind; the contract is every opacity): 0 leaves the pixel as stored, 255
// writes the colour as it is, the others the blend with the pixel's colour,
// opaque.
TEST(RowWriter, BlendTakesEveryOpacityInOneRow) {
  const TInt width = 67;
  std::vector<TUint32> colours(width);
  std::vector<TUint8> opacities(width);
  TUint32 seed = 11;
  for (TInt x = 0; x < width; ++x) {
    seed = seed * 1103515245u + 12345u;
    colours[x] = seed;
    opacities[x] = x % 19 == 0 ? 0 : x % 7 == 0 ? 255 : TUint8(seed >> 24);
  }
  for (TDisplayMode mode : KModes) {
    SCOPED_TRACE(ModeName(mode));
    CFbsBitmap target;
    CFbsBitmap expected;
    ASSERT_EQ(target.Create(TSize(width, 1), mode), KErrNone);
    ASSERT_EQ(expected.Create(TSize(width, 1), mode), KErrNone);
    Noise(target, 23);
    Noise(expected, 23);
    const gdi::TRowReader reader(mode);
    gdi::TRowWriter(mode).Blend(reinterpret_cast<TUint8*>(target.DataAddress()), 0, colours.data(), opacities.data(),
                                width, reader);
    for (TInt x = 0; x < width; ++x) {
      const TRgb colour(colours[x]);
      if (opacities[x] == 255) blitreference::WritePixel(expected, x, 0, colour);
      if (opacities[x] == 0 || opacities[x] == 255) continue;
      TRgb under;
      expected.GetPixel(under, TPoint(x, 0));
      blitreference::WritePixel(expected, x, 0,
                                TRgb(blitreference::BlendChannel(colour.Red(), under.Red(), opacities[x]),
                                     blitreference::BlendChannel(colour.Green(), under.Green(), opacities[x]),
                                     blitreference::BlendChannel(colour.Blue(), under.Blue(), opacities[x])));
    }
    EXPECT_EQ(Bytes(target), Bytes(expected));
  }
}

// A bitmap drawn onto itself, as a program scrolls an off-screen picture,
// moved each way by runs of each width: the result is the same drawing from
// a copy of the bitmap, in every mode (rows of one mode copied as stored,
// and those that go through their colours) and every kind of blit.
TEST(BlitOntoItself, MatchesTheBlitFromACopy) {
  const TSize size(48, 12);
  const TPoint moves[] = {TPoint(-1, 0), TPoint(1, 0),  TPoint(0, -1), TPoint(0, 1),   TPoint(1, 1), TPoint(-1, -1),
                          TPoint(1, -1), TPoint(-1, 1), TPoint(5, 3),  TPoint(-3, -2), TPoint(0, 0)};
  const TInt widths[] = {1, 3, 8, 17, 40};
  const struct {
    const char* iName;
    std::function<void(CFbsBitGc&, const TPoint&, const CFbsBitmap&, const TRect&, const CFbsBitmap&)> iDraw;
  } draws[] = {
      {"BitBlt", [](CFbsBitGc& aGc, const TPoint& aAt, const CFbsBitmap& aSource, const TRect& aRect,
                    const CFbsBitmap&) { aGc.BitBlt(aAt, &aSource, aRect); }},
      {"DrawBitmap", [](CFbsBitGc& aGc, const TPoint& aAt, const CFbsBitmap& aSource, const TRect& aRect,
                        const CFbsBitmap&) { aGc.DrawBitmap(TRect(aAt, aRect.Size()), &aSource, aRect); }},
      {"Masked", [](CFbsBitGc& aGc, const TPoint& aAt, const CFbsBitmap& aSource, const TRect& aRect,
                    const CFbsBitmap& aMask) { aGc.BitBltMasked(aAt, &aSource, aRect, &aMask, EFalse); }},
      {"ScaledUp",
       [](CFbsBitGc& aGc, const TPoint& aAt, const CFbsBitmap& aSource, const TRect& aRect, const CFbsBitmap&) {
         aGc.DrawBitmap(TRect(aAt, TSize(aRect.Width() * 3 / 2 + 1, aRect.Height() + 2)), &aSource, aRect);
       }},
  };
  const std::unique_ptr<CFbsBitmap> mask = Mask(EGray256, size, ETrue);
  for (TDisplayMode mode : KModes) {
    CFbsBitmap picture;
    ASSERT_EQ(picture.Create(size, mode), KErrNone);
    Noise(picture, 17);
    for (const auto& draw : draws) {
      for (const TPoint& move : moves) {
        for (TInt width : widths) {
          SCOPED_TRACE(ModeName(mode) + " " + draw.iName + " by " + std::to_string(move.iX) + "," +
                       std::to_string(move.iY) + " width " + std::to_string(width));
          const TRect rect(TPoint(4, 3), TSize(width, 6));
          CFbsBitmap own;
          CFbsBitmap copy;
          CFbsBitmap expected;
          for (CFbsBitmap* bitmap : {&own, &copy, &expected}) {
            ASSERT_EQ(bitmap->Create(size, mode), KErrNone);
            std::memcpy(bitmap->DataAddress(), picture.DataAddress(), size_t(picture.DataStride()) * size.iHeight);
          }
          std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
          gc->ActivateBitmap(&own);
          draw.iDraw(*gc, rect.iTl + move, own, rect, *mask);
          gc->ActivateBitmap(&expected);
          draw.iDraw(*gc, rect.iTl + move, copy, rect, *mask);
          EXPECT_EQ(Bytes(own), Bytes(expected));
        }
      }
    }
  }
}

// A reference that drew nothing would pass beside a blit that draws
// nothing: the blits change the target, and a colour the target's mode
// holds arrives as itself.
TEST(BlitReference, DrawsTheSourceColours) {
  CFbsBitmap source;
  CFbsBitmap target;
  ASSERT_EQ(source.Create(TSize(2, 1), EColor16M), KErrNone);
  ASSERT_EQ(target.Create(TSize(4, 2), EColor64K), KErrNone);
  Paint(source, [](TInt aX, TInt) { return aX ? KRgbRed : KRgbBlue; });
  std::unique_ptr<CFbsBitGc> gc(CFbsBitGc::NewL());
  gc->ActivateBitmap(&target);
  gc->BitBlt(TPoint(1, 1), &source);
  CFbsBitmap expected;
  ASSERT_EQ(expected.Create(TSize(4, 2), EColor64K), KErrNone);
  blitreference::BitBlt(expected, TRect(TSize(4, 2)), TPoint(1, 1), source, TRect(TSize(2, 1)));
  for (const CFbsBitmap* bitmap : {&target, &expected}) {
    TRgb color;
    bitmap->GetPixel(color, TPoint(1, 1));
    EXPECT_EQ(color, KRgbBlue);
    bitmap->GetPixel(color, TPoint(2, 1));
    EXPECT_EQ(color, KRgbRed);
    bitmap->GetPixel(color, TPoint(0, 0));
    EXPECT_EQ(color, KRgbWhite);  // untouched
  }
}

}  // namespace
