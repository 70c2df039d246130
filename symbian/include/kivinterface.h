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

// Closes and deletes the calling thread's session and empties its slot
// (inside one of the thread's requests, when the outer request returns);
// nothing when the slot is empty or holds the user-interface thread's own
// client, which its server owns.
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

// The selected indices, a heap array the caller frees with
// freeNativeIntArray (*aShouldFree 1); *aLength is the number the list
// wrote. Without memory: null, length 0, flag 0.
int* List_GetSelectionIndices(int aHandle, int* aLength, int* aShouldFree, KIV_ErrorStruct* aError);

// The texts of a combo and of a text component (in the Java form: line
// breaks as Java's line separator), buffers the caller frees
// (*aShouldFreeResult 1); null with the flag 0 without memory.
TDesC16* Combo_GetText(int aHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError);
TDesC16* AbstractTextComponent_GetText(int aTextComponentHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError);
TDesC16* AbstractTextComponent_GetSelectionText(int aTextComponentHandle, int* aShouldFreeResult,
                                                KIV_ErrorStruct* aError);
// The platform's line separator U+2028, a buffer the caller frees.
TDesC16* AbstractTextComponent_GetDelimiter(int* aShouldFreeResult, KIV_ErrorStruct* aError);
// 32767, without a request.
int AbstractTextComponent_GetDefaultTextLimit(KIV_ErrorStruct* aError);
// The width hint is not used: the control's minimum size.
void AbstractTextComponent_GetMinimumSize(int aHandle, int aWidth, int* aReturnX, int* aReturnY,
                                          KIV_ErrorStruct* aError);

// A heap array of aLength / 2 points from x, y pairs, freed with User::Free;
// null without memory, or with aCheckRange when an x is the largest or the
// smallest int.
TPoint* convertToPointArray(const int* aPointPairArray, int aLength, int aCheckRange);
// The polygons are not drawn when a point fails the range check; a
// polyline takes every point.
void Graphics_DrawPolyline(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError);
void Graphics_DrawPolygon(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError);
void Graphics_FillPolygon(int aGraphicsHandle, int* aPointPairArray, int aLength, KIV_ErrorStruct* aError);

// An image from indexed pixel rows (aScanlineLength bytes each) and its
// palette of aPaletteSize entries; the device's handle is not used.
int Image_NewFromByteData(int aDeviceHandle, int aWidth, int aHeight, TUint8* aImageData, int aScanlineLength,
                          int aDepth, TUint8* aIndexedReds, TUint8* aIndexedGreens, TUint8* aIndexedBlues,
                          int aPaletteSize, int aTransparentPixel, KIV_ErrorStruct* aError);
// 1 when the image has more than 8 bits per pixel.
int Image_IsDirect(int aImageHandle, KIV_ErrorStruct* aError);

// The chosen file's name (after the path's last backslash) as a list of
// one entry, and its folder (before it; empty without one); null with the
// flag 0 when no file was chosen.
CDesC16Array* FileDialog_GetFileNames(int aPeerHandle, int* aShouldFree, KIV_ErrorStruct* aError);
TDesC16* FileDialog_GetFilterPath(int aDialogHandle, int* aShouldFreeResult, KIV_ErrorStruct* aError);

// Plays aLength bytes at aData aRepeatCount times; nothing for a negative
// length. The sound fills the error record when it cannot copy the data.
void Sound_Play(int aHandle, TUint8* aData, int aLength, int aRepeatCount, KIV_ErrorStruct* aError);

// The colour's components, read from the colour itself without a request.
int Color_GetRed(int aHandle, KIV_ErrorStruct* aError);
int Color_GetGreen(int aHandle, KIV_ErrorStruct* aError);
int Color_GetBlue(int aHandle, KIV_ErrorStruct* aError);
}

#endif
