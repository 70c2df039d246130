// Leaves and traps.
#include <e32base.h>

#include "cleanup.h"
#include "user_panic.h"

XLeaveException::~XLeaveException() = default;

namespace {
thread_local TTrap* tInnermostTrap = nullptr;
}  // namespace

// Each trap links to the enclosing trap of the same thread and records the cleanup stack level
// that Leave unwinds back to.
TTrap::TTrap() : iOuter(tInnermostTrap), iMark(CCleanup::Level()) { tInnermostTrap = this; }

TTrap::~TTrap() { tInnermostTrap = iOuter; }

void TTrap::UnTrap() {
  // A trapped block that ends normally must leave the cleanup stack at the level it found;
  // otherwise the process panics.
  if (CCleanup::Level() != iMark) PanicBase(ECleanupLeftOnTrapExit);
}

TTrap* TTrap::Innermost() { return tInnermostTrap; }

void User::Leave(TInt aReason) {
  TTrap* trap = tInnermostTrap;
  if (!trap) PanicUser(ELeaveWithoutTrap);
  // Items pushed since the innermost trap are destroyed before the exception is thrown.
  CCleanup::Unwind(trap->Mark());
  throw XLeaveException(aReason);
}

TInt User::LeaveIfError(TInt aReason) {
  if (aReason < 0) Leave(aReason);
  return aReason;
}

TAny* User::LeaveIfNull(TAny* aPtr) {
  if (!aPtr) Leave(KErrNoMemory);
  return aPtr;
}
