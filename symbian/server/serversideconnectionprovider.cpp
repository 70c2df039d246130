// The server's side of the hand-over: events go to the blocked requesting
// thread, and its nested requests are executed until the event has run.
#include "serversideconnectionprovider.h"

#include <requestchannel.h>
#include <tavoserver.h>

TServerSideConnectionProvider::TServerSideConnectionProvider(TavoServer* aServer) : fPipe(nullptr), fServer(aServer) {}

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
  fServer->ServeUntil(aDone);
  fPipe = waiting;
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
  aSignal.WaitFor();
  while (fPipe->message) {
    const TMessage& nested = *fPipe->message;
    fPipe->message = nullptr;
    TSignal next;
    fServer->HandleMessage(nested.msg, nested.i0, nested.i1, nested.i2, nested.i3, &next);
    next.WaitFor();
  }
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
