// The JNI natives of com.vyx.kiv.eswt.OS and com.vyx.kiv.r7kt.OS, one row
// each, the one place a native is described:
//   X(class, family, operation, Java result, (Java parameter types), template)
// The native is Java_com_vyx_kiv_<class>_OS_<family>_1<operation>, the C
// function it calls <family>_<operation>; the templates are those of
// nativetemplates.h (the parameter types decide how each argument is
// pinned and released, the template what is done with the result). The
// generated JNI headers declare every native, so a row whose types differ
// from the Java declaration does not compile.
//
// The registry natives fill the callback registry and have no C function
// of their own name (callbacks.cpp); their rows serve the native lookup.
#ifndef NATIVETABLE_H
#define NATIVETABLE_H

// Each row but the last ends in a backslash, so a row appended at the end needs one added to the
// row before it. A group reaches natives.cpp only through its name in KIV_TEMPLATE_NATIVES. Worked
// case: the GetInsets row gives Java_com_vyx_kiv_eswt_OS_Display_1GetInsets, which calls
// Display_GetInsets and hands the result to RecordOut<Insets> for a jintArray. Display rows are
// split between eswt and r7kt, so the class column must be checked row by row.
#define KIV_DISPLAY_NATIVES(X)                                                 \
  X(eswt, Display, Beep, void, (jint), Scalar)                                 \
  X(eswt, Display, ClearFocus, void, (jint), Scalar)                           \
  X(eswt, Display, GetDoubleClickTime, jint, (jint), Scalar)                   \
  X(eswt, Display, GetInsets, jintArray, (jint), RecordOut<Insets>)            \
  X(eswt, Display, GetSystemColor, jint, (jint, jint), Scalar)                 \
  X(r7kt, Display, New, jint, (), Scalar)                                      \
  X(eswt, Display, PostKeyEvent, jboolean, (jint, jint, jint, jchar), Scalar)  \
  X(eswt, Display, PostPointerEvent, jboolean, (jint, jint, jint), Scalar)     \
  X(eswt, Display, PostPointerMoveEvent, jboolean, (jint, jint, jint), Scalar) \
  X(r7kt, Display, ReadAndDispatch, jboolean, (jint), Scalar)                  \
  X(eswt, Display, SetAppName, void, (jstring), Scalar)                        \
  X(eswt, Display, SetFullScreenShell, void, (jint, jint), Scalar)             \
  X(r7kt, Display, Sleep, void, (jint), Scalar)                                \
  X(eswt, Display, StartTimer, void, (jint, jint, jint), Scalar)               \
  X(r7kt, Display, Wake, void, (jint), Scalar)

// CopyArea also appears under Control, Graphics and Image, and the family part keeps the names
// apart: Java_com_vyx_kiv_eswt_OS_Device_1CopyArea versus
// Java_com_vyx_kiv_eswt_OS_Control_1CopyArea. GetIndexedPalette here has the same parameter types
// as Image's row but plain Scalar, where Image's uses Checked over positions 1 to 3. Both
// StringListOut rows return jobjectArray, the type that jnihelpers.h's convertToJavaStringArray
// builds from a string list.
#define KIV_DEVICE_NATIVES(X)                                                                  \
  X(eswt, Device, CopyArea, void, (jint, jint, jint, jint, jint, jint), Scalar)                \
  X(r7kt, Device, Dispose, void, (jint), Scalar)                                               \
  X(eswt, Device, GetAvailableAcceleratedMemory, jint, (jint), Scalar)                         \
  X(r7kt, Device, GetBounds, jintArray, (jint), RecordOut<Rect>)                               \
  X(eswt, Device, GetDPI, jintArray, (jint), RecordOut<Point>)                                 \
  X(eswt, Device, GetDepth, jint, (jint), Scalar)                                              \
  X(eswt, Device, GetDirectPaletteMasks, jintArray, (jint), RecordOut<PaletteMasks>)           \
  X(eswt, Device, GetIndexedPalette, void, (jint, jbyteArray, jbyteArray, jbyteArray), Scalar) \
  X(eswt, Device, GetSystemFont, jint, (jint), Scalar)                                         \
  X(r7kt, Device, GetTypefaceVariants, jobjectArray, (jint, jstring, jboolean), StringListOut) \
  X(r7kt, Device, GetTypefaces, jobjectArray, (jint, jboolean), StringListOut)                 \
  X(eswt, Device, IsDirect, jboolean, (jint), Scalar)                                          \
  X(eswt, Device, NewGraphics, jint, (jint), Scalar)

