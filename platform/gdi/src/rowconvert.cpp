// Row readers, writers and converters between display modes.
#include "rowconvert.h"

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Colours go through a buffer of this many pixels at a time.
const TInt KChunk = 256;

TUint32 Channel(TUint32 aColour, TInt aShift) { return aColour >> aShift & 0xFF; }

TUint32 Gray256Of(TUint32 aColour) { return (2 * Channel(aColour, 16) + 5 * Channel(aColour, 8) + (aColour & 0xFF)) / 8; }

// One pixel value stored at pixel aX of a row of aBits bits a pixel, as
// WriteRaw stores it.
inline void Put(TUint8* aRow, TInt aBits, TInt aX, TUint32 aPixel) {
  switch (aBits) {
    case 8:
      aRow[aX] = TUint8(aPixel);
      return;
    case 16:
      reinterpret_cast<TUint16*>(aRow)[aX] = TUint16(aPixel);
      return;
    case 24: {
      TUint8* pixel = aRow + 3 * aX;
      pixel[0] = TUint8(aPixel);
      pixel[1] = TUint8(aPixel >> 8);
      pixel[2] = TUint8(aPixel >> 16);
      return;
    }
    case 32:
      reinterpret_cast<TUint32*>(aRow)[aX] = aPixel;
      return;
    default: {
      const TInt bit = aX * aBits;
      const TUint mask = ((1u << aBits) - 1) << (bit % 8);
      aRow[bit / 8] = TUint8((aRow[bit / 8] & ~mask) | ((aPixel << (bit % 8)) & mask));
      return;
    }
  }
}

// The value of pixel aX of a row of aBits (8 or fewer) bits a pixel.
inline TUint32 SmallValue(const TUint8* aRow, TInt aBits, TInt aX) {
  if (aBits == 8) return aRow[aX];
  const TInt bit = aX * aBits;
  return (aRow[bit / 8] >> (bit % 8)) & ((1u << aBits) - 1);
}

// Whether writing a pixel's colour back gives the pixel unchanged for every
// value the mode stores in whole bytes.
TBool RoundTrips(TDisplayMode aMode) {
  switch (aMode) {
    case EGray256:
    case EColor256:
    case EColor64K:
    case EColor16M:
    case EColor16MA:
      return ETrue;
    default:
      return EFalse;
  }
}

struct TAtRun {
  TInt iX;
  TInt operator()(TInt aI) const { return iX + aI; }
};

struct TAtList {
  const TInt* iXs;
  TInt operator()(TInt aI) const { return iXs[aI]; }
};

}  // namespace

// ---- reader

TRowReader::TRowReader(TDisplayMode aMode) : iMode(aMode), iBits(StorageBits(aMode)) {
  if (iBits > 0 && iBits <= 8) {
    for (TUint32 value = 0; value < (1u << iBits); ++value) iPalette[value] = FromPixel(aMode, value).Value();
  }
}

template <class TAt> void TRowReader::Pixels(const TUint8* aRow, TAt aAt, TInt aCount, TUint32* aColours) const {
  switch (iMode) {
    case EColor64K: {
      const TUint16* row = reinterpret_cast<const TUint16*>(aRow);
      for (TInt i = 0; i < aCount; ++i) {
        const TUint32 v = row[aAt(i)];
        const TUint32 r = v >> 11 & 0x1F, g = v >> 5 & 0x3F, b = v & 0x1F;
        aColours[i] = 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
      }
      return;
    }
    case EColor16M:
      for (TInt i = 0; i < aCount; ++i) {
        const TUint8* p = aRow + 3 * aAt(i);
        aColours[i] = 0xFF000000u | TUint32(p[2]) << 16 | TUint32(p[1]) << 8 | p[0];
      }
      return;
    case EColor16MU:
    case EColor16MA: {
      const TUint32* row = reinterpret_cast<const TUint32*>(aRow);
      const TUint32 opaque = iMode == EColor16MU ? 0xFF000000u : 0;
      for (TInt i = 0; i < aCount; ++i) aColours[i] = row[aAt(i)] | opaque;
      return;
    }
    case EColor4K: {
      const TUint16* row = reinterpret_cast<const TUint16*>(aRow);
      for (TInt i = 0; i < aCount; ++i) {
        const TUint32 v = row[aAt(i)];
        aColours[i] = 0xFF000000u | (v >> 8 & 15) * 17 << 16 | (v >> 4 & 15) * 17 << 8 | (v & 15) * 17;
      }
      return;
    }
    default:
      if (iBits == 8) {
        for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[aRow[aAt(i)]];
      } else if (iBits > 0 && iBits < 8) {
        for (TInt i = 0; i < aCount; ++i) aColours[i] = iPalette[SmallValue(aRow, iBits, aAt(i))];
      } else {
        std::fill(aColours, aColours + aCount, KRgbBlack.Value());
      }
      return;
  }
}

