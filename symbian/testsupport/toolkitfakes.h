// Recording stand-ins for the parts of the toolkit that the event machinery
// calls but that live in other layers: the Java up-calls with their
// callback targets, the per-thread session access (a test's own session or
// the real one), and the server's current connection.
#ifndef TOOLKITFAKES_H
#define TOOLKITFAKES_H

#include <callbacks.h>
#include <connection.h>
#include <e32def.h>
#include <e32std.h>
#include <widgetpeer.h>

#include <functional>
#include <string>
#include <vector>

class TavoClientSession;

class CallbackTarget {
public:
  TInt widgetHandle;
  const char* name;  // how up-calls record it
};

struct TToolkitFakes {
  // Every up-call, as "Name(target,arguments)", from whichever thread.
  std::vector<std::string> calls;
  // The targets that widgets still had when they were disposed, by name,
  // which the toolkit released.
  std::vector<std::string> released;
  // Runs inside every up-call, in the calling thread, after it was
  // recorded; it may make requests, clear targets and dispose anything.
  std::function<void()> onCallback;
  // What ControlKeyCallback answers, read after onCallback ran.
  TInt keyConsumed = 0;
  // What GetClientSession answers; unset, each thread has its real session
  // (made on its first call, released by ReleaseClientSession).
  TavoClientSession* session = nullptr;
  // Answers Info_GetProperty as the Java display object would; unset, no
  // query can run and the callback is not called.
  std::function<void(const TDesC16& aName, TStringCallback aCallback, void* aUserData)> property;
};

// The one set of fakes; reset with Fakes() = {}.
TToolkitFakes& Fakes();
// The calls so far, joined by spaces; the last one alone.
std::string Calls();
std::string LastCall();
// The last up-call of the calling thread, which other threads' calls do
// not change.
std::string LastCallOfThisThread();

// A widget of no particular kind, on no display.
class TTestWidget : public CWidgetPeer {
public:
  using CWidgetPeer::CWidgetPeer;
  CDisplay* getDisplay() const override { return nullptr; }
};

// The widget handle of an object.
inline TInt HandleOf(const void* aObject) { return TInt(Address32::ToValue(aObject)); }

// The server's current connection as a test drives it: a request of thread
// iWaitingThreadId is in progress while iCurrent is set. Send and
// ServeUntil are the test's; by default Send runs and deletes the event at
// once and ServeUntil serves nothing.
class TTestConnection : public MConnectionProvider, public MConnection {
public:
  MConnection* getCurrentConnection() const override;
  void ServeUntil(TRequestStatus& aDone) const override;
  void Send(EventRunnable* aEvent) override;
  TUint32 getWaitingThreadId() override { return iWaitingThreadId; }

  TBool iCurrent = EFalse;
  TUint32 iWaitingThreadId = 0;
  std::function<void(EventRunnable*)> iSend;
  std::function<void(TRequestStatus&)> iServeUntil;
};

#endif
