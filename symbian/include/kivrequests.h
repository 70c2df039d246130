// The C interface functions that send one request (or none), one row each:
//   X(result, name, sender, code, parameters, request slots)
// The sender says how the request goes: To sends it to the handle in the
// first slot and refuses a handle of 0 (no request, result 0, out-values
// untouched); Any sends it as it is; None sends nothing and answers 0. The
// slots are i0 to i3 in order, missing ones 0: an int or a pointer passes
// as its 32-bit value, a TPoint, TSize or TRect as the address of a record
// on the caller's stack, and an out-record (TPointOut, TSizeOut, TRectOut,
// TInsetsOut over the int out-parameters) as the address of a record that
// the server fills and that is copied into the out-parameters afterwards.
// RectOf(x, y, width, height) is the rectangle (x, y, x + width, y + height).
//
// kivinterface.h declares every row; each family's source file in
// symbian/impl defines its own rows.
#ifndef KIVREQUESTS_H
#define KIVREQUESTS_H

// The widget's callback accessors take no error record.
#define KIV_WIDGET_REQUESTS(X)                                                                            \
  X(CallbackTarget*, Widget_SetCallbackTarget, To, 0xB0001, (int aWidgetHandle, CallbackTarget* aTarget), \
    (aWidgetHandle, aTarget))                                                                             \
  X(void, Widget_Dispose, To, 0xB0002, (int aWidgetHandle, KIV_ErrorStruct*), (aWidgetHandle))            \
  X(int, Widget_GetDisplay, To, 0xB0003, (int aWidgetHandle), (aWidgetHandle))

