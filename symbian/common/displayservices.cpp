// CDisplay: the beep sequence and the one-shot timers.
#include <mdaaudiotoneplayer.h>

#include <kivaddress.h>
#include "display.h"
#include "displaytimer.h"

#include <algorithm>

namespace {

const TInt KBeepFrequency = 1000;
const TInt64 KBeepDuration = 1000000;  // microseconds
const TInt KDisplayTimerPriority = 20;

}  // namespace

void CDisplay::beep() {
  if (!fToneUtility) {
    fToneUtility = CMdaAudioToneUtility::NewL(*this, nullptr);
  }
  if (++fBeepCount == 1) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

void CDisplay::MatoPrepareComplete(int aError) {
  if (aError == KErrNone) {
    fToneUtility->Play();
    return;
  }
  --fBeepCount;
  if (fToneUtility->State() == EMdaAudioToneUtilityPrepared) {
    fToneUtility->CancelPrepare();
  }
  if (fBeepCount > 0) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

void CDisplay::MatoPlayComplete(int) {
  if (--fBeepCount > 0) {
    fToneUtility->PrepareToPlayTone(KBeepFrequency, TTimeIntervalMicroSeconds(KBeepDuration));
  }
}

void CDisplay::startTimer(int aMilliseconds, int aId) {
  CDisplayTimer* timer = CDisplayTimer::NewL(this, aMilliseconds, aId);
  fTimers.InsertInAddressOrder(timer);
  timer->start();
}

void CDisplay::timerDone(CDisplayTimer* aTimer) {
  const TInt index = fTimers.FindInAddressOrder(aTimer);
  if (index >= 0) {
    fTimers.Remove(index);
  }
  delete aTimer;
}

CDisplayTimer* CDisplayTimer::NewL(CDisplay* aDisplay, int aMilliseconds, int aId) {
  CDisplayTimer* self = new (ELeave) CDisplayTimer(aDisplay, aMilliseconds, aId);
  CleanupStack::PushL(self);
  self->ConstructL();
  CActiveScheduler::Add(self);
  CleanupStack::Pop(self);
  return self;
}

CDisplayTimer::CDisplayTimer(CDisplay* aDisplay, int aMilliseconds, int aId)
    : CTimer(KDisplayTimerPriority), fMilliseconds(aMilliseconds), fId(aId), fDisplay(aDisplay), fRemaining(0) {}

void CDisplayTimer::start() {
  fRemaining = TInt64(std::max(fMilliseconds, 0)) * 1000;
  WaitStep();
}

void CDisplayTimer::WaitStep() {
  const TInt64 step = std::min<TInt64>(fRemaining, KMaxTInt);
  fRemaining -= step;
  After(TTimeIntervalMicroSeconds32(TInt(step)));
}

void CDisplayTimer::RunL() {
  if (fRemaining > 0 && iStatus.Int() == KErrNone) {
    WaitStep();
    return;
  }
  fDisplay->getEventPoster()->postDisplayTimerEvent(AddressValue(fDisplay), fId);
  fDisplay->timerDone(this);
}
