// Event runnables: the base with its validity check and read lock, and the
// integer, key and display-timer events.
#include <eventrunnable.h>

#include <callbacks.h>
#include <kivrequests.h>
#include <tavoclientsession.h>

#include "eventposter.h"
#include "widgetpeer.h"

EventRunnable::EventRunnable() { Init(nullptr); }

EventRunnable::EventRunnable(CallbackTarget* aTarget) { Init(aTarget); }

void EventRunnable::Init(CallbackTarget* aTarget) {
  fPrev = nullptr;
  fNext = nullptr;
  fEventPoster = TEventPosterRef();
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
  if (!fEventPoster.widgetLockIfValid(fWidget)) {
    return EFalse;
  }
  fTarget = fWidget->getData();
  if (!fTarget) {
    fEventPoster.widgetUnlock(fWidget);
    return EFalse;
  }
  return ETrue;
}

void EventRunnable::ExecuteComplete() { fEventPoster.widgetUnlock(fWidget); }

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
  // Java left the key alone: the control handles it natively, unless the
  // listener cleared the target (and freed it) on its way to disposing the
  // widget, or disposed the display. The read lock this event holds keeps
  // other threads from doing so from now on. Run from a request pipe, the
  // request is a nested one of the running thread.
  if (!fEventPoster.widgetHasTarget(fWidget, fTarget)) {
    return;
  }
  if (TavoClientSession* session = GetClientSession()) {
    session->SendMessageAndWait(EControl_ProcessKeyEvent, TInt(Address32::ToValue(fWidget)),
                                TInt(Address32::ToValue(&fEvent)), fEventCode, 0);
  }
}

DisplayTimerRunnable::DisplayTimerRunnable(TInt aDisplayHandle, TInt aTimerId)
    : fDisplayHandle(aDisplayHandle), fTimerId(aTimerId) {}

void DisplayTimerRunnable::Run() { DisplayTimerCallback(fDisplayHandle, fTimerId); }
