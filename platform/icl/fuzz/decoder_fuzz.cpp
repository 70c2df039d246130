// libFuzzer target: bytes from outside through DataNewL and, when the
// header is sound and the bitmaps can be made, a whole conversion.
#include <e32base.h>
#include <imageconversion.h>
#include <stoponcompletion.h>

#include <cstddef>
#include <cstdint>

namespace {

struct TThreadState {
  TThreadState() : iCleanup(CTrapCleanup::New()), iScheduler(new CActiveScheduler) {
    CActiveScheduler::Install(iScheduler);
    iFs.Connect();
  }
  CTrapCleanup* iCleanup;
  CActiveScheduler* iScheduler;
  RFs iFs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  static TThreadState state;
  const TPtrC8 bytes(aData, TInt(aSize));
  CImageDecoder* decoder = nullptr;
  TRAPD(error, decoder = CImageDecoder::DataNewL(state.iFs, bytes, CImageDecoder::EAllowGeneratedMask));
  if (error != KErrNone) return 0;
  const TFrameInfo& info = decoder->FrameInfo();
  CFbsBitmap bitmap;
  CFbsBitmap mask;
  // Frames past a small area are left at their header: the bitmap limit is
  // the decoder's real guard, and the fuzzer's time is better spent on
  // many small images.
  const TInt64 pixels = TInt64(info.iOverallSizeInPixels.iWidth) * info.iOverallSizeInPixels.iHeight;
  if (pixels <= 1 << 20 && bitmap.Create(info.iOverallSizeInPixels, info.iFrameDisplayMode) == KErrNone &&
      mask.Create(info.iOverallSizeInPixels, EGray256) == KErrNone) {
    CStopOnCompletion done;
    decoder->Convert(done.Arm(), bitmap, mask);
    CActiveScheduler::Start();
  }
  delete decoder;
  return 0;
}
