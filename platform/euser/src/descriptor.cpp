// Descriptors: one implementation for both widths, instantiated for each.
#include <e32base.h>

#include <cstring>
#include <new>
#include <vector>

#include "format.h"
#include "user_panic.h"

namespace {

// The panic reason follows the unit width: a one-byte unit selects the 8-bit reason, and any other
// size selects the 16-bit one.
template <class T> [[noreturn]] void PanicPosition() {
  PanicUser(sizeof(T) == 1 ? EDes8PosOutOfRange : EDes16PosOutOfRange);
}

template <class T> [[noreturn]] void PanicOverflow() { PanicUser(sizeof(T) == 1 ? EDes8Overflow : EDes16Overflow); }

// Replaces aDeleted units at aPos with aLength units of aText, which may lie
// inside aDes itself.
template <class T> void Splice(TDesT<T>& aDes, TInt aPos, TInt aDeleted, const T* aText, TInt aLength) {
  const TInt length = aDes.Length();
  // All checks come before any write, so a panic leaves aDes untouched. The deleted range may not
  // reach past the current length.
  if (aPos < 0 || aDeleted < 0 || aLength < 0 || aPos > length || aDeleted > length - aPos) PanicPosition<T>();
  const TInt newLength = length - aDeleted + aLength;
  if (newLength > aDes.MaxLength()) PanicOverflow<T>();
  T* data = const_cast<T*>(aDes.Ptr());
  std::vector<T> copy;
  // The overlap test covers the whole buffer up to MaxLength, not just Length. A source inside it
  // is copied first, because moving the tail could overwrite it.
  if (aText + aLength > data && aText < data + aDes.MaxLength()) {
    copy.assign(aText, aText + aLength);
    aText = copy.data();
  }
  // An empty text or tail may have no storage at all (a null pointer), which
  // memmove and memcpy must not get even for no bytes.
  const TInt tail = length - aPos - aDeleted;
  // The tail moves only when the length changes. For example, length 10, aPos 2, aDeleted 3 and
  // aLength 5 move 5 units from index 5 to index 7.
  if (tail > 0 && aLength != aDeleted) std::memmove(data + aPos + aLength, data + aPos + aDeleted, tail * sizeof(T));
  if (aLength > 0) std::memcpy(data + aPos, aText, aLength * sizeof(T));
  aDes.SetLength(newLength);
}

// This counts units up to the terminating zero, so aText must be zero-terminated.
template <class T> TInt TextLength(const T* aText) {
  TInt length = 0;
  while (aText[length]) ++length;
  return length;
}

// This is a one-unit zero array, so an empty TPtrC still holds a non-null pointer.
template <class T> const T KNoText[1] = {};

}  // namespace

// Buffers keep their data right after their header words: TBufC and
// literals after the length word, TBuf and HBufC after the maximum length.
static_assert(sizeof(TDesCT<TText16>) == sizeof(TUint) && sizeof(TDesT<TText16>) == 2 * sizeof(TUint));
static_assert(sizeof(HBufCT<TText8>) == sizeof(TDesT<TText8>) && sizeof(HBufCT<TText16>) == sizeof(TDesT<TText16>));

// The kind selects where the data lives. It is inline after the length word for EBufC and behind
// iPtr for the pointer kinds. Otherwise it is inline after the maximum-length word, as the size
// assertions above require.
template <class T> const T* TDesCT<T>::Ptr() const {
  switch (iKind) {
    case EBufC:
      return reinterpret_cast<const T*>(reinterpret_cast<const TUint8*>(this) + sizeof(TDesCT<T>));
    case EPtrC:
      return static_cast<const TPtrCT<T>*>(this)->iPtr;
    case EPtr:
    case EBufCPtr:
      return static_cast<const TPtrT<T>*>(this)->iPtr;
    default:
      return reinterpret_cast<const T*>(reinterpret_cast<const TUint8*>(this) + sizeof(TDesT<T>));
  }
}

template <class T> const T& TDesCT<T>::operator[](TInt aIndex) const {
  if (aIndex < 0 || aIndex >= Length()) PanicPosition<T>();
  return Ptr()[aIndex];
}

// The result is the difference of the first unequal units, or else the difference of the lengths,
// so "ab" compared with "abc" gives -1.
template <class T> TInt TDesCT<T>::Compare(const TDesCType& aDes) const {
  const T* left = Ptr();
  const T* right = aDes.Ptr();
  const TInt common = Length() < aDes.Length() ? Length() : aDes.Length();
  for (TInt i = 0; i < common; ++i) {
    if (left[i] != right[i]) return TInt(left[i]) - TInt(right[i]);
  }
  return Length() - aDes.Length();
}

template <class T> TInt TDesCT<T>::Find(const TDesCType& aDes) const { return Find(aDes.Ptr(), aDes.Length()); }

