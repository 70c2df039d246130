/*
 * Implements the recording fakes. Each Java up-call becomes a "Name(target,arguments)" string
 * appended to the shared call list, and Calls() joins that list for tests to compare. One mutex
 * guards the list, so records and reads never interleave. The test connection passes serving and
 * sending to hooks a test sets, or else waits on the request and runs each event at once. Property
 * queries and session lookup answer from whatever the test put into Fakes().
 */
#include "toolkitfakes.h"

#include <eventrunnable.h>
#include <tavoclientsession.h>

#include <mutex>

namespace {

std::mutex gCallsLock;

// Writes the target's name, or "none" for a null target, then each integer argument after a comma,
// in order. For example, ListCallback on target "w" with 3 and 1 gives "ListCallback(w,3,1)".
template <typename... TInts> void Record(const char* aName, CallbackTarget* aTarget, TInts... aArgs) {
  std::string call = std::string(aName) + "(" + (aTarget ? aTarget->name : "none");
  ((call += "," + std::to_string(aArgs)), ...);
  {
    // Only the push is locked, and onCallback runs after the lock is released, so a hook may call
    // Calls() without blocking on this non-recursive mutex.
    std::lock_guard lock(gCallsLock);
    Fakes().calls.push_back(call + ")");
  }
  if (Fakes().onCallback) {
    Fakes().onCallback();
  }
}

}  // namespace

// A function-local static is built on first use, so it exists before any test's setup; tests reset
// it by assigning a fresh value.
TToolkitFakes& Fakes() {
  static TToolkitFakes fakes;
  return fakes;
}

std::string Calls() {
  std::lock_guard lock(gCallsLock);
  std::string joined;
  for (const std::string& call : Fakes().calls) {
    // Separates entries with single spaces and adds none at the start: calls A and B give "A B".
    joined += joined.empty() ? call : " " + call;
  }
  return joined;
}

MConnection* TTestConnection::getCurrentConnection() const {
  // Reports itself as current only while iCurrent is set. The cast is needed because the method is
  // const but returns a non-const pointer.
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
    // Without a hook, the event runs at once and is deleted here, so the connection takes
    // ownership of every event it is given.
    aEvent->Run();
    delete aEvent;
  }
}

extern "C" {

int getWidgetHandle(CallbackTarget* aTarget) { return aTarget->widgetHandle; }

void ButtonCallback(CallbackTarget* aTarget) { Record("ButtonCallback", aTarget); }
void ListCallback(CallbackTarget* aTarget, int aIndex, int aType) { Record("ListCallback", aTarget, aIndex, aType); }
void ShellCallback(CallbackTarget* aTarget, int aEvent) { Record("ShellCallback", aTarget, aEvent); }
void ScrollbarCallback(CallbackTarget* aTarget, int aValue, int aActionType) {
  Record("ScrollbarCallback", aTarget, aValue, aActionType);
}
void ChoiceCallback(CallbackTarget* aTarget, int aIndex) { Record("ChoiceCallback", aTarget, aIndex); }
int ControlKeyCallback(CallbackTarget* aTarget, int aType, unsigned short aCharacter, int aKeycode, int aModifiers) {
  // Records without Record: it dereferences aTarget, so it needs a target, and it skips
  // onCallback. It returns keyConsumed, so each test chooses whether the key is taken.
  std::lock_guard lock(gCallsLock);
  Fakes().calls.push_back("ControlKeyCallback(" + std::string(aTarget->name) + "," + std::to_string(aType) + "," +
                          std::to_string(aCharacter) + "," + std::to_string(aKeycode) + "," +
                          std::to_string(aModifiers) + ")");
  return Fakes().keyConsumed;
}
void TextModifyCallback(CallbackTarget* aTarget) { Record("TextModifyCallback", aTarget); }
void PointerCallback(CallbackTarget* aTarget, int aType, int aX, int aY, int aButton, int aModifiers) {
  Record("PointerCallback", aTarget, aType, aX, aY, aButton, aModifiers);
}
void MenuSelectionCallback(CallbackTarget* aTarget, int aModifiers) {
  Record("MenuSelectionCallback", aTarget, aModifiers);
}
void FocusCallback(CallbackTarget* aTarget, int aType) { Record("FocusCallback", aTarget, aType); }
void PaintCallback(CallbackTarget* aTarget, int aX, int aY, int aWidth, int aHeight) {
  Record("PaintCallback", aTarget, aX, aY, aWidth, aHeight);
}
void ShellResizeCallback(CallbackTarget* aTarget, int aWidth, int aHeight) {
  Record("ShellResizeCallback", aTarget, aWidth, aHeight);
}
void ShellMoveCallback(CallbackTarget* aTarget, int aX, int aY) { Record("ShellMoveCallback", aTarget, aX, aY); }
// Has no target, so the record starts with the display handle; like ControlKeyCallback, it does
// not call onCallback.
void DisplayTimerCallback(int aDisplayHandle, int aTimerId) {
  std::lock_guard lock(gCallsLock);
  Fakes().calls.push_back("DisplayTimerCallback(" + std::to_string(aDisplayHandle) + "," + std::to_string(aTimerId) +
                          ")");
}
void ComboCallback(CallbackTarget* aTarget, int aType) { Record("ComboCallback", aTarget, aType); }

TavoClientSession* GetClientSession() { return Fakes().session; }

// Calls the test's property hook only when one is set and a property is given; otherwise aCallback
// is never called.
void Info_GetProperty(int, const TDesC16* aProperty, TStringCallback aCallback, void* aUserData) {
  if (Fakes().property && aProperty) Fakes().property(*aProperty, aCallback, aUserData);
}
}
