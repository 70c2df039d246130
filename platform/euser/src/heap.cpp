// The heap: User::Alloc and its relatives over malloc, counted by the heap
// failure injection; new (ELeave) and CBase's zero-filling new over them.
#include <e32base.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Allocations of this thread still to go before the injected failure; 0
// when none is pending.
thread_local TInt tAllocationsToFailure = 0;
}  // namespace

void HeapFailure::FailNext(TInt aCount) { tAllocationsToFailure = aCount > 0 ? aCount : 0; }

void HeapFailure::Reset() { tAllocationsToFailure = 0; }

TBool HeapFailure::AllocationFails() { return tAllocationsToFailure > 0 && --tAllocationsToFailure == 0; }

TAny* User::Alloc(TInt aSize) {
  if (aSize < 0 || HeapFailure::AllocationFails()) return nullptr;
  return std::malloc(aSize > 0 ? std::size_t(aSize) : 1);
}

TAny* User::AllocL(TInt aSize) { return LeaveIfNull(Alloc(aSize)); }

TAny* User::AllocZ(TInt aSize) {
  TAny* cell = Alloc(aSize);
  if (cell) std::memset(cell, 0, std::size_t(aSize));
  return cell;
}

TAny* User::AllocZL(TInt aSize) { return LeaveIfNull(AllocZ(aSize)); }

TAny* User::ReAlloc(TAny* aPtr, TInt aSize) {
  if (aSize < 0 || HeapFailure::AllocationFails()) return nullptr;
  return std::realloc(aPtr, aSize > 0 ? std::size_t(aSize) : 1);
}

void User::Free(TAny* aPtr) { std::free(aPtr); }

// new (ELeave) of a class that is not a CBase is released by the plain
// delete (delete[] for an array), so it takes its memory from the global
// operator new (new[]); it still counts as an allocation for the failure
// injection.
namespace {
TAny* NewOrLeave(std::size_t aSize, TBool aArray) {
  TAny* cell = HeapFailure::AllocationFails() ? nullptr
               : aArray                       ? ::operator new[](aSize, std::nothrow)
                                              : ::operator new(aSize, std::nothrow);
  return User::LeaveIfNull(cell);
}
}  // namespace

TAny* operator new(std::size_t aSize, TLeave) { return NewOrLeave(aSize, EFalse); }
TAny* operator new[](std::size_t aSize, TLeave) { return NewOrLeave(aSize, ETrue); }
void operator delete(TAny* aPtr, TLeave) noexcept { ::operator delete(aPtr); }
void operator delete[](TAny* aPtr, TLeave) noexcept { ::operator delete[](aPtr); }

CBase::~CBase() = default;
TAny* CBase::operator new(std::size_t aSize) noexcept { return User::AllocZ(TInt(aSize)); }
TAny* CBase::operator new(std::size_t aSize, TLeave) { return User::AllocZL(TInt(aSize)); }
void CBase::operator delete(TAny* aPtr) noexcept { User::Free(aPtr); }
void CBase::operator delete(TAny* aPtr, TLeave) noexcept { User::Free(aPtr); }
