// PNG and JPEG: the C shims behind the codec interface.
#include "codec.h"
#include "shim.h"

#include <algorithm>
#include <new>
#include <vector>

namespace icl {

namespace {

// Each instance owns one shim handle from a successful Open, reads rows through Rows in bands, and
// closes the handle in its destructor.
template <typename T, int (*Open)(const unsigned char*, size_t, T**, IclHeader*), int (*Rows)(T*, unsigned char**, int),
          void (*Close)(T*)>
class CShimCodec : public MCodec {
public:
  static TInt New(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
    T* handle = nullptr;
    IclHeader header{};
    // Open reads only the header; a failure is already a platform error number and is returned as
    // is, with no codec made and aCodec left untouched.
    const TInt error = Open(aData.Ptr(), size_t(aData.Length()), &handle, &header);
    if (error != ICL_OK) return error;
    CShimCodec* codec = new (std::nothrow) CShimCodec(handle, header);
    if (!codec) {
      // No codec owns the handle yet, so it is closed here.
      Close(handle);
      return KErrNoMemory;
    }
    aInfo.iOverallSizeInPixels = TSize(header.width, header.height);
    aInfo.iFrameCoordsInPixels = TRect(aInfo.iOverallSizeInPixels);
    // A colour image is offered as 24-bit colour, anything else as 256 grays.
    aInfo.iFrameDisplayMode = header.color ? EColor16M : EGray256;
    aInfo.iFlags = (header.color ? TFrameInfo::EColor : 0) |
                   (header.transparency ? TFrameInfo::ETransparencyPossible : 0) |
                   (header.alpha ? TFrameInfo::EAlphaChannel : 0);
    aCodec = codec;
    return KErrNone;
  }
  ~CShimCodec() override { Close(iHandle); }

  // Rows that the bitmap stores as the library gives them are decoded
  // straight into it; the others into a buffer and written from there.
  TInt Decode(TRowWriter& aWriter, TInt aRows, TBool& aDone, TRequestStatus&) override {
    // The band is clipped to the rows that remain: with height 10, iNextRow 8 and aRows 4, only 2
    // rows are decoded.
    const TInt rows = std::min(aRows, iHeader.height - iNextRow);
    // The channel count (1 to 4) is taken directly as the row format.
    const TRowFormat format = TRowFormat(iHeader.channels);
    // Bytes per row: a 9-pixel BGR row takes 27.
    const size_t stride = size_t(iHeader.width) * size_t(iHeader.channels);
    try {
      // The allocations sit inside try so that bad_alloc becomes KErrNoMemory.
      iRows.resize(size_t(rows));
      iBuffered.clear();
      for (TInt i = 0; i < rows; ++i) {
        // A null result means the bitmap cannot take this row directly, so it goes through the
        // buffer.
        iRows[size_t(i)] = aWriter.Direct(iNextRow + i, iHeader.width, format);
        if (!iRows[size_t(i)]) iBuffered.push_back(i);
      }
      // The buffer only grows and is reused by later bands.
      if (iBuffer.size() < stride * iBuffered.size()) iBuffer.resize(stride * iBuffered.size());
    } catch (const std::bad_alloc&) {
      return KErrNoMemory;
    }
    // Buffer pointers are taken only after every resize, so no reallocation can leave them
    // dangling.
    for (size_t i = 0; i < iBuffered.size(); ++i) iRows[size_t(iBuffered[i])] = iBuffer.data() + stride * i;
    const TInt error = Rows(iHandle, iRows.data(), rows);
    // On failure iNextRow does not move.
    if (error != ICL_OK) return error;
    for (const TInt i : iBuffered) aWriter.Write(0, iNextRow + i, iRows[size_t(i)], iHeader.width, format);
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
  std::vector<unsigned char*> iRows;  // of the band: the bitmap's or the buffer's
  std::vector<TInt> iBuffered;        // the band's rows that are the buffer's
};

}  // namespace

TInt NewPngCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  return CShimCodec<IclPng, icl_png_open, icl_png_rows, icl_png_close>::New(aData, aCodec, aInfo);
}

TInt NewJpegCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  return CShimCodec<IclJpeg, icl_jpeg_open, icl_jpeg_rows, icl_jpeg_close>::New(aData, aCodec, aInfo);
}

}  // namespace icl
