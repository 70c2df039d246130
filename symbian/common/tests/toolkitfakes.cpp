#include "toolkitfakes.h"

#include <eventposter.h>
#include <tavoclientsession.h>
#include <widgetpeer.h>

TToolkitFakes& Fakes() {
  static TToolkitFakes fakes;
  return fakes;
}

CWidgetPeer* WidgetOf(TInt aHandle) { return reinterpret_cast<CWidgetPeer*>(TUint(aHandle)); }

TBool CEventPoster::widgetLockIfValid(CWidgetPeer* aWidget) {
  if (!Fakes().registered.contains(aWidget)) {
    return EFalse;
  }
  ++Fakes().readLocks[aWidget];
  return ETrue;
}

void CEventPoster::widgetUnlock(CWidgetPeer* aWidget) {
  if (Fakes().registered.contains(aWidget)) {
    --Fakes().readLocks[aWidget];
  }
}

CallbackTarget* CWidgetPeer::getData() const { return Fakes().registered.at(this); }

extern "C" {

int getWidgetHandle(CallbackTarget* aTarget) { return aTarget->widgetHandle; }

int ControlKeyCallback(CallbackTarget* aTarget, int aType, unsigned short aCharacter, int aKeycode,
                       int aModifiers) {
  Fakes().calls.push_back("ControlKeyCallback(" + std::string(aTarget->name) + "," +
                          std::to_string(aType) + "," + std::to_string(aCharacter) + "," +
                          std::to_string(aKeycode) + "," + std::to_string(aModifiers) + ")");
  return Fakes().keyConsumed;
}

void DisplayTimerCallback(int aDisplayHandle, int aTimerId) {
  Fakes().calls.push_back("DisplayTimerCallback(" + std::to_string(aDisplayHandle) + "," +
                          std::to_string(aTimerId) + ")");
}

TavoClientSession* GetClientSession() { return Fakes().session; }
}
