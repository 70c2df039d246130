// The C interface functions that send one request (or none), one row each:
//   X(result, name, sender, code, parameters, request slots)
// The sender says how the request goes: To sends it to the handle in the
// first slot and refuses a handle of 0 (no request, result 0, out-values
// untouched); Any sends it as it is; None sends nothing and answers 0. The
// slots are i0 to i3 in order, missing ones 0: an int or a pointer passes
// as its 32-bit value (the error record aError only in the functions whose
// server operations fill it), a TPoint, TSize, TRect or a record of
// requestrecords.h as the address of a record on the caller's stack, and
// an out-record (TPointOut, TSizeOut, TRectOut, TInsetsOut over the int
// out-parameters) as the address of a record that the server fills and
// that is copied into the out-parameters afterwards. RectOf(x, y, width,
// height) is the rectangle (x, y, x + width, y + height), its sums held at
// the ends of the int range; Count(n) is a count from Java, 0 when negative.
//
// kivinterface.h declares every row; each family's source file in
// symbian/impl defines its own rows.
#ifndef KIVREQUESTS_H
#define KIVREQUESTS_H

// The widget's callback accessors take no error record.
#define KIV_WIDGET_REQUESTS(X)                                                                            \
  X(CallbackTarget*, Widget_SetCallbackTarget, To, 0xB0001, (int aWidgetHandle, CallbackTarget* aTarget), \
    (aWidgetHandle, aTarget))                                                                             \
  X(void, Widget_Dispose, To, 0xB0002, (int aWidgetHandle, KIV_ErrorStruct* aError), (aWidgetHandle))     \
  X(int, Widget_GetDisplay, To, 0xB0003, (int aWidgetHandle), (aWidgetHandle))

// Every row here is sent to the control's own handle in i0, so a handle of 0 returns 0 at once and
// leaves the out-values untouched. Control_SetBounds and Control_RedrawRegion send a TPoint and a
// TSize record, so no sum is formed. Control_CopyArea goes through RectOf: x 10, y 20, width 30,
// height 40 sends the rectangle (10, 20, 40, 60), and x 2147483600 with width 100 holds the right
// edge at 2147483647. Control_GetMinimumSize passes a TPointOut whose two values are copied into
// aWidth and aHeight after the request.
#define KIV_CONTROL_REQUESTS(X)                                                                                  \
  X(void, Control_SetBounds, To, 0x30001,                                                                        \
    (int aControlHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                      \
    (aControlHandle, TPoint(aX, aY), TSize(aWidth, aHeight)))                                                    \
  X(void, Control_SetEnabled, To, 0x30002, (int aControlHandle, int aEnabled, KIV_ErrorStruct* aError),          \
    (aControlHandle, aEnabled))                                                                                  \
  X(void, Control_SetForeground, To, 0x30003, (int aControlHandle, int aColorHandle, KIV_ErrorStruct* aError),   \
    (aControlHandle, aColorHandle))                                                                              \
  X(void, Control_SetBackground, To, 0x30004, (int aControlHandle, int aColorHandle, KIV_ErrorStruct* aError),   \
    (aControlHandle, aColorHandle))                                                                              \
  X(void, Control_SetFont, To, 0x30005, (int aControlHandle, int aFontHandle, KIV_ErrorStruct* aError),          \
    (aControlHandle, aFontHandle))                                                                               \
  X(void, Control_SetVisible, To, 0x30006, (int aControlHandle, int aVisible, KIV_ErrorStruct* aError),          \
    (aControlHandle, aVisible))                                                                                  \
  X(void, Control_SetCursor, To, 0x30007, (int aControlHandle, int aCursorHandle, KIV_ErrorStruct* aError),      \
    (aControlHandle, aCursorHandle))                                                                             \
  X(int, Control_ForceFocus, To, 0x30008, (int aControlHandle, KIV_ErrorStruct* aError), (aControlHandle))       \
  X(void, Control_GetMinimumSize, To, 0x3000A,                                                                   \
    (int aControlHandle, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),                                    \
    (aControlHandle, TPointOut(aWidth, aHeight)))                                                                \
  X(void, Control_GetBounds, To, 0x3000B,                                                                        \
    (int aControlHandle, int* aX, int* aY, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),                  \
    (aControlHandle, TRectOut(aX, aY, aWidth, aHeight)))                                                         \
  X(void, Control_MoveAbove, To, 0x3000C, (int aControlHandle, int aOtherControl, KIV_ErrorStruct* aError),      \
    (aControlHandle, aOtherControl))                                                                             \
  X(int, Control_NewGraphics, To, 0x3000D, (int aControlHandle, KIV_ErrorStruct* aError), (aControlHandle))      \
  X(int, Control_GetBackgroundRGB, To, 0x3000E, (int aControlHandle, KIV_ErrorStruct* aError), (aControlHandle)) \
  X(void, Control_CopyArea, To, 0x3000F,                                                                         \
    (int aControlHandle, int aImageHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),    \
    (aControlHandle, aImageHandle, RectOf(aX, aY, aWidth, aHeight)))                                             \
  X(int, Control_GetBorderWidth, To, 0x30011, (int aControlHandle, KIV_ErrorStruct* aError), (aControlHandle))   \
  X(void, Control_SetRedraw, To, 0x30012, (int aControlHandle, int aRedraw, KIV_ErrorStruct* aError),            \
    (aControlHandle, aRedraw))                                                                                   \
  X(int, Control_GetForegroundRGB, To, 0x30013, (int aControlHandle, KIV_ErrorStruct* aError), (aControlHandle)) \
  X(void, Control_Redraw, To, 0x30015, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                        \
  X(void, Control_RedrawRegion, To, 0x30016,                                                                     \
    (int aHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                             \
    (aHandle, TPoint(aX, aY), TSize(aWidth, aHeight)))                                                           \
  X(void, Control_SetPointerCapture, To, 0x30017, (int aHandle, int aCapture, KIV_ErrorStruct* aError),          \
    (aHandle, aCapture))                                                                                         \
  X(void, Control_Update, To, 0x30018, (int aHandle, int aUpdateChildren, KIV_ErrorStruct* aError),              \
    (aHandle, aUpdateChildren))                                                                                  \
  X(void, Control_MoveBelow, To, 0x30019, (int aHandle, int aControlHandle, KIV_ErrorStruct* aError),            \
    (aHandle, aControlHandle))                                                                                   \
  X(int, Control_GetDefaultFont, To, 0x3001A, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                 \
  X(int, Control_InheritsBackground, To, 0x3001B, (int aHandle, KIV_ErrorStruct* aError), (aHandle))             \
  X(int, Control_IsReparentable, None, 0, (int, KIV_ErrorStruct* aError), ())                                    \
  X(int, Control_SetParent, None, 0, (int, int, KIV_ErrorStruct* aError), ())

// One row: the composite is created by a request to the parent's handle with the style in i1. A
// parent handle of 0 is refused before any request and the result is 0. Otherwise the int result
// is whatever the server answers; it reaches Java as the 32-bit value that kivaddress.h describes
// for handles. A composite's other operations go through the control and widget rows, because this
// family has no row of its own for them.
#define KIV_COMPOSITE_REQUESTS(X) \
  X(int, Composite_New, To, 0x20001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), (aParentHandle, aStyle))

// The adjustable operations address the scroll bar as a control; the
// scrollable's own handle is not used.
#define KIV_SCROLLABLE_REQUESTS(X)                                                                      \
  X(void, Scrollable_GetInsets, To, 0xA0001,                                                            \
    (int aHandle, int* aLeft, int* aTop, int* aRight, int* aBottom, KIV_ErrorStruct* aError),           \
    (aHandle, TInsetsOut(aLeft, aTop, aRight, aBottom)))                                                \
  X(int, Scrollable_GetHorizontalBar, To, 0xA0003, (int aHandle, KIV_ErrorStruct* aError), (aHandle))   \
  X(int, Scrollable_GetVerticalBar, To, 0xA0004, (int aHandle, KIV_ErrorStruct* aError), (aHandle))     \
  X(void, Scrollable_SetAdjustableEnabled, To, 0x30002,                                                 \
    (int, int aAdjustableHandle, int aEnabled, KIV_ErrorStruct* aError), (aAdjustableHandle, aEnabled)) \
  X(void, Scrollable_SetAdjustableVisible, To, 0x30006,                                                 \
    (int, int aAdjustableHandle, int aVisible, KIV_ErrorStruct* aError), (aAdjustableHandle, aVisible)) \
  X(void, Scrollable_GetAdjustableBounds, To, 0x3000B,                                                  \
    (int, int aAdjustableHandle, int* aReturnX, int* aReturnY, int* aReturnWidth, int* aReturnHeight,   \
     KIV_ErrorStruct* aError),                                                                          \
    (aAdjustableHandle, TRectOut(aReturnX, aReturnY, aReturnWidth, aReturnHeight)))

// Shell_New addresses the display's handle and Shell_NewChild the parent shell's, each with the
// style in i1. Shell_SetText passes the descriptor pointer as its 32-bit value, and the server
// reads the text through that address during the request. Shell_GetMinimized and
// Shell_GetMaximized return the server's int answer, or 0 for a shell handle of 0. The last three
// rows are None: they send nothing, touch no shell and, being void, return nothing. No row names
// code 0x40009.
#define KIV_SHELL_REQUESTS(X)                                                                                         \
  X(int, Shell_New, To, 0x40001, (int aDisplayHandle, int aStyle, KIV_ErrorStruct* aError), (aDisplayHandle, aStyle)) \
  X(int, Shell_NewChild, To, 0x40002, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError),                       \
    (aParentHandle, aStyle))                                                                                          \
  X(void, Shell_SetMenuBar, To, 0x40003, (int aShellHandle, int aMenuBarHandle, KIV_ErrorStruct* aError),             \
    (aShellHandle, aMenuBarHandle))                                                                                   \
  X(int, Shell_GetMinimized, To, 0x40004, (int aShellHandle, KIV_ErrorStruct* aError), (aShellHandle))                \
  X(void, Shell_SetMinimized, To, 0x40005, (int aShellHandle, int aMinimized, KIV_ErrorStruct* aError),               \
    (aShellHandle, aMinimized))                                                                                       \
  X(void, Shell_SetMaximized, To, 0x40006, (int aShellHandle, int aMaximized, KIV_ErrorStruct* aError),               \
    (aShellHandle, aMaximized))                                                                                       \
  X(void, Shell_SetImage, To, 0x40007, (int aShellHandle, int aImageHandle, KIV_ErrorStruct* aError),                 \
    (aShellHandle, aImageHandle))                                                                                     \
  X(void, Shell_SetText, To, 0x40008, (int aShellHandle, TDesC16* aText, KIV_ErrorStruct* aError),                    \
    (aShellHandle, aText))                                                                                            \
  X(int, Shell_GetMaximized, To, 0x4000A, (int aShellHandle, KIV_ErrorStruct* aError), (aShellHandle))                \
  X(void, Shell_Close, None, 0, (int, KIV_ErrorStruct* aError), ())                                                   \
  X(void, Shell_SetResizable, None, 0, (int, int, KIV_ErrorStruct* aError), ())                                       \
  X(void, Shell_SetDefaultButton, None, 0, (int, int, KIV_ErrorStruct* aError), ())

// Only the first slot is checked for 0. Label_SetImage therefore sends an image handle of 0 as it
// is, in i1, and does not refuse it. Label_SetText passes the descriptor's address, which must
// stay valid until the request returns, as it does on the caller's stack or heap.
// Label_GetMinimumSize is not a row: kivinterface.h declares it separately and ignores its width
// hint.
#define KIV_LABEL_REQUESTS(X)                                                                                       \
  X(int, Label_New, To, 0x10001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), (aParentHandle, aStyle)) \
  X(void, Label_SetText, To, 0x10002, (int aHandle, TDesC16* aText, KIV_ErrorStruct* aError), (aHandle, aText))     \
  X(void, Label_SetAlignment, To, 0x10003, (int aHandle, int aAlignment, KIV_ErrorStruct* aError),                  \
    (aHandle, aAlignment))                                                                                          \
  X(void, Label_SetImage, To, 0x10004, (int aHandle, int aImageHandle, KIV_ErrorStruct* aError),                    \
    (aHandle, aImageHandle))

// A single creating row with code 0x240001, parent handle in i0 and style in i1. A parent handle
// of 0 makes Separator_New return 0 without contacting the server. The separator has no operations
// of its own here; it is moved, shown and disposed through the control and widget rows like any
// other control.
#define KIV_SEPARATOR_REQUESTS(X) \
  X(int, Separator_New, To, 0x240001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), (aParentHandle, aStyle))

