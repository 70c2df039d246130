// Arrays of fixed-size entries: RArray, RPointerArray and CArrayFixFlat.
// Entries are copied byte for byte, as the platform's arrays do, so they
// hold T classes and pointers.
#ifndef EUSER_ARRAYS_H
#define EUSER_ARRAYS_H

#include <e32def.h>
#include <e32err.h>
#include <euser/cbase.h>

// A total order on T: negative, 0 or positive as the first orders before,
// with or after the second.
template <class T> class TLinearOrder {
public:
  typedef TInt (*TOrder)(const T& aFirst, const T& aSecond);
  TLinearOrder(TOrder aOrder) : iOrder(aOrder) {}
  TInt operator()(const T& aFirst, const T& aSecond) const { return iOrder(aFirst, aSecond); }

private:
  TOrder iOrder;
};

// Entries of one size in one block that grows by the granularity; the
// store behind RArray, RPointerArray and CArrayFixFlat. It checks no index.
class TEntryStore {
public:
  TEntryStore(TInt aEntrySize, TInt aGranularity)
      : iCount(0),
        iEntrySize(aEntrySize),
        iGranularity(aGranularity > 0 ? aGranularity : 1),
        iAllocated(0),
        iEntries(nullptr) {}
  TInt Count() const { return iCount; }
  TInt EntrySize() const { return iEntrySize; }
  TUint8* Entry(TInt aIndex) const { return iEntries + aIndex * iEntrySize; }
  // KErrNoMemory, the store unchanged, when it cannot grow.
  TInt Insert(TInt aIndex, const TAny* aEntry);
  void Delete(TInt aIndex, TInt aCount);
  // Frees the block; the store is empty.
  void Reset();
  // Shrinks the block to the entries it holds.
  void Compress();

private:
  TInt iCount;
  TInt iEntrySize;
  TInt iGranularity;
  TInt iAllocated;
  TUint8* iEntries;
};

// Compares the entries at aFirst and aSecond under the order aOrder.
typedef TInt (*TEntryOrder)(const TAny* aOrder, const TAny* aFirst, const TAny* aSecond);

// The untyped store behind RArray and RPointerArray.
class RArrayBase {
protected:
  RArrayBase(TInt aEntrySize, TInt aGranularity) : iStore(aEntrySize, aGranularity) {}
  TInt Count() const { return iStore.Count(); }
  // Panics (USER 130) when aIndex is not an entry's.
  TAny* At(TInt aIndex) const;
  // KErrNoMemory when the array cannot grow.
  TInt Append(const TAny* aEntry) { return iStore.Insert(Count(), aEntry); }
  // Panics (USER 131) when aPos lies outside 0 to Count().
  TInt Insert(const TAny* aEntry, TInt aPos);
  void Remove(TInt aIndex);
  void Close() { iStore.Reset(); }
  void Compress() { iStore.Compress(); }
  // The first entry whose bytes equal aEntry's, or KErrNotFound.
  TInt Find(const TAny* aEntry) const;
  // In an array sorted by aCompare: the index of an entry equal to aEntry,
  // or KErrNotFound.
  TInt FindInOrder(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder) const;
  // Inserts aEntry where the order puts it; KErrAlreadyExists when an equal
  // entry is there.
  TInt InsertInOrder(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder);
  static TInt CompareAddresses(const TAny* aOrder, const TAny* aFirst, const TAny* aSecond);

private:
  // The position of an entry equal to aEntry (ETrue) or where it would go.
  TBool Search(const TAny* aEntry, TEntryOrder aCompare, const TAny* aOrder, TInt& aPos) const;

  TEntryStore iStore;
};

template <class T> class RArray : private RArrayBase {
public:
  RArray() : RArrayBase(sizeof(T), 8) {}
  explicit RArray(TInt aGranularity) : RArrayBase(sizeof(T), aGranularity) {}
  using RArrayBase::Close;
  using RArrayBase::Count;
  using RArrayBase::Remove;
  void Reset() { Close(); }
  const T& operator[](TInt aIndex) const { return *static_cast<const T*>(At(aIndex)); }
  T& operator[](TInt aIndex) { return *static_cast<T*>(At(aIndex)); }
  TInt Append(const T& aEntry) { return RArrayBase::Append(&aEntry); }
  TInt Find(const T& aEntry) const { return RArrayBase::Find(&aEntry); }
  TInt InsertInOrder(const T& aEntry, TLinearOrder<T> aOrder) {
    return RArrayBase::InsertInOrder(&aEntry, &Compare, &aOrder);
  }
  TInt FindInOrder(const T& aEntry, TLinearOrder<T> aOrder) const {
    return RArrayBase::FindInOrder(&aEntry, &Compare, &aOrder);
  }

private:
  static TInt Compare(const TAny* aOrder, const TAny* aFirst, const TAny* aSecond) {
    return (*static_cast<const TLinearOrder<T>*>(aOrder))(*static_cast<const T*>(aFirst),
                                                          *static_cast<const T*>(aSecond));
  }
};

