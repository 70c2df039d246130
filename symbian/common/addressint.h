// The one conversion of an address to the 32-bit integer that handles and
// identities carry.
#ifndef ADDRESSINT_H
#define ADDRESSINT_H

#include <e32def.h>

inline TInt AddressAsInt(const void* aAddress) { return TInt(reinterpret_cast<TUint>(aAddress)); }

#endif
