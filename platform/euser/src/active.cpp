// CActive: an outstanding request and the object that handles its end.
#include <e32base.h>

#include "user_panic.h"

// Each active object starts inactive and is in no scheduler's list until it is added.
CActive::CActive(TInt aPriority)
    : iActive(EFalse), iPriority(aPriority), iScheduler(nullptr), iNext(nullptr), iPrev(nullptr) {}

// Panics while a request is still outstanding; otherwise, if it was added, it takes itself off its
// scheduler's list.
CActive::~CActive() {
  if (iActive) {
    PanicBase(EActiveDestroyedWhileActive);
  }
  if (iScheduler) {
    CActiveScheduler::Unlink(*this);
  }
}

// DoCancel asks the request to end early, and WaitForRequest then takes its completion here, so
// the scheduler never sees it.
void CActive::Cancel() {
  if (!iActive) {
    return;
  }
  DoCancel();
  User::WaitForRequest(iStatus);
  iActive = EFalse;
}

void CActive::Deque() {
  if (!iScheduler) {
    return;
  }
  Cancel();
  CActiveScheduler::Unlink(*this);
}

// Unlinking and enqueueing again places the object where its new priority ranks it.
void CActive::SetPriority(TInt aPriority) {
  iPriority = aPriority;
  if (CActiveScheduler* scheduler = iScheduler) {
    CActiveScheduler::Unlink(*this);
    scheduler->Enqueue(*this);
  }
}

// Panics on a second SetActive or before the object is added to a scheduler.
void CActive::SetActive() {
  if (iActive) {
    PanicBase(EActiveSetActiveTwice);
  }
  if (!iScheduler) {
    PanicBase(EActiveSetActiveNotAdded);
  }
  iActive = ETrue;
}

TInt CActive::RunError(TInt aError) { return aError; }
