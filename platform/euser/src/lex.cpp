// TLex: numbers from the front of a string.
#include <e32std.h>

namespace {
// The value of aUnit as a digit, or a value of at least 36 when it is none.
TUint DigitValue(TText16 aUnit) {
  if (aUnit >= '0' && aUnit <= '9') return aUnit - '0';
  if (aUnit >= 'a' && aUnit <= 'z') return aUnit - 'a' + 10;
  if (aUnit >= 'A' && aUnit <= 'Z') return aUnit - 'A' + 10;
  return 36;
}
}  // namespace

TInt TLex16::ReadDigits(TUint aRadix, TUint64 aLimit, TUint64& aValue) {
  TInt pos = iNext;
  aValue = 0;
  TBool overflow = EFalse;
  for (TUint digit; pos < iText.Length() && (digit = DigitValue(iText[pos])) < aRadix; ++pos) {
    aValue = aValue * aRadix + digit;
    overflow = overflow || aValue > aLimit;
  }
  if (pos == iNext) return KErrGeneral;
  iNext = pos;
  return overflow ? KErrOverflow : KErrNone;
}

TInt TLex16::Val(TUint& aVal, TRadix aRadix) {
  TUint64 value;
  TInt error = ReadDigits(aRadix, KMaxTUint, value);
  if (error == KErrNone) aVal = TUint(value);
  return error;
}

TInt TLex16::Val(TInt& aVal) {
  const TInt start = iNext;
  const TBool negative = !Eos() && iText[iNext] == '-';
  if (!Eos() && (iText[iNext] == '-' || iText[iNext] == '+')) ++iNext;
  TUint64 value;
  TInt error = ReadDigits(10, negative ? TUint64(KMaxTInt) + 1 : TUint64(KMaxTInt), value);
  if (error == KErrGeneral) iNext = start;
  if (error == KErrNone) aVal = negative ? TInt(0 - value) : TInt(value);
  return error;
}
