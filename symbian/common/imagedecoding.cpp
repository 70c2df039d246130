// CImagePeer: images made by decoding encoded bytes or a file, answered
// through the request's pipe when the decoder has finished.
#include <imageconversion.h>
#include <kivaddress.h>
#include <requestchannel.h>

#include "convertcallback.h"
#include "imagepeer.h"

namespace {

_LIT(KErrorCreatingImage, "Error creating image");
_LIT(KErrorCreatingDecoder, "Error creating image decoder, platform error code=");
_LIT(KErrorDecoding, "Error decoding image, platform error code=");
_LIT(KErrorCreatingBitmap, "Error creating bitmap, platform error code=");

const TInt KCallBackPriority = -100;
// The code of image failures that are not for want of memory.
const TInt KErrImage = KErrBadHandle;
const TInt KMaxNameLength = 256;

// The decoders' file server session, connected on first use.
RFs* FileServer() {
  static RFs fs;
  static TInt error = fs.Connect();
  return error == KErrNone ? &fs : nullptr;
}

// A private active scheduler for a nested request: only the decoding runs
// while it is current. The one it replaced is always given back.
class TPrivateScheduler {
public:
  explicit TPrivateScheduler(TSignal* aNextSignal) : iScheduler(nullptr), iPrevious(nullptr) {
    if (!aNextSignal) return;
    iScheduler = new CActiveScheduler;
    if (iScheduler) iPrevious = CActiveScheduler::Replace(iScheduler);
  }
  ~TPrivateScheduler() {
    if (!iScheduler) return;
    CActiveScheduler::Replace(iPrevious);
    delete iScheduler;
  }
  TBool Failed(TSignal* aNextSignal) const { return aNextSignal && !iScheduler; }

private:
  CActiveScheduler* iScheduler;
  CActiveScheduler* iPrevious;
};

void Answer(TMessagePipe* aPipe, CImagePeer* aImage, TSignal* aNextSignal) {
  SignalChange(aPipe, aImage ? AddressValue(aImage) : 0, aNextSignal);
}

// Creates the decoder's callback and starts decoding; answers at once when
// either fails (the image goes), else runs a nested request's decoding to
// its end.
void StartDecoding(CImagePeer* aImage, CConvertCallBack* aCallBack, TMessagePipe* aPipe, TSignal* aNextSignal,
                   KIV_ErrorStruct* aError) {
  if (!aCallBack) {
    delete aImage;
    Answer(aPipe, nullptr, aNextSignal);
    return;
  }
  const TInt error = CImagePeer::decode(aImage, aCallBack);
  if (error != KErrNone) {
    KIV_SetError(aError, KErrNoMemory, KErrorCreatingBitmap, error);
    delete aImage;
    Answer(aPipe, nullptr, aNextSignal);
    return;
  }
  if (aNextSignal) CActiveScheduler::Start();  // until the callback has answered
}

}  // namespace

void CImagePeer::createMutableCopy(unsigned char* aData, int aLength, TMessagePipe* aPipe, TSignal* aNextSignal,
                                   KIV_ErrorStruct* aError) {
  const TBool gif = aData && aLength >= 3 && aData[0] == 'G' && aData[1] == 'I' && aData[2] == 'F';
  if (!aData || aLength < 3 || (gif && aLength < 10)) {
    KIV_SetError(aError, KErrImage, KErrorCreatingImage);
    Answer(aPipe, nullptr, aNextSignal);
    return;
  }
  CImagePeer* image = new CImagePeer;
  TPtr8* data = image ? new TPtr8(aData, aLength, aLength) : nullptr;
  TPrivateScheduler scheduler(aNextSignal);
  if (!data || scheduler.Failed(aNextSignal)) {
    KIV_SetError(aError, KErrNoMemory);
    delete data;
    delete image;
    Answer(aPipe, nullptr, aNextSignal);
    return;
  }
  // The logical screen, little-endian. A screen without area is no screen:
  // the decoder gives the image its frame's size, which the bitmap keeps.
  const TInt screenWidth = gif ? aData[6] | aData[7] << 8 : 0;
  const TInt screenHeight = gif ? aData[8] | aData[9] << 8 : 0;
  if (screenWidth > 0 && screenHeight > 0) {
    image->iOverallImageWidth = screenWidth;
    image->iOverallImageHeight = screenHeight;
  }
  StartDecoding(image, image->createConvertCallBack(data, aPipe, aNextSignal, aError), aPipe, aNextSignal, aError);
}

