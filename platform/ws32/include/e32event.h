// Raw input events as a pen or a keypad produces them.
#ifndef E32EVENT_H
#define E32EVENT_H

#include <e32std.h>

class TRawEvent {
public:
  enum TType {
    ENone,
    EPointerMove,
    EButton1Down,
    EButton1Up,
    EButton2Down,
    EButton2Up,
    EButton3Down,
    EButton3Up,
    EKeyDown,
    EKeyUp,
  };

  TRawEvent() : iType(ENone), iScanCode(0) {}
  // A pointer event at a screen position.
  void Set(TType aType, TInt aX, TInt aY) {
    iType = aType;
    iPos = TPoint(aX, aY);
  }
  // A key event.
  void Set(TType aType, TInt aScanCode) {
    iType = aType;
    iScanCode = aScanCode;
  }
  TType Type() const { return iType; }
  TPoint Pos() const { return iPos; }
  TInt ScanCode() const { return iScanCode; }

private:
  TType iType;
  TPoint iPos;
  TInt iScanCode;
};

#endif