// These rows address the button's handle and are shared by every button kind whose creating row
// follows: push, toggle, check box and radio button. Button_SetSelection and the alignment pass
// their ints unchanged, so any non-zero selection value reaches the server as given.
// Button_SetImage sends an image handle of 0 as it is, because only i0 is checked. No row names
// codes 0x140004 or 0x140005.
#define KIV_BUTTON_REQUESTS(X)                                                                              \
  X(void, Button_SetLabel, To, 0x140001, (int aButtonHandle, TDesC16* aLabel, KIV_ErrorStruct* aError),     \
    (aButtonHandle, aLabel))                                                                                \
  X(void, Button_SetSelection, To, 0x140002, (int aButtonHandle, int aIsSelected, KIV_ErrorStruct* aError), \
    (aButtonHandle, aIsSelected))                                                                           \
  X(void, Button_SetAlignment, To, 0x140003, (int aButtonHandle, int aAlignment, KIV_ErrorStruct* aError),  \
    (aButtonHandle, aAlignment))                                                                            \
  X(void, Button_SetImage, To, 0x140006, (int aButtonHandle, int aImageHandle, KIV_ErrorStruct* aError),    \
    (aButtonHandle, aImageHandle))

// The check box and the radio button do not send their style.
#define KIV_PUSHBUTTON_REQUESTS(X)                                                               \
  X(int, PushButton_New, To, 0x130001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), \
    (aParentHandle, aStyle))
// The toggle button sends its style in i1, as the push button does. This differs from the check
// box and radio button rows below, which drop their style parameter.
#define KIV_TOGGLEBUTTON_REQUESTS(X)                                                               \
  X(int, ToggleButton_New, To, 0x160001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), \
    (aParentHandle, aStyle))
// The style parameter has no name and is not among the slots. Because missing slots are 0, i1
// reaches the server as 0 whatever style Java passed. A parent handle of 0 still returns 0 without
// any request.
#define KIV_CHECKBOX_REQUESTS(X) \
  X(int, Checkbox_New, To, 0x1C0001, (int aParentHandle, int, KIV_ErrorStruct* aError), (aParentHandle))
