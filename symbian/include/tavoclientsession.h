// The client session of the request channel (requestchannel.h): one per
// Java thread.
#ifndef TAVOCLIENTSESSION_H
#define TAVOCLIENTSESSION_H

#include <e32base.h>
#include <e32std.h>

#include <requestchannel.h>

// The client session of one Java thread, kept in the library's thread-local
// slot of that thread.
class TavoClientSession : public RSessionBase {
public:
  TavoClientSession();
  // Releases nothing of the session handle: the owner closes it first.
  virtual ~TavoClientSession();
  // Executes the request in the server and returns its result; events the
  // server hands back meanwhile run in this thread. Returns 0 when the
  // request cannot be sent or its handler left (LastError tells which).
  virtual TInt SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Closes and deletes the session and empties the thread's slot. Asked
  // for inside one of this thread's requests (a callback that disposes the
  // device), it happens when the outer request returns: the request's
  // frames still use the session until then.
  virtual void Release();
  // Connects to this process's toolkit server.
  TInt Connect();
  // The leave code of the handler of the calling thread's last request, 0
  // when it did not leave; the error that kept it from being sent, when it
  // was not, also for want of a session. Kept by the thread, not the
  // session, which the request may have released.
  static TInt LastError();

  // The calling thread's session, from the library's thread-local slot,
  // made and connected on the thread's first call; null when none can be
  // made. Release of the slot's session, when there is one.
  static TavoClientSession* OfCallingThread();
  static void ReleaseOfCallingThread();

protected:
  // The outer request in progress, null between requests.
  TMessagePipe* fMessagePipe;

private:
  TInt WaitForResult(TSignal& aSignal);
  TInt Result(TInt aValue);

  TBool fReleaseWhenIdle;
};

// The calling thread's session: the in-thread client in the user-interface
// thread, else the thread's own session (TavoClientSession::OfCallingThread).
extern "C" TavoClientSession* GetClientSession();

#endif
