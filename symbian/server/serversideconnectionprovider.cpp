// The server's side of the hand-over: events go to the blocked requesting
// thread, and its nested requests are executed until the event has run.
#include "serversideconnectionprovider.h"

#include <requestchannel.h>
#include <tavoserver.h>

TServerSideConnectionProvider::TServerSideConnectionProvider(TavoServer* aServer)
    : fPipe(nullptr), fServer(aServer), fHandOvers(nullptr) {}

MConnection* TServerSideConnectionProvider::getCurrentConnection() const {
  // The provider is its own connection; the poster holds it as a constant
  // provider.
  return fPipe ? const_cast<TServerSideConnectionProvider*>(this) : nullptr;
}

void TServerSideConnectionProvider::ServeUntil(TRequestStatus& aDone) const {
  // What the thread's active objects post meanwhile (input, timers) has
  // nothing to do with the waiting request: it is queued.
  TMessagePipe* const waiting = fPipe;
  fPipe = nullptr;
  fServer->ServeUntil(aDone, TCallBack(&ServeHandOver, const_cast<TServerSideConnectionProvider*>(this)));
  fPipe = waiting;
}

TInt TServerSideConnectionProvider::ServeHandOver(TAny* aProvider) {
  // A thread that runs an event handed to it further out may make a
  // request that the wait in progress depends on (the callback holds the
  // read lock of a widget whose unregistration waits): it is executed
  // here, whichever wait takes its signal.
  TServerSideConnectionProvider& provider = *static_cast<TServerSideConnectionProvider*>(aProvider);
  for (THandOver* handOver = provider.fHandOvers; handOver; handOver = handOver->fOuter) {
    if (handOver->fWaitingOn && handOver->fWaitingOn->status != KRequestPending) {
      provider.Completed(*handOver);
      return ETrue;
    }
  }
  return EFalse;
}

void TServerSideConnectionProvider::Completed(THandOver& aHandOver) {
  aHandOver.fWaitingOn = nullptr;
  TMessagePipe* const pipe = aHandOver.fPipe;
  if (!pipe->message) {
    // The event has finished; its own wait ends on this.
    TRequestStatus* finished = &aHandOver.fFinished;
    User::RequestComplete(finished, KErrNone);
    return;
  }
  const TMessage& nested = *pipe->message;
  pipe->message = nullptr;
  // The thread completed the last of these before it made this request.
  aHandOver.fNext = TSignal();
  TMessagePipe* const aside = fPipe;
  fPipe = pipe;
  fServer->HandleMessage(nested.msg, nested.i0, nested.i1, nested.i2, nested.i3, &aHandOver.fNext);
  fPipe = aside;
  aHandOver.fWaitingOn = &aHandOver.fNext;
}

TUint32 TServerSideConnectionProvider::getWaitingThreadId() { return fPipe ? fPipe->waitingThreadId : 0; }

void TServerSideConnectionProvider::Send(EventRunnable* aEvent) {
  fPipe->runnable = aEvent;
  fPipe->message = nullptr;
  TSignal eventDone;
  SignalChange(fPipe, 0, &eventDone);
  WaitForResult(eventDone);
}

void TServerSideConnectionProvider::WaitForResult(TSignal& aSignal) {
  THandOver handOver = {fPipe, &aSignal, TSignal(), KRequestPending, fHandOvers};
  fHandOvers = &handOver;
  ServeUntil(handOver.fFinished);
  fHandOvers = handOver.fOuter;
}

void TServerSideConnectionProvider::Answer(TInt aResult, TSignal* aNextSignal) {
  TMessagePipe* pipe = fPipe;
  if (!pipe) {
    return;
  }
  if (!aNextSignal) {
    fPipe = nullptr;
  }
  SignalChange(pipe, aResult, aNextSignal);
}

void TServerSideConnectionProvider::Fail(TInt aError, TSignal* aNextSignal) {
  if (fPipe) {
    fPipe->error = aError;
  }
  Answer(0, aNextSignal);
}
