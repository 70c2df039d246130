// CSoundPeer: the audio player over the peer's copy of the data.
#include "soundpeer.h"

#include <kiverror.h>

namespace {

_LIT(KSoundError, "Error playing sound, platform error code=");

const TInt KErrorMemory = -4;
const TInt KErrorSound = -3;
const TInt KRepeatsForever = -1;

void SetSoundError(KIV_ErrorStruct* aError, TInt aPlatformError) {
  if (aPlatformError == KErrNoMemory) {
    KIV_SetError(aError, KErrorMemory);
  } else {
    KIV_SetError(aError, KErrorSound, KSoundError, aPlatformError);
  }
}

}  // namespace

CSoundPeer::~CSoundPeer() { stop(); }

int CSoundPeer::writeChunk(const TDesC8& aData, int aLoopCount, KIV_ErrorStruct* aError) {
  if (IsBusy()) return 0;
  TRAPD(error, fDataPointer = aData.AllocL());
  if (error == KErrNone) {
    TRAP(error, fPlayer = CMdaAudioPlayerUtility::NewDesPlayerL(*fDataPointer, *this, EMdaPriorityNormal,
                                                                EMdaPriorityPreferenceTimeAndQuality));
  }
  if (error != KErrNone) {
    reset();
    SetSoundError(aError, error);
    return 0;
  }
  if (aLoopCount == KRepeatsForever) {
    fPlayer->SetRepeats(KMdaRepeatForever, TTimeIntervalMicroSeconds(0));
  } else if (aLoopCount > 0) {
    fPlayer->SetRepeats(aLoopCount, TTimeIntervalMicroSeconds(0));
  }
  return 0;
}

// A sound that cannot be read leaves the peer idle, ready for the next.
void CSoundPeer::MapcInitComplete(TInt aError, const TTimeIntervalMicroSeconds&) {
  if (aError == KErrNone) {
    fPlayer->Play();
  } else {
    reset();
  }
}

// The device in use: tried again at once.
void CSoundPeer::MapcPlayComplete(TInt aError) {
  if (aError == KErrInUse) {
    fPlayer->Play();
  } else {
    reset();
  }
}

void CSoundPeer::stop() {
  if (fPlayer) fPlayer->Stop();
  reset();
}

void CSoundPeer::reset() {
  delete fPlayer;
  fPlayer = nullptr;
  delete fDataPointer;
  fDataPointer = nullptr;
}
