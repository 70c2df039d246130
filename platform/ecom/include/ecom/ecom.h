// ECom, the plug-in framework, as far as plug-ins and their creators use
// it: creating an implementation by UID with its destruction key, and the
// plug-in's report that it has been destroyed.
#ifndef ECOM_ECOM_H
#define ECOM_ECOM_H

#include <e32base.h>
#include <ecom/implementationproxy.h>

#include <vector>

class REComSession {
public:
  // Makes the implementation aImplementationUid through its factory and
  // stores a new destruction key, a UID never 0, into the object at
  // aKeyOffset (the offset of the plug-in's key field, _FOFF). Leaves with
  // KErrNotFound for an implementation nobody registered.
  static TAny* CreateImplementationL(TUid aImplementationUid, TInt32 aKeyOffset, TAny* aConstructionParameters);
  // A plug-in made with that key has been destroyed. A key of 0 (a plug-in
  // not made through ECom) is recorded too and changes nothing else.
  static void DestroyedImplementation(TUid aDtorIDKey);

  // Test support. ECom finds implementations in the plug-in libraries it
  // has registered; here the libraries' tables are registered directly.
  static void RegisterImplementations(const TImplementationProxy* aTable, TInt aCount);
  // The keys given to DestroyedImplementation, oldest first; and clearing
  // them.
  static std::vector<TUid> DestroyedKeys();
  static void ResetDestroyedKeys();
};

#endif
