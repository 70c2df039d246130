// The toolkit's C interface, as far as the Java bindings' registry and
// session handling use it: plain C functions, one per toolkit operation,
// called by the natives in the calling Java thread.
#ifndef KIVINTERFACE_H
#define KIVINTERFACE_H

#include <kiverror.h>

class CallbackLookup;
class CallbackTarget;

extern "C" {

// Closes and deletes the calling thread's session and empties its slot;
// nothing when the slot is empty.
void ReleaseClientSession();

// Disposes the display (the device) and then releases the calling thread's
// session: its next call connects a new one.
void Device_Dispose(int aDeviceHandle, KIV_ErrorStruct* aError);
// The display has no insets: four zeros.
void Display_GetInsets(int aHandle, int* aReturnLeft, int* aReturnTop, int* aReturnRight, int* aReturnBottom,
                       KIV_ErrorStruct* aError);

// The callback registry of a display: stored in the display by request, read
// from it directly.
void Display_SetCallbacks(int aDisplayHandle, CallbackLookup* aCallbacks);
CallbackLookup* Display_GetCallbacks(int aDisplayHandle);
// Gives the widget's peer a new callback target and returns the previous
// one, which the caller frees.
CallbackTarget* Widget_SetCallbackTarget(int aWidgetHandle, CallbackTarget* aTarget);
int Widget_GetDisplay(int aWidgetHandle);
}

#endif
