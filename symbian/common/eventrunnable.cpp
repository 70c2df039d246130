// Event runnables: the base with its validity check and read lock, and the
// integer, key and display-timer events.
#include <eventrunnable.h>

#include <callbacks.h>
#include <tavoclientsession.h>

#include "eventposter.h"
#include "widgetpeer.h"

namespace {

// Component request: the peer processes a key natively (i1 the key event,
// i2 the event code).
const TInt KComponentProcessKeyEvent = 0x30014;

}  // namespace

EventRunnable::EventRunnable() { Init(nullptr); }

EventRunnable::EventRunnable(CallbackTarget* aTarget) { Init(aTarget); }

void EventRunnable::Init(CallbackTarget* aTarget) {
  fPrev = nullptr;
  fNext = nullptr;
  fEventPoster = nullptr;
  fWidget = aTarget ? static_cast<CWidgetPeer*>(Address32::ToAddress(TUint32(getWidgetHandle(aTarget)))) : nullptr;
  // The target is taken from the widget when the event runs.
  fTarget = nullptr;
}

void EventRunnable::Run() {
  if (IsExecuteAllowed()) {
    Execute();
    ExecuteComplete();
  }
}

void EventRunnable::Execute() {}

TBool EventRunnable::IsExecuteAllowed() {
  if (!fEventPoster->widgetLockIfValid(fWidget)) {
    return EFalse;
  }
  fTarget = fWidget->getData();
  if (!fTarget) {
    fEventPoster->widgetUnlock(fWidget);
    return EFalse;
  }
  return ETrue;
}

void EventRunnable::ExecuteComplete() { CEventPoster::widgetUnlock(fEventPoster, fWidget); }

void EventRunnable::Remove() {
  if (fPrev) {
    fPrev->fNext = fNext;
  }
  if (fNext) {
    fNext->fPrev = fPrev;
  }
}

void EventRunnable::InsertAfter(EventRunnable* aEvent) {
  aEvent->fNext = this;
  fPrev = aEvent;
}

template <std::size_t... KIndex> void IntegerCallbackRunnable::Call(std::index_sequence<KIndex...>) {
  std::get<sizeof...(KIndex)>(fCallbacks)(fTarget, fArg[KIndex]...);
}

void IntegerCallbackRunnable::Execute() {
  // Calls the slot whose arity equals the count; no slot matches a count
  // outside 0 to 5.
  [this]<std::size_t... KArity>(std::index_sequence<KArity...>) {
    (void)((fArgCount == TInt(KArity) && (Call(std::make_index_sequence<KArity>()), true)) || ...);
  }
  (std::make_index_sequence<KMaxArgs + 1>());
}

KeyCallbackRunnable::KeyCallbackRunnable(CallbackTarget* aTarget, TInt aType, TUint16 aChar, TInt aKeycode, TInt aMods,
                                         const TKeyEvent& aEvent, TEventCode aEventCode)
    : EventRunnable(aTarget),
      fEvent(aEvent),
      fEventCode(aEventCode),
      fType(aType),
      fChar(aChar),
      fKeycode(aKeycode),
      fMods(aMods) {}

void KeyCallbackRunnable::Execute() {
  if (ControlKeyCallback(fTarget, fType, fChar, fKeycode, fMods)) {
    return;
  }
  // Java left the key alone: the control handles it natively. Run from a
  // request pipe, this is a nested request of the running thread.
  if (TavoClientSession* session = GetClientSession()) {
    session->SendMessageAndWait(KComponentProcessKeyEvent, getWidgetHandle(fTarget), TInt(Address32::ToValue(&fEvent)),
                                fEventCode, 0);
  }
}

DisplayTimerRunnable::DisplayTimerRunnable(TInt aDisplayHandle, TInt aTimerId)
    : fDisplayHandle(aDisplayHandle), fTimerId(aTimerId) {}

void DisplayTimerRunnable::Run() { DisplayTimerCallback(fDisplayHandle, fTimerId); }
