// TLex: reads numbers from the front of a string.
#ifndef EUSER_LEX_H
#define EUSER_LEX_H

#include <e32def.h>
#include <euser/descriptor.h>

class TLex16 {
public:
  TLex16() {}
  TLex16(const TDesC16& aDes) : iText(aDes) {}

  // Read from the current position and, on success, move past what they
  // read: KErrGeneral when no digit is there (nothing read), KErrOverflow
  // when the value does not fit (the digits are read). Val(TInt&) takes an
  // optional sign and decimal digits; Val(TUint&, aRadix) takes digits of
  // aRadix only, hex in either case.
  TInt Val(TInt& aVal);
  TInt Val(TUint& aVal, TRadix aRadix = EDecimal);
  TBool Eos() const { return iNext == iText.Length(); }

private:
  // Reads digits of aRadix; the value's magnitude, KErrGeneral or
  // KErrOverflow (above aLimit).
  TInt ReadDigits(TUint aRadix, TUint64 aLimit, TUint64& aValue);

  TPtrC16 iText;
  TInt iNext = 0;
};

typedef TLex16 TLex;

#endif
