// Translations between platform and Java input: key codes and scan codes,
// modifiers, buttons and pointer kinds, each driven by a table. The event
// poster translates pointer events and modifiers with them, the key-event
// state machine key codes.
#ifndef INPUTTRANSLATION_H
#define INPUTTRANSLATION_H

#include <e32std.h>

namespace InputTranslation {

int convertToNativeKeyCode(int aJavaKeyCode);
int convertToNativeScanCode(int aJavaKeyCode);
int convertToJavaKeyCode(int aScanCode);
int convertToJavaKeyCode2(int aKeyCode);
int convertToJavaModifiers(unsigned int aModifiers);
int convertToJavaButtonMask(long aPointerState);

// A Java pointer event: its type, button and modifiers.
struct TJavaPointer {
  TInt iType;
  TInt iButton;
  TInt iModifiers;
};

// The Java pointer event of a native pointer kind with the platform's
// modifiers; aPointerState is the type of the last stored pointer event,
// which tells the buttons held during a drag or move.
TJavaPointer convertToJavaPointer(long aKind, unsigned int aModifiers, long aPointerState);

}  // namespace InputTranslation

#endif