// Scalar serves the void, jint and jboolean rows alike; across this table it is paired with no
// other result type. New is r7kt and NewChild eswt, both taking (jint, jint), so each reaches a
// different Java class despite the shared parameter shape.
#define KIV_SHELL_NATIVES(X)                                   \
  X(r7kt, Shell, Close, void, (jint), Scalar)                  \
  X(eswt, Shell, GetMaximized, jboolean, (jint), Scalar)       \
  X(eswt, Shell, GetMinimized, jboolean, (jint), Scalar)       \
  X(r7kt, Shell, New, jint, (jint, jint), Scalar)              \
  X(eswt, Shell, NewChild, jint, (jint, jint), Scalar)         \
  X(eswt, Shell, SetDefaultButton, void, (jint, jint), Scalar) \
  X(eswt, Shell, SetImage, void, (jint, jint), Scalar)         \
  X(r7kt, Shell, SetMaximized, void, (jint, jboolean), Scalar) \
  X(eswt, Shell, SetMenuBar, void, (jint, jint), Scalar)       \
  X(eswt, Shell, SetMinimized, void, (jint, jboolean), Scalar) \
  X(eswt, Shell, SetResizable, void, (jint, jboolean), Scalar) \
  X(r7kt, Shell, SetText, void, (jint, jstring), Scalar)

// A one-row group with no continuation. A second row needs a backslash after this one. Widget also
// has a SetData row in the registry group, so its natives span two macros.
#define KIV_WIDGET_NATIVES(X) X(r7kt, Widget, Dispose, void, (jint), Scalar)

// Control has the longest group. GetBounds returns a RecordOut<Rect> array. jnihelpers.h's
// createJavaRect takes its four ints as x, y, width, height. SetBounds takes five jints: a leading
// jint plus four more. GetBounds, NewGraphics, Redraw, SetBounds and SetVisible are r7kt, and the
// rest of the group is eswt.
#define KIV_CONTROL_NATIVES(X)                                                   \
  X(eswt, Control, CopyArea, void, (jint, jint, jint, jint, jint, jint), Scalar) \
  X(eswt, Control, ForceFocus, jboolean, (jint), Scalar)                         \
  X(eswt, Control, GetBackgroundRGB, jint, (jint), Scalar)                       \
  X(eswt, Control, GetBorderWidth, jint, (jint), Scalar)                         \
  X(r7kt, Control, GetBounds, jintArray, (jint), RecordOut<Rect>)                \
  X(eswt, Control, GetDefaultFont, jint, (jint), Scalar)                         \
  X(eswt, Control, GetForegroundRGB, jint, (jint), Scalar)                       \
  X(eswt, Control, GetMinimumSize, jintArray, (jint), RecordOut<Point>)          \
  X(eswt, Control, InheritsBackground, jboolean, (jint), Scalar)                 \
  X(eswt, Control, IsReparentable, jboolean, (jint), Scalar)                     \
  X(eswt, Control, MoveAbove, void, (jint, jint), Scalar)                        \
  X(eswt, Control, MoveBelow, void, (jint, jint), Scalar)                        \
  X(r7kt, Control, NewGraphics, jint, (jint), Scalar)                            \
  X(r7kt, Control, Redraw, void, (jint), Scalar)                                 \
  X(eswt, Control, RedrawRegion, void, (jint, jint, jint, jint, jint), Scalar)   \
  X(eswt, Control, SetBackground, void, (jint, jint), Scalar)                    \
  X(r7kt, Control, SetBounds, void, (jint, jint, jint, jint, jint), Scalar)      \
  X(eswt, Control, SetCursor, void, (jint, jint), Scalar)                        \
  X(eswt, Control, SetEnabled, void, (jint, jboolean), Scalar)                   \
  X(eswt, Control, SetFont, void, (jint, jint), Scalar)                          \
  X(eswt, Control, SetForeground, void, (jint, jint), Scalar)                    \
  X(eswt, Control, SetParent, jboolean, (jint, jint), Scalar)                    \
  X(eswt, Control, SetPointerCapture, void, (jint, jboolean), Scalar)            \
  X(eswt, Control, SetRedraw, void, (jint, jboolean), Scalar)                    \
  X(r7kt, Control, SetVisible, void, (jint, jboolean), Scalar)                   \
  X(eswt, Control, Update, void, (jint, jboolean), Scalar)

// Gives Java_com_vyx_kiv_eswt_OS_Composite_1New, calling Composite_New with two jints and
// returning its jint through Scalar.
#define KIV_COMPOSITE_NATIVES(X) X(eswt, Composite, New, jint, (jint, jint), Scalar)

// GetAdjustableBounds takes a second jint, unlike the one-parameter GetBounds rows, and still
// returns a Rect record. GetInsets here is r7kt while Display's GetInsets is eswt. The two
// families keep the native names distinct.
#define KIV_SCROLLABLE_NATIVES(X)                                                    \
  X(eswt, Scrollable, GetAdjustableBounds, jintArray, (jint, jint), RecordOut<Rect>) \
  X(eswt, Scrollable, GetHorizontalBar, jint, (jint), Scalar)                        \
  X(r7kt, Scrollable, GetInsets, jintArray, (jint), RecordOut<Insets>)               \
  X(eswt, Scrollable, GetVerticalBar, jint, (jint), Scalar)                          \
  X(eswt, Scrollable, SetAdjustableEnabled, void, (jint, jint, jboolean), Scalar)    \
  X(eswt, Scrollable, SetAdjustableVisible, void, (jint, jint, jboolean), Scalar)

// GetName takes no Java parameters beyond those JNI supplies and goes through StringOut, not
// StringOutOrNoMemory. The template picks how the jstring is built and what happens when it cannot
// be.
#define KIV_PLATFORM_NATIVES(X)                          \
  X(eswt, Platform, GetCapability, jint, (jint), Scalar) \
  X(eswt, Platform, GetName, jstring, (), StringOut)

