// The formatting engine behind TDes::Format and RDebug::Print, written once
// for both widths and any output.
#ifndef EUSER_SRC_FORMAT_H
#define EUSER_SRC_FORMAT_H

#include <e32std.h>

#include <cstdarg>

// Writes aValue in aRadix into the end of aDigits (lower or upper case hex
// digits); answers the first digit.
inline char* FormatDigits(TUint64 aValue, TUint aRadix, TBool aUpper, char* aEnd) {
  const char* digits = aUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    *--aEnd = digits[aValue % aRadix];
    aValue /= aRadix;
  } while (aValue);
  return aEnd;
}

// Puts aFormat's text into aSink (aSink(const T* aText, TInt aLength)),
// replacing each conversion by its formatted argument: %d %i %u %x %X %c
// %s %S and %%, with the flags '-' (left-justify) and '0' (pad numbers with
// zeros), a width (digits or '*'), and 'l' (ignored) or 'L' (64-bit).
// An unknown conversion is written as it stands.
template <class T, class TSink> void FormatList(TSink& aSink, const TDesCT<T>& aFormat, va_list aList) {
  const T* format = aFormat.Ptr();
  const TInt length = aFormat.Length();
  for (TInt i = 0; i < length;) {
    TInt start = i;
    while (i < length && format[i] != '%') ++i;
    if (i > start) aSink(format + start, i - start);
    if (i == length) break;
    const TInt conversion = i++;

    TBool left = EFalse;
    TBool zeros = EFalse;
    for (; i < length && (format[i] == '-' || format[i] == '0'); ++i) {
      (format[i] == '-' ? left : zeros) = ETrue;
    }
    TInt width = 0;
    if (i < length && format[i] == '*') {
      width = va_arg(aList, TInt);
      ++i;
    } else {
      for (; i < length && format[i] >= '0' && format[i] <= '9'; ++i) width = width * 10 + (format[i] - '0');
    }
    TBool wide = EFalse;
    for (; i < length && (format[i] == 'l' || format[i] == 'L'); ++i) wide = wide || format[i] == 'L';
    if (i == length) {
      aSink(format + conversion, i - conversion);
      break;
    }

    // The converted text, as code units or as ASCII digits.
    T unit = 0;
    const T* text = nullptr;
    TInt textLength = 0;
    char number[24];
    const char* digits = nullptr;
    TBool negative = EFalse;
    switch (T kind = format[i++]) {
      case 'd':
      case 'i': {
        TInt64 value = wide ? va_arg(aList, TInt64) : va_arg(aList, TInt);
        negative = value < 0;
        digits = FormatDigits(negative ? 0 - TUint64(value) : TUint64(value), 10, EFalse, number + sizeof number);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        TUint64 value = wide ? va_arg(aList, TUint64) : va_arg(aList, TUint);
        digits = FormatDigits(value, kind == 'u' ? 10 : 16, kind == 'X', number + sizeof number);
        break;
      }
      case 'c':
        unit = T(va_arg(aList, TUint));
        text = &unit;
        textLength = 1;
        break;
      case 's':
        text = va_arg(aList, const T*);
        while (text[textLength]) ++textLength;
        break;
      case 'S': {
        const TDesCT<T>* des = va_arg(aList, const TDesCT<T>*);
        text = des->Ptr();
        textLength = des->Length();
        break;
      }
      case '%':
        unit = '%';
        text = &unit;
        textLength = 1;
        break;
      default:
        aSink(format + conversion, i - conversion);
        continue;
    }

    if (digits) textLength = TInt(number + sizeof number - digits) + negative;
    TInt padding = width > textLength ? width - textLength : 0;
    const T space = ' ';
    const T zero = '0';
    const T minus = '-';
    if (!left && !(digits && zeros)) {
      for (; padding > 0; --padding) aSink(&space, 1);
    }
    if (negative) aSink(&minus, 1);
    if (digits) {
      for (; zeros && !left && padding > 0; --padding) aSink(&zero, 1);
      for (; digits < number + sizeof number; ++digits) {
        unit = T(*digits);
        aSink(&unit, 1);
      }
    } else {
      aSink(text, textLength);
    }
    for (; padding > 0; --padding) aSink(&space, 1);
  }
}

#endif
