// The toolkit's handles and request arguments as Java and the C interface
// see them: signed 32-bit values, carried through the platform's Address32.
#ifndef KIVADDRESS_H
#define KIVADDRESS_H

#include <e32def.h>
#include <euser/address.h>

// The 32-bit value that carries an address (a handle, a request argument).
inline TInt AddressValue(const TAny* aAddress) { return TInt(Address32::ToValue(aAddress)); }

// The object whose address a handle or argument carries.
template <typename T> inline T* AddressOf(TInt aValue) {
  return static_cast<T*>(Address32::ToAddress(TUint32(aValue)));
}

#endif
