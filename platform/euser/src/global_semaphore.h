// The state of a global semaphore handle: lock files in the phone's kernel
// folder, held with flock, so that the kernel releases whatever a process
// holds when it ends.
//
// <name>.sem: every open handle holds a shared lock on it; the semaphore
//   exists while anybody does.
// <name>.hold: the semaphore's holder has an exclusive lock on it.
// semaphores.lock: held exclusively while a handle is created or opened, so
//   that the check for existence and the creation are one step.
#ifndef EUSER_SRC_GLOBAL_SEMAPHORE_H
#define EUSER_SRC_GLOBAL_SEMAPHORE_H

#include <e32std.h>

#include "semaphore.h"

#include <mutex>

class CGlobalSemaphore {
public:
  static TInt Create(const TDesC16& aName, TInt aCount, CGlobalSemaphore*& aSemaphore);
  static TInt Open(const TDesC16& aName, CGlobalSemaphore*& aSemaphore);
  ~CGlobalSemaphore();

  void Wait();
  // Gives the semaphore back; nothing when this handle does not hold it.
  void Signal();

private:
  CGlobalSemaphore(int aPresence, int aHold) : iPresence(aPresence), iHold(aHold) {}
  static TInt Attach(const TDesC16& aName, TBool aCreate, TInt aCount, CGlobalSemaphore*& aSemaphore);

  const int iPresence;
  const int iHold;
  // A lock file locked through one descriptor is held by all the threads
  // that use it: the handle's threads take their turn here first.
  TCountingSemaphore iGate{1};
  std::mutex iLock;  // guards iHeld
  TBool iHeld = EFalse;
};

#endif