// Neither row takes a leading jint. GetText has an empty parameter list, and SetText's jstring is
// pinned and released as its type decides.
#define KIV_CLIPBOARD_NATIVES(X)                      \
  X(eswt, Clipboard, GetText, jstring, (), StringOut) \
  X(eswt, Clipboard, SetText, void, (jstring), Scalar)

// In Checked, the numbers are zero-based positions in the row's parameter list. In (jint,
// jintArray, jint), Elements<1, 2> names the jintArray at 1 and the jint after it at 2, and
// position 0 is left to Scalar alone. The three polygon rows share this form. Graphics CopyArea
// takes seven jints, one more than the CopyArea rows of Device, Control and Image.
#define KIV_GRAPHICS_NATIVES(X)                                                                                  \
  X(eswt, Graphics, ClearClipping, void, (jint), Scalar)                                                         \
  X(eswt, Graphics, CopyArea, void, (jint, jint, jint, jint, jint, jint, jint), Scalar)                          \
  X(r7kt, Graphics, Dispose, void, (jint), Scalar)                                                               \
  X(r7kt, Graphics, DrawArc, void, (jint, jint, jint, jint, jint, jint, jint), Scalar)                           \
  X(eswt, Graphics, DrawFocus, void, (jint, jint, jint, jint, jint), Scalar)                                     \
  X(r7kt, Graphics, DrawImage, void, (jint, jint, jint, jint), Scalar)                                           \
  X(eswt, Graphics, DrawImageRegion, void, (jint, jint, jint, jint, jint, jint, jint, jint, jint, jint), Scalar) \
  X(r7kt, Graphics, DrawLine, void, (jint, jint, jint, jint, jint), Scalar)                                      \
  X(r7kt, Graphics, DrawOval, void, (jint, jint, jint, jint, jint), Scalar)                                      \
  X(r7kt, Graphics, DrawPolygon, void, (jint, jintArray, jint), Checked<Scalar, Elements<1, 2>>)                 \
  X(r7kt, Graphics, DrawPolyline, void, (jint, jintArray, jint), Checked<Scalar, Elements<1, 2>>)                \
  X(r7kt, Graphics, DrawRectangle, void, (jint, jint, jint, jint, jint), Scalar)                                 \
  X(r7kt, Graphics, DrawRoundRectangle, void, (jint, jint, jint, jint, jint, jint, jint), Scalar)                \
  X(r7kt, Graphics, DrawString, void, (jint, jstring, jint, jint, jint), Scalar)                                 \
  X(r7kt, Graphics, FillArc, void, (jint, jint, jint, jint, jint, jint, jint), Scalar)                           \
  X(eswt, Graphics, FillBackground, void, (jint, jint, jint, jint, jint, jint), Scalar)                          \
  X(r7kt, Graphics, FillOval, void, (jint, jint, jint, jint, jint), Scalar)                                      \
  X(r7kt, Graphics, FillPolygon, void, (jint, jintArray, jint), Checked<Scalar, Elements<1, 2>>)                 \
  X(r7kt, Graphics, FillRectangle, void, (jint, jint, jint, jint, jint), Scalar)                                 \
  X(r7kt, Graphics, FillRoundRectangle, void, (jint, jint, jint, jint, jint, jint, jint), Scalar)                \
  X(r7kt, Graphics, SetBackground, void, (jint, jint), Scalar)                                                   \
  X(r7kt, Graphics, SetClipping, void, (jint, jint, jint, jint, jint), Scalar)                                   \
  X(r7kt, Graphics, SetFont, void, (jint, jint), Scalar)                                                         \
  X(r7kt, Graphics, SetForeground, void, (jint, jint), Scalar)                                                   \
  X(eswt, Graphics, SetLineNodeStyle, void, (jint, jint, jint, jint), Scalar)                                    \
  X(eswt, Graphics, SetLineStyle, void, (jint, jint), Scalar)                                                    \
  X(r7kt, Graphics, SetLineWidth, void, (jint, jint), Scalar)                                                    \
  X(eswt, Graphics, SetXORMode, void, (jint, jboolean), Scalar)

// GetAdvanceWidth takes a single jchar and StringAdvance a jstring. Both return a jint through
// Scalar. StringExtent instead returns a RecordOut<Point> pair and takes an extra jint after the
// string. New (r7kt) takes a jstring, and NewLogical (eswt) takes four jints.
#define KIV_FONT_NATIVES(X)                                         \
  X(r7kt, Font, Dispose, void, (jint), Scalar)                      \
  X(r7kt, Font, GetAdvanceWidth, jint, (jint, jchar), Scalar)       \
  X(r7kt, Font, GetAscent, jint, (jint), Scalar)                    \
  X(eswt, Font, GetAverageCharWidth, jint, (jint), Scalar)          \
  X(r7kt, Font, GetDescent, jint, (jint), Scalar)                   \
  X(r7kt, Font, GetLeading, jint, (jint), Scalar)                   \
  X(eswt, Font, GetName, jstring, (jint), StringOut)                \
  X(r7kt, Font, GetSizeInPoints, jint, (jint), Scalar)              \
  X(eswt, Font, GetStyle, jint, (jint), Scalar)                     \
  X(r7kt, Font, New, jint, (jint, jstring, jint, jint), Scalar)     \
  X(eswt, Font, NewLogical, jint, (jint, jint, jint, jint), Scalar) \
  X(eswt, Font, StringAdvance, jint, (jint, jstring), Scalar)       \
  X(r7kt, Font, StringExtent, jintArray, (jint, jstring, jint), RecordOut<Point>)

