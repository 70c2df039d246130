// The tone player: prepares a tone of a frequency and a duration, then
// plays it, and reports the end of each step to its observer in the thread
// that made it.
#ifndef MDAAUDIOTONEPLAYER_H
#define MDAAUDIOTONEPLAYER_H

#include <e32base.h>

#include <vector>

class CMdaServer;
class CToneActive;

enum TMdaAudioToneUtilityState {
  EMdaAudioToneUtilityNotReady = 0,
  EMdaAudioToneUtilityPrepared = 1,
  EMdaAudioToneUtilityPlaying = 2
};

class MMdaAudioToneObserver {
public:
  virtual void MatoPrepareComplete(TInt aError) = 0;
  virtual void MatoPlayComplete(TInt aError) = 0;
};

class CMdaAudioToneUtility : public CBase {
public:
  // The media server is not used; none may be given.
  static CMdaAudioToneUtility* NewL(MMdaAudioToneObserver& aObserver, CMdaServer* aServer = nullptr);
  ~CMdaAudioToneUtility();

  // Drops what is being prepared or played, without a report, and prepares
  // the tone; MatoPrepareComplete follows on a later run of the scheduler.
  void PrepareToPlayTone(TInt aFrequency, const TTimeIntervalMicroSeconds& aDuration);
  // Plays the prepared tone; MatoPlayComplete follows when its duration has
  // passed, or on the next run with KErrNotReady when nothing is prepared.
  // Nothing happens while a preparation or a play is under way.
  void Play();
  // Drops a preparation under way, without a report, or the prepared tone.
  void CancelPrepare();
  TMdaAudioToneUtilityState State();

private:
  CMdaAudioToneUtility() = default;

  CToneActive* iActive = nullptr;
};

// Test support: the record of the tones that began to play, and scripted
// outcomes for the next preparations and plays of every tone utility.
struct TTonePlayed {
  TInt iFrequency;
  TInt64 iDuration;  // microseconds
  TInt64 iStarted;   // universal time in microseconds when it began
};

class TToneTestHook {
public:
  // The next unscripted preparation completes with aError and leaves the
  // utility in aState; preparations without a script succeed.
  static void FailNextPrepare(TInt aError, TMdaAudioToneUtilityState aState = EMdaAudioToneUtilityNotReady);
  // The next unscripted play completes at once with aError and plays nothing.
  static void FailNextPlay(TInt aError);
  static const std::vector<TTonePlayed>& Played();
  // Forgets the record and every script not yet used.
  static void Reset();
};

#endif