#define KIV_CONTROL_REQUESTS(X)                                                                                        \
  X(void, Control_SetBounds, To, 0x30001,                                                                              \
    (int aControlHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct*),                                   \
    (aControlHandle, TPoint(aX, aY), TSize(aWidth, aHeight)))                                                          \
  X(void, Control_SetEnabled, To, 0x30002, (int aControlHandle, int aEnabled, KIV_ErrorStruct*),                       \
    (aControlHandle, aEnabled))                                                                                        \
  X(void, Control_SetForeground, To, 0x30003, (int aControlHandle, int aColorHandle, KIV_ErrorStruct*),                \
    (aControlHandle, aColorHandle))                                                                                    \
  X(void, Control_SetBackground, To, 0x30004, (int aControlHandle, int aColorHandle, KIV_ErrorStruct*),                \
    (aControlHandle, aColorHandle))                                                                                    \
  X(void, Control_SetFont, To, 0x30005, (int aControlHandle, int aFontHandle, KIV_ErrorStruct*),                       \
    (aControlHandle, aFontHandle))                                                                                     \
  X(void, Control_SetVisible, To, 0x30006, (int aControlHandle, int aVisible, KIV_ErrorStruct*),                       \
    (aControlHandle, aVisible))                                                                                        \
  X(void, Control_SetCursor, To, 0x30007, (int aControlHandle, int aCursorHandle, KIV_ErrorStruct*),                   \
    (aControlHandle, aCursorHandle))                                                                                   \
  X(int, Control_ForceFocus, To, 0x30008, (int aControlHandle, KIV_ErrorStruct*), (aControlHandle))                    \
  X(void, Control_GetMinimumSize, To, 0x3000A, (int aControlHandle, int* aWidth, int* aHeight, KIV_ErrorStruct*),      \
    (aControlHandle, TPointOut(aWidth, aHeight)))                                                                      \
  X(void, Control_GetBounds, To, 0x3000B,                                                                              \
    (int aControlHandle, int* aX, int* aY, int* aWidth, int* aHeight, KIV_ErrorStruct*),                               \
    (aControlHandle, TRectOut(aX, aY, aWidth, aHeight)))                                                               \
  X(void, Control_MoveAbove, To, 0x3000C, (int aControlHandle, int aOtherControl, KIV_ErrorStruct*),                   \
    (aControlHandle, aOtherControl))                                                                                   \
  X(int, Control_NewGraphics, To, 0x3000D, (int aControlHandle, KIV_ErrorStruct*), (aControlHandle))                   \
  X(int, Control_GetBackgroundRGB, To, 0x3000E, (int aControlHandle, KIV_ErrorStruct*), (aControlHandle))              \
  X(void, Control_CopyArea, To, 0x3000F,                                                                               \
    (int aControlHandle, int aImageHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct*),                 \
    (aControlHandle, aImageHandle, RectOf(aX, aY, aWidth, aHeight)))                                                   \
  X(int, Control_GetBorderWidth, To, 0x30011, (int aControlHandle, KIV_ErrorStruct*), (aControlHandle))                \
  X(void, Control_SetRedraw, To, 0x30012, (int aControlHandle, int aRedraw, KIV_ErrorStruct*),                         \
    (aControlHandle, aRedraw))                                                                                         \
  X(int, Control_GetForegroundRGB, To, 0x30013, (int aControlHandle, KIV_ErrorStruct*), (aControlHandle))              \
  X(void, Control_Redraw, To, 0x30015, (int aHandle, KIV_ErrorStruct*), (aHandle))                                     \
  X(void, Control_RedrawRegion, To, 0x30016, (int aHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct*), \
    (aHandle, TPoint(aX, aY), TSize(aWidth, aHeight)))                                                                 \
  X(void, Control_SetPointerCapture, To, 0x30017, (int aHandle, int aCapture, KIV_ErrorStruct*), (aHandle, aCapture))  \
  X(void, Control_Update, To, 0x30018, (int aHandle, int aUpdateChildren, KIV_ErrorStruct*),                           \
    (aHandle, aUpdateChildren))                                                                                        \
  X(void, Control_MoveBelow, To, 0x30019, (int aHandle, int aControlHandle, KIV_ErrorStruct*),                         \
    (aHandle, aControlHandle))                                                                                         \
  X(int, Control_GetDefaultFont, To, 0x3001A, (int aHandle, KIV_ErrorStruct*), (aHandle))                              \
  X(int, Control_InheritsBackground, To, 0x3001B, (int aHandle, KIV_ErrorStruct*), (aHandle))                          \
  X(int, Control_IsReparentable, None, 0, (int, KIV_ErrorStruct*), ())                                                 \
  X(int, Control_SetParent, None, 0, (int, int, KIV_ErrorStruct*), ())

#define KIV_COMPOSITE_REQUESTS(X) \
  X(int, Composite_New, To, 0x20001, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))

// The adjustable operations address the scroll bar as a control; the
// scrollable's own handle is not used.
#define KIV_SCROLLABLE_REQUESTS(X)                                                                                    \
  X(void, Scrollable_GetInsets, To, 0xA0001,                                                                          \
    (int aHandle, int* aLeft, int* aTop, int* aRight, int* aBottom, KIV_ErrorStruct*),                                \
    (aHandle, TInsetsOut(aLeft, aTop, aRight, aBottom)))                                                              \
  X(int, Scrollable_GetHorizontalBar, To, 0xA0003, (int aHandle, KIV_ErrorStruct*), (aHandle))                        \
  X(int, Scrollable_GetVerticalBar, To, 0xA0004, (int aHandle, KIV_ErrorStruct*), (aHandle))                          \
  X(void, Scrollable_SetAdjustableEnabled, To, 0x30002, (int, int aAdjustableHandle, int aEnabled, KIV_ErrorStruct*), \
    (aAdjustableHandle, aEnabled))                                                                                    \
  X(void, Scrollable_SetAdjustableVisible, To, 0x30006, (int, int aAdjustableHandle, int aVisible, KIV_ErrorStruct*), \
    (aAdjustableHandle, aVisible))                                                                                    \
  X(void, Scrollable_GetAdjustableBounds, To, 0x3000B,                                                                \
    (int, int aAdjustableHandle, int* aReturnX, int* aReturnY, int* aReturnWidth, int* aReturnHeight,                 \
     KIV_ErrorStruct*),                                                                                               \
    (aAdjustableHandle, TRectOut(aReturnX, aReturnY, aReturnWidth, aReturnHeight)))

