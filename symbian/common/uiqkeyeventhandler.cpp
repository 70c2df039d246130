// The key-event state machine: the decision table over the previous and the
// current platform event, and the Java key events each decision posts.
#include "uiqkeyeventhandler.h"

#include <callbacks.h>
#include <eventrunnable.h>
#include <kivaddress.h>

#include "eventposter.h"
#include "inputtranslation.h"
#include "widgetpeer.h"

#include <array>

namespace {

// The scan codes of the modifier keys that report down and up to Java:
// left Shift and right Func.
const TInt KLeftShiftScanCode = 0x12;
const TInt KRightFuncScanCode = 0x19;

// Both bits set: a key event without a key code stands for the previous
// key's code.
const TUint KPreviousKeyCodeModifiers = 0x3000;
// All bits set in the previous event: a key-up reports the previous key's
// code.
const TUint KPreviousKeyUpModifiers = 0x40003000;

// Java key codes of lower-case letters, reported in upper case.
const TInt KJavaLowerA = 0x61;
const TInt KJavaLowerZ = 0x7A;
const TInt KJavaCaseOffset = 0x20;

// Java key event types.
const TInt KJavaKeyDown = 1;
const TInt KJavaKeyUp = 2;

TBool isModifier(TInt aScanCode) { return aScanCode == KLeftShiftScanCode || aScanCode == KRightFuncScanCode; }

typedef UiqKeyEventHandler H;

// The decision by current event (rows) and previous event (columns), both
// EEventKey, EEventKeyUp, EEventKeyDown in this order. ActionUnknown, which
// sends nothing, also stands for the pairs that make no decision.
const TInt KFirstCode = EEventKey;
const TInt KLastCode = EEventKeyDown;
const std::array<std::array<H::KeyEventAction, 3>, 3> KDecisions = {{
    {H::ActionSoftKeyboard, H::ActionSoftKeyboard, H::ActionConditionalDown},  // EEventKey
    {H::ActionUp, H::ActionUnknown, H::ActionTriggerOff},                      // EEventKeyUp
    {H::ActionTriggerOn, H::ActionTriggerOn, H::ActionUnknown},                // EEventKeyDown
}};

TBool IsKeyCode(TInt aCode) { return aCode >= KFirstCode && aCode <= KLastCode; }

}  // namespace

UiqKeyEventHandler::UiqKeyEventHandler(CEventPoster* aEventPoster)
    : fEventPoster(aEventPoster),
      fCurrentTarget(nullptr),
      fCurrentEvent(),
      fLastType(EEventKeyUp),
      fLastKeyCode(0),
      fLastScanCode(0),
      fLastModifiers(0) {}

void UiqKeyEventHandler::handleEvent(CallbackTarget* aTarget, const TKeyEvent& aEvent, TEventCode aType) {
  if (!aTarget) {
    return;
  }
  // A key that a callback posts runs the machine again from inside send
  // (the callback ran in the requesting thread): it gives the key it
  // interrupted its target and event back, for the up that may follow.
  CallbackTarget* const interruptedTarget = fCurrentTarget;
  const TKeyEvent interruptedEvent = fCurrentEvent;
  fCurrentTarget = aTarget;
  fCurrentEvent = aEvent;
  const TEventPosterRef poster(fEventPoster);
  if (IsKeyCode(aType) && IsKeyCode(fLastType)) {
    action(KDecisions[aType - KFirstCode][fLastType - KFirstCode], aEvent.iCode, aEvent.iScanCode, aEvent.iModifiers);
  }
  if (poster.IsLive()) {
    saveLastInput(aType, aEvent.iCode, aEvent.iScanCode, aEvent.iModifiers);
    fCurrentTarget = interruptedTarget;
    fCurrentEvent = interruptedEvent;
  }
}

TEventCode UiqKeyEventHandler::postedEventCode(const TKeyEvent& aEvent, TEventCode aJavaEventCode) {
  return aJavaEventCode == EEventKeyDown && !isModifier(aEvent.iScanCode) ? EEventKey : aJavaEventCode;
}

void UiqKeyEventHandler::action(KeyEventAction aAction, unsigned int aKeyCode, int aScanCode, unsigned int aModifiers) {
  TInt keycode;
  if (aKeyCode != 0) {
    keycode = InputTranslation::convertToJavaKeyCode2(TInt(aKeyCode));
  } else if ((aModifiers & KPreviousKeyCodeModifiers) == KPreviousKeyCodeModifiers) {
    keycode = InputTranslation::convertToJavaKeyCode2(TInt(fLastKeyCode));
  } else if (aScanCode != 0) {
    keycode = InputTranslation::convertToJavaKeyCode(aScanCode);
  } else {
    keycode = InputTranslation::convertToJavaKeyCode(fLastScanCode);
  }
  if (keycode >= KJavaLowerA && keycode <= KJavaLowerZ) {
    keycode -= KJavaCaseOffset;
  }
  const TInt modifiers = InputTranslation::convertToJavaModifiers(aModifiers);
  const TUint16 character = TUint16(aKeyCode != 0 ? aKeyCode : fLastKeyCode);

  switch (aAction) {
    case ActionUp:
      if (!isModifier(aScanCode)) {
        if ((fLastModifiers & KPreviousKeyUpModifiers) == KPreviousKeyUpModifiers) {
          keycode = InputTranslation::convertToJavaKeyCode2(TInt(fLastKeyCode));
        }
        sendUp(character, keycode, modifiers);
      }
      break;
    case ActionSoftKeyboard:
      if (sendDown(character, keycode, modifiers)) {
        sendUp(character, keycode, modifiers);
      }
      break;
    case ActionConditionalDown:
      if (!isModifier(aScanCode)) {
        sendDown(character, keycode, modifiers);
      }
      break;
    case ActionTriggerOn:
      if (isModifier(aScanCode)) {
        sendDown(character, keycode, modifiers);
      }
      break;
    case ActionTriggerOff:
      if (isModifier(aScanCode)) {
        sendUp(character, keycode, modifiers);
      }
      break;
    case ActionUnknown:
      break;
  }
}

TBool UiqKeyEventHandler::sendDown(unsigned short aChar, int aKeycode, int aModifiers) {
  return send(KJavaKeyDown, EEventKeyDown, aChar, aKeycode, aModifiers);
}

TBool UiqKeyEventHandler::sendUp(unsigned short aChar, int aKeycode, int aModifiers) {
  return send(KJavaKeyUp, EEventKeyUp, aChar, aKeycode, aModifiers);
}

TBool UiqKeyEventHandler::send(TInt aType, TEventCode aEventCode, unsigned short aChar, int aKeycode, int aModifiers) {
  const TEventPosterRef poster(fEventPoster);
  CallbackTarget* target = fCurrentTarget;
  CWidgetPeer* widget = AddressOf<CWidgetPeer>(getWidgetHandle(target));
  fEventPoster->PostWidgetEvent(
      new (ELeave) KeyCallbackRunnable(target, aType, aChar, aKeycode, aModifiers, fCurrentEvent, aEventCode), target);
  // A target of no widget gives events that never run: nothing to lose.
  return widget ? poster.widgetHasTarget(widget, target) : poster.IsLive();
}

void UiqKeyEventHandler::saveLastInput(TEventCode aType, unsigned int aKeyCode, int aScanCode,
                                       unsigned int aModifiers) {
  fLastType = aType;
  fLastKeyCode = aKeyCode;
  fLastScanCode = aScanCode;
  fLastModifiers = aModifiers;
}
