// Panics of the active-object framework, category "E32USER-CBase".
#ifndef EUSER_SRC_CBASE_PANIC_H
#define EUSER_SRC_CBASE_PANIC_H

// Values run from 40 to 47; each one is a reason passed to PanicCBase, which is declared never to
// return.
enum TCBasePanic {
  EActiveDestroyedWhileActive = 40,
  EActiveAddedTwice = 41,
  EActiveSetActiveTwice = 42,
  ESchedulerInstalledTwice = 43,
  ESchedulerNotInstalled = 44,
  ESchedulerStopNotStarted = 45,
  EActiveSetActiveNotAdded = 46,
  ESchedulerError = 47,
};

[[noreturn]] void PanicCBase(TCBasePanic aReason);

#endif
