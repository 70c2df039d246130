// The toolkit's C interface: plain C functions, one per toolkit operation,
// called by the natives in the calling Java thread. The first argument is
// the handle of the object addressed (0: none, refused before any
// request), the last the caller's error record; results beyond the return
// value go through int pointers. The one-request functions are the rows of
// kivrequests.h; the others are declared below.
#ifndef KIVINTERFACE_H
#define KIVINTERFACE_H

#include <badesca.h>
#include <e32cmn.h>
#include <kiverror.h>
#include <kivrequests.h>

class CallbackLookup;
class CallbackTarget;

#define KIV_DECLARE_REQUEST(aResult, aName, aSender, aCode, aParams, aSlots) aResult aName aParams;

extern "C" {

KIV_ALL_REQUESTS(KIV_DECLARE_REQUEST)

// Closes and deletes the calling thread's session and empties its slot;
// nothing when the slot is empty.
void ReleaseClientSession();

// The callback registry of a display: stored in the display by request
// (Display_SetCallbacks), read from it directly.
CallbackLookup* Display_GetCallbacks(int aDisplayHandle);
// The event loop, in the calling Java thread without a request: runs the
// first queued event (1) or finds none (0); waits until an event is queued
// or another thread wakes the display.
int Display_ReadAndDispatch(int aHandle, KIV_ErrorStruct* aError);
void Display_Sleep(int aHandle, KIV_ErrorStruct* aError);
void Display_Wake(int aHandle, KIV_ErrorStruct* aError);
// The display has no insets: four zeros.
void Display_GetInsets(int aHandle, int* aReturnLeft, int* aReturnTop, int* aReturnRight, int* aReturnBottom,
                       KIV_ErrorStruct* aError);

// The device is the display.
void Device_GetDPI(int aDeviceHandle, int* aDpiX, int* aDpiY, KIV_ErrorStruct* aError);
CDesC16Array* Device_GetTypefaces(int aHandle, int aScalable, int* aShouldFree, KIV_ErrorStruct* aError);
// Disposes the display (the device) and then releases the calling thread's
// session: its next call connects a new one.
void Device_Dispose(int aDeviceHandle, KIV_ErrorStruct* aError);
CDesC16Array* Device_GetTypefaceVariants(int aHandle, TDesC16* aFaceName, int aScalable, int* aShouldFree,
                                         KIV_ErrorStruct* aError);
void Device_GetBounds(int aDeviceHandle, int* aReturnX, int* aReturnY, int* aReturnWidth, int* aReturnHeight,
                      KIV_ErrorStruct* aError);
// 1 when the screen has more than 8 bits per pixel.
int Device_IsDirect(int aDeviceHandle, KIV_ErrorStruct* aError);
// The 16-bit 5-6-5 masks, whatever the screen's depth.
void Device_GetDirectPaletteMasks(int aDeviceHandle, int* aRedMask, int* aGreenMask, int* aBlueMask, int* aAlphaMask,
                                  KIV_ErrorStruct* aError);

int Platform_GetCapability(int aCapability, KIV_ErrorStruct* aError);
// A constant string, not to be freed (*aShouldFreeResult 0).
TDesC16* Platform_GetName(int* aShouldFreeResult, KIV_ErrorStruct* aError);

// The clipboard's text, a buffer the caller frees (*aShouldFreeResult 1).
TDesC16* Clipboard_GetText(int* aShouldFreeResult, KIV_ErrorStruct* aError);

// The width hint is not used: the control's minimum size.
void Label_GetMinimumSize(int aHandle, int aWidth, int* aReturnX, int* aReturnY, KIV_ErrorStruct* aError);

// A buffer of 24 characters with the font's name (*aShouldFreeResult 1).
TDesC16* Font_GetName(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError);

// The colour's components, read from the colour itself without a request.
int Color_GetRed(int aHandle, KIV_ErrorStruct* aError);
int Color_GetGreen(int aHandle, KIV_ErrorStruct* aError);
int Color_GetBlue(int aHandle, KIV_ErrorStruct* aError);
}

#endif
