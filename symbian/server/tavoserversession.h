// The server side of one Java thread's client session.
#ifndef TAVOSERVERSESSION_H
#define TAVOSERVERSESSION_H

#include <e32base.h>

class TavoServer;

class TavoServerSession : public CSession2 {
public:
  explicit TavoServerSession(TavoServer* aServer) : fServer(aServer) {}
  // The message's function number is the address of the client's pipe.
  void ServiceL(const RMessage2& aMessage) override;

private:
  TavoServer* fServer;
};

#endif
