// Arrays of descriptors: each entry is a heap copy that the array owns.
#ifndef EUSER_DESARRAY_H
#define EUSER_DESARRAY_H

#include <e32def.h>
#include <euser/arrays.h>
#include <euser/cbase.h>
#include <euser/descriptor.h>
#include <euser/leave.h>
#include <euser/user.h>

// Read access to a list of strings, as list boxes and choice lists take it.
class MDesC8Array {
public:
  virtual ~MDesC8Array() {}
  virtual TInt MdcaCount() const = 0;
  virtual TPtrC8 MdcaPoint(TInt aIndex) const = 0;
};

class MDesC16Array {
public:
  virtual ~MDesC16Array() {}
  virtual TInt MdcaCount() const = 0;
  virtual TPtrC16 MdcaPoint(TInt aIndex) const = 0;
};

template <class T> struct TDesArrayFamily;
template <> struct TDesArrayFamily<TText8> { typedef MDesC8Array MDesCArray; };
template <> struct TDesArrayFamily<TText16> { typedef MDesC16Array MDesCArray; };

template <class T> class CDesCArrayT : public CBase, public TDesArrayFamily<T>::MDesCArray {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TPtrC TPtrCType;
  typedef typename TDesFamily<T>::HBufC HBufCType;

public:
  ~CDesCArrayT() { iEntries.ResetAndDestroy(); }
  // Appends a copy of aDes; leaves with KErrNoMemory, the array unchanged.
  void AppendL(const TDesCType& aDes) {
    HBufCType* entry = aDes.AllocLC();
    User::LeaveIfError(iEntries.Append(entry));
    CleanupStack::Pop(entry);
  }
  // Inserts a copy of aDes before entry aIndex (Count() appends); panics
  // (USER 131) for a position outside 0 to Count(); leaves with
  // KErrNoMemory, the array unchanged.
  void InsertL(TInt aIndex, const TDesCType& aDes) {
    HBufCType* entry = aDes.AllocLC();
    User::LeaveIfError(iEntries.Insert(entry, aIndex));
    CleanupStack::Pop(entry);
  }
  TInt Count() const { return iEntries.Count(); }
  TPtrCType operator[](TInt aIndex) const { return *iEntries[aIndex]; }
  TInt MdcaCount() const override { return Count(); }
  TPtrCType MdcaPoint(TInt aIndex) const override { return (*this)[aIndex]; }
  // Deletes aCount entries from aIndex.
  void Delete(TInt aIndex, TInt aCount = 1) {
    for (TInt i = 0; i < aCount; ++i) {
      delete iEntries[aIndex];
      iEntries.Remove(aIndex);
    }
  }
  void Reset() { iEntries.ResetAndDestroy(); }
  // Gives back the room that deleted entries left.
  void Compress() { iEntries.Compress(); }

protected:
  explicit CDesCArrayT(TInt aGranularity) : iEntries(aGranularity) {}

private:
  RPointerArray<HBufCType> iEntries;
};

class CDesC8Array : public CDesCArrayT<TText8> {
protected:
  using CDesCArrayT<TText8>::CDesCArrayT;
};
class CDesC16Array : public CDesCArrayT<TText16> {
protected:
  using CDesCArrayT<TText16>::CDesCArrayT;
};

// The entries' pointers in one block that grows by aGranularity.
class CDesC8ArrayFlat : public CDesC8Array {
public:
  explicit CDesC8ArrayFlat(TInt aGranularity) : CDesC8Array(aGranularity) {}
};
class CDesC16ArrayFlat : public CDesC16Array {
public:
  explicit CDesC16ArrayFlat(TInt aGranularity) : CDesC16Array(aGranularity) {}
};

typedef MDesC16Array MDesCArray;
typedef CDesC16Array CDesCArray;
typedef CDesC16ArrayFlat CDesCArrayFlat;

#endif
