// The cleanup stack of a thread, installed by CTrapCleanup.
#ifndef EUSER_SRC_CLEANUP_H
#define EUSER_SRC_CLEANUP_H

#include <e32base.h>

#include <vector>

class CCleanup {
public:
  // The calling thread's stack, null when it has no CTrapCleanup.
  static CCleanup* Current();
  static void SetCurrent(CCleanup* aCleanup);
  // The number of items on the calling thread's stack.
  static TInt Level();
  // Pops and destroys items until aLevel remain.
  static void Unwind(TInt aLevel);

  std::vector<TCleanupItem> iItems;
};

#endif
