// The key-event state machine. The platform reports one key press as up to
// three events: key down, the character it produces (repeated while the key
// is held, or alone for input without a physical key, such as a soft
// keyboard) and key up. Java expects key-down and key-up events only: the
// machine decides from the previous and the current platform event which
// Java events to post.
#ifndef UIQKEYEVENTHANDLER_H
#define UIQKEYEVENTHANDLER_H

#include <e32def.h>
#include <w32std.h>

#include "lifewatch.h"

class CallbackTarget;
class CEventPoster;

class UiqKeyEventHandler {
public:
  enum KeyEventAction {
    ActionUp,
    ActionSoftKeyboard,
    ActionConditionalDown,
    ActionTriggerOn,
    ActionTriggerOff,
    ActionUnknown,
  };

  explicit UiqKeyEventHandler(CEventPoster* aEventPoster);

  // Posts the Java key events that the event gives for the target. The
  // previous event is shared by all components; an event without a target
  // changes nothing, not even the previous event.
  void handleEvent(CallbackTarget* aTarget, const TKeyEvent& aEvent, TEventCode aType);
  // The watches on the machine across the events it posts (TLifeWatch).
  TLifeWatchers& Watchers() const { return fWatchers; }

private:
  void action(KeyEventAction aAction, unsigned int aKeyCode, int aScanCode, unsigned int aModifiers);
  // Each answers whether the machine is still there after its event.
  TBool sendDown(unsigned short aChar, int aKeycode, int aModifiers);
  TBool sendUp(unsigned short aChar, int aKeycode, int aModifiers);
  TBool send(TInt aType, TEventCode aEventCode, unsigned short aChar, int aKeycode, int aModifiers);
  void saveLastInput(TEventCode aType, unsigned int aKeyCode, int aScanCode, unsigned int aModifiers);

  CEventPoster* fEventPoster;
  CallbackTarget* fCurrentTarget;
  TKeyEvent fCurrentEvent;
  TEventCode fLastType;
  TUint32 fLastKeyCode;
  TInt fLastScanCode;
  TUint32 fLastModifiers;
  mutable TLifeWatchers fWatchers;
};

#endif