// New and Dispose belong to r7kt, and the three component getters to eswt. New takes four jints
// and returns a jint through Scalar.
#define KIV_COLOR_NATIVES(X)                     \
  X(r7kt, Color, Dispose, void, (jint), Scalar)  \
  X(eswt, Color, GetBlue, jint, (jint), Scalar)  \
  X(eswt, Color, GetGreen, jint, (jint), Scalar) \
  X(eswt, Color, GetRed, jint, (jint), Scalar)   \
  X(r7kt, Color, New, jint, (jint, jint, jint, jint), Scalar)

// Both rows are eswt. New takes (jint, jint), and Dispose takes the single jint.
#define KIV_CURSOR_NATIVES(X)                    \
  X(eswt, Cursor, Dispose, void, (jint), Scalar) \
  X(eswt, Cursor, New, jint, (jint, jint), Scalar)

// Positions count from 0. In GetRGB, RgbRegion<3, 4, 5, 6, 7> names the four jints at 3 to 6 and
// the jintArray at 7. In NewFromByteData, ByteRows<1, 2, 3, 4, 5> names two jints, the jbyteArray
// at 3 and two more jints. PaletteEntries<9, 6, 7, 8> lists the jint at 9 before the byte arrays
// at 6 to 8, and positions 0 and 10 fall in no check. IntPixels<1, 2, 3, 7> names two jints, the
// jintArray at 3 and the jbyteArray at 7. GetIndexedPalette's Checked has ShortestLength, not
// Scalar, first: the only such row.
#define KIV_IMAGE_NATIVES(X)                                                                        \
  X(r7kt, Image, CopyArea, void, (jint, jint, jint, jint, jint, jint), Scalar)                      \
  X(r7kt, Image, Dispose, void, (jint), Scalar)                                                     \
  X(eswt, Image, Flip, jint, (jint, jboolean, jboolean, jint, jint, jint, jint), Scalar)            \
  X(r7kt, Image, GetBounds, jintArray, (jint), RecordOut<Rect>)                                     \
  X(r7kt, Image, GetDepth, jint, (jint), Scalar)                                                    \
  X(eswt, Image, GetDirectPaletteMasks, jintArray, (jint), RecordOut<PaletteMasks>)                 \
  X(eswt, Image, GetIndexedPalette, void, (jint, jbyteArray, jbyteArray, jbyteArray),               \
    Checked<ShortestLength<1, 2, 3>, NotNull<1, 2, 3>>)                                             \
  X(eswt, Image, GetPixelsHighColor, jintArray, (jint), PixelsOut<HighColor>)                       \
  X(eswt, Image, GetPixelsLowColor, jbyteArray, (jint), PixelsOut<LowColor>)                        \
  X(r7kt, Image, GetRGB, void, (jint, jint, jint, jint, jint, jint, jint, jintArray),               \
    Checked<Scalar, RgbRegion<3, 4, 5, 6, 7>>)                                                      \
  X(eswt, Image, GetTransparentColor, jint, (jint), Scalar)                                         \
  X(eswt, Image, IsDirect, jboolean, (jint), Scalar)                                                \
  X(r7kt, Image, NewFromByteData, jint,                                                             \
    (jint, jint, jint, jbyteArray, jint, jint, jbyteArray, jbyteArray, jbyteArray, jint, jint),     \
    Checked<Scalar, ByteRows<1, 2, 3, 4, 5>, PaletteEntries<9, 6, 7, 8>>)                           \
  X(eswt, Image, NewFromFile, jint, (jint, jstring), Scalar)                                        \
  X(r7kt, Image, NewFromFileData, jint, (jint, jbyteArray, jint), Checked<Scalar, Elements<1, 2>>)  \
  X(eswt, Image, NewFromHandle, jint, (jint, jint), Scalar)                                         \
  X(r7kt, Image, NewFromIntData, jint, (jint, jint, jint, jintArray, jint, jint, jint, jbyteArray), \
    Checked<Scalar, IntPixels<1, 2, 3, 7>>)                                                         \
  X(r7kt, Image, NewFromSize, jint, (jint, jint, jint, jint), Scalar)                               \
  X(r7kt, Image, NewGraphics, jint, (jint), Scalar)                                                 \
  X(eswt, Image, SetRGB, void, (jint, jint, jint, jint), Scalar)

