// Request completion: the waits on the calling thread's request semaphore.
#include "thread_record.h"

#include <e32std.h>

namespace {

// Waits for signals until aDone holds, then gives back the signals taken
// for other requests, so that their waiters (usually the active scheduler)
// still see them.
template <typename TDone> void WaitUntil(TDone aDone) {
  TCountingSemaphore& semaphore = CThreadRecord::Current().RequestSemaphore();
  TInt othersSignals = 0;
  for (;;) {
    semaphore.Wait();
    if (aDone()) {
      break;
    }
    ++othersSignals;
  }
  semaphore.Signal(othersSignals);
}

}  // namespace

void User::WaitForRequest(TRequestStatus& aStatus) {
  WaitUntil([&aStatus] { return aStatus != KRequestPending; });
}

void User::WaitForRequest(TRequestStatus& aStatus1, TRequestStatus& aStatus2) {
  WaitUntil([&] { return aStatus1 != KRequestPending || aStatus2 != KRequestPending; });
}

void User::WaitForAnyRequest() { CThreadRecord::Current().RequestSemaphore().Wait(); }

void User::RequestComplete(TRequestStatus*& aStatus, TInt aReason) {
  CThreadRecord::Current().RequestComplete(aStatus, aReason);
}
