// The image decoder: the first frame of a PNG, JPEG or GIF image, decoded
// into a bitmap and, where the image has transparency or alpha, a mask.
#ifndef IMAGECONVERSION_H
#define IMAGECONVERSION_H

#include <e32base.h>
#include <f32file.h>
#include <fbs.h>

namespace icl {
class MCodec;
class CDecodeRunner;
}  // namespace icl

class TFrameInfo {
public:
  enum TFrameInfoFlags {
    EColor = 0x1,                 // the image has colours, not only grays
    ETransparencyPossible = 0x2,  // a transparent colour or index
    EAlphaChannel = 0x20,         // an alpha per pixel
  };
  TFrameInfo() : iFrameDisplayMode(ENone), iFlags(0) {}

  TSize iOverallSizeInPixels;  // for a GIF the logical screen
  TRect iFrameCoordsInPixels;
  TDisplayMode iFrameDisplayMode;  // EColor16M for colours, EGray256 for grays
  TUint32 iFlags;
};

class CImageDecoder : public CBase {
public:
  enum TOptions {
    EOptionNone = 0,
    EAllowGeneratedMask = 0x8,  // a mask may be made from a transparent colour
  };

  // Recognises the format by its signature and reads the header at once.
  // Leaves with KErrNotFound for data no decoder recognises, KErrCorrupt
  // for a bad header, KErrNoMemory. The bytes are not copied: they must
  // stay valid while the decoder lives.
  static CImageDecoder* DataNewL(RFs& aFs, const TDesC8& aSourceData, TOptions aOptions = EOptionNone,
                                 TUid aImageType = KNullUid, TUid aImageSubType = KNullUid,
                                 TUid aDecoderUid = KNullUid);
  // As DataNewL over the bytes of a file, read whole: KErrNotFound when
  // there is no such file, the file server's error for a bad name,
  // KErrNoMemory for a file past KMaxFileBytes.
  static CImageDecoder* FileNewL(RFs& aFs, const TDesC16& aSourceFilename, TOptions aOptions = EOptionNone,
                                 TUid aImageType = KNullUid, TUid aImageSubType = KNullUid,
                                 TUid aDecoderUid = KNullUid);
  static const TInt KMaxFileBytes = 64 << 20;
  ~CImageDecoder();

  TInt FrameCount() const { return 1; }
  const TFrameInfo& FrameInfo(TInt aFrameNumber = 0) const;

  // Starts decoding frame 0 into the bitmap (and the mask: 0 transparent,
  // 255 opaque, or the alpha) in their display modes; aRequestStatus is
  // pending until the decoder completes it with KErrNone, KErrUnderflow
  // for truncated data or KErrCorrupt. The decoding runs in passes of a
  // band of rows on the active scheduler that is current now.
  void Convert(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, TInt aFrameNumber = 0);
  void Convert(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, CFbsBitmap& aDestinationMask,
               TInt aFrameNumber = 0);
  // Completes a running conversion with KErrCancel at once.
  void Cancel();

private:
  CImageDecoder();
  void Start(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, CFbsBitmap* aMask);

  icl::MCodec* iCodec;
  icl::CDecodeRunner* iRunner;
  HBufC8* iFileData;  // the bytes of a file, owned; null for data
  TFrameInfo iFrameInfo;
};

#endif
