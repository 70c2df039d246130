// Panics raised by the user library's data classes.
#ifndef EUSER_SRC_USER_PANIC_H
#define EUSER_SRC_USER_PANIC_H

// Category "USER".
enum TUserPanic {
  EDes16PosOutOfRange = 10,
  EDes16Overflow = 11,
  EDes8PosOutOfRange = 22,
  EDes8Overflow = 23,
  EArrayIndexOutOfRange = 130,
  ELeaveWithoutTrap = 175,
};

// Category "E32USER-CBase".
enum TBasePanic {
  EArrayFixIndexOutOfRange = 21,
  ECleanupPopBelowTrap = 64,
  ECleanupNotInstalled = 69,
  ECleanupLeftOnTrapExit = 71,
  ECleanupPopWrongItem = 90,
};

[[noreturn]] void PanicUser(TUserPanic aReason);
[[noreturn]] void PanicBase(TBasePanic aReason);

#endif
