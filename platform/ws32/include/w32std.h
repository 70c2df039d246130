// The window server's event records.
#ifndef W32STD_H
#define W32STD_H

#include <e32std.h>

// What a key event reports: a key going down, the character it produces
// (repeated while the key is held), the key coming up.
enum TEventCode {
  EEventNull,
  EEventKey,
  EEventKeyUp,
  EEventKeyDown,
};

// Modifier bits of key and pointer events.
enum TEventModifier {
  EModifierAutorepeatable = 0x1,
  EModifierAlt = 0x10,
  EModifierCtrl = 0x80,
  EModifierShift = 0x400,
};

struct TKeyEvent {
  TUint iCode;  // the character, or a TKeyCode of a key without one
  TInt iScanCode;
  TUint iModifiers;
  TInt iRepeats;
};

struct TPointerEvent {
  enum TType {
    EButton1Down,
    EButton1Up,
    EButton2Down,
    EButton2Up,
    EButton3Down,
    EButton3Up,
    EDrag,
    EMove,
  };

  TType iType;
  TUint iModifiers;
  TPoint iPosition;        // relative to the window
  TPoint iParentPosition;  // relative to the parent window
};

#endif
