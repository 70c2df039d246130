// GIF through giflib: the first image of the file on its logical screen.
#include "codec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace icl {

namespace {

struct TSource {
  const TUint8* iData;
  TInt iLength;
  TInt iOffset;
};

int ReadSource(GifFileType* aFile, GifByteType* aOut, int aCount) {
  TSource* source = static_cast<TSource*>(aFile->UserData);
  const int count = std::max(0, std::min(aCount, source->iLength - source->iOffset));
  std::memcpy(aOut, source->iData + source->iOffset, size_t(count));
  source->iOffset += count;
  return count;
}

TInt ErrorOf(int aGifError) {
  switch (aGifError) {
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return KErrNoMemory;
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
      return KErrUnderflow;
    default:
      return KErrCorrupt;
  }
}

class CGifCodec : public MCodec {
public:
  ~CGifCodec() override {
    int error = 0;
    if (iFile) DGifCloseFile(iFile, &error);
  }

  // Reads the screen and everything up to the first image's descriptor.
  TInt Open(const TDesC8& aData, TFrameInfo& aInfo) {
    iSource = TSource{aData.Ptr(), aData.Length(), 0};
    int error = 0;
    iFile = DGifOpen(&iSource, ReadSource, &error);
    if (!iFile) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? KErrNoMemory : KErrCorrupt;
    const TInt result = ReadToImage();
    if (result != KErrNone) return result == KErrNoMemory ? KErrNoMemory : KErrCorrupt;
    const GifImageDesc& image = iFile->Image;
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : iFile->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) return KErrCorrupt;
    // An index past the colour map reads as opaque black.
    const TInt colours = std::min(map->ColorCount, TInt(KPaletteSize));
    iGray = ETrue;
    for (TInt i = 0; i < KPaletteSize; ++i) {
      const GifColorType colour = i < colours ? map->Colors[i] : GifColorType{0, 0, 0};
      iColours[i] = TRgb(colour.Red, colour.Green, colour.Blue, i == iTransparent ? 0 : 255);
      if (i < colours) iGray = iGray && colour.Red == colour.Green && colour.Green == colour.Blue;
    }
    iFrame = TRect(TPoint(image.Left, image.Top), TSize(image.Width, image.Height));
    TSize screen(iFile->SWidth, iFile->SHeight);
    if (screen.iWidth == 0 || screen.iHeight == 0) {
      // No screen: the image is the whole picture.
      iFrame = TRect(iFrame.Size());
      screen = iFrame.Size();
    }
    iScreen = TRect(screen);
    if (!(iFrame == iScreen) && iTransparent < 0) {
      // What the image leaves uncovered shows the screen's background
      // colour, from the global colour map (black past it).
      const ColorMapObject* global = iFile->SColorMap;
      const TBool known =
          global && global->Colors && iFile->SBackGroundColor >= 0 && iFile->SBackGroundColor < global->ColorCount;
      const GifColorType colour = known ? global->Colors[iFile->SBackGroundColor] : GifColorType{0, 0, 0};
      iBackground = TRgb(colour.Red, colour.Green, colour.Blue);
      iGray = iGray && colour.Red == colour.Green && colour.Green == colour.Blue;
    }
    aInfo.iOverallSizeInPixels = screen;
    aInfo.iFrameCoordsInPixels = iFrame;
    aInfo.iFrameDisplayMode = iGray ? EGray256 : EColor16M;
    aInfo.iFlags = (iGray ? 0 : TFrameInfo::EColor) | (iTransparent >= 0 ? TFrameInfo::ETransparencyPossible : 0);
    return KErrNone;
  }

  // Each line goes from giflib's indices straight into the bitmap's layout.
  TInt Decode(TRowWriter& aWriter, TInt aRows, TBool& aDone, TRequestStatus&) override {
    const TInt width = iFrame.Width();
    const TInt height = iFrame.Height();
    if (iNextLine == 0) {
      // The screen outside the image is transparent where the image has
      // transparency, else its background.
      if (!(iFrame == iScreen)) {
        if (iTransparent >= 0) {
          aWriter.Clear(iScreen);
        } else {
          aWriter.Fill(iScreen, iBackground);
        }
      }
      aWriter.Prepare(iPalette, iColours);
    }
    for (TInt i = 0; i < aRows && iNextLine < height; ++i, ++iNextLine) {
      const TInt y = iFrame.iTl.iY + RowOfLine(iNextLine, height);
      // Lines across the whole bitmap are decoded into its own row; others
      // go through the line buffer.
      TUint8* line = iFrame.iTl.iX == 0 ? aWriter.IndexRow(y, width) : nullptr;
      if (!line && width > 0) {
        if (!iLine) iLine.reset(new (std::nothrow) GifPixelType[size_t(width)]);
        if (!iLine) return KErrNoMemory;
        line = iLine.get();
      }
      if (width > 0 && DGifGetLine(iFile, line, width) != GIF_OK) return ErrorOf(iFile->Error);
      aWriter.WriteIndexed(iFrame.iTl.iX, y, line, width, iPalette);
    }
    aDone = iNextLine >= height;
    return KErrNone;
  }

private:
  TInt ReadToImage() {
    for (;;) {
      GifRecordType type;
      if (DGifGetRecordType(iFile, &type) != GIF_OK) return ErrorOf(iFile->Error);
      if (type == IMAGE_DESC_RECORD_TYPE) {
        return DGifGetImageDesc(iFile) == GIF_OK ? KErrNone : ErrorOf(iFile->Error);
      }
      if (type != EXTENSION_RECORD_TYPE) return KErrCorrupt;  // the file ends before any image
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(iFile, &code, &block) != GIF_OK) return ErrorOf(iFile->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) iTransparent = control.TransparentColor;
      }
      while (block) {
        if (DGifGetExtensionNext(iFile, &block) != GIF_OK) return ErrorOf(iFile->Error);
      }
    }
  }

  // The row of the image that its line aLine holds: interlaced images come
  // in four passes.
  TInt RowOfLine(TInt aLine, TInt aHeight) const {
    if (!iFile->Image.Interlace) return aLine;
    const TInt starts[] = {0, 4, 2, 1};
    const TInt steps[] = {8, 8, 4, 2};
    for (TInt pass = 0; pass < 4; ++pass) {
      const TInt lines = aHeight > starts[pass] ? (aHeight - starts[pass] + steps[pass] - 1) / steps[pass] : 0;
      if (aLine < lines) return starts[pass] + aLine * steps[pass];
      aLine -= lines;
    }
    return aHeight;
  }

  static const TInt KPaletteSize = 256;  // every value of an index

  GifFileType* iFile = nullptr;
  TSource iSource{};
  TRgb iColours[KPaletteSize];  // with alpha 0 at the transparent index
  TBool iGray = EFalse;
  TInt iTransparent = NO_TRANSPARENT_COLOR;
  TRgb iBackground;
  TRect iFrame;
  TRect iScreen;
  TInt iNextLine = 0;
  std::unique_ptr<GifPixelType[]> iLine;  // made for the first line that needs it
  TPalette iPalette;
};

}  // namespace

TInt NewGifCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  CGifCodec* codec = new (std::nothrow) CGifCodec;
  if (!codec) return KErrNoMemory;
  const TInt error = codec->Open(aData, aInfo);
  if (error != KErrNone) {
    delete codec;
    return error;
  }
  aCodec = codec;
  return KErrNone;
}

}  // namespace icl
