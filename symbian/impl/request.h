// The form of nearly every C interface function: one request through the
// calling thread's session.
#ifndef KIV_IMPL_REQUEST_H
#define KIV_IMPL_REQUEST_H

#include <kivaddress.h>
#include <tavoclientsession.h>

// Sends the request and returns its result; 0 without a request when the
// thread has no session (none could be made or connected).
inline TInt KivRequest(TInt aCode, TInt a0 = 0, TInt a1 = 0, TInt a2 = 0, TInt a3 = 0) {
  TavoClientSession* session = GetClientSession();
  return session ? session->SendMessageAndWait(aCode, a0, a1, a2, a3) : 0;
}

#endif
