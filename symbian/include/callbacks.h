// The up-calls into Java that events make: each calls the Java method
// registered for its event id on the widget's Java object (the display's
// for the timer).
#ifndef CALLBACKS_H
#define CALLBACKS_H

#include <e32cmn.h>

class CallbackLookup;
class CallbackTarget;

extern "C" {

// Receives the answer of a property query: a view of the Java string,
// valid only during the call (isNull 0), or null (isNull 1).
typedef void (*TStringCallback)(const TDesC16* aValue, int aIsNull, void* aUserData);
// Asks the Java display object for a property's value (the method
// registered under the property id) and hands the answer to aCallback
// before returning; the callback is not called when nothing can be asked.
// Attaches a thread that is not attached for the call.
void Info_GetProperty(int aDisplayHandle, const TDesC16* aProperty, TStringCallback aCallback, void* aUserData);

// The handle of the widget peer the target belongs to.
int getWidgetHandle(CallbackTarget* aTarget);
// Frees a target that its widget still had when it was disposed, with its
// reference to the Java object, through the VM of aLookup, the display's
// registry (nothing without one). Attaches a thread that is not attached
// for the call.
void releaseCallbackTarget(CallbackLookup* aLookup, CallbackTarget* aTarget);

void ButtonCallback(CallbackTarget* aTarget);
void ListCallback(CallbackTarget* aTarget, int aIndex, int aType);
void ShellCallback(CallbackTarget* aTarget, int aEvent);
void ScrollbarCallback(CallbackTarget* aTarget, int aValue, int aActionType);
void ChoiceCallback(CallbackTarget* aTarget, int aIndex);
// Non-zero when the Java side consumed the key.
int ControlKeyCallback(CallbackTarget* aTarget, int aType, unsigned short aCharacter, int aKeycode, int aModifiers);
void TextModifyCallback(CallbackTarget* aTarget);
void PointerCallback(CallbackTarget* aTarget, int aType, int aX, int aY, int aButton, int aModifiers);
void MenuSelectionCallback(CallbackTarget* aTarget, int aModifiers);
void FocusCallback(CallbackTarget* aTarget, int aType);
void PaintCallback(CallbackTarget* aTarget, int aX, int aY, int aWidth, int aHeight);
void ShellResizeCallback(CallbackTarget* aTarget, int aWidth, int aHeight);
void ShellMoveCallback(CallbackTarget* aTarget, int aX, int aY);
void DisplayTimerCallback(int aDisplayHandle, int aTimerId);
void ComboCallback(CallbackTarget* aTarget, int aType);
}

#endif