void TRowReader::Read(const TUint8* aRow, TInt aX, TInt aCount, TUint32* aColours) const {
  Pixels(aRow, TAtRun{aX}, aCount, aColours);
}

void TRowReader::Gather(const TUint8* aRow, const TInt* aXs, TInt aCount, TUint32* aColours) const {
  Pixels(aRow, TAtList{aXs}, aCount, aColours);
}

// ---- writer

// The last colours met and their pixels, by a hash of the colour: the
// nearest entry of a colour table is a search.
struct TRowWriter::TNearest {
  static const TInt KSize = 1024;
  TUint32 iColour[KSize];
  TUint32 iPixel[KSize];
};

TRowWriter::TRowWriter(TDisplayMode aMode)
    : iMode(aMode), iBits(StorageBits(aMode)), iLevels5(NearestLevels(5)), iLevels6(NearestLevels(6)) {
  if (aMode == EColor16 || aMode == EColor256) {
    iNearest.reset(new TNearest);
    // Every entry starts as the colour of all ones, whose pixel it holds.
    std::fill(iNearest->iColour, iNearest->iColour + TNearest::KSize, 0xFFFFFFFFu);
    std::fill(iNearest->iPixel, iNearest->iPixel + TNearest::KSize, ToPixel(aMode, TRgb(0xFFFFFFFFu)));
  }
}

TRowWriter::~TRowWriter() = default;

TUint32 TRowWriter::Pixel(TUint32 aColour) {
  switch (iMode) {
    case EColor64K:
      return TUint32(iLevels5[Channel(aColour, 16)]) << 11 | TUint32(iLevels6[Channel(aColour, 8)]) << 5 |
             iLevels5[aColour & 0xFF];
    case EColor16M:
      return aColour & 0xFFFFFF;
    case EColor16MU:
      return aColour | 0xFF000000u;
    case EColor16MA:
      return aColour;
    case EColor4K:
      return (Channel(aColour, 16) + 8) / 17 << 8 | (Channel(aColour, 8) + 8) / 17 << 4 | ((aColour & 0xFF) + 8) / 17;
    case EGray256:
      return Gray256Of(aColour);
    case EGray16:
      return (Gray256Of(aColour) + 8) / 17;
    case EGray4:
      return (Gray256Of(aColour) + 42) / 85;
    case EGray2:
      return Gray256Of(aColour) >= 128 ? 1 : 0;
    case EColor16:
    case EColor256: {
      const TUint32 slot = (aColour * 2654435761u) >> 22;
      if (iNearest->iColour[slot] != aColour) {
        iNearest->iColour[slot] = aColour;
        iNearest->iPixel[slot] = ToPixel(iMode, TRgb(aColour));
      }
      return iNearest->iPixel[slot];
    }
    default:
      return 0;
  }
}

void TRowWriter::Write(TUint8* aRow, TInt aX, const TUint32* aColours, TInt aCount) {
  switch (iMode) {
    case EColor64K: {
      TUint16* out = reinterpret_cast<TUint16*>(aRow) + aX;
      for (TInt i = 0; i < aCount; ++i) {
        const TUint32 c = aColours[i];
        out[i] = TUint16(iLevels5[c >> 16 & 0xFF] << 11 | iLevels6[c >> 8 & 0xFF] << 5 | iLevels5[c & 0xFF]);
      }
      return;
    }
    case EColor16M: {
      TUint8* out = aRow + 3 * aX;
      for (TInt i = 0; i < aCount; ++i, out += 3) {
        out[0] = TUint8(aColours[i]);
        out[1] = TUint8(aColours[i] >> 8);
        out[2] = TUint8(aColours[i] >> 16);
      }
      return;
    }
    default:
      for (TInt i = 0; i < aCount; ++i) Put(aRow, iBits, aX + i, Pixel(aColours[i]));
      return;
  }
}

void TRowWriter::Store(TUint8* aRow, TInt aX, const TUint32* aPixels, TInt aCount) const {
  switch (iBits) {
    case 8:
      for (TInt i = 0; i < aCount; ++i) aRow[aX + i] = TUint8(aPixels[i]);
      return;
    case 16: {
      TUint16* out = reinterpret_cast<TUint16*>(aRow) + aX;
      for (TInt i = 0; i < aCount; ++i) out[i] = TUint16(aPixels[i]);
      return;
    }
    case 32:
      std::memcpy(reinterpret_cast<TUint32*>(aRow) + aX, aPixels, size_t(aCount) * 4);
      return;
    default:
      for (TInt i = 0; i < aCount; ++i) Put(aRow, iBits, aX + i, aPixels[i]);
      return;
  }
}

namespace {

TUint32 BlendChannel(TUint32 aSource, TUint32 aDest, TUint32 aAlpha) {
  return (aSource * aAlpha + aDest * (255 - aAlpha) + 127) / 255;
}

}  // namespace

