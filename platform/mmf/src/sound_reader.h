// Reading a sound file held in memory with libsndfile: the decoded 16-bit
// samples and the sound's duration.
#ifndef MMF_SRC_SOUND_READER_H
#define MMF_SRC_SOUND_READER_H

#include <e32base.h>

#include <vector>

struct TDecodedSound {
  std::vector<TInt16> iSamples;  // interleaved
  TInt iChannels = 0;
  TInt iSampleRate = 0;
  TInt64 iFrames = 0;
  TInt64 iDuration = 0;  // microseconds
};

// At most this many samples are decoded; a longer sound is cut there.
const TInt64 KMaxDecodedSamples = 8 * 1024 * 1024;

// Reads the data in place. KErrNotSupported when libsndfile cannot read
// it or it holds no frames, KErrNoMemory when the samples do not fit.
TInt ReadSound(const TDesC8& aData, TDecodedSound& aSound);

#endif
