// The cleanup stack.
#include "cleanup.h"

#include <new>

#include "user_panic.h"

namespace {
// Each thread has its own stack pointer. It is null until a CTrapCleanup installs a stack, and the
// destructor of that CTrapCleanup puts the previous pointer back.
thread_local CCleanup* tCleanup = nullptr;

// This panics with ECleanupNotInstalled instead of answering a null stack, so every push and pop
// needs a CTrapCleanup on the calling thread.
CCleanup& InstalledCleanup() {
  if (!tCleanup) PanicBase(ECleanupNotInstalled);
  return *tCleanup;
}

void FreeCell(TAny* aPtr) { User::Free(aPtr); }
void DeleteObject(TAny* aPtr) { delete static_cast<CBase*>(aPtr); }

// Checks that aCount items can be popped without reaching below the
// innermost trap's level, and that the last of them is aLastExpectedItem
// (when given); answers the stack.
std::vector<TCleanupItem>& CheckPop(TInt aCount, const TAny* const* aLastExpectedItem) {
  std::vector<TCleanupItem>& items = InstalledCleanup().iItems;
  TTrap* trap = TTrap::Innermost();
  TInt floor = trap ? trap->Mark() : 0;
  // The innermost trap's mark is a floor. With 5 items and a trap marked at 3, at most 2 may be
  // popped; a negative count also panics.
  if (aCount < 0 || aCount > TInt(items.size()) - floor) PanicBase(ECleanupPopBelowTrap);
  // The item popped last is the lowest of the aCount items, at size - aCount. With items A B C,
  // Pop(2, B) checks items[1]; a count of zero skips the check.
  if (aLastExpectedItem && aCount > 0 && items[items.size() - aCount].Ptr() != *aLastExpectedItem) {
    PanicBase(ECleanupPopWrongItem);
  }
  return items;
}

void DoPop(TInt aCount, const TAny* const* aLastExpectedItem) {
  std::vector<TCleanupItem>& items = CheckPop(aCount, aLastExpectedItem);
  items.erase(items.end() - aCount, items.end());
}

// Each item leaves the stack before it is destroyed, so that a destructor
// that pushes or pops finds the stack in order.
void DoPopAndDestroy(TInt aCount, const TAny* const* aLastExpectedItem) {
  std::vector<TCleanupItem>& items = CheckPop(aCount, aLastExpectedItem);
  // Unwinding to the level left after the pop destroys the items from the top down.
  CCleanup::Unwind(TInt(items.size()) - aCount);
}
}  // namespace

CCleanup* CCleanup::Current() { return tCleanup; }

void CCleanup::SetCurrent(CCleanup* aCleanup) { tCleanup = aCleanup; }

TInt CCleanup::Level() { return tCleanup ? TInt(tCleanup->iItems.size()) : 0; }

void CCleanup::Unwind(TInt aLevel) {
  while (Level() > aLevel) {
    // The level is read again on each turn because a cleanup may push or pop items itself. The
    // item is copied out before pop_back so that it outlives its slot.
    TCleanupItem item = tCleanup->iItems.back();
    tCleanup->iItems.pop_back();
    item.Cleanup();
  }
}

void CleanupStack::PushL(TCleanupItem aItem) {
  CCleanup& cleanup = InstalledCleanup();
  try {
    cleanup.iItems.push_back(aItem);
  } catch (const std::bad_alloc&) {
    aItem.Cleanup();
    User::Leave(KErrNoMemory);
  }
}

void CleanupStack::PushL(TAny* aPtr) { PushL(TCleanupItem(&FreeCell, aPtr)); }
void CleanupStack::PushL(CBase* aPtr) { PushL(TCleanupItem(&DeleteObject, aPtr)); }

void CleanupStack::Pop() { DoPop(1, nullptr); }
void CleanupStack::Pop(TInt aCount) { DoPop(aCount, nullptr); }
void CleanupStack::Pop(TAny* aExpectedItem) { DoPop(1, &aExpectedItem); }
void CleanupStack::Pop(TInt aCount, TAny* aLastExpectedItem) { DoPop(aCount, &aLastExpectedItem); }
void CleanupStack::PopAndDestroy() { DoPopAndDestroy(1, nullptr); }
void CleanupStack::PopAndDestroy(TInt aCount) { DoPopAndDestroy(aCount, nullptr); }
void CleanupStack::PopAndDestroy(TAny* aExpectedItem) { DoPopAndDestroy(1, &aExpectedItem); }
void CleanupStack::PopAndDestroy(TInt aCount, TAny* aLastExpectedItem) { DoPopAndDestroy(aCount, &aLastExpectedItem); }

CTrapCleanup* CTrapCleanup::New() {
  CTrapCleanup* self = new CTrapCleanup;
  if (!self) return nullptr;
  self->iCleanup = new (std::nothrow) CCleanup;
  if (!self->iCleanup) {
    delete self;
    return nullptr;
  }
  // The previous stack is kept so the destructor can restore it. Nested CTrapCleanups must
  // therefore be destroyed in the reverse order of their creation.
  self->iPrevious = CCleanup::Current();
  CCleanup::SetCurrent(self->iCleanup);
  return self;
}

CTrapCleanup::~CTrapCleanup() {
  // When iCleanup is null, as after the failed allocation in New, the thread's current stack is
  // left unchanged.
  if (!iCleanup) return;
  CCleanup::SetCurrent(iPrevious);
  delete iCleanup;
}
