// Descriptors: strings of 8-bit bytes or 16-bit code units that know their
// length (and, when modifiable, their maximum length).
//
// Each descriptor begins with one word holding its length (low 28 bits) and
// its kind (high 4 bits); the kind tells where the data lies, so that a
// descriptor is used through TDesC8/TDesC16 without virtual calls and may be
// copied byte for byte as a member of a plain structure. The 8- and 16-bit
// classes are the two instances of one set of templates; the platform's
// class names (TDesC16, TPtrC8, ...) are classes deriving from them, so that
// other headers may declare them ahead.
//
// Writing past a descriptor's maximum length, and positions outside it, are
// panics of category "USER".
#ifndef EUSER_DESCRIPTOR_H
#define EUSER_DESCRIPTOR_H

#include <e32def.h>
#include <euser/types.h>

#include <cstdarg>

class TDesC8;
class TDes8;
class TPtrC8;
class TPtr8;
class HBufC8;
class TDesC16;
class TDes16;
class TPtrC16;
class TPtr16;
class HBufC16;
class TDes8Overflow;
class TDes16Overflow;

// The classes of one descriptor width.
template <class T> struct TDesFamily;
template <> struct TDesFamily<TText8> {
  typedef TDesC8 TDesC;
  typedef TDes8 TDes;
  typedef TPtrC8 TPtrC;
  typedef TPtr8 TPtr;
  typedef HBufC8 HBufC;
  typedef TDesC16 TOtherDesC;
  typedef TDes8Overflow TOverflow;
};
template <> struct TDesFamily<TText16> {
  typedef TDesC16 TDesC;
  typedef TDes16 TDes;
  typedef TPtrC16 TPtrC;
  typedef TPtr16 TPtr;
  typedef HBufC16 HBufC;
  typedef TDesC8 TOtherDesC;
  typedef TDes16Overflow TOverflow;
};

// Where a descriptor's data lies.
enum TDesKind {
  EBufC,     // after the length word (TBufC, literals)
  EPtrC,     // elsewhere, read-only (TPtrC)
  EPtr,      // elsewhere (TPtr)
  EBuf,      // after the maximum length (TBuf, HBufC)
  EBufCPtr,  // in a TBufC or HBufC whose length follows this one's (Des())
};

const TInt KMaxDescriptorLength = 0x0fffffff;

enum TRadix { EBinary = 2, EOctal = 8, EDecimal = 10, EHex = 16 };

// Passes a reference where a by-value argument is required: the last named
// argument before "..." (Format's format).
template <class T> class TRefByValue {
public:
  TRefByValue(T& aRef) : iRef(aRef) {}
  operator T&() const { return iRef; }

private:
  T& iRef;
};

template <class T> class TDesT;

// The non-modifiable interface of every descriptor. may_alias: a literal
// (TLitC) is read through it.
template <class T> class __attribute__((may_alias)) TDesCT {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TPtrC TPtrCType;
  typedef typename TDesFamily<T>::HBufC HBufCType;

public:
  TInt Length() const { return iLength; }
  // Never null, also at length 0.
  const T* Ptr() const;
  const T& operator[](TInt aIndex) const;

  // Compares code unit by code unit, unsigned; a descriptor that is a
  // prefix of the other orders first. Negative, 0 or positive.
  // The operators ==, !=, <, <=, > and >= (after the classes) compare so.
  TInt Compare(const TDesCType& aDes) const;

  // The offset of the first occurrence, KErrNotFound when there is none;
  // an empty descriptor is found at 0.
  TInt Find(const TDesCType& aDes) const;
  TInt Find(const T* aText, TInt aLength) const;
  // The offset of the first occurrence of aChar, or KErrNotFound.
  TInt Locate(TChar aChar) const;

  // Left and Right take the whole descriptor when aLength exceeds it;
  // Mid panics unless the part lies inside it.
  TPtrCType Left(TInt aLength) const;
  TPtrCType Right(TInt aLength) const;
  TPtrCType Mid(TInt aPos) const;
  TPtrCType Mid(TInt aPos, TInt aLength) const;

  // A heap copy: null / leaving with KErrNoMemory / leaving and pushed on
  // the cleanup stack.
  HBufCType* Alloc() const;
  HBufCType* AllocL() const;
  HBufCType* AllocLC() const;

protected:
  TDesCT(TInt aKind, TInt aLength) : iLength(TUint(aLength)), iKind(TUint(aKind)) {}

  TUint iLength : 28;
  TUint iKind : 4;

  template <class> friend class TDesT;
};

