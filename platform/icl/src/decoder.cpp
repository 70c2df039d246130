// CImageDecoder: recognition, the header, and the conversion in passes of
// a band of rows on the active scheduler.
#include "codec.h"

#include <algorithm>

namespace icl {

namespace {

TCodecFactory gOverride = nullptr;

// The formats, recognised by their signatures.
const struct {
  const char* iSignature;
  TInt iLength;
  TCodecFactory iFactory;
} KFormats[] = {
    {"\x89PNG\r\n\x1a\n", 8, NewPngCodec},
    {"\xFF\xD8\xFF", 3, NewJpegCodec},
    {"GIF", 3, NewGifCodec},
};

TInt NewCodec(const TDesC8& aData, MCodec*& aCodec, TFrameInfo& aInfo) {
  if (gOverride) return gOverride(aData, aCodec, aInfo);
  for (const auto& format : KFormats) {
    if (aData.Length() >= format.iLength &&
        std::equal(aData.Ptr(), aData.Ptr() + format.iLength, reinterpret_cast<const TUint8*>(format.iSignature))) {
      return format.iFactory(aData, aCodec, aInfo);
    }
  }
  return KErrNotFound;
}

}  // namespace

EXPORT_C void SetCodecOverride(TCodecFactory aFactory) { gOverride = aFactory; }

// The conversion's active object: each pass decodes a band of rows and
// completes its own request for the next, until the frame is done or fails;
// then it completes the client's request.
class CDecodeRunner : public CActive {
public:
  CDecodeRunner(MCodec& aCodec, TRequestStatus* aClient, CFbsBitmap& aBitmap, CFbsBitmap* aMask)
      : CActive(EPriorityIdle),
        iCodec(aCodec),
        iClient(aClient),
        iWriter(aBitmap, aMask),
        iBand(BandRows(aBitmap.SizeInPixels().iWidth)) {
    CActiveScheduler::Add(this);
    *iClient = KRequestPending;
    Next();
  }
  ~CDecodeRunner() { Cancel(); }

private:
  void Next() {
    iStatus = KRequestPending;
    SetActive();
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrNone);
  }
  void Finish(TInt aResult) {
    if (iClient) User::RequestComplete(iClient, aResult);
  }
  void RunL() override {
    TBool done = EFalse;
    iStatus = KRequestPending;
    const TInt result = iCodec.Decode(iWriter, iBand, done, iStatus);
    if (result == KRequestPending) {
      SetActive();  // held: the codec completes iStatus
    } else if (result != KErrNone || done) {
      Finish(result);
    } else {
      Next();
    }
  }
  void DoCancel() override {
    // A held request is completed here unless its holder already did.
    if (iCodec.Release()) {
      TRequestStatus* status = &iStatus;
      User::RequestComplete(status, KErrCancel);
    }
    Finish(KErrCancel);
  }

  MCodec& iCodec;
  TRequestStatus* iClient;  // null once completed
  TRowWriter iWriter;
  const TInt iBand;
};

}  // namespace icl

CImageDecoder::CImageDecoder() : iCodec(nullptr), iRunner(nullptr), iFileData(nullptr) {}

CImageDecoder::~CImageDecoder() {
  delete iRunner;  // cancels a running conversion
  delete iCodec;
  delete iFileData;
}

CImageDecoder* CImageDecoder::DataNewL(RFs&, const TDesC8& aSourceData, TOptions, TUid, TUid, TUid) {
  CImageDecoder* decoder = new (ELeave) CImageDecoder;
  CleanupStack::PushL(decoder);
  const TInt error = icl::NewCodec(aSourceData, decoder->iCodec, decoder->iFrameInfo);
  // A header cut short is a bad header.
  User::LeaveIfError(error == KErrUnderflow ? KErrCorrupt : error);
  CleanupStack::Pop(decoder);
  return decoder;
}

CImageDecoder* CImageDecoder::FileNewL(RFs& aFs, const TDesC16& aSourceFilename, TOptions aOptions, TUid aImageType,
                                       TUid aImageSubType, TUid aDecoderUid) {
  RFile file;
  TInt error = file.Open(aFs, aSourceFilename, EFileRead | EFileShareReadersOnly);
  User::LeaveIfError(error == KErrPathNotFound ? KErrNotFound : error);
  TInt size = 0;
  error = file.Size(size);
  HBufC8* bytes = error == KErrNone && size <= KMaxFileBytes ? HBufC8::New(size) : nullptr;
  if (bytes) {
    TPtr8 des = bytes->Des();
    error = file.Read(des);
  } else if (error == KErrNone) {
    error = KErrNoMemory;
  }
  file.Close();
  if (error != KErrNone) {
    delete bytes;
    User::Leave(error);
  }
  CleanupStack::PushL(bytes);
  CImageDecoder* decoder = DataNewL(aFs, *bytes, aOptions, aImageType, aImageSubType, aDecoderUid);
  CleanupStack::Pop(bytes);
  decoder->iFileData = bytes;
  return decoder;
}

const TFrameInfo& CImageDecoder::FrameInfo(TInt) const { return iFrameInfo; }

void CImageDecoder::Convert(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, TInt) {
  Start(aRequestStatus, aDestination, nullptr);
}

void CImageDecoder::Convert(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, CFbsBitmap& aDestinationMask,
                            TInt) {
  Start(aRequestStatus, aDestination, &aDestinationMask);
}

void CImageDecoder::Start(TRequestStatus* aRequestStatus, CFbsBitmap& aDestination, CFbsBitmap* aMask) {
  // One conversion per decoder: the codec reads its data once.
  TInt error = iRunner ? KErrInUse : KErrNone;
  if (error == KErrNone) {
    TRAP(error, iRunner = new (ELeave) icl::CDecodeRunner(*iCodec, aRequestStatus, aDestination, aMask));
  }
  if (error != KErrNone) {
    *aRequestStatus = KRequestPending;
    User::RequestComplete(aRequestStatus, error);
  }
}

void CImageDecoder::Cancel() {
  if (iRunner) iRunner->Cancel();
}