// Built the same way as Checkbox_New: the unnamed style is discarded and i1 is 0. A radio button
// and a check box differ here only in their request code, 0x1E0001 against 0x1C0001.
#define KIV_RADIOBUTTON_REQUESTS(X) \
  X(int, RadioButton_New, To, 0x1E0001, (int aParentHandle, int, KIV_ErrorStruct* aError), (aParentHandle))

// Display_SetCallbacks takes no error record.
#define KIV_DISPLAY_REQUESTS(X)                                                                                        \
  X(int, Display_New, Any, 0x50001, (KIV_ErrorStruct * aError), ())                                                    \
  X(void, Display_Beep, To, 0x50003, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                                \
  X(int, Display_GetSystemColor, To, 0x50004, (int aHandle, int aId, KIV_ErrorStruct* aError), (aHandle, aId))         \
  X(void, Display_SetCallbacks, To, 0x50005, (int aDisplayHandle, CallbackLookup* aCallbacks),                         \
    (aDisplayHandle, aCallbacks))                                                                                      \
  X(void, Display_StartTimer, To, 0x5000B, (int aHandle, int aMilliseconds, int aTimerId, KIV_ErrorStruct* aError),    \
    (aHandle, aMilliseconds, aTimerId))                                                                                \
  X(int, Display_GetDoubleClickTime, To, 0x5000C, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                   \
  X(void, Display_SetAppName, Any, 0x5000D, (TDesC16 * aName, KIV_ErrorStruct * aError), (aName))                      \
  X(int, Display_PostKeyEvent, To, 0x5000E,                                                                            \
    (int aHandle, int aKeyEventType, int aKeyCode, TText16 aCharacter, KIV_ErrorStruct* aError),                       \
    (aHandle, aKeyEventType, aKeyCode, aCharacter))                                                                    \
  X(int, Display_PostPointerEvent, To, 0x5000F,                                                                        \
    (int aHandle, int aPointerEventType, int aButton, KIV_ErrorStruct* aError), (aHandle, aPointerEventType, aButton)) \
  X(int, Display_PostPointerMoveEvent, To, 0x50010, (int aHandle, int aX, int aY, KIV_ErrorStruct* aError),            \
    (aHandle, TPoint(aX, aY)))                                                                                         \
  X(void, Display_SetFullScreenShell, None, 0, (int, int, KIV_ErrorStruct* aError), ())                                \
  X(void, Display_ClearFocus, None, 0, (int, KIV_ErrorStruct* aError), ())

#define KIV_DEVICE_REQUESTS(X)                                                                              \
  X(int, Device_GetSystemFont, To, 0x60002, (int aHandle, KIV_ErrorStruct* aError), (aHandle))              \
  X(int, Device_GetDepth, To, 0x60005, (int aDeviceHandle, KIV_ErrorStruct* aError), (aDeviceHandle))       \
  X(void, Device_CopyArea, To, 0x6000B,                                                                     \
    (int aHandle, int aImageHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),      \
    (aHandle, aImageHandle, RectOf(aX, aY, aWidth, aHeight)))                                               \
  X(void, Device_GetIndexedPalette, None, 0, (int, TUint8*, TUint8*, TUint8*, KIV_ErrorStruct* aError), ()) \
  X(int, Device_NewGraphics, None, 0, (int, KIV_ErrorStruct* aError), ())                                   \
  X(int, Device_GetAvailableAcceleratedMemory, None, 0, (int, KIV_ErrorStruct* aError), ())

// Clipboard_SetText is Any: there is no handle, so the text pointer itself fills i0 and is sent
// even when it is null, because only To checks its first slot. Reading the clipboard is done by
// hand through Clipboard_GetText, code 0x200001. That function returns a buffer the caller frees,
// and 0x200003 is listed among the requests no row sends.
#define KIV_CLIPBOARD_REQUESTS(X) \
  X(void, Clipboard_SetText, Any, 0x200002, (TDesC16 * aText, KIV_ErrorStruct * aError), (aText))

// Font_New and Font_NewLogical fill all four slots: the device handle, then the name pointer or
// logical-font number, the height and the style. Font_StringExtent also uses all four, ending with
// a TSizeOut that the server fills and that is then copied into aWidth and aHeight.
// Font_GetAdvanceWidth passes the TText16 character as its 32-bit integer value. Every row refuses
// a handle of 0 and answers 0. Font_GetName, code 0x8000B, is written by hand and returns a
// 24-character buffer.
#define KIV_FONT_REQUESTS(X)                                                                                           \
  X(int, Font_New, To, 0x80001, (int aDeviceHandle, TDesC16* aName, int aHeight, int aStyle, KIV_ErrorStruct* aError), \
    (aDeviceHandle, aName, aHeight, aStyle))                                                                           \
  X(void, Font_Dispose, To, 0x80002, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))                        \
  X(int, Font_GetAscent, To, 0x80003, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))                       \
  X(int, Font_GetDescent, To, 0x80004, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))                      \
  X(int, Font_GetAverageCharWidth, To, 0x80005, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))             \
  X(int, Font_GetLeading, To, 0x80006, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))                      \
  X(int, Font_GetSizeInPoints, To, 0x80007, (int aFontHandle, KIV_ErrorStruct* aError), (aFontHandle))                 \
  X(void, Font_StringExtent, To, 0x80008,                                                                              \
    (int aFontHandle, TDesC16* aString, int aMeasureFlags, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),        \
    (aFontHandle, aString, aMeasureFlags, TSizeOut(aWidth, aHeight)))                                                  \
  X(int, Font_GetAdvanceWidth, To, 0x80009, (int aFontHandle, TText16 aCh, KIV_ErrorStruct* aError),                   \
    (aFontHandle, aCh))                                                                                                \
  X(int, Font_GetStyle, To, 0x8000A, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                                \
  X(int, Font_NewLogical, To, 0x8000C,                                                                                 \
    (int aDeviceHandle, int aLogicalFont, int aHeight, int aStyle, KIV_ErrorStruct* aError),                           \
    (aDeviceHandle, aLogicalFont, aHeight, aStyle))                                                                    \
  X(int, Font_StringAdvance, To, 0x8000D, (int aFontHandle, TDesC16* aString, KIV_ErrorStruct* aError),                \
    (aFontHandle, aString))

// Color_New sends red, green and blue unchanged in i1 to i3, so no range is enforced here. Reading
// the components back needs no request: Color_GetRed and its siblings read the colour object
// directly, as kivinterface.h declares. Color_Dispose with a handle of 0 sends nothing.
#define KIV_COLOR_REQUESTS(X)                                                                                   \
  X(int, Color_New, To, 0x70001, (int aDeviceHandle, int aRed, int aGreen, int aBlue, KIV_ErrorStruct* aError), \
    (aDeviceHandle, aRed, aGreen, aBlue))                                                                       \
  X(void, Color_Dispose, To, 0x70002, (int aHandle, KIV_ErrorStruct* aError), (aHandle))

// The codes run in the opposite order to the usual pattern: disposal is 0x120001 and creation
// 0x120002. Cursor_New sends the device handle and the style. A cursor is attached to a control
// through Control_SetCursor, which sends the cursor handle in i1 and does not refuse a value of 0.
#define KIV_CURSOR_REQUESTS(X)                                                                         \
  X(void, Cursor_Dispose, To, 0x120001, (int aCursorHandle, KIV_ErrorStruct* aError), (aCursorHandle)) \
  X(int, Cursor_New, To, 0x120002, (int aDeviceHandle, int aStyle, KIV_ErrorStruct* aError), (aDeviceHandle, aStyle))

// The list's selected indices and the text reads are written out (List.cpp,
// Combo.cpp).
#define KIV_LIST_REQUESTS(X)                                                                                         \
  X(int, List_New, To, 0x1B0001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), (aParentHandle, aStyle))  \
  X(void, List_Deselect, To, 0x1B0002, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex))        \
  X(void, List_DeselectAll, To, 0x1B0003, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                         \
  X(int, List_GetSelectionCount, To, 0x1B0004, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                    \
  X(void, List_RemoveAll, To, 0x1B0005, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                           \
  X(void, List_SetItem, To, 0x1B0006, (int aHandle, int aIndex, TDesC16* aString, KIV_ErrorStruct* aError),          \
    (aHandle, aIndex, aString))                                                                                      \
  X(int, List_IsSelected, To, 0x1B0008, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex))       \
  X(void, List_Select, To, 0x1B0009, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex))          \
  X(int, List_GetSelectionIndex, To, 0x1B000B, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                    \
  X(void, List_Add, To, 0x1B000C, (int aHandle, TDesC16* aString, int aIndex, KIV_ErrorStruct* aError),              \
    (aHandle, aString, aIndex))                                                                                      \
  X(void, List_SetMultipleMode, To, 0x1B000E, (int aHandle, int aMultipleModeOn, KIV_ErrorStruct* aError),           \
    (aHandle, aMultipleModeOn))                                                                                      \
  X(void, List_SelectIndices, To, 0x1B000F, (int aHandle, int* aIndices, int aLength, KIV_ErrorStruct* aError),      \
    (aHandle, aIndices, Count(aLength)))                                                                             \
  X(void, List_SetTopItemIndex, To, 0x1B0010, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex)) \
  X(void, List_Remove, To, 0x1B0011, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex))          \
  X(void, List_GetMinimumSize, To, 0x1B0012,                                                                         \
    (int aHandle, int aRows, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),                                    \
    (aHandle, TPointOut(aWidth, aHeight), aRows))                                                                    \
  X(int, List_GetCurrentItemIndex, To, 0x1B0013, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                  \
  X(int, List_GetItemHeight, To, 0x1B0014, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                        \
  X(int, List_GetTopItemIndex, To, 0x1B0015, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                      \
  X(void, List_MakeSelectionVisible, To, 0x1B0016, (int aHandle, KIV_ErrorStruct* aError), (aHandle))

// Choice operations 2 to 7 serve combos as well.
#define KIV_CHOICE_REQUESTS(X)                                                                                    \
  X(int, Choice_New, To, 0x1A0001, (int aParentHandle, KIV_ErrorStruct* aError), (aParentHandle))                 \
  X(int, Choice_GetSelectedItemIndex, To, 0x1A0002, (int aHandle, KIV_ErrorStruct* aError), (aHandle))            \
  X(void, Choice_AddItem, To, 0x1A0003, (int aHandle, TDesC16* aString, int aIndex, KIV_ErrorStruct* aError),     \
    (aHandle, aString, aIndex))                                                                                   \
  X(void, Choice_RemoveItem, To, 0x1A0005, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex)) \
  X(void, Choice_SelectItem, To, 0x1A0006, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex)) \
  X(void, Choice_RemoveAllItems, To, 0x1A0007, (int aHandle, KIV_ErrorStruct* aError), (aHandle))

// The default text limit needs no combo.
#define KIV_COMBO_REQUESTS(X)                                                                                        \
  X(int, Combo_New, To, 0x250001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), (aParentHandle, aStyle)) \
  X(void, Combo_GetTextSelection, To, 0x250005, (int aHandle, int* aStart, int* aEnd, KIV_ErrorStruct* aError),      \
    (aHandle, aStart, aEnd))                                                                                         \
  X(int, Combo_GetTextHeight, To, 0x250008, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                       \
  X(void, Combo_SetTextSelection, To, 0x250009, (int aHandle, int aStart, int aEnd, KIV_ErrorStruct* aError),        \
    (aHandle, aStart, aEnd))                                                                                         \
  X(void, Combo_SetText, To, 0x25000A, (int aHandle, TDesC16* aText, KIV_ErrorStruct* aError), (aHandle, aText))     \
  X(void, Combo_SetTextLimit, To, 0x25000B, (int aHandle, int aLimit, KIV_ErrorStruct* aError), (aHandle, aLimit))   \
  X(int, Combo_GetDefaultTextLimit, Any, 0x25000C, (KIV_ErrorStruct * aError), ())                                   \
  X(void, Combo_SetOrientation, To, 0x25000D, (int aHandle, int aOrientation, KIV_ErrorStruct* aError),              \
    (aHandle, aOrientation))                                                                                         \
  X(void, Combo_DeselectItem, To, 0x25000E, (int aHandle, int aIndex, KIV_ErrorStruct* aError), (aHandle, aIndex))   \
  X(void, Combo_DeselectAllItems, To, 0x25000F, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                   \
  X(int, Combo_GetItemHeight, To, 0x250010, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                       \
  X(void, Combo_SetItem, To, 0x250011, (int aHandle, TDesC16* aItemText, int aIndex, KIV_ErrorStruct* aError),       \
    (aHandle, aItemText, aIndex))                                                                                    \
  X(void, Combo_SetVisibleItemCount, To, 0x250012, (int aHandle, int aCount, KIV_ErrorStruct* aError),               \
    (aHandle, aCount))                                                                                               \
  X(int, Combo_GetVisibleItemCount, To, 0x250013, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                 \
  X(void, Combo_ReplaceText, To, 0x250014,                                                                           \
    (int aHandle, TDesC16* aText, int aStart, int aEnd, KIV_ErrorStruct* aError), (aHandle, aText, aStart, aEnd))

// The scroll bar's own rows are creation, with no style sent, and orientation. Its value, range
// and increment operations are the adjustable rows that follow, in the same 0x15 code family. Code
// 0x15000B, Scrollbar_IsVisible, is listed only among the requests no row sends.
#define KIV_SCROLLBAR_REQUESTS(X)                                                                    \
  X(int, Scrollbar_New, To, 0x150001, (int aParentHandle, KIV_ErrorStruct* aError), (aParentHandle)) \
  X(void, Scrollbar_SetOrientation, To, 0x150006, (int aHandle, int aValue, KIV_ErrorStruct* aError), (aHandle, aValue))

// Any scroll bar, the bars of scrollables as well.
#define KIV_ADJUSTABLE_REQUESTS(X)                                                                                    \
  X(void, Adjustable_SetUnitIncrement, To, 0x150002, (int aHandle, int aValue, KIV_ErrorStruct* aError),              \
    (aHandle, aValue))                                                                                                \
  X(void, Adjustable_SetMaximum, To, 0x150003, (int aHandle, int aValue, KIV_ErrorStruct* aError), (aHandle, aValue)) \
  X(void, Adjustable_SetMinimum, To, 0x150004, (int aHandle, int aValue, KIV_ErrorStruct* aError), (aHandle, aValue)) \
  X(void, Adjustable_SetVisibleAmount, To, 0x150005, (int aHandle, int aValue, KIV_ErrorStruct* aError),              \
    (aHandle, aValue))                                                                                                \
  X(int, Adjustable_GetMaximum, To, 0x150007, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                      \
  X(int, Adjustable_GetMinimum, To, 0x150008, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                      \
  X(int, Adjustable_GetVisibleAmount, To, 0x150009, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                \
  X(int, Adjustable_GetValue, To, 0x15000A, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                        \
  X(void, Adjustable_SetValue, To, 0x15000C, (int aHandle, int aValue, KIV_ErrorStruct* aError), (aHandle, aValue))   \
  X(void, Adjustable_SetBlockIncrement, To, 0x15000D, (int aHandle, int aValue, KIV_ErrorStruct* aError),             \
    (aHandle, aValue))                                                                                                \
  X(int, Adjustable_GetUnitIncrement, To, 0x15000E, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                \
  X(int, Adjustable_GetBlockIncrement, To, 0x15000F, (int aHandle, KIV_ErrorStruct* aError), (aHandle))

// The toolkit has no progress bar: no object, nothing sent.
#define KIV_PROGRESSBAR_REQUESTS(X)                                                 \
  X(int, ProgressBar_New, None, 0, (int, int, KIV_ErrorStruct* aError), ())         \
  X(void, ProgressBar_SetMaximum, None, 0, (int, int, KIV_ErrorStruct* aError), ()) \
  X(void, ProgressBar_SetMinimum, None, 0, (int, int, KIV_ErrorStruct* aError), ()) \
  X(void, ProgressBar_SetSelection, None, 0, (int, int, KIV_ErrorStruct* aError), ())

// A focus rectangle is drawn as a rectangle; the polygons and polylines are
// written out (Graphics.cpp).
#define KIV_GRAPHICS_REQUESTS(X)                                                                                     \
  X(void, Graphics_Dispose, To, 0x110001, (int aGraphicsHandle, KIV_ErrorStruct* aError), (aGraphicsHandle))         \
  X(void, Graphics_DrawImage, To, 0x110002,                                                                          \
    (int aGraphicsHandle, int aImageHandle, int aX, int aY, KIV_ErrorStruct* aError),                                \
    (aGraphicsHandle, aImageHandle, TPoint(aX, aY)))                                                                 \
  X(void, Graphics_DrawImageRegion, To, 0x110003,                                                                    \
    (int aGraphicsHandle, int aImageHandle, int aSrcX, int aSrcY, int aSrcWidth, int aSrcHeight, int aDestX,         \
     int aDestY, int aDestWidth, int aDestHeight, KIV_ErrorStruct* aError),                                          \
    (aGraphicsHandle, aImageHandle, RectOf(aSrcX, aSrcY, aSrcWidth, aSrcHeight),                                     \
     RectOf(aDestX, aDestY, aDestWidth, aDestHeight)))                                                               \
  X(void, Graphics_DrawLine, To, 0x110004,                                                                           \
    (int aGraphicsHandle, int aX1, int aY1, int aX2, int aY2, KIV_ErrorStruct* aError),                              \
    (aGraphicsHandle, TPoint(aX1, aY1), TPoint(aX2, aY2)))                                                           \
  X(void, Graphics_DrawRectangle, To, 0x110005,                                                                      \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_DrawFocus, To, 0x110005,                                                                          \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_FillBackground, To, 0x110006,                                                                     \
    (int aGraphicsHandle, int aColorHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),       \
    (aGraphicsHandle, aColorHandle, RectOf(aX, aY, aWidth, aHeight)))                                                \
  X(void, Graphics_FillOval, To, 0x110007,                                                                           \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_FillRectangle, To, 0x110008,                                                                      \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_SetClipping, To, 0x11000A,                                                                        \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_ClearClipping, To, 0x11000A, (int aGraphicsHandle, KIV_ErrorStruct* aError), (aGraphicsHandle))   \
  X(void, Graphics_SetForeground, To, 0x11000B, (int aGraphicsHandle, int aColorHandle, KIV_ErrorStruct* aError),    \
    (aGraphicsHandle, aColorHandle))                                                                                 \
  X(void, Graphics_SetFont, To, 0x11000C, (int aGraphicsHandle, int aFontHandle, KIV_ErrorStruct* aError),           \
    (aGraphicsHandle, aFontHandle))                                                                                  \
  X(void, Graphics_DrawArc, To, 0x11000D,                                                                            \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, int aStartAngle, int aArcAngle,                   \
     KIV_ErrorStruct* aError),                                                                                       \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight), aStartAngle, aArcAngle))                                      \
  X(void, Graphics_FillArc, To, 0x11000E,                                                                            \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, int aStartAngle, int aArcAngle,                   \
     KIV_ErrorStruct* aError),                                                                                       \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight), aStartAngle, aArcAngle))                                      \
  X(void, Graphics_CopyArea, To, 0x110010,                                                                           \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, int aDestX, int aDestY, KIV_ErrorStruct* aError), \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight), aDestX, aDestY))                                              \
  X(void, Graphics_DrawRoundRectangle, To, 0x110011,                                                                 \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, int aArcWidth, int aArcHeight,                    \
     KIV_ErrorStruct* aError),                                                                                       \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight), aArcWidth, aArcHeight))                                       \
  X(void, Graphics_FillRoundRectangle, To, 0x110012,                                                                 \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, int aArcWidth, int aArcHeight,                    \
     KIV_ErrorStruct* aError),                                                                                       \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight), aArcWidth, aArcHeight))                                       \
  X(void, Graphics_DrawOval, To, 0x110013,                                                                           \
    (int aGraphicsHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),                         \
    (aGraphicsHandle, RectOf(aX, aY, aWidth, aHeight)))                                                              \
  X(void, Graphics_DrawString, To, 0x110014,                                                                         \
    (int aGraphicsHandle, TDesC16* aString, int aX, int aY, int aDrawFlags, KIV_ErrorStruct* aError),                \
    (aGraphicsHandle, aString, TPoint(aX, aY), aDrawFlags))                                                          \
  X(void, Graphics_SetLineStyle, To, 0x110019, (int aGraphicsHandle, int aStyle, KIV_ErrorStruct* aError),           \
    (aGraphicsHandle, aStyle))                                                                                       \
  X(void, Graphics_SetLineWidth, To, 0x11001A, (int aGraphicsHandle, int aWidth, KIV_ErrorStruct* aError),           \
    (aGraphicsHandle, aWidth))                                                                                       \
  X(void, Graphics_SetXORMode, To, 0x11001B, (int aGraphicsHandle, int aXorMode, KIV_ErrorStruct* aError),           \
    (aGraphicsHandle, aXorMode))                                                                                     \
  X(void, Graphics_SetBackground, To, 0x11001C, (int aGraphicsHandle, int aColorHandle, KIV_ErrorStruct* aError),    \
    (aGraphicsHandle, aColorHandle))                                                                                 \
  X(void, Graphics_SetLineNodeStyle, None, 0, (int, int, int, int, KIV_ErrorStruct* aError), ())