#define KIV_SHELL_REQUESTS(X)                                                                                      \
  X(int, Shell_New, To, 0x40001, (int aDisplayHandle, int aStyle, KIV_ErrorStruct*), (aDisplayHandle, aStyle))     \
  X(int, Shell_NewChild, To, 0x40002, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))  \
  X(void, Shell_SetMenuBar, To, 0x40003, (int aShellHandle, int aMenuBarHandle, KIV_ErrorStruct*),                 \
    (aShellHandle, aMenuBarHandle))                                                                                \
  X(int, Shell_GetMinimized, To, 0x40004, (int aShellHandle, KIV_ErrorStruct*), (aShellHandle))                    \
  X(void, Shell_SetMinimized, To, 0x40005, (int aShellHandle, int aMinimized, KIV_ErrorStruct*),                   \
    (aShellHandle, aMinimized))                                                                                    \
  X(void, Shell_SetMaximized, To, 0x40006, (int aShellHandle, int aMaximized, KIV_ErrorStruct*),                   \
    (aShellHandle, aMaximized))                                                                                    \
  X(void, Shell_SetImage, To, 0x40007, (int aShellHandle, int aImageHandle, KIV_ErrorStruct*),                     \
    (aShellHandle, aImageHandle))                                                                                  \
  X(void, Shell_SetText, To, 0x40008, (int aShellHandle, TDesC16* aText, KIV_ErrorStruct*), (aShellHandle, aText)) \
  X(int, Shell_GetMaximized, To, 0x4000A, (int aShellHandle, KIV_ErrorStruct*), (aShellHandle))                    \
  X(void, Shell_Close, None, 0, (int, KIV_ErrorStruct*), ())                                                       \
  X(void, Shell_SetResizable, None, 0, (int, int, KIV_ErrorStruct*), ())                                           \
  X(void, Shell_SetDefaultButton, None, 0, (int, int, KIV_ErrorStruct*), ())

#define KIV_LABEL_REQUESTS(X)                                                                                      \
  X(int, Label_New, To, 0x10001, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))       \
  X(void, Label_SetText, To, 0x10002, (int aHandle, TDesC16* aText, KIV_ErrorStruct*), (aHandle, aText))           \
  X(void, Label_SetAlignment, To, 0x10003, (int aHandle, int aAlignment, KIV_ErrorStruct*), (aHandle, aAlignment)) \
  X(void, Label_SetImage, To, 0x10004, (int aHandle, int aImageHandle, KIV_ErrorStruct*), (aHandle, aImageHandle))

#define KIV_SEPARATOR_REQUESTS(X) \
  X(int, Separator_New, To, 0x240001, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))

#define KIV_BUTTON_REQUESTS(X)                                                                       \
  X(void, Button_SetLabel, To, 0x140001, (int aButtonHandle, TDesC16* aLabel, KIV_ErrorStruct*),     \
    (aButtonHandle, aLabel))                                                                         \
  X(void, Button_SetSelection, To, 0x140002, (int aButtonHandle, int aIsSelected, KIV_ErrorStruct*), \
    (aButtonHandle, aIsSelected))                                                                    \
  X(void, Button_SetAlignment, To, 0x140003, (int aButtonHandle, int aAlignment, KIV_ErrorStruct*),  \
    (aButtonHandle, aAlignment))                                                                     \
  X(void, Button_SetImage, To, 0x140006, (int aButtonHandle, int aImageHandle, KIV_ErrorStruct*),    \
    (aButtonHandle, aImageHandle))

// The check box and the radio button do not send their style.
#define KIV_PUSHBUTTON_REQUESTS(X) \
  X(int, PushButton_New, To, 0x130001, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))
