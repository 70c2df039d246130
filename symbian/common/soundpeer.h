// A Java sound: one piece of encoded sound data played through the
// platform's audio player, optionally repeated. One sound at a time: data
// written while one initialises or plays is ignored.
#ifndef SOUNDPEER_H
#define SOUNDPEER_H

#include <e32base.h>
#include <mdaaudiosampleplayer.h>

struct KIV_ErrorStruct;

class CSoundPeer : public CBase, public MMdaAudioPlayerCallback {
public:
  CSoundPeer() : fPlayer(nullptr), fDataPointer(nullptr) {}
  // Stops the sound.
  ~CSoundPeer();

  void MapcInitComplete(TInt aError, const TTimeIntervalMicroSeconds& aDuration) override;
  void MapcPlayComplete(TInt aError) override;

  int getPreferredChunkSize() const { return -1; }
  // Copies the data and starts a player over the copy: a loop count of -1
  // repeats until stop, one above 0 repeats that often after the first
  // play, any other plays once. A copy or player that cannot be made
  // leaves the peer idle and sets the error: -4 when memory ran out, else
  // -3 with the platform's code. Answers 0.
  int writeChunk(const TDesC8& aData, int aLoopCount, KIV_ErrorStruct* aError);
  void stop();
  int IsBusy() const { return fPlayer || fDataPointer; }

private:
  void reset();

  CMdaAudioPlayerUtility* fPlayer;
  HBufC8* fDataPointer;
};

#endif
