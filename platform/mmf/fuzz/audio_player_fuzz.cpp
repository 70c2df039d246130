// libFuzzer target: bytes from outside through the audio player's reader
// and a whole decode, as the player's initialisation runs them.
#include <cstddef>
#include <cstdint>

#include "sound_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const TPtrC8 bytes(aData, TInt(aSize));
  TDecodedSound sound;
  if (ReadSound(bytes, sound) != KErrNone) return 0;
  // What the player derives from a sound it read.
  if (sound.iChannels <= 0 || sound.iSampleRate <= 0 ||
      sound.iFrames * sound.iChannels != TInt64(sound.iSamples.size())) {
    __builtin_trap();
  }
  return 0;
}