// The creating functions take the device's handle first and do not send it.
// Eleven image functions hand their error record (aError) to the server;
// the image made from byte data and the depth test are written out
// (Image.cpp).
#define KIV_IMAGE_REQUESTS(X)                                                                                         \
  X(int, Image_NewFromFile, Any, 0x170001, (int, TDesC16* aFileName, KIV_ErrorStruct* aError), (aFileName, aError))   \
  X(int, Image_NewFromSize, Any, 0x170002,                                                                            \
    (int, int aWidth, int aHeight, int aBackgroundARGB, KIV_ErrorStruct* aError),                                     \
    (aWidth, aHeight, aBackgroundARGB, aError))                                                                       \
  X(int, Image_NewFromHandle, To, 0x170003, (int, int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle, aError)) \
  X(int, Image_NewFromFileData, Any, 0x170004, (int, TUint8* aByteArray, int aLength, KIV_ErrorStruct* aError),       \
    (aByteArray, Count(aLength), aError))                                                                             \
  X(void, Image_GetRGB, To, 0x170005,                                                                                 \
    (int aImageHandle, int aStartX, int aStartY, int aWidth, int aHeight, int aOffset, int aScanSize, int* aRgbs,     \
     KIV_ErrorStruct* aError),                                                                                        \
    (aImageHandle, RectOf(aStartX, aStartY, aWidth, aHeight), RGBArrayRegion{aOffset, aScanSize}, aRgbs))             \
  X(void, Image_GetBounds, To, 0x170006,                                                                              \
    (int aImageHandle, int* aX, int* aY, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),                         \
    (aImageHandle, TRectOut(aX, aY, aWidth, aHeight)))                                                                \
  X(int, Image_GetSize, To, 0x170007, (int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle))                    \
  X(int, Image_GetDepth, To, 0x170008, (int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle))                   \
  X(void, Image_Dispose, To, 0x170009, (int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle))                   \
  X(int, Image_Flip, To, 0x17000B,                                                                                    \
    (int aImageHandle, int aHFlip, int aVFlip, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),     \
    (aImageHandle, aHFlip, aVFlip, RectOf(aX, aY, aWidth, aHeight)))                                                  \
  X(void, Image_SetRGB, To, 0x17000C, (int aImageHandle, int aX, int aY, int aRgb, KIV_ErrorStruct* aError),          \
    (aImageHandle, TPoint(aX, aY), aRgb))                                                                             \
  X(int, Image_NewGraphics, To, 0x17000E, (int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle, aError))        \
  X(void, Image_GetPixelsHighColor, To, 0x17000F,                                                                     \
    (int aImageHandle, int* aPixels, int aLength, KIV_ErrorStruct* aError),                                           \
    (aImageHandle, aPixels, Count(aLength), aError))                                                                  \
  X(void, Image_GetPixelsLowColor, To, 0x170010,                                                                      \
    (int aImageHandle, TUint8* aPixels, int aLength, KIV_ErrorStruct* aError),                                        \
    (aImageHandle, aPixels, Count(aLength), aError))                                                                  \
  X(void, Image_GetIndexedPalette, To, 0x170011,                                                                      \
    (int aImageHandle, TUint8* aRed, TUint8* aGreen, TUint8* aBlue, int aSize, KIV_ErrorStruct* aError),              \
    (aImageHandle, IndexedPalette{Count(aSize), aRed, aGreen, aBlue}, aError))                                        \
  X(void, Image_CopyArea, To, 0x170012,                                                                               \
    (int aSrcImageHandle, int aDestImageHandle, int aX, int aY, int aWidth, int aHeight, KIV_ErrorStruct* aError),    \
    (aSrcImageHandle, aDestImageHandle, RectOf(aX, aY, aWidth, aHeight)))                                             \
  X(int, Image_NewFromIntData, Any, 0x170014,                                                                         \
    (int, int aWidth, int aHeight, int* aImageData, int aDepth, int aTransparentPixel, int aGlobalAlpha,              \
     TUint8* aAlphaData, KIV_ErrorStruct* aError),                                                                    \
    (TSize(aWidth, aHeight), aImageData, PaletteData{aDepth, nullptr, aTransparentPixel, aGlobalAlpha, aAlphaData},   \
     aError))                                                                                                         \
  X(int, Image_GetTransparentColor, To, 0x170015, (int aImageHandle, KIV_ErrorStruct* aError), (aImageHandle))        \
  X(void, Image_GetDirectPaletteMasks, To, 0x170016,                                                                  \
    (int aImageHandle, int* aRedMask, int* aGreenMask, int* aBlueMask, int* aAlphaMask, KIV_ErrorStruct* aError),     \
    (aImageHandle, DirectPaletteMasks{aRedMask, aGreenMask, aBlueMask, aAlphaMask}, aError))

