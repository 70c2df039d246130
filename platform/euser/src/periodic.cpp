// CTimer and CPeriodic: timers as active objects.
#include <e32base.h>

CTimer::CTimer(TInt aPriority) : CActive(aPriority) {}

// The outstanding request is cancelled first, so none is left pending on a timer that is closed.
CTimer::~CTimer() {
  Cancel();
  iTimer.Close();
}

// The RTimer must be created before After or At can be used; if creation fails, this leaves.
void CTimer::ConstructL() { User::LeaveIfError(iTimer.CreateLocal()); }

void CTimer::After(TTimeIntervalMicroSeconds32 aInterval) {
  iTimer.After(iStatus, aInterval);
  SetActive();
}

void CTimer::At(const TTime& aTime) {
  iTimer.At(iStatus, aTime);
  SetActive();
}

void CTimer::DoCancel() { iTimer.Cancel(); }

CPeriodic::CPeriodic(TInt aPriority) : CTimer(aPriority) {}

CPeriodic::~CPeriodic() = default;

// The object sits on the cleanup stack while ConstructL may leave, so a failure deletes it. It is
// added to the scheduler only once fully constructed.
CPeriodic* CPeriodic::NewL(TInt aPriority) {
  CPeriodic* self = new (ELeave) CPeriodic(aPriority);
  CleanupStack::PushL(self);
  self->ConstructL();
  CleanupStack::Pop(self);
  CActiveScheduler::Add(self);
  return self;
}

void CPeriodic::Start(TTimeIntervalMicroSeconds32 aDelay, TTimeIntervalMicroSeconds32 aInterval, TCallBack aCallBack) {
  iInterval = aInterval;
  iCallBack = aCallBack;
  After(aDelay);
}

void CPeriodic::RunL() {
  // The timer is rearmed before the callback, so the next tick is timed from the start of this
  // run, and a callback that calls Cancel stops the series.
  After(iInterval);
  iCallBack.CallBack();
}