// An empty aText matches at 0. The loop tries each start where aLength units still fit and
// compares the bytes with memcmp.
template <class T> TInt TDesCT<T>::Find(const T* aText, TInt aLength) const {
  if (aLength < 0) PanicPosition<T>();
  const T* data = Ptr();
  for (TInt i = 0; i + aLength <= Length(); ++i) {
    if (std::memcmp(data + i, aText, aLength * sizeof(T)) == 0) return i;
  }
  return KErrNotFound;
}

template <class T> TInt TDesCT<T>::Locate(TChar aChar) const {
  const T* data = Ptr();
  for (TInt i = 0; i < Length(); ++i) {
    // The comparison is done as unsigned values, so a TChar wider than the unit never matches. For
    // example, 0x141 does not match the 8-bit unit 0x41.
    if (TUint(data[i]) == TUint(aChar)) return i;
  }
  return KErrNotFound;
}

template <class T> auto TDesCT<T>::Left(TInt aLength) const -> TPtrCType {
  if (aLength < 0) PanicPosition<T>();
  // A length that is too long is clipped: Left(10) of a 4-unit descriptor views all 4 units.
  return TPtrCType(Ptr(), aLength < Length() ? aLength : Length());
}

template <class T> auto TDesCT<T>::Right(TInt aLength) const -> TPtrCType {
  if (aLength < 0) PanicPosition<T>();
  // Right clips the same way, and the view always ends at the descriptor's end.
  if (aLength > Length()) aLength = Length();
  return TPtrCType(Ptr() + Length() - aLength, aLength);
}

template <class T> auto TDesCT<T>::Mid(TInt aPos) const -> TPtrCType {
  if (aPos < 0 || aPos > Length()) PanicPosition<T>();
  return TPtrCType(Ptr() + aPos, Length() - aPos);
}

template <class T> auto TDesCT<T>::Mid(TInt aPos, TInt aLength) const -> TPtrCType {
  // Unlike Left and Right, Mid panics when the range runs past the end instead of clipping it.
  if (aPos < 0 || aLength < 0 || aPos > Length() || aLength > Length() - aPos) PanicPosition<T>();
  return TPtrCType(Ptr() + aPos, aLength);
}

template <class T> auto TDesCT<T>::Alloc() const -> HBufCType* {
  HBufCType* buf = HBufCType::New(Length());
  // The new buffer's maximum length equals this length, so the assignment fits. A failed
  // allocation answers null rather than panicking.
  if (buf) *buf = static_cast<const TDesCType&>(*this);
  return buf;
}

template <class T> auto TDesCT<T>::AllocL() const -> HBufCType* {
  return static_cast<HBufCType*>(User::LeaveIfNull(Alloc()));
}

template <class T> auto TDesCT<T>::AllocLC() const -> HBufCType* {
  HBufCType* buf = AllocL();
  // The buffer is pushed only after AllocL has succeeded, so a later leave frees it through the
  // cleanup stack.
  CleanupStack::PushL(buf);
  return buf;
}

template <class T> void TDesT<T>::SetLength(TInt aLength) {
  if (aLength < 0 || aLength > iMaxLength) PanicOverflow<T>();
  this->iLength = TUint(aLength);
  // A TPtr over an HBufC (EBufCPtr) keeps the owner's length in step, so the HBufC sees the new
  // length.
  if (this->iKind == EBufCPtr) static_cast<TPtrT<T>*>(this)->iOwner->iLength = TUint(aLength);
}

template <class T> void TDesT<T>::Copy(const TDesCType& aDes) {
  // Copying through Splice handles a source that lies inside this descriptor.
  Splice(*this, 0, this->Length(), aDes.Ptr(), aDes.Length());
}

template <class T> void TDesT<T>::Copy(const TOtherDesC& aDes) {
  // The other width is converted unit by unit, and narrowing keeps only the low bits of each unit.
  if (aDes.Length() > iMaxLength) PanicOverflow<T>();
  T* data = WPtr();
  for (TInt i = 0; i < aDes.Length(); ++i) data[i] = T(aDes.Ptr()[i]);
  SetLength(aDes.Length());
}

template <class T> void TDesT<T>::Append(TChar aChar) {
  // The character is truncated to the unit width.
  const T unit = T(TUint(aChar));
  Append(&unit, 1);
}

template <class T> void TDesT<T>::Append(const TDesCType& aDes) { Append(aDes.Ptr(), aDes.Length()); }

template <class T> void TDesT<T>::Append(const T* aText, TInt aLength) {
  Splice(*this, this->Length(), 0, aText, aLength);
}

template <class T> void TDesT<T>::AppendNum(TInt64 aVal) {
  if (aVal < 0) Append(TChar('-'));
  // Negating as an unsigned value keeps the most negative number in range: -9223372036854775808
  // becomes 9223372036854775808.
  AppendNumber(aVal < 0 ? 0 - TUint64(aVal) : TUint64(aVal), EDecimal);
}