// Play's parameters are (jint, jbyteArray, jint, jint), so Elements<1, 2> names the byte array and
// the jint right after it. The last jint, at position 3, is named by no check. New takes no Java
// parameters.
#define KIV_SOUND_NATIVES(X)                                                                  \
  X(eswt, Sound, Dispose, void, (jint), Scalar)                                               \
  X(eswt, Sound, GetPreferredChunkSize, jint, (jint), Scalar)                                 \
  X(eswt, Sound, New, jint, (), Scalar)                                                       \
  X(eswt, Sound, Play, void, (jint, jbyteArray, jint, jint), Checked<Scalar, Elements<1, 2>>) \
  X(eswt, Sound, Stop, void, (jint), Scalar)

// The four families that follow each have only a New row taking (jint, jint). Alignment, image,
// label and selection are set through these Button rows.
#define KIV_BUTTON_NATIVES(X)                               \
  X(eswt, Button, SetAlignment, void, (jint, jint), Scalar) \
  X(eswt, Button, SetImage, void, (jint, jint), Scalar)     \
  X(eswt, Button, SetLabel, void, (jint, jstring), Scalar)  \
  X(eswt, Button, SetSelection, void, (jint, jboolean), Scalar)

// Gives Java_com_vyx_kiv_eswt_OS_Checkbox_1New, which calls Checkbox_New.
#define KIV_CHECKBOX_NATIVES(X) X(eswt, Checkbox, New, jint, (jint, jint), Scalar)

// Gives Java_com_vyx_kiv_eswt_OS_PushButton_1New. The family keeps it distinct from PushMenuItem's
// New.
#define KIV_PUSHBUTTON_NATIVES(X) X(eswt, PushButton, New, jint, (jint, jint), Scalar)

// A single row, like the Checkbox and PushButton groups. A second row needs backslash
// continuations added.
#define KIV_RADIOBUTTON_NATIVES(X) X(eswt, RadioButton, New, jint, (jint, jint), Scalar)

// Gives Java_com_vyx_kiv_eswt_OS_ToggleButton_1New, which calls ToggleButton_New with two jints.
#define KIV_TOGGLEBUTTON_NATIVES(X) X(eswt, ToggleButton, New, jint, (jint, jint), Scalar)

// Label's GetMinimumSize takes (jint, jint), where Control's takes one jint. Each row's native
// signature follows its own parameter list, and the generated header must match it.
#define KIV_LABEL_NATIVES(X)                                                \
  X(eswt, Label, GetMinimumSize, jintArray, (jint, jint), RecordOut<Point>) \
  X(eswt, Label, New, jint, (jint, jint), Scalar)                           \
  X(eswt, Label, SetAlignment, void, (jint, jint), Scalar)                  \
  X(eswt, Label, SetImage, void, (jint, jint), Scalar)                      \
  X(eswt, Label, SetText, void, (jint, jstring), Scalar)

// Separator is a family distinct from SeparatorItem, so its native is ..._Separator_1New and calls
// Separator_New.
#define KIV_SEPARATOR_NATIVES(X) X(eswt, Separator, New, jint, (jint, jint), Scalar)

// GetSelectionIndices is the only IntListOut row in the table, returning a jintArray of variable
// length rather than a fixed record. SelectIndices checks positions 1 and 2 with Elements, the
// jintArray and the count after it. Add takes a jstring and a jint.
#define KIV_LIST_NATIVES(X)                                                                    \
  X(eswt, List, Add, void, (jint, jstring, jint), Scalar)                                      \
  X(eswt, List, Deselect, void, (jint, jint), Scalar)                                          \
  X(eswt, List, DeselectAll, void, (jint), Scalar)                                             \
  X(eswt, List, GetCurrentItemIndex, jint, (jint), Scalar)                                     \
  X(eswt, List, GetItemHeight, jint, (jint), Scalar)                                           \
  X(eswt, List, GetMinimumSize, jintArray, (jint, jint), RecordOut<Point>)                     \
  X(eswt, List, GetSelectionCount, jint, (jint), Scalar)                                       \
  X(eswt, List, GetSelectionIndex, jint, (jint), Scalar)                                       \
  X(eswt, List, GetSelectionIndices, jintArray, (jint), IntListOut)                            \
  X(eswt, List, GetTopItemIndex, jint, (jint), Scalar)                                         \
  X(eswt, List, IsSelected, jboolean, (jint, jint), Scalar)                                    \
  X(eswt, List, MakeSelectionVisible, void, (jint), Scalar)                                    \
  X(eswt, List, New, jint, (jint, jint), Scalar)                                               \
  X(eswt, List, Remove, void, (jint, jint), Scalar)                                            \
  X(eswt, List, RemoveAll, void, (jint), Scalar)                                               \
  X(eswt, List, Select, void, (jint, jint), Scalar)                                            \
  X(eswt, List, SelectIndices, void, (jint, jintArray, jint), Checked<Scalar, Elements<1, 2>>) \
  X(eswt, List, SetItem, void, (jint, jint, jstring), Scalar)                                  \
  X(eswt, List, SetMultipleMode, void, (jint, jboolean), Scalar)                               \
  X(eswt, List, SetTopItemIndex, void, (jint, jint), Scalar)

