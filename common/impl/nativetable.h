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

#define KIV_WIDGET_NATIVES(X) X(r7kt, Widget, Dispose, void, (jint), Scalar)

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

#define KIV_COMPOSITE_NATIVES(X) X(eswt, Composite, New, jint, (jint, jint), Scalar)

#define KIV_SCROLLABLE_NATIVES(X)                                                    \
  X(eswt, Scrollable, GetAdjustableBounds, jintArray, (jint, jint), RecordOut<Rect>) \
  X(eswt, Scrollable, GetHorizontalBar, jint, (jint), Scalar)                        \
  X(r7kt, Scrollable, GetInsets, jintArray, (jint), RecordOut<Insets>)               \
  X(eswt, Scrollable, GetVerticalBar, jint, (jint), Scalar)                          \
  X(eswt, Scrollable, SetAdjustableEnabled, void, (jint, jint, jboolean), Scalar)    \
  X(eswt, Scrollable, SetAdjustableVisible, void, (jint, jint, jboolean), Scalar)

#define KIV_PLATFORM_NATIVES(X)                          \
  X(eswt, Platform, GetCapability, jint, (jint), Scalar) \
  X(eswt, Platform, GetName, jstring, (), StringOut)

#define KIV_CLIPBOARD_NATIVES(X)                      \
  X(eswt, Clipboard, GetText, jstring, (), StringOut) \
  X(eswt, Clipboard, SetText, void, (jstring), Scalar)

#define KIV_REGISTRY_NATIVES(X)                                                      \
  X(r7kt, Display, InitCallbacks, void, (jint, jobject), Registry)                   \
  X(r7kt, Display, RegisterCallback, void, (jint, jint, jstring, jstring), Registry) \
  X(r7kt, Widget, SetData, void, (jint, jobject), Registry)

// Every native defined by its template.
#define KIV_TEMPLATE_NATIVES(X) \
  KIV_DISPLAY_NATIVES(X)        \
  KIV_DEVICE_NATIVES(X)         \
  KIV_SHELL_NATIVES(X)          \
  KIV_WIDGET_NATIVES(X)         \
  KIV_CONTROL_NATIVES(X)        \
  KIV_COMPOSITE_NATIVES(X)      \
  KIV_SCROLLABLE_NATIVES(X)     \
  KIV_PLATFORM_NATIVES(X)       \
  KIV_CLIPBOARD_NATIVES(X)

// Every native of the two classes that the library has.
#define KIV_ALL_NATIVES(X) \
  KIV_TEMPLATE_NATIVES(X)  \
  KIV_REGISTRY_NATIVES(X)

#endif