// Names the 8- and 16-bit instances of a descriptor template as the
// platform's classes.
#define EUSER_DESCRIPTOR_CLASSES(aName, aTemplate) \
  class aName##8 : public aTemplate<TText8> {      \
  public:                                          \
    using aTemplate<TText8>::aTemplate;            \
    using aTemplate<TText8>::operator=;            \
  };                                               \
  class aName##16 : public aTemplate<TText16> {    \
  public:                                          \
    using aTemplate<TText16>::aTemplate;           \
    using aTemplate<TText16>::operator=;           \
  }

EUSER_DESCRIPTOR_CLASSES(TDesC, TDesCT);

// The comparisons take both sides as the same class: with a member operator
// a == b and its reversed form b == a convert their operands differently
// (the left one to the template, the right one to TDesC8 or TDesC16) and
// neither is the better call.
#define EUSER_DESCRIPTOR_COMPARISON(aDesC, aOp) \
  inline TBool operator aOp(const aDesC& aLeft, const aDesC& aRight) { return aLeft.Compare(aRight) aOp 0; }
#define EUSER_DESCRIPTOR_COMPARISONS(aDesC) \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, ==)    \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, !=)    \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, <)     \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, <=)    \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, >)     \
  EUSER_DESCRIPTOR_COMPARISON(aDesC, >=)

EUSER_DESCRIPTOR_COMPARISONS(TDesC8)
EUSER_DESCRIPTOR_COMPARISONS(TDesC16)

#undef EUSER_DESCRIPTOR_COMPARISONS
#undef EUSER_DESCRIPTOR_COMPARISON

// The modifiable interface: every change that would make the length exceed
// MaxLength panics.
template <class T> class TDesT : public TDesFamily<T>::TDesC {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TOtherDesC TOtherDesC;

public:
  TInt MaxLength() const { return iMaxLength; }
  void SetLength(TInt aLength);
  void Zero() { SetLength(0); }
  T& operator[](TInt aIndex) { return const_cast<T&>(TDesCType::operator[](aIndex)); }
  const T& operator[](TInt aIndex) const { return TDesCType::operator[](aIndex); }

  TDesT& operator=(const TDesCType& aDes) {
    Copy(aDes);
    return *this;
  }
  TDesT& operator=(const TDesT& aDes) {
    Copy(aDes);
    return *this;
  }

  void Copy(const TDesCType& aDes);
  // Widens bytes to code units, or narrows code units to their low byte.
  void Copy(const TOtherDesC& aDes);
  void Append(TChar aChar);
  void Append(const TDesCType& aDes);
  void Append(const T* aText, TInt aLength);
  // Signed decimal.
  void AppendNum(TInt64 aVal);
  // Unsigned, in aRadix; hex digits in lower case.
  void AppendNum(TUint aVal, TRadix aRadix);
  // Removes up to aLength units from aPos (fewer when the end comes first).
  void Delete(TInt aPos, TInt aLength);
  void Insert(TInt aPos, const TDesCType& aDes);

  // printf-like: %d %i %u %x %X %c %s %S %%, with the flags '-' and '0', a
  // width, and 'l' (ignored) or 'L' (a 64-bit argument). %s takes a
  // zero-terminated string of this width, %S a pointer to a descriptor of
  // this width.
  void Format(TRefByValue<const TDesCType> aFormat, ...);
  void AppendFormatList(const TDesCType& aFormat, va_list aList);
  // The same, but what does not fit is not written: the overflow handler,
  // when given, is told once and the formatting ends there.
  void AppendFormatList(const TDesCType& aFormat, va_list aList, typename TDesFamily<T>::TOverflow* aOverflowHandler);

protected:
  TDesT(TInt aKind, TInt aLength, TInt aMaxLength) : TDesCType(aKind, aLength), iMaxLength(aMaxLength) {}
  // Copies the length, kind and maximum length, not the data: what the
  // derived class copies besides (a TPtr's pointer) says where the data is.
  TDesT(const TDesT&) = default;
  T* WPtr() const { return const_cast<T*>(this->Ptr()); }

  TInt iMaxLength;

private:
  void AppendNumber(TUint64 aVal, TRadix aRadix);
};