// Choice New takes one jint, where List and Combo New take two. AddItem takes (jint, jstring,
// jint), in the same parameter shape as List Add.
#define KIV_CHOICE_NATIVES(X)                                   \
  X(eswt, Choice, AddItem, void, (jint, jstring, jint), Scalar) \
  X(eswt, Choice, GetSelectedItemIndex, jint, (jint), Scalar)   \
  X(eswt, Choice, New, jint, (jint), Scalar)                    \
  X(eswt, Choice, RemoveAllItems, void, (jint), Scalar)         \
  X(eswt, Choice, RemoveItem, void, (jint, jint), Scalar)       \
  X(eswt, Choice, SelectItem, void, (jint, jint), Scalar)

// GetText uses StringOutOrNoMemory, as every jstring result in the Combo and AbstractTextComponent
// groups does. The jstring results of Platform, Clipboard, Font and FileDialog use StringOut.
// GetDefaultTextLimit takes no Java parameters, and GetTextSelection returns a Point pair.
#define KIV_COMBO_NATIVES(X)                                             \
  X(eswt, Combo, DeselectAllItems, void, (jint), Scalar)                 \
  X(eswt, Combo, DeselectItem, void, (jint, jint), Scalar)               \
  X(eswt, Combo, GetDefaultTextLimit, jint, (), Scalar)                  \
  X(eswt, Combo, GetItemHeight, jint, (jint), Scalar)                    \
  X(eswt, Combo, GetText, jstring, (jint), StringOutOrNoMemory)          \
  X(eswt, Combo, GetTextHeight, jint, (jint), Scalar)                    \
  X(eswt, Combo, GetTextSelection, jintArray, (jint), RecordOut<Point>)  \
  X(eswt, Combo, GetVisibleItemCount, jint, (jint), Scalar)              \
  X(eswt, Combo, New, jint, (jint, jint), Scalar)                        \
  X(eswt, Combo, ReplaceText, void, (jint, jstring, jint, jint), Scalar) \
  X(eswt, Combo, SetItem, void, (jint, jstring, jint), Scalar)           \
  X(eswt, Combo, SetOrientation, void, (jint, jint), Scalar)             \
  X(eswt, Combo, SetText, void, (jint, jstring), Scalar)                 \
  X(eswt, Combo, SetTextLimit, void, (jint, jint), Scalar)               \
  X(eswt, Combo, SetTextSelection, void, (jint, jint, jint), Scalar)     \
  X(eswt, Combo, SetVisibleItemCount, void, (jint, jint), Scalar)

// TextField has only GetMinimumSize, taking (jint, jint), and New.
#define KIV_TEXTFIELD_NATIVES(X)                                                \
  X(eswt, TextField, GetMinimumSize, jintArray, (jint, jint), RecordOut<Point>) \
  X(eswt, TextField, New, jint, (jint, jint), Scalar)

// Here GetMinimumSize takes three jints, one more than TextField's and Label's and two more than
// Control's.
#define KIV_TEXTAREA_NATIVES(X)                                                      \
  X(eswt, TextArea, GetCaretLineNumber, jint, (jint), Scalar)                        \
  X(eswt, TextArea, GetLineCount, jint, (jint), Scalar)                              \
  X(eswt, TextArea, GetMinimumSize, jintArray, (jint, jint, jint), RecordOut<Point>) \
  X(eswt, TextArea, GetTopLine, jint, (jint), Scalar)                                \
  X(eswt, TextArea, New, jint, (jint, jint), Scalar)                                 \
  X(eswt, TextArea, SetTopLine, void, (jint, jint), Scalar)

// This family has no New row. GetCaretPosition and GetSelection return Point pairs.
// GetDefaultTextLimit and GetDelimiter take no Java parameters. SetEchoChar takes a jchar, and
// Replace takes a jstring and two jints.
#define KIV_ABSTRACTTEXTCOMPONENT_NATIVES(X)                                                \
  X(eswt, AbstractTextComponent, GetCaretPosition, jintArray, (jint), RecordOut<Point>)     \
  X(eswt, AbstractTextComponent, GetCharCount, jint, (jint), Scalar)                        \
  X(eswt, AbstractTextComponent, GetDefaultTextLimit, jint, (), Scalar)                     \
  X(eswt, AbstractTextComponent, GetDelimiter, jstring, (), StringOutOrNoMemory)            \
  X(eswt, AbstractTextComponent, GetLineHeight, jint, (jint), Scalar)                       \
  X(eswt, AbstractTextComponent, GetMinimumSize, jintArray, (jint, jint), RecordOut<Point>) \
  X(eswt, AbstractTextComponent, GetSelection, jintArray, (jint), RecordOut<Point>)         \
  X(eswt, AbstractTextComponent, GetSelectionText, jstring, (jint), StringOutOrNoMemory)    \
  X(eswt, AbstractTextComponent, GetText, jstring, (jint), StringOutOrNoMemory)             \
  X(eswt, AbstractTextComponent, Replace, void, (jint, jstring, jint, jint), Scalar)        \
  X(eswt, AbstractTextComponent, SelectAll, void, (jint), Scalar)                           \
  X(eswt, AbstractTextComponent, SetCaretPosition, void, (jint, jint), Scalar)              \
  X(eswt, AbstractTextComponent, SetDoubleClickEnabled, void, (jint, jboolean), Scalar)     \
  X(eswt, AbstractTextComponent, SetEchoChar, void, (jint, jchar), Scalar)                  \
  X(eswt, AbstractTextComponent, SetEditable, void, (jint, jboolean), Scalar)               \
  X(eswt, AbstractTextComponent, SetSelection, void, (jint, jint, jint), Scalar)            \
  X(eswt, AbstractTextComponent, SetText, void, (jint, jstring), Scalar)                    \
  X(eswt, AbstractTextComponent, SetTextLimit, void, (jint, jint), Scalar)

