// The tone utility: one timer object per utility that completes a
// preparation on the next run of the scheduler and a play when the tone's
// duration has passed on the timer service's clock.
#include <mdaaudiotoneplayer.h>

#include <algorithm>
#include <deque>

namespace {

// One queued preparation outcome: the error to report and the state to leave when it fails.
struct TPrepareScript {
  TInt iError;
  TMdaAudioToneUtilityState iState;
};

// Scripts that every tone utility in the process shares. Queued prepare outcomes and play errors
// are taken front first by the next matching call, and each tone that actually starts is recorded.
struct TToneScripts {
  std::deque<TPrepareScript> iPrepares;
  std::deque<TInt> iPlays;
  std::vector<TTonePlayed> iPlayed;
};

TToneScripts& Scripts() {
  static TToneScripts scripts;
  return scripts;
}

TInt64 UniversalNow() {
  TTime now;
  now.UniversalTime();
  return now.Int64();
}

}  // namespace

// A single CTimer drives both steps. A preparation, and a play that fails at once, complete on the
// next scheduler pass; a play that starts completes after its duration. iStep tells RunL which
// report to send.
class CToneActive : public CTimer {
public:
  explicit CToneActive(MMdaAudioToneObserver& aObserver) : CTimer(EPriorityStandard), iObserver(aObserver) {}
  ~CToneActive() { Cancel(); }
  void ConstructL() {
    CTimer::ConstructL();
    // Added to the scheduler before any request is made, as each CompleteSoon and After needs.
    CActiveScheduler::Add(this);
  }

  void Prepare(TInt aFrequency, TInt64 aDuration) {
    // Cancelling first drops a pending preparation or a running play without any report. The state
    // is then reset to NotReady whatever DoCancel left.
    Cancel();
    iState = EMdaAudioToneUtilityNotReady;
    iFrequency = aFrequency;
    iDuration = aDuration;
    iStep = EPreparing;
    iStepError = KErrNone;
    iPreparedState = EMdaAudioToneUtilityPrepared;
    TToneScripts& scripts = Scripts();
    // Without a script, a preparation succeeds and leaves the utility Prepared.
    if (!scripts.iPrepares.empty()) {
      iStepError = scripts.iPrepares.front().iError;
      iPreparedState = scripts.iPrepares.front().iState;
      scripts.iPrepares.pop_front();
    }
    CompleteSoon();
  }

  void Play() {
    // A Play that arrives while a preparation or a play is pending is dropped and gets no report
    // of its own.
    if (IsActive()) {
      return;
    }
    iStep = EPlaying;
    // Not prepared: KErrNotReady is reported on the next pass and the state is left as it is.
    if (iState != EMdaAudioToneUtilityPrepared) {
      iStepError = KErrNotReady;
      CompleteSoon();
      return;
    }
    TToneScripts& scripts = Scripts();
    // A scripted error is reported on the next pass; nothing is recorded as played and the state
    // stays Prepared.
    if (!scripts.iPlays.empty()) {
      iStepError = scripts.iPlays.front();
      scripts.iPlays.pop_front();
      CompleteSoon();
      return;
    }
    iStepError = KErrNone;
    iState = EMdaAudioToneUtilityPlaying;
    // The tone is recorded with its start time on the timer service's clock before the wait
    // begins.
    scripts.iPlayed.push_back({iFrequency, iDuration, UniversalNow()});
    iRemaining = iDuration;
    WaitStep();
  }

  void CancelPrepare() {
    // Only a pending preparation is cancelled. A running play continues, and its Playing state is
    // not touched by the check below.
    if (iStep == EPreparing) {
      Cancel();
    }
    if (iState == EMdaAudioToneUtilityPrepared) {
      iState = EMdaAudioToneUtilityNotReady;
    }
  }

  // Public so that CMdaAudioToneUtility::State can read it.
  TMdaAudioToneUtilityState iState = EMdaAudioToneUtilityNotReady;

private:
  enum TStep { EIdle, EPreparing, EPlaying };

