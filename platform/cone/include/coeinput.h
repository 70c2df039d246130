// What kinds of input a control takes, as bits.
#ifndef COEINPUT_H
#define COEINPUT_H

#include <e32def.h>

class TCoeInputCapabilities {
public:
  enum { ENone = 0, EWesternNumericIntegerPositive = 0x1, EAllText = 0x200, ENavigation = 0x400 };

  TCoeInputCapabilities(TUint aCapabilities = ENone) : iCapabilities(aCapabilities) {}
  TUint Capabilities() const { return iCapabilities; }
  void SetCapabilities(TUint aCapabilities) { iCapabilities = aCapabilities; }

private:
  TUint iCapabilities;
};

#endif
