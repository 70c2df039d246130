// The user-interface thread's own client: requests run at once, in this
// thread, without the channel.
#include "tavoclientsessionforserver.h"

#include <tavoserver.h>

TInt TavoClientSessionForServer::SendMessageAndWait(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return fServer->ServiceDispatchL(aCode, a0, a1, a2, a3);
}

TInt TavoClientSessionForServer::SendMessage(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return fServer->ServiceDispatchL(aCode, a0, a1, a2, a3);
}
