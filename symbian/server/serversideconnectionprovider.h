// The toolkit server's current connection: the pipe of the outer request
// being executed, through which events reach the blocked requesting thread.
#ifndef SERVERSIDECONNECTIONPROVIDER_H
#define SERVERSIDECONNECTIONPROVIDER_H

#include <connection.h>
#include <e32std.h>
#include <requestchannel.h>

class TavoServer;

class TServerSideConnectionProvider final : public MConnectionProvider, public MConnection {
public:
  explicit TServerSideConnectionProvider(TavoServer* aServer);

  MConnection* getCurrentConnection() const override;
  // The user-interface thread's one wait inside a request: until aDone
  // completes it executes the requests of the other Java threads as they
  // arrive, each with its own pipe current, and the nested requests of
  // the threads that run events handed to them further out, with theirs
  // current, and runs the thread's active objects with none current (what
  // they post is queued).
  void ServeUntil(TRequestStatus& aDone) const override;
  void Send(EventRunnable* aEvent) override;
  TUint32 getWaitingThreadId() override;

  // The pipe stays current exactly while the server may still answer
  // through it.
  void SetPipe(TMessagePipe* aPipe) { fPipe = aPipe; }
  TMessagePipe* GetPipe() const { return fPipe; }

  // Answers the current pipe's request with aResult; aNextSignal is the
  // server's signal to wait on next, null when the outer request is
  // answered, which ends the pipe's time as the current connection.
  // Nothing when there is no pipe.
  void Answer(TInt aResult, TSignal* aNextSignal);
  // The server's hand-over loop: waits on aSignal and executes the nested
  // requests of the running event until the event has finished, serving
  // meanwhile as ServeUntil does (a callback may run an event loop of its
  // own that waits for a timer, input or another thread).
  void WaitForResult(TSignal& aSignal);
  // Answers the current pipe's request as failed, after its handler left
  // with aError: the result is 0 and the pipe carries the code.
  void Fail(TInt aError, TSignal* aNextSignal);

private:
  // An event handed to a requesting thread, from Send until the event has
  // finished; it lives on the server's stack, innermost first in the
  // provider's list. fWaitingOn is the signal the thread completes next
  // (none while one of its nested requests executes and after the event
  // has finished), fNext the signal of its nested requests' answers, and
  // fFinished completes when the event has finished.
  struct THandOver {
    TMessagePipe* fPipe;
    TSignal* fWaitingOn;
    TSignal fNext;
    TRequestStatus fFinished;
    THandOver* fOuter;
  };
  // ServeUntil's round: takes the completion of a waiting hand-over's
  // signal, if any; non-zero when one was taken.
  static TInt ServeHandOver(TAny* aProvider);
  void Completed(THandOver& aHandOver);

  mutable TMessagePipe* fPipe;
  TavoServer* fServer;
  THandOver* fHandOvers;
};

#endif
