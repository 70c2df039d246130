// Bluetooth types: the device address.
#ifndef BTTYPES_H
#define BTTYPES_H

#include <e32std.h>

const TInt KBTDevAddrSize = 6;

// A Bluetooth device address: six bytes in the order given, followed by
// two padding bytes that are always 0, so that the object is 8 bytes as it
// travels in messages.
class TBTDevAddr {
public:
  TBTDevAddr() : iAddr(), iPadding() {}
  // The first six bytes of aAddr; a shorter descriptor leaves the rest 0.
  explicit TBTDevAddr(const TDesC8& aAddr) : iAddr(), iPadding() {
    for (TInt i = 0; i < aAddr.Length() && i < KBTDevAddrSize; ++i) {
      iAddr[i] = aAddr[i];
    }
  }
  TPtrC8 Des() const { return TPtrC8(iAddr, KBTDevAddrSize); }
  TUint8& operator[](TInt aIndex) { return iAddr[aIndex]; }
  const TUint8& operator[](TInt aIndex) const { return iAddr[aIndex]; }
  TBool operator==(const TBTDevAddr& aAddr) const { return Des() == aAddr.Des(); }
  TBool operator!=(const TBTDevAddr& aAddr) const { return !(*this == aAddr); }

private:
  TUint8 iAddr[KBTDevAddrSize];
  // Only there for the 8 bytes the address travels as.
  [[maybe_unused]] TUint8 iPadding[2];
};

static_assert(sizeof(TBTDevAddr) == 8, "a device address travels as 8 bytes");

#endif