template <class T> void TDesT<T>::AppendNum(TUint aVal, TRadix aRadix) { AppendNumber(aVal, aRadix); }

template <class T> void TDesT<T>::AppendNumber(TUint64 aVal, TRadix aRadix) {
  char number[64];
  const char* digits = FormatDigits(aVal, aRadix, EFalse, number + sizeof number);
  // FormatDigits fills the array from its end, and the digits are appended one at a time from the
  // first digit it answers.
  for (; digits < number + sizeof number; ++digits) Append(TChar(TUint(*digits)));
}

template <class T> void TDesT<T>::Delete(TInt aPos, TInt aLength) {
  if (aPos < 0 || aLength < 0 || aPos > this->Length()) PanicPosition<T>();
  // The deleted count is clipped to the end, so Delete(2, 100) on 5 units removes 3. The
  // descriptor's own pointer serves as text of length zero and is never copied.
  Splice(*this, aPos, aLength < this->Length() - aPos ? aLength : this->Length() - aPos, this->Ptr(), 0);
}

template <class T> void TDesT<T>::Insert(TInt aPos, const TDesCType& aDes) {
  Splice(*this, aPos, 0, aDes.Ptr(), aDes.Length());
}

template <class T> void TDesT<T>::Format(TRefByValue<const TDesCType> aFormat, ...) {
  // Format replaces the contents, while AppendFormatList adds to them.
  Zero();
  va_list list;
  va_start(list, aFormat);
  AppendFormatList(aFormat, list);
  va_end(list);
}

template <class T> void TDesT<T>::AppendFormatList(const TDesCType& aFormat, va_list aList) {
  // Each piece goes through Append, so a result longer than MaxLength panics.
  auto append = [this](const T* aText, TInt aLength) { Append(aText, aLength); };
  FormatList<T>(append, aFormat, aList);
}

template <class T>
void TDesT<T>::AppendFormatList(const TDesCType& aFormat, va_list aList,
                                typename TDesFamily<T>::TOverflow* aOverflowHandler) {
  TBool overflowed = EFalse;
  auto append = [this, aOverflowHandler, &overflowed](const T* aText, TInt aLength) {
    if (overflowed) return;
    // This writes as much as fits, then drops all later output and calls the handler once. For
    // example, with room for 3 units, a 5-unit piece appends 3 units and marks the overflow.
    const TInt room = iMaxLength - this->Length();
    Append(aText, aLength < room ? aLength : room);
    if (aLength > room) {
      overflowed = ETrue;
      if (aOverflowHandler) aOverflowHandler->Overflow(static_cast<typename TDesFamily<T>::TDes&>(*this));
    }
  };
  FormatList<T>(append, aFormat, aList);
}

// The empty view points at KNoText rather than null.
template <class T> TPtrCT<T>::TPtrCT() : TDesCType(EPtrC, 0), iPtr(KNoText<T>) {}

template <class T> TPtrCT<T>::TPtrCT(const T* aText) : TDesCType(EPtrC, TextLength(aText)), iPtr(aText) {}

template <class T> auto HBufCT<T>::New(TInt aMaxLength) -> HBufCType* {
  if (aMaxLength < 0) PanicPosition<T>();
  // A negative length panics. A length above KMaxDescriptorLength answers null, just as a failed
  // allocation does.
  if (aMaxLength > KMaxDescriptorLength) return nullptr;
  TAny* cell = User::Alloc(TInt(sizeof(HBufCT<T>) + aMaxLength * sizeof(T)));
  // The object is built in place in a cell sized for the header plus aMaxLength units. The
  // operator delete below returns the cell to User::Free.
  return cell ? new (cell) HBufCType(aMaxLength) : nullptr;
}

template <class T> auto HBufCT<T>::NewL(TInt aMaxLength) -> HBufCType* {
  return static_cast<HBufCType*>(User::LeaveIfNull(New(aMaxLength)));
}

template <class T> auto HBufCT<T>::NewLC(TInt aMaxLength) -> HBufCType* {
  HBufCType* buf = NewL(aMaxLength);
  CleanupStack::PushL(buf);
  return buf;
}

template <class T> void HBufCT<T>::operator delete(TAny* aPtr) { User::Free(aPtr); }

#define EUSER_INSTANTIATE_DESCRIPTORS(T) \
  template class TDesCT<T>;              \
  template class TDesT<T>;               \
  template class TPtrCT<T>;              \
  template class TPtrT<T>;               \
  template class HBufCT<T>

// Explicit instantiation provides every descriptor class for both 8-bit and 16-bit units.
EUSER_INSTANTIATE_DESCRIPTORS(TText8);
EUSER_INSTANTIATE_DESCRIPTORS(TText16);
