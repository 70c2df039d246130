// The plug-in framework's registry of implementations and its record of
// destroyed ones.
#include <ecom/ecom.h>

#include <mutex>

namespace {

// Shared by every REComSession method, each of which takes iLock before touching the vectors or
// the counter.
struct TRegistry {
  std::mutex iLock;
  std::vector<TImplementationProxy> iImplementations;
  std::vector<TUid> iDestroyed;
  // The last destruction key handed out; the first key given is 1.
  TInt32 iLastKey = 0;
};

TRegistry& Registry() {
  // Allocated on the heap and never deleted, so no destructor runs at exit.
  static TRegistry* registry = new TRegistry;  // plug-ins may go at exit
  return *registry;
}

}  // namespace

TAny* REComSession::CreateImplementationL(TUid aImplementationUid, TInt32 aKeyOffset, TAny* aConstructionParameters) {
  TProxyNewLPtr factory = nullptr;
  TUid key;
  {
    TRegistry& registry = Registry();
    std::lock_guard lock(registry.iLock);
    for (const TImplementationProxy& implementation : registry.iImplementations) {
      // There is no break, so when a UID is registered more than once the last entry found wins.
      if (implementation.iImplementationUid == aImplementationUid) {
        factory = implementation.iNewLFuncPtr;
      }
    }
    if (!factory) {
      User::Leave(KErrNotFound);
    }
    // The key is taken under the lock, but the factory runs after the lock is released, so a
    // factory may create implementations itself without blocking on the non-recursive mutex.
    key = TUid::Uid(++registry.iLastKey);
  }
  TAny* implementation = factory(aConstructionParameters);
  *reinterpret_cast<TUid*>(static_cast<TUint8*>(implementation) + aKeyOffset) = key;
  return implementation;
}

void REComSession::DestroyedImplementation(TUid aDtorIDKey) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.iLock);
  registry.iDestroyed.push_back(aDtorIDKey);
}

void REComSession::RegisterImplementations(const TImplementationProxy* aTable, TInt aCount) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.iLock);
  // Appends, so earlier tables stay registered alongside the new one.
  registry.iImplementations.insert(registry.iImplementations.end(), aTable, aTable + aCount);
}

std::vector<TUid> REComSession::DestroyedKeys() {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.iLock);
  // Returns a copy, which the caller can read after the lock is released.
  return registry.iDestroyed;
}

void REComSession::ResetDestroyedKeys() {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.iLock);
  registry.iDestroyed.clear();
}
