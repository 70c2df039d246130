// The stores behind RArray, RPointerArray and CArrayFixFlat.
#include <e32base.h>

#include <cstring>
#include <functional>

#include "user_panic.h"

// The caller must keep aIndex within 0..iCount. A full store grows by iGranularity entries, sized
// in 64 bits so that an oversized block gives KErrNoMemory instead of a wrapped size; for example,
// 8 entries of 4 bytes with granularity 8 ask for 64 bytes. The entries from aIndex on then move
// up one place.
TInt TEntryStore::Insert(TInt aIndex, const TAny* aEntry) {
  if (iCount == iAllocated) {
    const TInt64 allocated = TInt64(iAllocated) + iGranularity;
    if (allocated * iEntrySize > KMaxTInt) return KErrNoMemory;
    TAny* entries = User::ReAlloc(iEntries, TInt(allocated * iEntrySize));
    if (!entries) return KErrNoMemory;
    iEntries = static_cast<TUint8*>(entries);
    iAllocated = TInt(allocated);
  }
  TUint8* at = Entry(aIndex);
  std::memmove(at + iEntrySize, at, (iCount - aIndex) * iEntrySize);
  std::memcpy(at, aEntry, iEntrySize);
  ++iCount;
  return KErrNone;
}

// There is no range check here; the callers check the range first.
void TEntryStore::Delete(TInt aIndex, TInt aCount) {
  TUint8* at = Entry(aIndex);
  std::memmove(at, at + aCount * iEntrySize, (iCount - aIndex - aCount) * iEntrySize);
  iCount -= aCount;
}

void TEntryStore::Reset() {
  User::Free(iEntries);
  iEntries = nullptr;
  iCount = iAllocated = 0;
}

// An empty store gives up its block entirely.
void TEntryStore::Compress() {
  if (iCount == iAllocated) return;
  if (iCount == 0) {
    Reset();
    return;
  }
  // Shrinking in place cannot fail; should it move, the old block stays.
  if (TAny* entries = User::ReAlloc(iEntries, iCount * iEntrySize)) {
    iEntries = static_cast<TUint8*>(entries);
    iAllocated = iCount;
  }
}

TAny* RArrayBase::At(TInt aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) PanicUser(EArrayIndexOutOfRange);
  return iStore.Entry(aIndex);
}

TInt RArrayBase::Insert(const TAny* aEntry, TInt aPos) {
  if (aPos < 0 || aPos > Count()) PanicUser(EArrayInsertOutOfRange);
  return iStore.Insert(aPos, aEntry);
}

// At is called only for its out-of-range panic.
void RArrayBase::Remove(TInt aIndex) {
  At(aIndex);
  iStore.Delete(aIndex, 1);
}

// Entries are compared byte for byte.
TInt RArrayBase::Find(const TAny* aEntry) const {
  for (TInt i = 0; i < Count(); ++i) {
    if (std::memcmp(iStore.Entry(i), aEntry, iStore.EntrySize()) == 0) return i;
  }
  return KErrNotFound;
}

// A binary search over entries kept sorted by aCompare, where a negative result means aEntry sorts
// first. On a miss, aPos is where aEntry would go. For example, seeking 4 in 1,3,5: middle 1 (3)
// gives low 2, middle 2 (5) gives high 2, so aPos is 2.
TBool RArrayBase::Search(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder, TInt& aPos) const {
  TInt low = 0;
  TInt high = Count();
  while (low < high) {
    const TInt middle = low + (high - low) / 2;
    const TInt order = aCompare(aOrder, aEntry, iStore.Entry(middle));
    if (order == 0) {
      aPos = middle;
      return ETrue;
    }
    if (order < 0) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  aPos = low;
  return EFalse;
}

TInt RArrayBase::FindInOrder(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder) const {
  TInt pos;
  return Search(aEntry, aCompare, aOrder, pos) ? pos : KErrNotFound;
}

// An entry equal to one already stored is refused.
TInt RArrayBase::InsertInOrder(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder) {
  TInt pos;
  if (Search(aEntry, aCompare, aOrder, pos)) return KErrAlreadyExists;
  return iStore.Insert(pos, aEntry);
}

// Entries are pointers, compared by address to give -1, 0 or 1.
TInt RArrayBase::CompareAddresses(const TAny*, const TAny* aFirst, const TAny* aSecond) {
  const TAny* first = *static_cast<const TAny* const*>(aFirst);
  const TAny* second = *static_cast<const TAny* const*>(aSecond);
  const std::less<const TAny*> before;  // the addresses' total order
  return before(first, second) ? -1 : before(second, first);
}

CArrayFixBase::~CArrayFixBase() { iStore.Reset(); }

TAny* CArrayFixBase::At(TInt aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) PanicBase(EArrayFixIndexOutOfRange);
  return iStore.Entry(aIndex);
}

void CArrayFixBase::InsertL(TInt aIndex, const TAny* aEntry) {
  if (aIndex < 0 || aIndex > Count()) PanicBase(EArrayFixIndexOutOfRange);
  User::LeaveIfError(iStore.Insert(aIndex, aEntry));
}

void CArrayFixBase::Delete(TInt aIndex, TInt aCount) {
  // Comparing aCount with Count() - aIndex avoids the overflow that aIndex + aCount could cause.
  if (aIndex < 0 || aCount < 0 || aIndex > Count() || aCount > Count() - aIndex) {
    PanicBase(EArrayFixIndexOutOfRange);
  }
  iStore.Delete(aIndex, aCount);
}
