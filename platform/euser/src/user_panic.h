// Panics raised by the user library.
#ifndef EUSER_SRC_USER_PANIC_H
#define EUSER_SRC_USER_PANIC_H

// Category "USER".
enum TUserPanic {
  EDes16PosOutOfRange = 10,
  EDes16Overflow = 11,
  EDes8PosOutOfRange = 22,
  EDes8Overflow = 23,
  EArrayIndexOutOfRange = 130,
  EArrayInsertOutOfRange = 131,
  ELeaveWithoutTrap = 175,
};

// Category "E32USER-CBase": the data classes, the cleanup stack and the
// active-object framework.
enum TBasePanic {
  EArrayFixIndexOutOfRange = 21,
  EActiveDestroyedWhileActive = 40,
  EActiveAddedTwice = 41,
  EActiveSetActiveTwice = 42,
  ESchedulerInstalledTwice = 43,
  ESchedulerNotInstalled = 44,
  ESchedulerStopNotStarted = 45,
  EActiveSetActiveNotAdded = 46,
  ESchedulerError = 47,
  ECleanupPopBelowTrap = 64,
  ECleanupNotInstalled = 69,
  ECleanupLeftOnTrapExit = 71,
  ECleanupPopWrongItem = 90,
};

[[noreturn]] void PanicUser(TUserPanic aReason);
[[noreturn]] void PanicBase(TBasePanic aReason);

#endif
