// C interface: the sound family.
#include "request.h"

KIV_SOUND_REQUESTS(KIV_DEFINE_REQUEST)

// The data travels as a descriptor on this stack, whose bytes the sound
// copies; a negative length, or bytes missing, plays nothing. The sound
// reports in the caller's error record when it cannot take its copy.
extern "C" void Sound_Play(int aHandle, TUint8* aData, int aLength, int aRepeatCount, KIV_ErrorStruct* aError) {
  if (!aHandle || aLength < 0 || (!aData && aLength > 0)) {
    return;
  }
  TPtr8 data(aData, aLength, aLength);
  KivRequest(aError, ESound_Play, aHandle, AddressValue(&data), aRepeatCount, AddressValue(aError));
}
