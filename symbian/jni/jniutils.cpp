// Per-thread access to the toolkit server: each Java thread's client
// session lives in the library's thread-local slot of that thread.
#include <kivinterface.h>
#include <tavoclientsession.h>

extern "C" {

TavoClientSession* GetClientSession() { return TavoClientSession::OfCallingThread(); }

void ReleaseClientSession() { TavoClientSession::ReleaseOfCallingThread(); }
}
