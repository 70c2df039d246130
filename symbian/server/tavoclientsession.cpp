// The request channel's client side: the session of one Java thread.
#include <tavoclientsession.h>

#include <eventrunnable.h>
#include <tavoserver.h>

#include <cstdio>

namespace {

// Session version 0.0.1; one outer request per thread is outstanding at a
// time, the slots leave room for a message not yet completed by the server.
const TInt KVersionMajor = 0;
const TInt KVersionMinor = 0;
const TInt KVersionBuild = 1;
const TInt KMessageSlots = 255;

}  // namespace

TavoClientSession::TavoClientSession() : fMessagePipe(nullptr), fDead(EFalse) {}

TavoClientSession::~TavoClientSession() = default;

TInt TavoClientSession::Connect() {
  TFullName name;
  TavoServer::GetServerName(name);
  return CreateSession(name, TVersion(KVersionMajor, KVersionMinor, KVersionBuild), KMessageSlots);
}

TInt TavoClientSession::SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  if (fDead) {
    return 0;
  }
  TSignal signal;
  TMessage message = {a0, a1, a2, a3, aCode};
  const TUint32 threadId = RThread().Id();
  if (fMessagePipe) {
    // Inside an event of this thread's own request: the server waits in its
    // hand-over loop for the nested request; no session message is sent.
    fMessagePipe->message = &message;
    fMessagePipe->runnable = nullptr;
    fMessagePipe->waitingThreadId = threadId;
    SignalChange(fMessagePipe, 0, &signal);
    return WaitForResult(signal);
  }
  TMessagePipe pipe = {&message, nullptr, &signal, threadId, EFalse};
  fMessagePipe = &pipe;
  const TInt sent = Send(TInt(Address32::ToValue(&pipe)));
  const TInt result = sent == KErrNone ? WaitForResult(signal) : 0;
  fMessagePipe = nullptr;
  return result;
}

TInt TavoClientSession::WaitForResult(TSignal& aSignal) {
  TMessagePipe* pipe = fMessagePipe;
  aSignal.WaitFor();
  TInt value = aSignal.Value();
  for (;;) {
    if (pipe->aborted) {
      // The server gave the request up: control is never handed back.
      Abandon(value);
      return 0;
    }
    EventRunnable* event = pipe->runnable;
    if (!event) {
      return value;
    }
    pipe->runnable = nullptr;
    event->Run();
    delete event;
    if (pipe->aborted) {
      // A nested request of the event was given up, and reported there.
      return 0;
    }
    TSignal next;
    SignalChange(pipe, 0, &next);
    next.WaitFor();
    value = next.Value();
  }
}

void TavoClientSession::Abandon(TInt aReason) {
  fDead = ETrue;
  std::fprintf(stderr, "TavoServer %d\n", aReason);
}