// All three menu kinds are created by a request to the shell's handle, and each creating row has
// its own code family. PopupMenu_Show sends x and y as two plain ints in i1 and i2 rather than a
// TPoint record, so the server receives the values themselves and not an address. Menu_SetFont
// sends the font handle unchecked; only the menu handle in i0 is refused when it is 0.
#define KIV_MENU_REQUESTS(X)                                                                             \
  X(int, DropDownMenu_New, To, 0xE0001, (int aShellHandle, KIV_ErrorStruct* aError), (aShellHandle))     \
  X(int, MenuBar_New, To, 0x100001, (int aShellHandle, KIV_ErrorStruct* aError), (aShellHandle))         \
  X(int, PopupMenu_New, To, 0x260001, (int aShellHandle, KIV_ErrorStruct* aError), (aShellHandle))       \
  X(void, PopupMenu_Show, To, 0x260002, (int aPopupMenuHandle, int aX, int aY, KIV_ErrorStruct* aError), \
    (aPopupMenuHandle, aX, aY))                                                                          \
  X(void, Menu_SetFont, To, 0x1F0001, (int aMenuHandle, int aFontHandle, KIV_ErrorStruct* aError),       \
    (aMenuHandle, aFontHandle))

// Every item is made by one request whose i1 is the item's kind: 0 push
// and cascade items, 1 state items (their style is not sent), 2 separators.
// The accelerator text is not sent; fonts and images of items do nothing.
#define KIV_MENUITEM_REQUESTS(X)                                                                                      \
  X(int, PushMenuItem_New, To, 0xF0001, (int aMenuHandle, int aIndex, KIV_ErrorStruct* aError),                       \
    (aMenuHandle, 0, aIndex))                                                                                         \
  X(int, CascadeMenuItem_New, To, 0xF0001, (int aMenuHandle, int aIndex, KIV_ErrorStruct* aError),                    \
    (aMenuHandle, 0, aIndex))                                                                                         \
  X(int, StateMenuItem_New, To, 0xF0001, (int aMenuHandle, int aIndex, int, KIV_ErrorStruct* aError),                 \
    (aMenuHandle, 1, aIndex))                                                                                         \
  X(int, SeparatorItem_New, To, 0xF0001, (int aMenuHandle, int aIndex, KIV_ErrorStruct* aError),                      \
    (aMenuHandle, 2, aIndex))                                                                                         \
  X(void, LabeledMenuItem_SetText, To, 0xF0002,                                                                       \
    (int aLabeledMenuItemHandle, TDesC16* aText, TDesC16*, KIV_ErrorStruct* aError), (aLabeledMenuItemHandle, aText)) \
  X(void, AbstractMenuItem_SetEnabled, To, 0xF0003,                                                                   \
    (int aAbstractMenuItemHandle, int aEnabled, KIV_ErrorStruct* aError), (aAbstractMenuItemHandle, aEnabled))        \
  X(void, StateMenuItem_SetSelection, To, 0xF0004, (int aMenuitemHandle, int aSelection, KIV_ErrorStruct* aError),    \
    (aMenuitemHandle, aSelection))                                                                                    \
  X(void, LabeledMenuItem_SetAccelerator, To, 0xF0005,                                                                \
    (int aLabeledMenuItemHandle, int aAccelerator, KIV_ErrorStruct* aError), (aLabeledMenuItemHandle, aAccelerator))  \
  X(void, CascadeMenuItem_SetMenu, To, 0xF0006,                                                                       \
    (int aCascadeMenuItemHandle, int aMenuHandle, KIV_ErrorStruct* aError), (aCascadeMenuItemHandle, aMenuHandle))    \
  X(void, LabeledMenuItem_SetFont, None, 0, (int, int, KIV_ErrorStruct* aError), ())                                  \
  X(void, LabeledMenuItem_SetImage, None, 0, (int, int, KIV_ErrorStruct* aError), ())

