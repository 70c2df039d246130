// PNG and JPEG: the C shims behind the codec interface.
#include "codec.h"
#include "shim.h"

#include <algorithm>
#include <new>
#include <vector>

namespace icl {

namespace {

template <typename T, int (*Open)(const unsigned char*, size_t, T**, IclHeader*),
          int (*Rows)(T*, unsigned char*, size_t, int), void (*Close)(T*)>
class CShimCodec : public MCodec {
public:
  static TInt New(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
    T* handle = nullptr;
    IclHeader header{};
    const TInt error = Open(aData.Ptr(), size_t(aData.Length()), &handle, &header);
    if (error != ICL_OK) return error;
    CShimCodec* codec = new (std::nothrow) CShimCodec(handle, header);
    if (!codec) {
      Close(handle);
      return KErrNoMemory;
    }
    aInfo.iOverallSizeInPixels = TSize(header.width, header.height);
    aInfo.iFrameCoordsInPixels = TRect(aInfo.iOverallSizeInPixels);
    aInfo.iFrameDisplayMode = header.color ? EColor16M : EGray256;
    aInfo.iFlags = (header.color ? TFrameInfo::EColor : 0) |
                   (header.transparency ? TFrameInfo::ETransparencyPossible : 0) |
                   (header.alpha ? TFrameInfo::EAlphaChannel : 0);
    aCodec = codec;
    return KErrNone;
  }
  ~CShimCodec() override { Close(iHandle); }

  TInt Decode(TRowWriter& aWriter, TInt aRows, TBool& aDone, TRequestStatus&) override {
    const TInt rows = std::min(aRows, iHeader.height - iNextRow);
    const size_t stride = size_t(iHeader.width) * size_t(iHeader.channels);
    if (iBuffer.size() < stride * size_t(rows)) {
      try {
        iBuffer.resize(stride * size_t(rows));
      } catch (const std::bad_alloc&) {
        return KErrNoMemory;
      }
    }
    const TInt error = Rows(iHandle, iBuffer.data(), stride, rows);
    if (error != ICL_OK) return error;
    for (TInt i = 0; i < rows; ++i) {
      aWriter.Write(0, iNextRow + i, iBuffer.data() + stride * size_t(i), iHeader.width, TRowFormat(iHeader.channels));
    }
    iNextRow += rows;
    aDone = iNextRow >= iHeader.height;
    return KErrNone;
  }

private:
  CShimCodec(T* aHandle, const IclHeader& aHeader) : iHandle(aHandle), iHeader(aHeader), iNextRow(0) {}

  T* iHandle;
  const IclHeader iHeader;
  TInt iNextRow;
  std::vector<unsigned char> iBuffer;
};

}  // namespace

TInt NewPngCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  return CShimCodec<IclPng, icl_png_open, icl_png_rows, icl_png_close>::New(aData, aCodec, aInfo);
}

TInt NewJpegCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  return CShimCodec<IclJpeg, icl_jpeg_open, icl_jpeg_rows, icl_jpeg_close>::New(aData, aCodec, aInfo);
}

}  // namespace icl