void CImagePeer::createMutableCopy(const TDesC16* aFileName, TMessagePipe* aPipe, TSignal* aNextSignal,
                                   KIV_ErrorStruct* aError) {
  CImagePeer* image = new CImagePeer;
  TPrivateScheduler scheduler(aNextSignal);
  if (!image || scheduler.Failed(aNextSignal)) {
    KIV_SetError(aError, KErrNoMemory);
    delete image;
    Answer(aPipe, nullptr, aNextSignal);
    return;
  }
  StartDecoding(image, image->createConvertCallBack(aFileName, aPipe, aNextSignal, aError), aPipe, aNextSignal, aError);
}

namespace {

// The decoder's error as the request's error: no memory as it is, any
// other code in the decoder-creation message.
void SetDecoderError(KIV_ErrorStruct* aError, TInt aCode) {
  if (aCode == KErrNoMemory) {
    KIV_SetError(aError, KErrNoMemory);
  } else {
    KIV_SetError(aError, KErrImage, KErrorCreatingDecoder, aCode);
  }
}

// Makes the callback over a decoder that aNewL makes; the callback takes
// over aData (deleted here when there is none). Null with the error set
// when either cannot be made.
template <typename TNewL>
CConvertCallBack* NewCallBack(CImagePeer* aImage, TNewL aNewL, TPtr8* aData, TMessagePipe* aPipe, TSignal* aNextSignal,
                              KIV_ErrorStruct* aError) {
  RFs* fs = FileServer();
  CImageDecoder* decoder = nullptr;
  TInt error = fs ? KErrNone : KErrNoMemory;
  if (fs) {
    TRAP(error, decoder = aNewL(*fs));
  }
  CConvertCallBack* callBack = nullptr;
  if (error == KErrNone) {
    callBack = new CConvertCallBack(aImage, decoder, aPipe, aNextSignal, aError, aData);
    if (!callBack) {
      delete decoder;
      error = KErrNoMemory;
    }
  }
  if (error != KErrNone) {
    delete aData;
    SetDecoderError(aError, error);
    return nullptr;
  }
  callBack->ConstructL();  // joins the current scheduler; leaves nothing
  return callBack;
}

}  // namespace

CConvertCallBack* CImagePeer::createConvertCallBack(TPtr8* aData, TMessagePipe* aPipe, TSignal* aNextSignal,
                                                    KIV_ErrorStruct* aError) {
  delete convertCallBack;
  convertCallBack = NewCallBack(
      this, [aData](RFs& aFs) { return CImageDecoder::DataNewL(aFs, *aData, CImageDecoder::EAllowGeneratedMask); },
      aData, aPipe, aNextSignal, aError);
  return convertCallBack;
}

CConvertCallBack* CImagePeer::createConvertCallBack(const TDesC16* aFileName, TMessagePipe* aPipe, TSignal* aNextSignal,
                                                    KIV_ErrorStruct* aError) {
  delete convertCallBack;
  convertCallBack = nullptr;
  HBufC16* name = normalizeFileName(*aFileName);
  if (!name) {
    // A name longer than the buffer is a bad name.
    SetDecoderError(aError, aFileName->Length() > KMaxNameLength ? KErrBadName : KErrNoMemory);
    return nullptr;
  }
  convertCallBack = NewCallBack(
      this, [name](RFs& aFs) { return CImageDecoder::FileNewL(aFs, *name, CImageDecoder::EAllowGeneratedMask); },
      nullptr, aPipe, aNextSignal, aError);
  delete name;
  return convertCallBack;
}

TInt CImagePeer::decode(CImagePeer* aImage, CConvertCallBack* aCallBack) {
  CImageDecoder* decoder = aCallBack->getDecoder();
  const TFrameInfo& info = decoder->FrameInfo(0);
  TDisplayMode mode = info.iFrameDisplayMode;
  if (!(info.iFlags & TFrameInfo::EColor) && mode == EColor64K) mode = EColor16M;
  if (info.iFlags & TFrameInfo::EAlphaChannel) mode = EColor16M;
  CFbsBitmap* bitmap = new CFbsBitmap;
  TInt error = bitmap ? bitmap->Create(info.iOverallSizeInPixels, mode) : KErrNoMemory;
  if (error != KErrNone) {
    delete bitmap;
    return error;
  }
  CFbsBitmap* mask = nullptr;
  if (info.iFlags & (TFrameInfo::ETransparencyPossible | TFrameInfo::EAlphaChannel)) {
    mask = new CFbsBitmap;
    error = mask ? mask->Create(info.iOverallSizeInPixels, EGray256) : KErrNoMemory;
    if (error != KErrNone) {
      delete mask;
      delete bitmap;
      return error;
    }
  }
  aImage->SetBitmap(bitmap);
  aImage->SetMask(mask);
  if (mask) {
    decoder->Convert(&aCallBack->iStatus, *bitmap, *mask);
  } else {
    decoder->Convert(&aCallBack->iStatus, *bitmap);
  }
  // Active only now that a request targets it: a callback that never got
  // one can be cancelled without waiting.
  aCallBack->Start();
  return KErrNone;
}

