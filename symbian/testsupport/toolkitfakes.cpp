/*
 * Stands in for the Java side that the native toolkit calls back into. Each extern "C" callback
 * formats its arguments as a call string, appends it to the shared Fakes() record under
 * gCallsLock, keeps it as the calling thread's last call, and then runs the test's onCallback
 * hook. Tests read the record through Calls, LastCall and LastCallOfThisThread. The connection,
 * session and property functions use hooks or a session that a test stored in Fakes(), and
 * otherwise fall back to default behaviour.
 */
#include "toolkitfakes.h"

#include <eventrunnable.h>
#include <tavoclientsession.h>

#include <mutex>

namespace {

// Callbacks from several threads append to Fakes().calls while the test thread reads it, so every
// access takes this lock.
std::mutex gCallsLock;
// Kept per thread, so a thread's last call is never overwritten by calls that other threads record
// at the same time.
thread_local std::string tLastCall;

// A null target is recorded as "none".
std::string Name(const CallbackTarget* aTarget) { return aTarget ? aTarget->name : "none"; }

// Records the call as "Name(first,arguments)" and runs the test's code.
template <typename... TInts> void Record(const char* aName, const std::string& aFirst, TInts... aArgs) {
  std::string call = std::string(aName) + "(" + aFirst;
  ((call += "," + std::to_string(aArgs)), ...);
  tLastCall = call + ")";
  {
    std::lock_guard lock(gCallsLock);
    Fakes().calls.push_back(tLastCall);
  }
  // The hook runs after the lock is released, so it may set off further recorded callbacks without
  // deadlocking.
  if (Fakes().onCallback) {
    Fakes().onCallback();
  }
}

}  // namespace

TToolkitFakes& Fakes() {
  // Built on first use and shared by every thread; tests reset it by assigning an empty value.
  static TToolkitFakes fakes;
  return fakes;
}

std::string Calls() {
  std::lock_guard lock(gCallsLock);
  std::string joined;
  for (const std::string& call : Fakes().calls) {
    // Separates calls with single spaces, with no leading space.
    joined += joined.empty() ? call : " " + call;
  }
  return joined;
}

std::string LastCall() {
  std::lock_guard lock(gCallsLock);
  // Yields an empty string when nothing has been recorded yet.
  return Fakes().calls.empty() ? std::string() : Fakes().calls.back();
}

std::string LastCallOfThisThread() { return tLastCall; }

MConnection* TTestConnection::getCurrentConnection() const {
  // Returns null while iCurrent is false, which lets a test act as if no connection is current.
  return iCurrent ? const_cast<TTestConnection*>(this) : nullptr;
}

void TTestConnection::ServeUntil(TRequestStatus& aDone) const {
  if (iServeUntil) {
    iServeUntil(aDone);
  } else {
    User::WaitForRequest(aDone);
  }
}

void TTestConnection::Send(EventRunnable* aEvent) {
  if (iSend) {
    iSend(aEvent);
  } else {
    // Without an iSend hook the event runs at once on the calling thread and is deleted here.
    aEvent->Run();
    delete aEvent;
  }
}

extern "C" {

int getWidgetHandle(CallbackTarget* aTarget) { return aTarget->widgetHandle; }

void ButtonCallback(CallbackTarget* aTarget) { Record("ButtonCallback", Name(aTarget)); }
void ListCallback(CallbackTarget* aTarget, int aIndex, int aType) {
  Record("ListCallback", Name(aTarget), aIndex, aType);
}
void ShellCallback(CallbackTarget* aTarget, int aEvent) { Record("ShellCallback", Name(aTarget), aEvent); }
void ScrollbarCallback(CallbackTarget* aTarget, int aValue, int aActionType) {
  Record("ScrollbarCallback", Name(aTarget), aValue, aActionType);
}
void ChoiceCallback(CallbackTarget* aTarget, int aIndex) { Record("ChoiceCallback", Name(aTarget), aIndex); }
int ControlKeyCallback(CallbackTarget* aTarget, int aType, unsigned short aCharacter, int aKeycode, int aModifiers) {
  Record("ControlKeyCallback", Name(aTarget), aType, TInt(aCharacter), aKeycode, aModifiers);
  // The test's keyConsumed value decides what the caller is told about the key.
  return Fakes().keyConsumed;
}
void TextModifyCallback(CallbackTarget* aTarget) { Record("TextModifyCallback", Name(aTarget)); }
void PointerCallback(CallbackTarget* aTarget, int aType, int aX, int aY, int aButton, int aModifiers) {
  Record("PointerCallback", Name(aTarget), aType, aX, aY, aButton, aModifiers);
}
void MenuSelectionCallback(CallbackTarget* aTarget, int aModifiers) {
  Record("MenuSelectionCallback", Name(aTarget), aModifiers);
}
void FocusCallback(CallbackTarget* aTarget, int aType) { Record("FocusCallback", Name(aTarget), aType); }
void PaintCallback(CallbackTarget* aTarget, int aX, int aY, int aWidth, int aHeight) {
  Record("PaintCallback", Name(aTarget), aX, aY, aWidth, aHeight);
}
void ShellResizeCallback(CallbackTarget* aTarget, int aWidth, int aHeight) {
  Record("ShellResizeCallback", Name(aTarget), aWidth, aHeight);
}
void ShellMoveCallback(CallbackTarget* aTarget, int aX, int aY) { Record("ShellMoveCallback", Name(aTarget), aX, aY); }
void DisplayTimerCallback(int aDisplayHandle, int aTimerId) {
  Record("DisplayTimerCallback", std::to_string(aDisplayHandle), aTimerId);
}
void ComboCallback(CallbackTarget* aTarget, int aType) { Record("ComboCallback", Name(aTarget), aType); }
void releaseCallbackTarget(CallbackLookup*, CallbackTarget* aTarget) { Fakes().released.push_back(Name(aTarget)); }

// A test's own session, else the thread's real one.
TavoClientSession* GetClientSession() {
  return Fakes().session ? Fakes().session : TavoClientSession::OfCallingThread();
}

void ReleaseClientSession() {
  // Only the thread's real session is released; a session that a test supplied is left open.
  if (!Fakes().session) {
    TavoClientSession::ReleaseOfCallingThread();
  }
}

void Info_GetProperty(int, const TDesC16* aProperty, TStringCallback aCallback, void* aUserData) {
  // The property callback is never called unless a test set a hook and the property is non-null.
  if (Fakes().property && aProperty) Fakes().property(*aProperty, aCallback, aUserData);
}
}
