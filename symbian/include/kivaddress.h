// Handles and request arguments carry addresses in 32-bit values; every
// conversion between the two goes through this pair.
#ifndef KIVADDRESS_H
#define KIVADDRESS_H

#include <e32def.h>

// The 32-bit value that carries an address (a handle, a request argument).
inline TInt AddressValue(const TAny* aAddress) { return TInt(reinterpret_cast<TUint>(aAddress)); }

// The object whose address a handle or argument carries.
template <typename T> inline T* AddressOf(TInt aValue) {
  return static_cast<T*>(reinterpret_cast<TAny*>(TUint(aValue)));
}

#endif
