// The request channel's signals and the hand-over between the two threads
// of a pipe.
#include <requestchannel.h>

TSignal::TSignal() : status(KRequestPending), statusThreadId(RThread().Id()), value(0) {}

void TSignal::Signal(TInt aValue) {
  RThread waiter;
  if (waiter.Open(statusThreadId) != KErrNone) {
    return;
  }
  value = aValue;
  // Once the status completes, the waiter may return and take this signal
  // with it: nothing of it is touched afterwards.
  TRequestStatus* completion = &status;
  waiter.RequestComplete(completion, KErrNone);
  waiter.Close();
}

void TSignal::WaitFor() { User::WaitForRequest(status); }

void SignalChange(TMessagePipe* aPipe, TInt aValue, TSignal* aNextSignal) {
  TSignal* waiter = aPipe->signal;
  aPipe->signal = aNextSignal;
  waiter->Signal(aValue);
}
