/*
 * Checks TLex::Val on a table of texts. Each row picks either the signed overload or the unsigned
 * one with a radix. It also gives the expected error, the value when the read succeeds, and
 * whether the lexer has reached the end afterwards.
 */
#include <e32std.h>
#include <gtest/gtest.h>

namespace {

struct ValRow {
  const char16_t* iText;
  TBool iSigned;  // Val(TInt&), else Val(TUint&, iRadix)
  TRadix iRadix;
  TInt iError;
  TInt64 iValue;  // when iError is KErrNone
  TBool iEos;     // after the read
};

// A row such as 12ab reads 12 and stops at a, so Eos is false; the overflow rows expect the lexer
// at the end, while the failing rows for -, a leading space and g expect it not at the end.
const ValRow KValRows[] = {
    {u"123", ETrue, EDecimal, KErrNone, 123, ETrue},
    {u"-42", ETrue, EDecimal, KErrNone, -42, ETrue},
    {u"+7", ETrue, EDecimal, KErrNone, 7, ETrue},
    {u"2147483647", ETrue, EDecimal, KErrNone, KMaxTInt, ETrue},
    {u"-2147483648", ETrue, EDecimal, KErrNone, KMinTInt, ETrue},
    {u"2147483648", ETrue, EDecimal, KErrOverflow, 0, ETrue},
    {u"12ab", ETrue, EDecimal, KErrNone, 12, EFalse},
    {u"", ETrue, EDecimal, KErrGeneral, 0, ETrue},
    {u"-", ETrue, EDecimal, KErrGeneral, 0, EFalse},
    {u" 1", ETrue, EDecimal, KErrGeneral, 0, EFalse},
    {u"4294967295", EFalse, EDecimal, KErrNone, 4294967295u, ETrue},
    {u"4294967296", EFalse, EDecimal, KErrOverflow, 0, ETrue},
    {u"-1", EFalse, EDecimal, KErrGeneral, 0, EFalse},
    {u"ff", EFalse, EHex, KErrNone, 0xff, ETrue},
    {u"DeadBeef", EFalse, EHex, KErrNone, 0xdeadbeef, ETrue},
    {u"1fg", EFalse, EHex, KErrNone, 0x1f, EFalse},
    {u"123456789", EFalse, EHex, KErrOverflow, 0, ETrue},
    {u"g", EFalse, EHex, KErrGeneral, 0, EFalse},
};

TEST(Lex, ValReadsNumbersFromTheFront) {
  for (const ValRow& row : KValRows) {
    SCOPED_TRACE(&row - KValRows);
    TLex lex{TPtrC(row.iText)};
    TInt error;
    TInt64 value;
    if (row.iSigned) {
      TInt signedValue = -99;
      error = lex.Val(signedValue);
      value = signedValue;
    } else {
      TUint unsignedValue = 99;
      error = lex.Val(unsignedValue, row.iRadix);
      value = unsignedValue;
    }
    EXPECT_EQ(error, row.iError);
    if (error == KErrNone) {
      EXPECT_EQ(value, row.iValue);
    }
    EXPECT_EQ(lex.Eos(), row.iEos);
  }
}

TEST(Lex, ValContinuesFromWhereTheLastStopped) {
  // The first Val stops at the minus sign, where the second starts and reads -3.
  TLex lex(TPtrC(u"12-3"));
  TInt first = 0;
  TInt second = 0;
  EXPECT_EQ(lex.Val(first), KErrNone);
  EXPECT_EQ(lex.Val(second), KErrNone);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, -3);
  EXPECT_TRUE(lex.Eos());
}

}  // namespace
