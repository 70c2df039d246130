// The request channel's client side: the session of one Java thread.
#include <tavoclientsession.h>

#include <eventrunnable.h>
#include <tavoserver.h>

namespace {

// Session version 0.0.1; one outer request per thread is outstanding at a
// time, the slots leave room for a message not yet completed by the server.
const TInt KVersionMajor = 0;
const TInt KVersionMinor = 0;
const TInt KVersionBuild = 1;
const TInt KMessageSlots = 255;

thread_local TInt tLastError = KErrNone;

// Releases the session in the thread's slot when the thread ends: the
// platform disconnects an ending thread's sessions, and no other thread can
// reach the slot, so a Java thread that ends without disposing its device
// would otherwise leave its session object and message slots behind.
struct TReleaseAtThreadEnd {
  ~TReleaseAtThreadEnd() { TavoClientSession::ReleaseOfCallingThread(); }
};

}  // namespace

TavoClientSession::TavoClientSession() : fMessagePipe(nullptr), fReleaseWhenIdle(EFalse) {}

TavoClientSession::~TavoClientSession() = default;

TInt TavoClientSession::Connect() {
  TFullName name;
  TavoServer::GetServerName(name);
  return CreateSession(name, TVersion(KVersionMajor, KVersionMinor, KVersionBuild), KMessageSlots);
}

TavoClientSession* TavoClientSession::OfCallingThread() {
  if (TavoClientSession* session = static_cast<TavoClientSession*>(Dll::Tls())) {
    return session;
  }
  // Without a session no request is made: that is the thread's last
  // request's error.
  TavoClientSession* session = nullptr;
  TRAP(tLastError, session = new (ELeave) TavoClientSession);
  if (tLastError != KErrNone) {
    return nullptr;
  }
  // A session that did not connect is not kept: the thread's next call
  // tries again (the server may not have been running yet).
  tLastError = session->Connect();
  if (tLastError == KErrNone) tLastError = Dll::SetTls(session);
  if (tLastError != KErrNone) {
    session->Close();
    delete session;
    return nullptr;
  }
  // Made on the thread's first session, after the platform's own record of
  // the thread, so that it runs first when the thread ends.
  static thread_local TReleaseAtThreadEnd releaseAtThreadEnd;
  return session;
}

void TavoClientSession::ReleaseOfCallingThread() {
  if (TavoClientSession* session = static_cast<TavoClientSession*>(Dll::Tls())) {
    session->Release();
  }
}

void TavoClientSession::Release() {
  if (fMessagePipe) {
    fReleaseWhenIdle = ETrue;
    return;
  }
  Close();
  if (Dll::Tls() == this) {
    Dll::SetTls(nullptr);
  }
  delete this;
}

TInt TavoClientSession::SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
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
    return Result(WaitForResult(signal));
  }
  TMessagePipe pipe = {&message, nullptr, &signal, threadId, KErrNone};
  fMessagePipe = &pipe;
  const TInt sent = Send(TInt(Address32::ToValue(&pipe)));
  if (sent != KErrNone) {
    pipe.error = sent;
  }
  const TInt result = Result(sent == KErrNone ? WaitForResult(signal) : 0);
  fMessagePipe = nullptr;
  if (fReleaseWhenIdle) {
    Release();
  }
  return result;
}

TInt TavoClientSession::LastError() { return tLastError; }

TInt TavoClientSession::Result(TInt aValue) {
  // The request's own leave: events that ran meanwhile made requests of
  // their own, each of which read its answer when it returned.
  tLastError = fMessagePipe->error;
  fMessagePipe->error = KErrNone;
  return tLastError == KErrNone ? aValue : 0;
}

TInt TavoClientSession::WaitForResult(TSignal& aSignal) {
  TMessagePipe* pipe = fMessagePipe;
  aSignal.WaitFor();
  TInt value = aSignal.Value();
  for (;;) {
    EventRunnable* event = pipe->runnable;
    if (!event) {
      return value;
    }
    pipe->runnable = nullptr;
    event->Run();
    delete event;
    TSignal next;
    SignalChange(pipe, 0, &next);
    next.WaitFor();
    value = next.Value();
  }
}
