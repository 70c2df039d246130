// The audio player utility: plays the encoded sound of a descriptor (any
// format that libsndfile reads) and reports the end of its initialisation
// and of playing to its callback, through the active scheduler of the
// thread that made it. There is no sound device: a play takes the
// sound's duration on the timer service's clock, and its samples go to a
// record that tests read.
#ifndef MDAAUDIOSAMPLEPLAYER_H
#define MDAAUDIOSAMPLEPLAYER_H

#include <e32base.h>

#include <vector>

class CMdaServer;
class CPlayerActive;

enum TMdaPriority { EMdaPriorityNormal = 0 };
enum TMdaPriorityPreference { EMdaPriorityPreferenceTimeAndQuality = 3 };

class MMdaAudioPlayerCallback {
public:
  virtual void MapcInitComplete(TInt aError, const TTimeIntervalMicroSeconds& aDuration) = 0;
  virtual void MapcPlayComplete(TInt aError) = 0;

protected:
  ~MMdaAudioPlayerCallback() = default;
};

class CMdaAudioPlayerUtility : public CBase {
public:
  // Reads aData where it is (the caller keeps it while the utility lives).
  // MapcInitComplete follows on a later run of the scheduler, with
  // KErrNotSupported for data it cannot read.
  static CMdaAudioPlayerUtility* NewDesPlayerL(const TDesC8& aData, MMdaAudioPlayerCallback& aCallback,
                                               TInt aPriority = EMdaPriorityNormal,
                                               TInt aPref = EMdaPriorityPreferenceTimeAndQuality,
                                               CMdaServer* aServer = nullptr);
  // May be called from the utility's own callbacks.
  ~CMdaAudioPlayerUtility();

  // Plays the sound once and then as often as the repeats say;
  // MapcPlayComplete(KErrNone) follows at the end. Without a sound read,
  // MapcPlayComplete(KErrNotReady) follows instead. Nothing while playing.
  void Play();
  // Ends a play without a report.
  void Stop();
  // aRepeatNumberOfTimes repeats after the first play, each after the
  // silence; KMdaRepeatForever (-2) repeats until Stop.
  void SetRepeats(TInt aRepeatNumberOfTimes, const TTimeIntervalMicroSeconds& aTrailingSilence);
  // 0 until initialised.
  const TTimeIntervalMicroSeconds& Duration();

private:
  CMdaAudioPlayerUtility() = default;

  CPlayerActive* iActive = nullptr;
};

const TInt KMdaRepeatForever = -2;

// Test support, for every player utility of the process.
class TAudioPlayerTestHook {
public:
  // The next initialisation ends with aError, whatever the data.
  static void FailNextInit(TInt aError);
  // The next aCount plays end at once with aError, playing nothing.
  static void FailNextPlays(TInt aCount, TInt aError = KErrInUse);
  // The 16-bit samples played so far, interleaved, one run of the sound
  // per play and repeat.
  static const std::vector<TInt16>& Samples();
  // How many plays and repeats began.
  static TInt Plays();
  // Forgets the record and every script not yet used.
  static void Reset();
};

#endif
