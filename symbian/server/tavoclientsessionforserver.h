// The client of the user-interface thread itself: its requests run at once
// through the dispatcher, without the channel. Its session handle is never
// connected.
#ifndef TAVOCLIENTSESSIONFORSERVER_H
#define TAVOCLIENTSESSIONFORSERVER_H

#include <tavoclientsession.h>

class TavoServer;

class TavoClientSessionForServer : public TavoClientSession {
public:
  explicit TavoClientSessionForServer(TavoServer* aServer) : fServer(aServer) {}
  // Both leave with the handler's leave; image requests leave with -1.
  TInt SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) override;
  virtual TInt SendMessage(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3);
  // The server that installed the client deletes it when it goes.
  void Release() override {}

private:
  TavoServer* fServer;
};

#endif