#define KIV_TOGGLEBUTTON_REQUESTS(X) \
  X(int, ToggleButton_New, To, 0x160001, (int aParentHandle, int aStyle, KIV_ErrorStruct*), (aParentHandle, aStyle))
#define KIV_CHECKBOX_REQUESTS(X) \
  X(int, Checkbox_New, To, 0x1C0001, (int aParentHandle, int, KIV_ErrorStruct*), (aParentHandle))
#define KIV_RADIOBUTTON_REQUESTS(X) \
  X(int, RadioButton_New, To, 0x1E0001, (int aParentHandle, int, KIV_ErrorStruct*), (aParentHandle))

// Display_SetCallbacks takes no error record.
#define KIV_DISPLAY_REQUESTS(X)                                                                                      \
  X(int, Display_New, Any, 0x50001, (KIV_ErrorStruct*), ())                                                          \
  X(void, Display_Beep, To, 0x50003, (int aHandle, KIV_ErrorStruct*), (aHandle))                                     \
  X(int, Display_GetSystemColor, To, 0x50004, (int aHandle, int aId, KIV_ErrorStruct*), (aHandle, aId))              \
  X(void, Display_SetCallbacks, To, 0x50005, (int aDisplayHandle, CallbackLookup* aCallbacks),                       \
    (aDisplayHandle, aCallbacks))                                                                                    \
  X(void, Display_StartTimer, To, 0x5000B, (int aHandle, int aMilliseconds, int aTimerId, KIV_ErrorStruct*),         \
    (aHandle, aMilliseconds, aTimerId))                                                                              \
  X(int, Display_GetDoubleClickTime, To, 0x5000C, (int aHandle, KIV_ErrorStruct*), (aHandle))                        \
  X(void, Display_SetAppName, Any, 0x5000D, (TDesC16 * aName, KIV_ErrorStruct*), (aName))                            \
  X(int, Display_PostKeyEvent, To, 0x5000E,                                                                          \
    (int aHandle, int aKeyEventType, int aKeyCode, TText16 aCharacter, KIV_ErrorStruct*),                            \
    (aHandle, aKeyEventType, aKeyCode, aCharacter))                                                                  \
  X(int, Display_PostPointerEvent, To, 0x5000F, (int aHandle, int aPointerEventType, int aButton, KIV_ErrorStruct*), \
    (aHandle, aPointerEventType, aButton))                                                                           \
  X(int, Display_PostPointerMoveEvent, To, 0x50010, (int aHandle, int aX, int aY, KIV_ErrorStruct*),                 \
    (aHandle, TPoint(aX, aY)))                                                                                       \
  X(void, Display_SetFullScreenShell, None, 0, (int, int, KIV_ErrorStruct*), ())                                     \
  X(void, Display_ClearFocus, None, 0, (int, KIV_ErrorStruct*), ())

#define KIV_DEVICE_REQUESTS(X)                                                                       \
  X(int, Device_GetSystemFont, To, 0x60002, (int aHandle, KIV_ErrorStruct*), (aHandle))              \
  X(int, Device_GetDepth, To, 0x60005, (int aDeviceHandle, KIV_ErrorStruct*), (aDeviceHandle))       \
  X(void, Device_CopyArea, To, 0x6000B,                                                              \
    (int aHandle, int aImageHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct*),      \
    (aHandle, aImageHandle, RectOf(aX, aY, aWidth, aHeight)))                                        \
  X(void, Device_GetIndexedPalette, None, 0, (int, TUint8*, TUint8*, TUint8*, KIV_ErrorStruct*), ()) \
  X(int, Device_NewGraphics, None, 0, (int, KIV_ErrorStruct*), ())                                   \
  X(int, Device_GetAvailableAcceleratedMemory, None, 0, (int, KIV_ErrorStruct*), ())

#define KIV_CLIPBOARD_REQUESTS(X) \
  X(void, Clipboard_SetText, Any, 0x200002, (TDesC16 * aText, KIV_ErrorStruct*), (aText))