// New takes one jint. SetOrientation has the (jint, jint) form of Combo's SetOrientation but
// reaches Scrollbar_SetOrientation.
#define KIV_SCROLLBAR_NATIVES(X)                \
  X(eswt, Scrollbar, New, jint, (jint), Scalar) \
  X(eswt, Scrollbar, SetOrientation, void, (jint, jint), Scalar)

// The operations come in six Get and Set pairs of the same name. Each getter takes one jint, and
// each setter takes two, all through Scalar.
#define KIV_ADJUSTABLE_NATIVES(X)                                    \
  X(eswt, Adjustable, GetBlockIncrement, jint, (jint), Scalar)       \
  X(eswt, Adjustable, GetMaximum, jint, (jint), Scalar)              \
  X(eswt, Adjustable, GetMinimum, jint, (jint), Scalar)              \
  X(eswt, Adjustable, GetUnitIncrement, jint, (jint), Scalar)        \
  X(eswt, Adjustable, GetValue, jint, (jint), Scalar)                \
  X(eswt, Adjustable, GetVisibleAmount, jint, (jint), Scalar)        \
  X(eswt, Adjustable, SetBlockIncrement, void, (jint, jint), Scalar) \
  X(eswt, Adjustable, SetMaximum, void, (jint, jint), Scalar)        \
  X(eswt, Adjustable, SetMinimum, void, (jint, jint), Scalar)        \
  X(eswt, Adjustable, SetUnitIncrement, void, (jint, jint), Scalar)  \
  X(eswt, Adjustable, SetValue, void, (jint, jint), Scalar)          \
  X(eswt, Adjustable, SetVisibleAmount, void, (jint, jint), Scalar)

// ProgressBar has setters only: it has no getter rows. New takes (jint, jint).
#define KIV_PROGRESSBAR_NATIVES(X)                             \
  X(eswt, ProgressBar, New, jint, (jint, jint), Scalar)        \
  X(eswt, ProgressBar, SetMaximum, void, (jint, jint), Scalar) \
  X(eswt, ProgressBar, SetMinimum, void, (jint, jint), Scalar) \
  X(eswt, ProgressBar, SetSelection, void, (jint, jint), Scalar)

// Gives ..._DropDownMenu_1New, taking a single jint.
#define KIV_DROPDOWNMENU_NATIVES(X) X(eswt, DropDownMenu, New, jint, (jint), Scalar)

// Gives ..._MenuBar_1New, taking a single jint like DropDownMenu's.
#define KIV_MENUBAR_NATIVES(X) X(eswt, MenuBar, New, jint, (jint), Scalar)

// Menu's only row. LabeledMenuItem has a SetFont of the same parameter types under its own family.
#define KIV_MENU_NATIVES(X) X(eswt, Menu, SetFont, void, (jint, jint), Scalar)

// Show takes three jints. New takes one.
#define KIV_POPUPMENU_NATIVES(X)                \
  X(eswt, PopupMenu, New, jint, (jint), Scalar) \
  X(eswt, PopupMenu, Show, void, (jint, jint, jint), Scalar)

// SetEnabled is the only row. Control's SetEnabled has the same types but a different native name.
#define KIV_ABSTRACTMENUITEM_NATIVES(X) X(eswt, AbstractMenuItem, SetEnabled, void, (jint, jboolean), Scalar)

// SetMenu takes (jint, jint), the same shape as New.
#define KIV_CASCADEMENUITEM_NATIVES(X)                      \
  X(eswt, CascadeMenuItem, New, jint, (jint, jint), Scalar) \
  X(eswt, CascadeMenuItem, SetMenu, void, (jint, jint), Scalar)

// SetText takes two jstrings, each pinned and released as the jstring parameter type decides. The
// other three setters take (jint, jint).
#define KIV_LABELEDMENUITEM_NATIVES(X)                                 \
  X(eswt, LabeledMenuItem, SetAccelerator, void, (jint, jint), Scalar) \
  X(eswt, LabeledMenuItem, SetFont, void, (jint, jint), Scalar)        \
  X(eswt, LabeledMenuItem, SetImage, void, (jint, jint), Scalar)       \
  X(eswt, LabeledMenuItem, SetText, void, (jint, jstring, jstring), Scalar)

// Gives ..._PushMenuItem_1New, taking two jints.
#define KIV_PUSHMENUITEM_NATIVES(X) X(eswt, PushMenuItem, New, jint, (jint, jint), Scalar)

// Gives ..._SeparatorItem_1New, distinct from the Separator family's New.
#define KIV_SEPARATORITEM_NATIVES(X) X(eswt, SeparatorItem, New, jint, (jint, jint), Scalar)