// The chosen file's name and folder are written out (FileDialog.cpp).
#define KIV_FILEDIALOG_REQUESTS(X)                                                                                \
  X(int, FileDialog_New, To, 0x210001, (int aFrameHandle, int aStyle, KIV_ErrorStruct* aError),                   \
    (aFrameHandle, aStyle))                                                                                       \
  X(int, FileDialog_Open, To, 0x210002, (int aDialogHandle, KIV_ErrorStruct* aError), (aDialogHandle))            \
  X(void, FileDialog_SetFilterPath, To, 0x210004, (int aDialogHandle, TDesC16* aPath, KIV_ErrorStruct* aError),   \
    (aDialogHandle, aPath))                                                                                       \
  X(void, FileDialog_SetFileName, To, 0x210005, (int aDialogHandle, TDesC16* aFileName, KIV_ErrorStruct* aError), \
    (aDialogHandle, aFileName))                                                                                   \
  X(void, FileDialog_SetTitle, To, 0x210006, (int aDialogHandle, TDesC16* aTitle, KIV_ErrorStruct* aError),       \
    (aDialogHandle, aTitle))

// The message box is the server's static operation: its parent may be 0.
#define KIV_MESSAGEBOX_REQUESTS(X)                                                               \
  X(int, MessageBox_Open, Any, 0x90001,                                                          \
    (int aParentShell, int aStyle, TDesC16* aTitle, TDesC16* aMessage, KIV_ErrorStruct* aError), \
    (aParentShell, aStyle, aTitle, aMessage))

