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
  // request cannot be sent or the server gave it up.
  virtual TInt SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // Connects to this process's toolkit server.
  TInt Connect();

protected:
  // The outer request in progress, null between requests.
  TMessagePipe* fMessagePipe;

private:
  TInt WaitForResult(TSignal& aSignal);
  void Abandon(TInt aReason);

  // Set once the server gave up one of this thread's requests: like a
  // panicked thread, the session serves no further request.
  TBool fDead;
};

// The calling thread's session, from the library's thread-local slot: the
// in-thread client in the user-interface thread, else the thread's own
// session, made and connected on its first call. Null when none can be made.
extern "C" TavoClientSession* GetClientSession();

#endif
