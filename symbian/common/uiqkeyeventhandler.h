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

  // The platform event that a Java key event of aJavaEventCode, carrying
  // aEvent, was posted at, under which a key that Java left goes to its
  // control: a key-down is the key event between the down and the up, the
  // one controls act on, but for a modifier key, whose key-down is posted
  // at its down event; a key-up is a key-up. One press so reaches the
  // control as one key event.
  static TEventCode postedEventCode(const TKeyEvent& aEvent, TEventCode aJavaEventCode);

private:
  void action(KeyEventAction aAction, unsigned int aKeyCode, int aScanCode, unsigned int aModifiers);
  // Each answers whether the key's target can take a further event: the
  // event may have run Java code at once (handed to a thread waiting in a
  // request), which may have cleared the target or disposed the display,
  // and this machine with it.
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
};

#endif