  void CompleteSoon() {
    // The request is set pending and the object marked active before the completion, so the
    // scheduler calls RunL on its next pass.
    iStatus = KRequestPending;
    SetActive();
    TRequestStatus* status = &iStatus;
    User::RequestComplete(status, KErrNone);
  }

  // Waits for what is left of the tone, in steps that fit the timer's
  // 32-bit interval.
  void WaitStep() {
    // Example: 2 × KMaxTInt + 5 µs is waited as KMaxTInt, KMaxTInt and then 5, with RunL running
    // after each step.
    const TInt64 step = std::min<TInt64>(iRemaining, KMaxTInt);
    iRemaining -= step;
    After(static_cast<TInt>(step));
  }

  void DoCancel() override {
    CTimer::DoCancel();
    // A cancelled play returns the utility to Prepared; iStep goes back to idle whichever step was
    // cancelled.
    if (iStep == EPlaying && iState == EMdaAudioToneUtilityPlaying) {
      iState = EMdaAudioToneUtilityPrepared;
    }
    iStep = EIdle;
  }

  void RunL() override {
    // Time is left on a play that succeeded: wait another step and send no report yet.
    if (iStep == EPlaying && iStepError == KErrNone && iRemaining > 0) {
      WaitStep();
      return;
    }
    // The step and error are copied and iStep is cleared before the observer runs. A Prepare or
    // Play that the observer starts inside the report is then not overwritten.
    const TStep step = iStep;
    const TInt error = iStepError;
    iStep = EIdle;
    if (step == EPreparing) {
      // A failed preparation leaves the scripted state, which may be Prepared or NotReady.
      iState = error == KErrNone ? EMdaAudioToneUtilityPrepared : iPreparedState;
      iObserver.MatoPrepareComplete(error);
    } else if (step == EPlaying) {
      if (iState == EMdaAudioToneUtilityPlaying) {
        iState = EMdaAudioToneUtilityPrepared;
      }
      iObserver.MatoPlayComplete(error);
    }
  }

  MMdaAudioToneObserver& iObserver;
  TStep iStep = EIdle;
  TInt iStepError = KErrNone;
  TMdaAudioToneUtilityState iPreparedState = EMdaAudioToneUtilityPrepared;
  TInt iFrequency = 0;
  TInt64 iDuration = 0;
  // Microseconds of the current play not yet waited.
  TInt64 iRemaining = 0;
};

// The CMdaServer argument is not used. The cleanup stack frees the utility if allocating or
// constructing its timer object leaves.
CMdaAudioToneUtility* CMdaAudioToneUtility::NewL(MMdaAudioToneObserver& aObserver, CMdaServer*) {
  CMdaAudioToneUtility* self = new (ELeave) CMdaAudioToneUtility;
  CleanupStack::PushL(self);
  self->iActive = new (ELeave) CToneActive(aObserver);
  self->iActive->ConstructL();
  CleanupStack::Pop(self);
  return self;
}

// Destroying the timer object cancels its timer, so a deleted utility sends no further report.
CMdaAudioToneUtility::~CMdaAudioToneUtility() { delete iActive; }

void CMdaAudioToneUtility::PrepareToPlayTone(TInt aFrequency, const TTimeIntervalMicroSeconds& aDuration) {
  iActive->Prepare(aFrequency, aDuration.Int64());
}

void CMdaAudioToneUtility::Play() { iActive->Play(); }

void CMdaAudioToneUtility::CancelPrepare() { iActive->CancelPrepare(); }

TMdaAudioToneUtilityState CMdaAudioToneUtility::State() { return iActive->iState; }

void TToneTestHook::FailNextPrepare(TInt aError, TMdaAudioToneUtilityState aState) {
  Scripts().iPrepares.push_back({aError, aState});
}

void TToneTestHook::FailNextPlay(TInt aError) { Scripts().iPlays.push_back(aError); }

const std::vector<TTonePlayed>& TToneTestHook::Played() { return Scripts().iPlayed; }

// Empties all three scripts, including the record of played tones.
void TToneTestHook::Reset() {
  TToneScripts& scripts = Scripts();
  scripts.iPrepares.clear();
  scripts.iPlays.clear();
  scripts.iPlayed.clear();
}
