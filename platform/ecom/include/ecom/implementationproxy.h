// The implementation table of an ECom plug-in library: the factory of each
// implementation it holds, by implementation UID.
#ifndef ECOM_IMPLEMENTATIONPROXY_H
#define ECOM_IMPLEMENTATIONPROXY_H

#include <e32std.h>

// Makes an implementation from the creator's construction parameters.
typedef TAny* (*TProxyNewLPtr)(TAny* aConstructionParameters);

struct TImplementationProxy {
  TUid iImplementationUid;
  TProxyNewLPtr iNewLFuncPtr;
};

#define IMPLEMENTATION_PROXY_ENTRY(aUid, aFuncPtr) \
  { {aUid}, reinterpret_cast<TProxyNewLPtr>(aFuncPtr) }

#endif
