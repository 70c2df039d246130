// CActiveScheduler: the event loop of a thread.
#include <e32base.h>

#include "thread_record.h"
#include "user_panic.h"

namespace {
// The thread's installed scheduler, or null; each thread has its own, so Install, Replace and the
// static Add, Start, Stop and RunIfReady all act on the calling thread's scheduler.
thread_local CActiveScheduler* tScheduler = nullptr;
}

CActiveScheduler::CActiveScheduler() : iHead(nullptr), iStopped(nullptr) {}

// Unlinks every object still added, so none keeps a pointer to the deleted scheduler, and clears
// the thread's pointer only when it points at this one.
CActiveScheduler::~CActiveScheduler() {
  while (iHead) {
    Unlink(*iHead);
  }
  if (tScheduler == this) {
    tScheduler = nullptr;
  }
}

// Installing null clears the thread's scheduler, while a non-null one over an installed one
// panics; Replace swaps without that check.
void CActiveScheduler::Install(CActiveScheduler* aScheduler) {
  if (aScheduler && tScheduler) {
    PanicBase(ESchedulerInstalledTwice);
  }
  tScheduler = aScheduler;
}

CActiveScheduler* CActiveScheduler::Current() { return tScheduler; }

CActiveScheduler* CActiveScheduler::Replace(CActiveScheduler* aScheduler) {
  CActiveScheduler* previous = tScheduler;
  tScheduler = aScheduler;
  return previous;
}

void CActiveScheduler::Add(CActive* aActive) {
  if (!tScheduler) {
    PanicBase(ESchedulerNotInstalled);
  }
  if (aActive->iScheduler) {
    PanicBase(EActiveAddedTwice);
  }
  tScheduler->Enqueue(*aActive);
}

void CActiveScheduler::Start() {
  if (!tScheduler) {
    PanicBase(ESchedulerNotInstalled);
  }
  tScheduler->Run();
}

// iStopped is non-null only while a Run is in progress, and it points at the innermost Run's flag,
// so Stop ends only the innermost loop.
void CActiveScheduler::Stop() {
  if (!tScheduler || !tScheduler->iStopped) {
    PanicBase(ESchedulerStopNotStarted);
  }
  *tScheduler->iStopped = ETrue;
}

void CActiveScheduler::Error(TInt) const { PanicBase(ESchedulerError); }

// Nested Runs keep the outer flag and put it back on return. Signals that no ready object accounts
// for are counted and given back once the loop ends, so the outer waiter still sees them.
void CActiveScheduler::Run() {
  TBool stopped = EFalse;
  TBool* const outerStopped = iStopped;
  iStopped = &stopped;
  TInt othersSignals = 0;
  while (!stopped) {
    User::WaitForAnyRequest();
    CActive* ready = FindReady();
    if (!ready) {
      ++othersSignals;  // not ours: kept for whoever waits after us
      continue;
    }
    RunOne(*ready);
  }
  iStopped = outerStopped;
  CThreadRecord::Current().RequestSemaphore().Signal(othersSignals);
}

TInt CActiveScheduler::RunOne(CActive& aReady) const {
  // Cleared before RunL so that RunL can issue a new request and set the object active again.
  aReady.iActive = EFalse;
  // RunL may delete its object: nothing of it is touched after RunL
  // returns, only after a leave (then RunL has not deleted it).
  TRAPD(error, aReady.RunL());
  if (error != KErrNone) {
    error = aReady.RunError(error);
    if (error != KErrNone) {
      Error(error);
    }
  }
  return error;
}

// FindReady gives the highest-priority ready object, so when that one is below aMinimumPriority no
// ready object meets it and nothing runs.
TBool CActiveScheduler::RunIfReady(TInt& aError, TInt aMinimumPriority) {
  aError = KErrNone;
  CActive* ready = tScheduler ? tScheduler->FindReady() : nullptr;
  if (!ready || ready->iPriority < aMinimumPriority) {
    return EFalse;
  }
  aError = tScheduler->RunOne(*ready);
  return ETrue;
}

CActive* CActiveScheduler::FindReady() const {
  // The list runs from the highest priority down, with equal priorities in the order they were
  // added, so the first ready object found is the one to run.
  for (CActive* active = iHead; active; active = active->iNext) {
    if (active->iActive && active->iStatus != KRequestPending) {
      return active;
    }
  }
  return nullptr;
}

void CActiveScheduler::Enqueue(CActive& aActive) {
  // After every object of the same or a higher priority.
  CActive* before = nullptr;
  CActive* after = iHead;
  // For example, adding an object of priority 10 to a list of 20, 10, 5 passes 20 and the existing
  // 10 and links it in before 5.
  while (after && after->iPriority >= aActive.iPriority) {
    before = after;
    after = after->iNext;
  }
  aActive.iPrev = before;
  aActive.iNext = after;
  (before ? before->iNext : iHead) = &aActive;
  if (after) {
    after->iPrev = &aActive;
  }
  aActive.iScheduler = this;
}

void CActiveScheduler::Unlink(CActive& aActive) {
  CActiveScheduler& scheduler = *aActive.iScheduler;
  (aActive.iPrev ? aActive.iPrev->iNext : scheduler.iHead) = aActive.iNext;
  if (aActive.iNext) {
    aActive.iNext->iPrev = aActive.iPrev;
  }
  aActive.iNext = aActive.iPrev = nullptr;
  aActive.iScheduler = nullptr;
}