// Playing is written out (Sound.cpp).
#define KIV_SOUND_REQUESTS(X)                                                                          \
  X(int, Sound_New, Any, 0x230001, (KIV_ErrorStruct * aError), ())                                     \
  X(int, Sound_GetPreferredChunkSize, To, 0x230002, (int aHandle, KIV_ErrorStruct* aError), (aHandle)) \
  X(void, Sound_Stop, To, 0x230004, (int aHandle, KIV_ErrorStruct* aError), (aHandle))                 \
  X(void, Sound_Dispose, To, 0x230005, (int aHandle, KIV_ErrorStruct* aError), (aHandle))

// Operations of every text field and text area; the reads of the text, the
// delimiter, the default limit and the minimum size are written out
// (TextComponent.cpp).
#define KIV_TEXTCOMPONENT_REQUESTS(X)                                                                                \
  X(void, AbstractTextComponent_SetText, To, 0x190001,                                                               \
    (int aTextComponentHandle, TDesC16* aLabel, KIV_ErrorStruct* aError), (aTextComponentHandle, aLabel))            \
  X(int, AbstractTextComponent_GetCharCount, To, 0x190003, (int aTextComponentHandle, KIV_ErrorStruct* aError),      \
    (aTextComponentHandle))                                                                                          \
  X(void, AbstractTextComponent_SetCaretPosition, To, 0x190004, (int aHandle, int aStart, KIV_ErrorStruct* aError),  \
    (aHandle, aStart))                                                                                               \
  X(void, AbstractTextComponent_SetSelection, To, 0x190005,                                                          \
    (int aTextComponentHandle, int aStart, int aEnd, KIV_ErrorStruct* aError), (aTextComponentHandle, aStart, aEnd)) \
  X(void, AbstractTextComponent_SetEditable, To, 0x190006,                                                           \
    (int aTextComponentHandle, int aEditable, KIV_ErrorStruct* aError), (aTextComponentHandle, aEditable))           \
  X(void, AbstractTextComponent_SelectAll, To, 0x190007, (int aTextComponentHandle, KIV_ErrorStruct* aError),        \
    (aTextComponentHandle))                                                                                          \
  X(void, AbstractTextComponent_GetSelection, To, 0x190008,                                                          \
    (int aTextComponentHandle, int* aStart, int* aEnd, KIV_ErrorStruct* aError),                                     \
    (aTextComponentHandle, TPointOut(aStart, aEnd)))                                                                 \
  X(void, AbstractTextComponent_SetEchoChar, To, 0x190009,                                                           \
    (int aTextComponentHandle, TText16 aEchoChar, KIV_ErrorStruct* aError), (aTextComponentHandle, aEchoChar))       \
  X(void, AbstractTextComponent_Replace, To, 0x19000A,                                                               \
    (int aTextComponentHandle, TDesC16* aNewText, int aStart, int aEnd, KIV_ErrorStruct* aError),                    \
    (aTextComponentHandle, aNewText, aStart, aEnd))                                                                  \
  X(int, AbstractTextComponent_GetLineHeight, To, 0x19000B, (int aHandle, KIV_ErrorStruct* aError), (aHandle))       \
  X(void, AbstractTextComponent_SetTextLimit, To, 0x19000C, (int aHandle, int aLimit, KIV_ErrorStruct* aError),      \
    (aHandle, aLimit))                                                                                               \
  X(void, AbstractTextComponent_GetCaretPosition, To, 0x19000D,                                                      \
    (int aHandle, int* aReturnX, int* aReturnY, KIV_ErrorStruct* aError), (aHandle, aReturnX, aReturnY))             \
  X(void, AbstractTextComponent_SetDoubleClickEnabled, None, 0, (int, int, KIV_ErrorStruct* aError), ())

// TextArea_GetMinimumSize sends rows in i1 and columns in i2, with the TPointOut in i3. The server
// fills that out-record and its two values are then copied into aWidth and aHeight. With a handle
// of 0, both out-parameters keep whatever the caller had in them. The line queries return the
// server's int answer, or 0 without a request. TextArea_SetTopLine sends the line number
// unchanged.
#define KIV_TEXTAREA_REQUESTS(X)                                                                        \
  X(int, TextArea_New, To, 0x1D0001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError),          \
    (aParentHandle, aStyle))                                                                            \
  X(void, TextArea_GetMinimumSize, To, 0x1D0002,                                                        \
    (int aTextAreaHandle, int aRows, int aColumns, int* aWidth, int* aHeight, KIV_ErrorStruct* aError), \
    (aTextAreaHandle, aRows, aColumns, TPointOut(aWidth, aHeight)))                                     \
  X(int, TextArea_GetLineCount, To, 0x1D0003, (int aHandle, KIV_ErrorStruct* aError), (aHandle))        \
  X(int, TextArea_GetCaretLineNumber, To, 0x1D0004, (int aHandle, KIV_ErrorStruct* aError), (aHandle))  \
  X(int, TextArea_GetTopLine, To, 0x1D0005, (int aHandle, KIV_ErrorStruct* aError), (aHandle))          \
  X(void, TextArea_SetTopLine, To, 0x1D0006, (int aHandle, int aLine, KIV_ErrorStruct* aError), (aHandle, aLine))