// An array of pointers; it owns the objects only as far as ResetAndDestroy
// deletes them.
template <class T> class RPointerArray : private RArrayBase {
public:
  RPointerArray() : RArrayBase(sizeof(T*), 8) {}
  explicit RPointerArray(TInt aGranularity) : RArrayBase(sizeof(T*), aGranularity) {}
  using RArrayBase::Close;
  using RArrayBase::Compress;
  using RArrayBase::Count;
  using RArrayBase::Remove;
  void Reset() { Close(); }
  void ResetAndDestroy() {
    for (TInt i = 0; i < Count(); ++i) delete (*this)[i];
    Close();
  }
  T* const& operator[](TInt aIndex) const { return *static_cast<T* const*>(At(aIndex)); }
  T*& operator[](TInt aIndex) { return *static_cast<T**>(At(aIndex)); }
  TInt Append(const T* aEntry) { return RArrayBase::Append(&aEntry); }
  TInt Insert(const T* aEntry, TInt aPos) { return RArrayBase::Insert(&aEntry, aPos); }
  // The first entry with that address, or KErrNotFound.
  TInt Find(const T* aEntry) const { return RArrayBase::Find(&aEntry); }
  TInt InsertInAddressOrder(const T* aEntry) { return RArrayBase::InsertInOrder(&aEntry, &CompareAddresses, nullptr); }
  TInt FindInAddressOrder(const T* aEntry) const {
    return RArrayBase::FindInOrder(&aEntry, &CompareAddresses, nullptr);
  }
  TInt InsertInOrder(const T* aEntry, TLinearOrder<T> aOrder) {
    return RArrayBase::InsertInOrder(&aEntry, &Compare, &aOrder);
  }
  TInt FindInOrder(const T* aEntry, TLinearOrder<T> aOrder) const {
    return RArrayBase::FindInOrder(&aEntry, &Compare, &aOrder);
  }

private:
  static TInt Compare(const TAny* aOrder, const TAny* aFirst, const TAny* aSecond) {
    return (*static_cast<const TLinearOrder<T>*>(aOrder))(**static_cast<T* const*>(aFirst),
                                                          **static_cast<T* const*>(aSecond));
  }
};

// The untyped store behind CArrayFixFlat: one contiguous block that grows
// by the granularity.
class CArrayFixBase : public CBase {
public:
  ~CArrayFixBase();
  TInt Count() const { return iStore.Count(); }
  // Deletes aCount entries from aIndex; panics (E32USER-CBase 21) unless
  // they are all there.
  void Delete(TInt aIndex) { Delete(aIndex, 1); }
  void Delete(TInt aIndex, TInt aCount);
  void Reset() { iStore.Reset(); }

protected:
  CArrayFixBase(TInt aEntrySize, TInt aGranularity) : iStore(aEntrySize, aGranularity) {}
  // Panics (E32USER-CBase 21) when aIndex is not an entry's.
  TAny* At(TInt aIndex) const;
  // Leaves with KErrNoMemory, the array unchanged, when it cannot grow.
  void InsertL(TInt aIndex, const TAny* aEntry);

private:
  TEntryStore iStore;
};

template <class T> class CArrayFix : public CArrayFixBase {
public:
  const T& At(TInt aIndex) const { return *static_cast<const T*>(CArrayFixBase::At(aIndex)); }
  T& At(TInt aIndex) { return *static_cast<T*>(CArrayFixBase::At(aIndex)); }
  const T& operator[](TInt aIndex) const { return At(aIndex); }
  T& operator[](TInt aIndex) { return At(aIndex); }
  void AppendL(const T& aEntry) { InsertL(Count(), &aEntry); }

protected:
  explicit CArrayFix(TInt aGranularity) : CArrayFixBase(sizeof(T), aGranularity) {}
};

template <class T> class CArrayFixFlat : public CArrayFix<T> {
public:
  explicit CArrayFixFlat(TInt aGranularity) : CArrayFix<T>(aGranularity) {}
};

#endif
