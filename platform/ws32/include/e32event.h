// Raw input events as a pen or a keypad produces them.
#ifndef E32EVENT_H
#define E32EVENT_H

#include <e32std.h>

class TRawEvent {
public:
  // Numbered as the platform numbers them.
  enum TType {
    ENone = 0,
    EPointerMove = 1,
    EKeyDown = 3,
    EKeyUp = 4,
    EButton1Down = 10,
    EButton1Up = 11,
    EButton2Down = 12,
    EButton2Up = 13,
    EButton3Down = 14,
    EButton3Up = 15,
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