// TextField_GetMinimumSize takes one hint, the column count in i1, and puts its TPointOut in i2.
// The text area's row above takes rows and columns and puts its out-record one slot later. Every
// other text operation of a field goes through the shared AbstractTextComponent rows.
#define KIV_TEXTFIELD_REQUESTS(X)                                                               \
  X(int, TextField_New, To, 0x180001, (int aParentHandle, int aStyle, KIV_ErrorStruct* aError), \
    (aParentHandle, aStyle))                                                                    \
  X(void, TextField_GetMinimumSize, To, 0x180002,                                               \
    (int aTextFieldHandle, int aColumns, int* aWidth, int* aHeight, KIV_ErrorStruct* aError),   \
    (aTextFieldHandle, aColumns, TPointOut(aWidth, aHeight)))

// Every row above, for the declarations and the tests.
#define KIV_ALL_REQUESTS(X)     \
  KIV_WIDGET_REQUESTS(X)        \
  KIV_CONTROL_REQUESTS(X)       \
  KIV_COMPOSITE_REQUESTS(X)     \
  KIV_SCROLLABLE_REQUESTS(X)    \
  KIV_SHELL_REQUESTS(X)         \
  KIV_LABEL_REQUESTS(X)         \
  KIV_SEPARATOR_REQUESTS(X)     \
  KIV_BUTTON_REQUESTS(X)        \
  KIV_PUSHBUTTON_REQUESTS(X)    \
  KIV_TOGGLEBUTTON_REQUESTS(X)  \
  KIV_CHECKBOX_REQUESTS(X)      \
  KIV_RADIOBUTTON_REQUESTS(X)   \
  KIV_DISPLAY_REQUESTS(X)       \
  KIV_DEVICE_REQUESTS(X)        \
  KIV_CLIPBOARD_REQUESTS(X)     \
  KIV_FONT_REQUESTS(X)          \
  KIV_COLOR_REQUESTS(X)         \
  KIV_CURSOR_REQUESTS(X)        \
  KIV_LIST_REQUESTS(X)          \
  KIV_CHOICE_REQUESTS(X)        \
  KIV_COMBO_REQUESTS(X)         \
  KIV_SCROLLBAR_REQUESTS(X)     \
  KIV_ADJUSTABLE_REQUESTS(X)    \
  KIV_PROGRESSBAR_REQUESTS(X)   \
  KIV_GRAPHICS_REQUESTS(X)      \
  KIV_IMAGE_REQUESTS(X)         \
  KIV_MENU_REQUESTS(X)          \
  KIV_MENUITEM_REQUESTS(X)      \
  KIV_FILEDIALOG_REQUESTS(X)    \
  KIV_MESSAGEBOX_REQUESTS(X)    \
  KIV_SOUND_REQUESTS(X)         \
  KIV_TEXTCOMPONENT_REQUESTS(X) \
  KIV_TEXTAREA_REQUESTS(X)      \
  KIV_TEXTFIELD_REQUESTS(X)

// The requests that no row above sends: those that C functions written by
// hand send, and those that come from the toolkit itself or from no one.
//   X(name, code)
#define KIV_OTHER_REQUESTS(X)                           \
  X(Control_ProcessKeyEvent, 0x30014)                   \
  X(Display_RemoveEvent, 0x50006)                       \
  X(Display_ReadNextEvent, 0x50007)                     \
  X(Display_WaitForEvent, 0x50008)                      \
  X(Display_Wake, 0x50009)                              \
  X(Display_GetCallbacks, 0x5000A)                      \
  X(Device_GetDPI, 0x60001)                             \
  X(Device_GetTypefaces, 0x60003)                       \
  X(Device_Dispose, 0x60004)                            \
  X(Device_GetTypefaceVariants, 0x60007)                \
  X(Device_FreeStringArray, 0x60008)                    \
  X(Device_GetBounds, 0x60009)                          \
  X(Device_GetVerticalPixelsPerInch, 0x6000A)           \
  X(Font_GetName, 0x8000B)                              \
  X(OS_SetVirtualCursor, 0xD0001)                       \
  X(OS_GetClientRect, 0xD0003)                          \
  X(Graphics_DrawPolyline, 0x11000F)                    \
  X(Graphics_DrawPolygon, 0x110017)                     \
  X(Graphics_FillPolygon, 0x110018)                     \
  X(Image_NewFromByteData, 0x170013)                    \
  X(Scrollbar_IsVisible, 0x15000B)                      \
  X(AbstractTextComponent_GetText, 0x190002)            \
  X(AbstractTextComponent_GetNativeLength, 0x19000E)    \
  X(AbstractTextComponent_GetNativeSelection, 0x19000F) \
  X(List_GetSelectionIndices, 0x1B000A)                 \
  X(Clipboard_GetText, 0x200001)                        \
  X(Clipboard_FreeText, 0x200003)                       \
  X(FileDialog_SetBounds, 0x210003)                     \
  X(FileDialog_GetStyle, 0x210007)                      \
  X(FileDialog_GetFile, 0x210008)                       \
  X(Sound_Play, 0x230003)                               \
  X(Combo_GetText, 0x250006)                            \
  X(Combo_GetTextLength, 0x250007)

#ifdef __cplusplus
// Every request code by name, E and the sender's name (EControl_SetBounds
// is 0x30001), for the server's tables, the C functions written by hand,
// the tests and the fuzzers. A code with two senders has both names.
#define KIV_REQUEST_CODE_To(name, code) E##name = code,
// An Any row gets an enumerator just as a To row does; the sender matters only to the C function.
// For example, Display_New yields EDisplay_New = 0x50001.
#define KIV_REQUEST_CODE_Any(name, code) E##name = code,
// None rows expand to nothing. Their code column is 0 and they send no request, so they get no
// enumerator. An E name with value 0 would stand for a code that no request uses.
#define KIV_REQUEST_CODE_None(name, code)
// The sender column is a bare token (To, Any or None) that is pasted onto this macro's name to
// choose one of the three macros above; the result, parameter and slot columns are dropped. For
// example, the Control_SetBounds row becomes KIV_REQUEST_CODE_To(Control_SetBounds, 0x30001),
// which becomes EControl_SetBounds = 0x30001. A row with any other sender token pastes to a name
// that has no definition, and the enum no longer compiles.
#define KIV_REQUEST_CODE(result, name, sender, code, parameters, slots) KIV_REQUEST_CODE_##sender(name, code)
// Pairs from KIV_OTHER_REQUESTS always become enumerators. Their names must differ from every row
// name, because the same enum takes both lists and a name defined twice does not compile.
#define KIV_OTHER_REQUEST_CODE(name, code) E##name = code,
// The enum is fixed to int, so each code has the same width as the slots and results it travels
// with. The trailing comma after the last enumerator is allowed. Rows that share a code give
// distinct names the same value: EControl_SetEnabled and EScrollable_SetAdjustableEnabled are both
// 0x30002, EGraphics_DrawRectangle and EGraphics_DrawFocus are both 0x110005, and all four
// menu-item creators are 0xF0001. The enum exists only under __cplusplus, so C code that includes
// this header sees only the row lists.
enum TKivRequestCode : int { KIV_ALL_REQUESTS(KIV_REQUEST_CODE) KIV_OTHER_REQUESTS(KIV_OTHER_REQUEST_CODE) };
#undef KIV_REQUEST_CODE_To
#undef KIV_REQUEST_CODE_Any
#undef KIV_REQUEST_CODE_None
#undef KIV_REQUEST_CODE
#undef KIV_OTHER_REQUEST_CODE
#endif

#endif