EUSER_DESCRIPTOR_CLASSES(TDes, TDesT);

// Told when formatted text does not fit into its descriptor.
class TDes8Overflow {
public:
  virtual void Overflow(TDes8& aDes) = 0;
};
class TDes16Overflow {
public:
  virtual void Overflow(TDes16& aDes) = 0;
};

// A read-only view of data elsewhere.
template <class T> class TPtrCT : public TDesFamily<T>::TDesC {
  typedef typename TDesFamily<T>::TDesC TDesCType;

public:
  TPtrCT();
  TPtrCT(const TDesCType& aDes) : TDesCType(EPtrC, aDes.Length()), iPtr(aDes.Ptr()) {}
  // A zero-terminated string, without its terminator.
  TPtrCT(const T* aText);
  TPtrCT(const T* aText, TInt aLength) : TDesCType(EPtrC, aLength), iPtr(aText) {}
  void Set(const TDesCType& aDes) { *this = TPtrCT(aDes); }
  void Set(const T* aText, TInt aLength) { *this = TPtrCT(aText, aLength); }

private:
  const T* iPtr;
  friend class TDesCT<T>;
};

EUSER_DESCRIPTOR_CLASSES(TPtrC, TPtrCT);

template <class T, TInt S> class TBufCT;
template <class T> class HBufCT;

// A modifiable view of a buffer elsewhere. Copying a TPtr makes another view
// of the same buffer; assigning one copies the data.
template <class T> class TPtrT : public TDesFamily<T>::TDes {
  typedef typename TDesFamily<T>::TDes TDesType;

public:
  TPtrT(T* aBuf, TInt aMaxLength) : TDesType(EPtr, 0, aMaxLength), iPtr(aBuf), iOwner(nullptr) {}
  TPtrT(T* aBuf, TInt aLength, TInt aMaxLength) : TDesType(EPtr, aLength, aMaxLength), iPtr(aBuf), iOwner(nullptr) {}
  TPtrT(const TPtrT&) = default;
  TPtrT& operator=(const TPtrT& aPtr) {
    this->Copy(aPtr);
    return *this;
  }
  using TDesType::operator=;

private:
  // A view of a TBufC or HBufC that keeps its owner's length up to date.
  TPtrT(TDesCT<T>& aOwner, T* aBuf, TInt aMaxLength)
      : TDesType(EBufCPtr, aOwner.Length(), aMaxLength), iPtr(aBuf), iOwner(&aOwner) {}

  T* iPtr;
  TDesCT<T>* iOwner;
  friend class TDesCT<T>;
  friend class TDesT<T>;
  template <class, TInt> friend class TBufCT;
  friend class HBufCT<T>;
};

EUSER_DESCRIPTOR_CLASSES(TPtr, TPtrT);

// A modifiable buffer of S code units inside the object.
template <class T, TInt S> class TBufT : public TDesFamily<T>::TDes {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TDes TDesType;

public:
  TBufT() : TDesType(EBuf, 0, S) {}
  explicit TBufT(TInt aLength) : TDesType(EBuf, 0, S) { this->SetLength(aLength); }
  TBufT(const TDesCType& aDes) : TDesType(EBuf, 0, S) { this->Copy(aDes); }
  TBufT(const T* aText) : TDesType(EBuf, 0, S) { this->Copy(TPtrCT<T>(aText)); }
  TBufT(const TBufT& aBuf) : TDesType(EBuf, 0, S) { this->Copy(aBuf); }
  TBufT& operator=(const TBufT& aBuf) {
    this->Copy(aBuf);
    return *this;
  }
  using TDesType::operator=;

private:
  T iBuf[S];
};

// A non-modifiable buffer of S code units inside the object; Des() gives a
// modifiable view of it.
template <class T, TInt S> class TBufCT : public TDesFamily<T>::TDesC {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TPtr TPtrType;

public:
  TBufCT() : TDesCType(EBufC, 0) {}
  TBufCT(const TDesCType& aDes) : TDesCType(EBufC, 0) { *this = aDes; }
  TBufCT(const T* aText) : TDesCType(EBufC, 0) { *this = TPtrCT<T>(aText); }
  TBufCT& operator=(const TDesCType& aDes) {
    Des().Copy(aDes);
    return *this;
  }
  TPtrType Des() { return TPtrType(*this, iBuf, S); }

private:
  T iBuf[S];
};

