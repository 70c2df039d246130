// A scripted image decoder for tests: while one is installed, every
// decoder created answers its frame information and completes its
// conversion with its result, at once or when the test releases it.
#ifndef ICL_SCRIPTEDDECODER_H
#define ICL_SCRIPTEDDECODER_H

#include <imageconversion.h>

#include <condition_variable>
#include <mutex>

struct TDecoderScript {
  TFrameInfo iFrameInfo;
  TInt iCreateError = KErrNone;  // DataNewL leaves with it
  TInt iResult = KErrNone;       // the conversion's completion
  TBool iHold = EFalse;          // the conversion waits for Release
};

class ScriptedDecoder {
public:
  // Installs the script until the object goes.
  explicit ScriptedDecoder(const TDecoderScript& aScript);
  ~ScriptedDecoder();

  // Waits until a conversion is held (from any thread).
  void WaitUntilHeld();
  // Lets the held conversion go on, from any thread: false when none is
  // held (it was cancelled, or none started).
  TBool Release();
  TInt Conversions() const;  // conversions started
  TInt Decoders() const;     // decoders alive

private:
  friend class CScriptedCodec;
  static TInt NewCodec(const TDesC8& aData, icl::MCodec*& aCodec, TFrameInfo& aInfo);
  const TDecoderScript iScript;
  mutable std::mutex iLock;
  std::condition_variable iHeldChanged;
  TRequestStatus* iHeld = nullptr;
  TThreadId iHeldThread;
  TInt iConversions = 0;
  TInt iDecoders = 0;
};

#endif