void TRowWriter::Blend(TUint8* aRow, TInt aX, const TUint32* aColours, const TUint8* aOpacities, TInt aCount,
                       const TRowReader& aTarget) {
  for (TInt i = 0; i < aCount;) {
    const TUint32 alpha = aOpacities[i];
    if (alpha == 0) {
      ++i;
    } else if (alpha == 255) {
      TInt end = i + 1;
      while (end < aCount && aOpacities[end] == 255) ++end;
      Write(aRow, aX + i, aColours + i, end - i);
      i = end;
    } else {
      TUint32 dest;
      aTarget.Read(aRow, aX + i, 1, &dest);
      const TUint32 source = aColours[i];
      const TUint32 colour = 0xFF000000u | BlendChannel(Channel(source, 16), Channel(dest, 16), alpha) << 16 |
                             BlendChannel(Channel(source, 8), Channel(dest, 8), alpha) << 8 |
                             BlendChannel(source & 0xFF, dest & 0xFF, alpha);
      Put(aRow, iBits, aX + i, Pixel(colour));
      ++i;
    }
  }
}

// ---- converter

TRowConverter::TRowConverter(TDisplayMode aFrom, TDisplayMode aTo, TBool aAsStored)
    : iReader(aFrom), iWriter(aTo), iBytes(0), iFromBits(StorageBits(aFrom)) {
  if (aFrom == aTo && iFromBits >= 8 && (aAsStored || RoundTrips(aFrom))) {
    iBytes = iFromBits / 8;
  } else if (iFromBits > 0 && iFromBits <= 8) {
    iValues.reset(new TUint32[size_t(1) << iFromBits]);
    iKnown.reset(new TUint8[size_t(1) << iFromBits]());
  }
}

TRowConverter::~TRowConverter() = default;

void TRowConverter::Copy(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) const {
  std::memcpy(aTo + aToX * iBytes, aFrom + aFromX * iBytes, size_t(aCount) * size_t(iBytes));
}

void TRowConverter::Convert(const TUint8* aFrom, TInt aFromX, TUint8* aTo, TInt aToX, TInt aCount) {
  if (iBytes > 0) {
    Copy(aFrom, aFromX, aTo, aToX, aCount);
    return;
  }
  if (iReader.Mode() == EColor16M && iWriter.Mode() == EColor64K) {
    // The decoder's pixels on the screen's: one pass, no colours between.
    const TUint8* levels5 = NearestLevels(5);
    const TUint8* levels6 = NearestLevels(6);
    const TUint8* in = aFrom + 3 * aFromX;
    TUint16* out = reinterpret_cast<TUint16*>(aTo) + aToX;
    for (TInt i = 0; i < aCount; ++i, in += 3) {
      out[i] = TUint16(levels5[in[2]] << 11 | levels6[in[1]] << 5 | levels5[in[0]]);
    }
    return;
  }
  TUint32 buffer[KChunk];
  for (TInt done = 0; done < aCount; done += KChunk) {
    const TInt count = std::min(KChunk, aCount - done);
    if (iValues) {
      // Each source value's target pixel worked out once.
      for (TInt i = 0; i < count; ++i) {
        const TUint32 value = SmallValue(aFrom, iFromBits, aFromX + done + i);
        if (!iKnown[value]) {
          iValues[value] = iWriter.Pixel(iReader.Colour(value));
          iKnown[value] = 1;
        }
        buffer[i] = iValues[value];
      }
      iWriter.Store(aTo, aToX + done, buffer, count);
    } else {
      iReader.Read(aFrom, aFromX + done, count, buffer);
      iWriter.Write(aTo, aToX + done, buffer, count);
    }
  }
}

void MaskOpacities(const CFbsBitmap& aMask, const TRowReader& aReader, TInt aY, const TInt* aXs, TInt aCount,
                   TBool aInvert, TUint8* aOpacities) {
  const TUint8 outside = aInvert ? 255 : 0;
  const TSize size = aMask.SizeInPixels();
  if (!aMask.DataAddress() || aY < 0 || aY >= size.iHeight) {
    std::fill(aOpacities, aOpacities + aCount, outside);
    return;
  }
  const TUint8* row = Row(aMask, aY);
  const TBool gray = aMask.DisplayMode() == EGray256;
  for (TInt i = 0; i < aCount; ++i) {
    const TInt x = aXs[i];
    if (x < 0 || x >= size.iWidth) {
      aOpacities[i] = outside;
      continue;
    }
    TUint32 level;
    if (gray) {
      level = row[x];
    } else {
      TUint32 colour;
      aReader.Read(row, x, 1, &colour);
      level = Gray256Of(colour);
    }
    aOpacities[i] = TUint8(aInvert ? 255 - level : level);
  }
}

}  // namespace gdi
