// The toolkit server's current connection: the pipe of the outer request
// being executed, through which events reach the blocked requesting thread.
#ifndef SERVERSIDECONNECTIONPROVIDER_H
#define SERVERSIDECONNECTIONPROVIDER_H

#include <connection.h>
#include <e32std.h>

class TavoServer;
class TMessagePipe;
class TSignal;

class TServerSideConnectionProvider final : public MConnectionProvider, public MConnection {
public:
  explicit TServerSideConnectionProvider(TavoServer* aServer);

  MConnection* getCurrentConnection() const override;
  // Executes the requests of the other Java threads as they arrive, each
  // with its own pipe current, and runs the thread's active objects with
  // none current, until aDone completes.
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
  // requests of the running event until the event has finished.
  void WaitForResult(TSignal& aSignal);
  // Answers the current pipe's request as failed, after its handler left
  // with aError: the result is 0 and the pipe carries the code.
  void Fail(TInt aError, TSignal* aNextSignal);

private:
  mutable TMessagePipe* fPipe;
  TavoServer* fServer;
};

#endif