HBufC16* CImagePeer::normalizeFileName(const TDesC16& aFileName) {
  if (aFileName.Length() > KMaxNameLength) return nullptr;
  HBufC16* buffer = HBufC16::New(KMaxNameLength);
  if (!buffer) return nullptr;
  TPtr16 name = buffer->Des();
  name.Copy(aFileName);
  // Whole components only: "." and ".." between separators (or at the
  // start), so that a name such as "x." keeps its dot.
  TInt i = 0;
  while (i < name.Length()) {
    const TBool atStart = i == 0 || name[i - 1] == '\\';
    if (atStart && i + 1 < name.Length() && name[i] == '.' && name[i + 1] == '\\') {
      name.Delete(i, 2);
      continue;
    }
    if (atStart && i + 2 < name.Length() && name[i] == '.' && name[i + 1] == '.' && name[i + 2] == '\\') {
      // The folder before the separator in front of the "..", from the
      // separator before it (or the start of the name) on.
      const TInt separator = i - 1;
      TInt start = separator - 1;
      while (start >= 0 && name[start] != '\\') --start;
      if (separator >= 0) {
        // Keep a drive ("C:") and the separator after the folder before.
        const TInt from = start + 1;
        const TPtrC16 folder = name.Mid(from, separator - from);
        const TBool parent = folder.Length() == 2 && folder[0] == '.' && folder[1] == '.';
        if (folder.Length() > 0 && folder[folder.Length() - 1] != ':' && !parent) {
          name.Delete(from, i + 3 - from);
          i = from;
          continue;
        }
      }
    }
    ++i;
  }
  return buffer;
}

// The completion object

CConvertCallBack::CConvertCallBack(CImagePeer* aImagePeer, CImageDecoder* aDecoder, TMessagePipe* aMessagePipe,
                                   TSignal* aNewSignal, KIV_ErrorStruct* aKivError, TPtr8* aData)
    : CActive(KCallBackPriority),
      fImagePeer(aImagePeer),
      fDecoder(aDecoder),
      fMessagePipe(aMessagePipe),
      fNewSignal(aNewSignal),
      fKivError(aKivError),
      fData(aData) {}

CConvertCallBack::~CConvertCallBack() {
  Cancel();
  delete fDecoder;
  delete fData;
}

void CConvertCallBack::ConstructL() { CActiveScheduler::Add(this); }

namespace {

CConvertCallBack* gFirstPending = nullptr;

}  // namespace

void CConvertCallBack::Start() {
  SetActive();
  if (fNewSignal) return;  // a nested request's decoding ends inside it
  fNextPending = gFirstPending;
  if (gFirstPending) gFirstPending->fPreviousPending = this;
  gFirstPending = this;
  fPending = ETrue;
}

void CConvertCallBack::CancelPending() {
  // The image deletes its callback, which cancels the conversion and
  // answers the request; that takes it off the list.
  while (gFirstPending) delete gFirstPending->fImagePeer;
}

void CConvertCallBack::Finish(TInt aError) {
  if (fPending) {
    if (fPreviousPending) {
      fPreviousPending->fNextPending = fNextPending;
    } else {
      gFirstPending = fNextPending;
    }
    if (fNextPending) fNextPending->fPreviousPending = fPreviousPending;
    fNextPending = fPreviousPending = nullptr;
    fPending = EFalse;
  }
  delete fDecoder;
  fDecoder = nullptr;
  delete fData;
  fData = nullptr;
  if (fNewSignal) CActiveScheduler::Stop();
  if (aError == KErrNoMemory) {
    KIV_SetError(fKivError, KErrNoMemory);
  } else if (aError != KErrNone) {
    KIV_SetError(fKivError, KErrImage, KErrorDecoding, aError);
  }
  TMessagePipe* pipe = fMessagePipe;
  fMessagePipe = nullptr;  // answered: once only
  if (pipe) Answer(pipe, aError == KErrNone ? fImagePeer : nullptr, fNewSignal);
}

void CConvertCallBack::RunL() {
  Deque();
  const TInt status = iStatus.Int();
  Finish(status);
  // A failed image goes last; with it goes this callback.
  if (status != KErrNone) delete fImagePeer;
}

void CConvertCallBack::DoCancel() {
  // The decoder completes the conversion with KErrCancel at once; the
  // request still waits for its one answer.
  if (fDecoder) fDecoder->Cancel();
  Finish(KErrCancel);
}
