// The scripted decoder: a codec that writes no pixel and completes as told.
#include "scripteddecoder.h"

#include "codec.h"

namespace {
// The decoder that NewCodec serves. The ScriptedDecoder constructor sets it and the destructor
// clears it, so the most recently constructed script is the one in force.
ScriptedDecoder* gInstalled = nullptr;
}  // namespace

// The codec handed out while a script is installed. Its lifetime keeps the owner's count of live
// decoders, and every owner field it touches is read or written under the owner's lock.
class CScriptedCodec : public icl::MCodec {
public:
  explicit CScriptedCodec(ScriptedDecoder& aOwner) : iOwner(aOwner) {
    std::lock_guard<std::mutex> lock(iOwner.iLock);
    ++iOwner.iDecoders;
  }
  ~CScriptedCodec() override {
    std::lock_guard<std::mutex> lock(iOwner.iLock);
    --iOwner.iDecoders;
  }

  TInt Decode(icl::TRowWriter&, TInt, TBool& aDone, TRequestStatus& aResume) override {
    std::lock_guard<std::mutex> lock(iOwner.iLock);
    // Only this codec's first Decode counts a conversion and may hold. A later call, such as the
    // one after the held request completes, finishes with the scripted result.
    if (!iStarted) {
      iStarted = ETrue;
      ++iOwner.iConversions;
      if (iOwner.iScript.iHold) {
        // The status and the calling thread are kept so that ScriptedDecoder::Release can complete
        // the request from another thread. The notify wakes WaitUntilHeld.
        iOwner.iHeld = &aResume;
        iOwner.iHeldThread = RThread().Id();
        iOwner.iHeldChanged.notify_all();
        return KRequestPending;
      }
    }
    aDone = ETrue;
    return iOwner.iScript.iResult;
  }

  // Forgets the held request without completing it and says whether one was held, so a later
  // ScriptedDecoder::Release answers false.
  TBool Release() override {
    std::lock_guard<std::mutex> lock(iOwner.iLock);
    const TBool held = iOwner.iHeld != nullptr;
    iOwner.iHeld = nullptr;
    return held;
  }

private:
  ScriptedDecoder& iOwner;
  TBool iStarted = EFalse;
};

TInt ScriptedDecoder::NewCodec(const TDesC8&, icl::MCodec*& aCodec, TFrameInfo& aInfo) {
  if (gInstalled->iScript.iCreateError != KErrNone) return gInstalled->iScript.iCreateError;
  aInfo = gInstalled->iScript.iFrameInfo;
  aCodec = new CScriptedCodec(*gInstalled);
  return KErrNone;
}

ScriptedDecoder::ScriptedDecoder(const TDecoderScript& aScript) : iScript(aScript) {
  gInstalled = this;
  icl::SetCodecOverride(NewCodec);
}

ScriptedDecoder::~ScriptedDecoder() {
  icl::SetCodecOverride(nullptr);
  gInstalled = nullptr;
}

void ScriptedDecoder::WaitUntilHeld() {
  std::unique_lock<std::mutex> lock(iLock);
  iHeldChanged.wait(lock, [this] { return iHeld != nullptr; });
}

TBool ScriptedDecoder::Release() {
  std::lock_guard<std::mutex> lock(iLock);
  if (!iHeld) return EFalse;
  RThread thread;
  // The request is completed in the thread that made it. If that thread cannot be opened, the
  // request is still forgotten and true is returned.
  if (thread.Open(iHeldThread) == KErrNone) {
    thread.RequestComplete(iHeld, KErrNone);
    thread.Close();
  }
  iHeld = nullptr;
  return ETrue;
}

TInt ScriptedDecoder::Conversions() const {
  std::lock_guard<std::mutex> lock(iLock);
  return iConversions;
}

TInt ScriptedDecoder::Decoders() const {
  std::lock_guard<std::mutex> lock(iLock);
  return iDecoders;
}
