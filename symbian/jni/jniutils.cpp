// Per-thread access to the toolkit server: each Java thread's client
// session lives in the library's thread-local slot of that thread.
#include <kivinterface.h>
#include <tavoclientsession.h>

#include <e32base.h>

extern "C" {

TavoClientSession* GetClientSession() {
  if (TavoClientSession* session = static_cast<TavoClientSession*>(Dll::Tls())) {
    return session;
  }
  TavoClientSession* session = nullptr;
  TRAPD(error, session = new (ELeave) TavoClientSession);
  if (error != KErrNone) {
    return nullptr;
  }
  // A session that did not connect is not kept: the thread's next call
  // tries again (the server may not have been running yet).
  if (session->Connect() != KErrNone || Dll::SetTls(session) != KErrNone) {
    session->Close();
    delete session;
    return nullptr;
  }
  return session;
}

void ReleaseClientSession() {
  if (TavoClientSession* session = static_cast<TavoClientSession*>(Dll::Tls())) {
    session->Close();
    delete session;
    Dll::SetTls(nullptr);
  }
}
}
