// The audio player utility: one timer object per utility that completes
// the initialisation on the next run of the scheduler and each run of the
// sound when its duration (and the silence before a repeat) has passed on
// the timer service's clock.
#include <mdaaudiosampleplayer.h>

#include <algorithm>
#include <deque>

#include "sound_reader.h"

namespace {

// Shared by every player utility in the process: queued init results, how many plays to fail and
// with what error, the samples played, and the number of runs begun.
struct TPlayerScripts {
  std::deque<TInt> iInits;
  TInt iFailedPlays = 0;
  TInt iFailedPlayError = KErrInUse;
  std::vector<TInt16> iSamples;
  TInt iPlays = 0;
};

// A function-local static, so the record exists from its first use by any utility or hook.
TPlayerScripts& Scripts() {
  static TPlayerScripts scripts;
  return scripts;
}

}  // namespace

class CPlayerActive : public CTimer {
public:
  CPlayerActive(const TDesC8& aData, MMdaAudioPlayerCallback& aCallback)
      : CTimer(EPriorityStandard), iData(aData), iCallback(aCallback) {}
  ~CPlayerActive() { Cancel(); }
  void ConstructL() {
    CTimer::ConstructL();
    CActiveScheduler::Add(this);
  }

  // Completing on the next scheduler run means MapcInitComplete does not come from inside
  // NewDesPlayerL.
  void StartInit() {
    iStep = EInitialising;
    CompleteSoon();
  }

  void Play() {
    // Any step under way, including initialisation, makes Play do nothing.
    if (iStep != EIdle) return;
    TPlayerScripts& scripts = Scripts();
    // A sound that was not read reports KErrNotReady ahead of any script, and leaves the failure
    // count untouched.
    if (!iReady || scripts.iFailedPlays > 0) {
      iStepError = iReady ? scripts.iFailedPlayError : KErrNotReady;
      if (iReady) --scripts.iFailedPlays;
      iStep = EEndingAtOnce;
      CompleteSoon();
      return;
    }
    iRepeatsLeft = iRepeats;
    iStep = EPlaying;
    // The schedule counts from now; each run's end is added to iDue, so scheduler lateness does
    // not pile up.
    iDue.HomeTime();
    BeginRun(iDuration.Int64());
  }

  void Stop() {
    Cancel();
    iStep = EIdle;
  }

  void SetRepeats(TInt aRepeats, TInt64 aSilence) {
    // Negative counts other than KMdaRepeatForever become 0: -1 plays once, while -2 keeps
    // repeating.
    iRepeats = aRepeats < 0 && aRepeats != KMdaRepeatForever ? 0 : aRepeats;
    iSilence = std::max<TInt64>(aSilence, 0);
  }

  TTimeIntervalMicroSeconds iDuration;

private:
  enum TStep { EIdle, EInitialising, EPlaying, EEndingAtOnce };

  // Marks the object active and completes its own request at once, so RunL comes on the next
  // scheduler pass without the timer.
  void CompleteSoon() {
    iStatus = KRequestPending;
    SetActive();
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrNone);
  }

  // One run of the sound: its samples go to the record, and it ends
  // aWait after the end of the run before, however late the scheduler
  // came to this one.
  void BeginRun(TInt64 aWait) {
    TPlayerScripts& scripts = Scripts();
    scripts.iSamples.insert(scripts.iSamples.end(), iSound.iSamples.begin(), iSound.iSamples.end());
    ++scripts.iPlays;
    // Example: with a duration of 1 s and a silence of 0.5 s, the first run ends 1 s after Play
    // and the repeat ends 2.5 s after it.
    iDue = iDue + TTimeIntervalMicroSeconds(aWait);
    At(iDue);
  }

  void DoCancel() override { CTimer::DoCancel(); }

  // Each report is the last act: the callback may delete the utility.
  void RunL() override {
    switch (iStep) {
      case EInitialising: {
        iStep = EIdle;
        TInt error = KErrNone;
        TPlayerScripts& scripts = Scripts();
        // Scripted init results come before reading the data, one for each initialisation, in the
        // order they were queued.
        if (!scripts.iInits.empty()) {
          error = scripts.iInits.front();
          scripts.iInits.pop_front();
        } else {
          error = ReadSound(iData, iSound);
        }
        iReady = error == KErrNone;
        // A failed read reports a duration of zero.
        iDuration = iReady ? iSound.iDuration : 0;
        iCallback.MapcInitComplete(error, iDuration);
        return;
      }
      case EPlaying:
        // Positive counts go down to zero. KMdaRepeatForever (-2) is never lowered, so it repeats
        // until Stop.
        if (iRepeatsLeft != 0) {
          if (iRepeatsLeft > 0) --iRepeatsLeft;
          BeginRun(iSilence + iDuration.Int64());
          return;
        }
        // Going idle before the callback lets a Play from inside the callback be accepted.
        iStep = EIdle;
        iCallback.MapcPlayComplete(KErrNone);
        return;
      case EEndingAtOnce:
        iStep = EIdle;
        iCallback.MapcPlayComplete(iStepError);
        return;
      case EIdle:
        return;
    }
  }

  // Only a view of the caller's bytes, which must outlive the utility.
  const TPtrC8 iData;
  MMdaAudioPlayerCallback& iCallback;
  TDecodedSound iSound;
  TBool iReady = EFalse;
  TStep iStep = EIdle;
  TInt iStepError = KErrNone;
  TInt iRepeats = 0;
  TInt iRepeatsLeft = 0;
  TInt64 iSilence = 0;
  TTime iDue;
};

CMdaAudioPlayerUtility* CMdaAudioPlayerUtility::NewDesPlayerL(const TDesC8& aData, MMdaAudioPlayerCallback& aCallback,
                                                              TInt, TInt, CMdaServer*) {
  CMdaAudioPlayerUtility* self = new (ELeave) CMdaAudioPlayerUtility;
  // While the timer is built the utility is on the cleanup stack, so a leave deletes it.
  CleanupStack::PushL(self);
  self->iActive = new (ELeave) CPlayerActive(aData, aCallback);
  self->iActive->ConstructL();
  self->iActive->StartInit();
  CleanupStack::Pop(self);
  return self;
}

CMdaAudioPlayerUtility::~CMdaAudioPlayerUtility() { delete iActive; }

void CMdaAudioPlayerUtility::Play() { iActive->Play(); }

void CMdaAudioPlayerUtility::Stop() { iActive->Stop(); }

void CMdaAudioPlayerUtility::SetRepeats(TInt aRepeatNumberOfTimes, const TTimeIntervalMicroSeconds& aTrailingSilence) {
  iActive->SetRepeats(aRepeatNumberOfTimes, aTrailingSilence.Int64());
}

const TTimeIntervalMicroSeconds& CMdaAudioPlayerUtility::Duration() { return iActive->iDuration; }

// Each call queues one more init result.
void TAudioPlayerTestHook::FailNextInit(TInt aError) { Scripts().iInits.push_back(aError); }

void TAudioPlayerTestHook::FailNextPlays(TInt aCount, TInt aError) {
  // Replaces any count not yet used instead of adding to it.
  Scripts().iFailedPlays = aCount;
  Scripts().iFailedPlayError = aError;
}

const std::vector<TInt16>& TAudioPlayerTestHook::Samples() { return Scripts().iSamples; }

TInt TAudioPlayerTestHook::Plays() { return Scripts().iPlays; }

void TAudioPlayerTestHook::Reset() { Scripts() = TPlayerScripts(); }
