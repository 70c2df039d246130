// Addresses carried in 32-bit values: request arguments, function numbers,
// handles that Java keeps in an int. On the phone an address is such a
// value; here the two functions below convert, as the identity where an
// address has 32 bits and through one table of the process where it has
// more, so that the same code also builds natively 64-bit.
#ifndef EUSER_ADDRESS_H
#define EUSER_ADDRESS_H

#include <e32def.h>

#include <cstdint>

class Address32 {
public:
  // The value that carries aAddress: 0 for null, and the same value for the
  // same address for as long as the process runs.
  static TUint32 ToValue(const TAny* aAddress);
  // The address that aValue carries: null for 0 (and, in a 64-bit build,
  // for a value that ToValue never gave).
  static TAny* ToAddress(TUint32 aValue);
};

#if UINTPTR_MAX == 0xffffffffu
inline TUint32 Address32::ToValue(const TAny* aAddress) { return TUint32(reinterpret_cast<std::uintptr_t>(aAddress)); }
inline TAny* Address32::ToAddress(TUint32 aValue) { return reinterpret_cast<TAny*>(std::uintptr_t(aValue)); }
#endif

#endif