#define KIV_FONT_REQUESTS(X)                                                                                      \
  X(int, Font_New, To, 0x80001, (int aDeviceHandle, TDesC16* aName, int aHeight, int aStyle, KIV_ErrorStruct*),   \
    (aDeviceHandle, aName, aHeight, aStyle))                                                                      \
  X(void, Font_Dispose, To, 0x80002, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))                          \
  X(int, Font_GetAscent, To, 0x80003, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))                         \
  X(int, Font_GetDescent, To, 0x80004, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))                        \
  X(int, Font_GetAverageCharWidth, To, 0x80005, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))               \
  X(int, Font_GetLeading, To, 0x80006, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))                        \
  X(int, Font_GetSizeInPoints, To, 0x80007, (int aFontHandle, KIV_ErrorStruct*), (aFontHandle))                   \
  X(void, Font_StringExtent, To, 0x80008,                                                                         \
    (int aFontHandle, TDesC16* aString, int aMeasureFlags, int* aWidth, int* aHeight, KIV_ErrorStruct*),          \
    (aFontHandle, aString, aMeasureFlags, TSizeOut(aWidth, aHeight)))                                             \
  X(int, Font_GetAdvanceWidth, To, 0x80009, (int aFontHandle, TText16 aCh, KIV_ErrorStruct*), (aFontHandle, aCh)) \
  X(int, Font_GetStyle, To, 0x8000A, (int aHandle, KIV_ErrorStruct*), (aHandle))                                  \
  X(int, Font_NewLogical, To, 0x8000C,                                                                            \
    (int aDeviceHandle, int aLogicalFont, int aHeight, int aStyle, KIV_ErrorStruct*),                             \
    (aDeviceHandle, aLogicalFont, aHeight, aStyle))                                                               \
  X(int, Font_StringAdvance, To, 0x8000D, (int aFontHandle, TDesC16* aString, KIV_ErrorStruct*), (aFontHandle, aString))

#define KIV_COLOR_REQUESTS(X)                                                                            \
  X(int, Color_New, To, 0x70001, (int aDeviceHandle, int aRed, int aGreen, int aBlue, KIV_ErrorStruct*), \
    (aDeviceHandle, aRed, aGreen, aBlue))                                                                \
  X(void, Color_Dispose, To, 0x70002, (int aHandle, KIV_ErrorStruct*), (aHandle))

#define KIV_CURSOR_REQUESTS(X)                                                                  \
  X(void, Cursor_Dispose, To, 0x120001, (int aCursorHandle, KIV_ErrorStruct*), (aCursorHandle)) \
  X(int, Cursor_New, To, 0x120002, (int aDeviceHandle, int aStyle, KIV_ErrorStruct*), (aDeviceHandle, aStyle))

// Every row above, for the declarations and the tests.
#define KIV_ALL_REQUESTS(X)    \
  KIV_WIDGET_REQUESTS(X)       \
  KIV_CONTROL_REQUESTS(X)      \
  KIV_COMPOSITE_REQUESTS(X)    \
  KIV_SCROLLABLE_REQUESTS(X)   \
  KIV_SHELL_REQUESTS(X)        \
  KIV_LABEL_REQUESTS(X)        \
  KIV_SEPARATOR_REQUESTS(X)    \
  KIV_BUTTON_REQUESTS(X)       \
  KIV_PUSHBUTTON_REQUESTS(X)   \
  KIV_TOGGLEBUTTON_REQUESTS(X) \
  KIV_CHECKBOX_REQUESTS(X)     \
  KIV_RADIOBUTTON_REQUESTS(X)  \
  KIV_DISPLAY_REQUESTS(X)      \
  KIV_DEVICE_REQUESTS(X)       \
  KIV_CLIPBOARD_REQUESTS(X)    \
  KIV_FONT_REQUESTS(X)         \
  KIV_COLOR_REQUESTS(X)        \
  KIV_CURSOR_REQUESTS(X)

#endif
