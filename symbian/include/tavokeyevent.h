// The window server's key event record and event codes, which key events
// carry back to the native control. They come from <w32std.h>; until the
// platform's window server library provides that header, the two types are
// declared here with the platform's layout and values.
#ifndef TAVOKEYEVENT_H
#define TAVOKEYEVENT_H

#if __has_include(<w32std.h>)
#include <w32std.h>
#else
#include <e32def.h>

struct TKeyEvent {
  TUint iCode;
  TInt iScanCode;
  TUint iModifiers;
  TInt iRepeats;
};

enum TEventCode { EEventNull, EEventKey, EEventKeyUp, EEventKeyDown };
#endif

#endif
