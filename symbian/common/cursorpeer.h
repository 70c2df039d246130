// A Java mouse cursor. The platform has no cursor, so it holds nothing.
#ifndef CURSORPEER_H
#define CURSORPEER_H

#include <e32base.h>

class CDevice;

class CCursorPeer : public CBase {
public:
  // The device and the cursor type are not used.
  CCursorPeer(CDevice*, int) {}
  void ConstructL() {}
};

#endif