// StateMenuItem's New takes three jints, unlike the two of PushMenuItem and CascadeMenuItem.
#define KIV_STATEMENUITEM_NATIVES(X)                            \
  X(eswt, StateMenuItem, New, jint, (jint, jint, jint), Scalar) \
  X(eswt, StateMenuItem, SetSelection, void, (jint, jboolean), Scalar)

// GetFileNames returns a jobjectArray through StringListOut, and GetFilterPath returns a jstring
// through StringOut. Open returns a jboolean through Scalar.
#define KIV_FILEDIALOG_NATIVES(X)                                        \
  X(eswt, FileDialog, GetFileNames, jobjectArray, (jint), StringListOut) \
  X(eswt, FileDialog, GetFilterPath, jstring, (jint), StringOut)         \
  X(eswt, FileDialog, New, jint, (jint, jint), Scalar)                   \
  X(eswt, FileDialog, Open, jboolean, (jint), Scalar)                    \
  X(eswt, FileDialog, SetFileName, void, (jint, jstring), Scalar)        \
  X(eswt, FileDialog, SetFilterPath, void, (jint, jstring), Scalar)      \
  X(eswt, FileDialog, SetTitle, void, (jint, jstring), Scalar)

// MessageBox has no New row. Open takes two jints and two jstrings and returns a jint. This is the
// last group named in KIV_TEMPLATE_NATIVES.
#define KIV_MESSAGEBOX_NATIVES(X) X(eswt, MessageBox, Open, jint, (jint, jint, jstring, jstring), Scalar)

// The Registry template column appears only in these rows. The group is named in KIV_ALL_NATIVES
// and not in KIV_TEMPLATE_NATIVES, so the expansion in natives.cpp defines none of them, and an
// expansion of KIV_ALL_NATIVES meets Registry rows. The Display and Widget families also have rows
// in their own groups.
#define KIV_REGISTRY_NATIVES(X)                                                      \
  X(r7kt, Display, InitCallbacks, void, (jint, jobject), Registry)                   \
  X(r7kt, Display, RegisterCallback, void, (jint, jint, jstring, jstring), Registry) \
  X(r7kt, Widget, SetData, void, (jint, jobject), Registry)

// Every native defined by its template.
#define KIV_TEMPLATE_NATIVES(X)        \
  KIV_DISPLAY_NATIVES(X)               \
  KIV_DEVICE_NATIVES(X)                \
  KIV_SHELL_NATIVES(X)                 \
  KIV_WIDGET_NATIVES(X)                \
  KIV_CONTROL_NATIVES(X)               \
  KIV_COMPOSITE_NATIVES(X)             \
  KIV_SCROLLABLE_NATIVES(X)            \
  KIV_PLATFORM_NATIVES(X)              \
  KIV_CLIPBOARD_NATIVES(X)             \
  KIV_GRAPHICS_NATIVES(X)              \
  KIV_FONT_NATIVES(X)                  \
  KIV_COLOR_NATIVES(X)                 \
  KIV_CURSOR_NATIVES(X)                \
  KIV_IMAGE_NATIVES(X)                 \
  KIV_SOUND_NATIVES(X)                 \
  KIV_BUTTON_NATIVES(X)                \
  KIV_CHECKBOX_NATIVES(X)              \
  KIV_PUSHBUTTON_NATIVES(X)            \
  KIV_RADIOBUTTON_NATIVES(X)           \
  KIV_TOGGLEBUTTON_NATIVES(X)          \
  KIV_LABEL_NATIVES(X)                 \
  KIV_SEPARATOR_NATIVES(X)             \
  KIV_LIST_NATIVES(X)                  \
  KIV_CHOICE_NATIVES(X)                \
  KIV_COMBO_NATIVES(X)                 \
  KIV_TEXTFIELD_NATIVES(X)             \
  KIV_TEXTAREA_NATIVES(X)              \
  KIV_ABSTRACTTEXTCOMPONENT_NATIVES(X) \
  KIV_SCROLLBAR_NATIVES(X)             \
  KIV_ADJUSTABLE_NATIVES(X)            \
  KIV_PROGRESSBAR_NATIVES(X)           \
  KIV_DROPDOWNMENU_NATIVES(X)          \
  KIV_MENUBAR_NATIVES(X)               \
  KIV_MENU_NATIVES(X)                  \
  KIV_POPUPMENU_NATIVES(X)             \
  KIV_ABSTRACTMENUITEM_NATIVES(X)      \
  KIV_CASCADEMENUITEM_NATIVES(X)       \
  KIV_LABELEDMENUITEM_NATIVES(X)       \
  KIV_PUSHMENUITEM_NATIVES(X)          \
  KIV_SEPARATORITEM_NATIVES(X)         \
  KIV_STATEMENUITEM_NATIVES(X)         \
  KIV_FILEDIALOG_NATIVES(X)            \
  KIV_MESSAGEBOX_NATIVES(X)

// Every native of the two classes that the library has.
#define KIV_ALL_NATIVES(X) \
  KIV_TEMPLATE_NATIVES(X)  \
  KIV_REGISTRY_NATIVES(X)

#endif