template <TInt S> class TBuf8 : public TBufT<TText8, S> {
public:
  using TBufT<TText8, S>::TBufT;
  using TBufT<TText8, S>::operator=;
};
template <TInt S> class TBuf16 : public TBufT<TText16, S> {
public:
  using TBufT<TText16, S>::TBufT;
  using TBufT<TText16, S>::operator=;
};
template <TInt S> class TBufC8 : public TBufCT<TText8, S> {
public:
  using TBufCT<TText8, S>::TBufCT;
  using TBufCT<TText8, S>::operator=;
};
template <TInt S> class TBufC16 : public TBufCT<TText16, S> {
public:
  using TBufCT<TText16, S>::TBufCT;
  using TBufCT<TText16, S>::operator=;
};

// A non-modifiable descriptor on the heap, its data following it in one
// allocation (delete it, or push it on the cleanup stack as a TAny*).
template <class T> class HBufCT : public TDesFamily<T>::TDesC {
  typedef typename TDesFamily<T>::TDesC TDesCType;
  typedef typename TDesFamily<T>::TPtr TPtrType;
  typedef typename TDesFamily<T>::HBufC HBufCType;

public:
  // Room for aMaxLength code units, length 0. New gives null when the
  // memory cannot be had; NewL leaves with KErrNoMemory; NewLC also pushes
  // the buffer on the cleanup stack.
  static HBufCType* New(TInt aMaxLength);
  static HBufCType* NewL(TInt aMaxLength);
  static HBufCType* NewLC(TInt aMaxLength);
  HBufCT& operator=(const TDesCType& aDes) {
    Des().Copy(aDes);
    return *this;
  }
  TPtrType Des() { return TPtrType(*this, const_cast<T*>(this->Ptr()), iMaxLength); }
  static void operator delete(TAny* aPtr);

protected:
  explicit HBufCT(TInt aMaxLength) : TDesCType(EBuf, 0), iMaxLength(aMaxLength) {}

private:
  TInt iMaxLength;  // where TDes keeps it: the data follows, as in a TBuf
};

EUSER_DESCRIPTOR_CLASSES(HBufC, HBufCT);

#undef EUSER_DESCRIPTOR_CLASSES

// The data of _LIT and _LIT8: laid out as a TBufC, so that it is one.
template <TInt S> struct TLitC8 {
  const TDesC8& operator()() const { return *reinterpret_cast<const TDesC8*>(this); }
  operator const TDesC8&() const { return (*this)(); }
  operator TRefByValue<const TDesC8>() const { return (*this)(); }
  const TDesC8* operator&() const { return &(*this)(); }

  TUint iTypeLength;
  TText8 iBuf[S];
};

template <TInt S> struct TLitC16 {
  const TDesC16& operator()() const { return *reinterpret_cast<const TDesC16*>(this); }
  operator const TDesC16&() const { return (*this)(); }
  operator TRefByValue<const TDesC16>() const { return (*this)(); }
  const TDesC16* operator&() const { return &(*this)(); }

  TUint iTypeLength;
  TText16 iBuf[S];
};

#define _LIT8(aName, aText) static const TLitC8<sizeof(aText)> aName = {sizeof(aText) - 1, aText}
#define _LIT16(aName, aText) static const TLitC16<sizeof(u"" aText) / 2> aName = {sizeof(u"" aText) / 2 - 1, u"" aText}
#define _LIT(aName, aText) _LIT16(aName, aText)

_LIT8(KNullDesC8, "");
_LIT16(KNullDesC16, "");
_LIT(KNullDesC, "");

// The default width is 16 bits.
typedef TDesC16 TDesC;
typedef TDes16 TDes;
typedef TPtrC16 TPtrC;
typedef TPtr16 TPtr;
typedef HBufC16 HBufC;
template <TInt S> using TBuf = TBuf16<S>;
template <TInt S> using TBufC = TBufC16<S>;
template <TInt S> using TLitC = TLitC16<S>;

#endif
