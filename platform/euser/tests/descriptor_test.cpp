/*
 * Tests the descriptor classes: comparison, search, views, copying between widths, appending,
 * number and format conversion, editing, literals, heap buffers, and the panics for writing past
 * the maximum length or outside the data. Most tests are driven by tables of rows and report a
 * failing row's index. Str turns a descriptor into a standard string so results compare with
 * EXPECT_EQ. Tests that leave or allocate use the CleanupStackTest fixture and __UHEAP_FAILNEXT,
 * and the death tests match the USER panic numbers for 16-bit and 8-bit descriptors.
 */
#include <e32base.h>
#include <gtest/gtest.h>

#include <cleanup_fixture.h>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Copies Length units from Ptr; the 8-bit form reads the bytes as char.
std::u16string Str(const TDesC16& aDes) { return std::u16string(aDes.Ptr(), aDes.Length()); }
std::string Str(const TDesC8& aDes) { return std::string(reinterpret_cast<const char*>(aDes.Ptr()), aDes.Length()); }
// An 8-bit view over a C string without its terminator, which is valid only while the string
// lives; the callers pass literals.
TPtrC8 Des8(const char* aText) { return TPtrC8(reinterpret_cast<const TText8*>(aText), TInt(std::strlen(aText))); }

// Reduces a value to -1, 0 or 1, since the tests check only the sign of what Compare returns.
int Sign(TInt aValue) { return (aValue > 0) - (aValue < 0); }

using DescriptorTest = CleanupStackTest;

struct CompareRow {
  const char16_t* iLeft;
  const char16_t* iRight;
  int iSign;
};

// By code unit, unsigned, and a prefix orders before the longer text.
const CompareRow KCompareRows[] = {
    {u"abc", u"abc", 0}, {u"abc", u"abd", -1}, {u"abd", u"abc", 1}, {u"ab", u"abc", -1},  {u"abc", u"ab", 1},
    {u"", u"", 0},       {u"", u"a", -1},      {u"b", u"abc", 1},   {u"\xffff", u"a", 1}, {u"Z", u"a", -1},
};

TEST(Descriptor, CompareOrdersByCodeUnitThenLength) {
  for (const CompareRow& row : KCompareRows) {
    TPtrC left(row.iLeft);
    TPtrC right(row.iRight);
    // Traces the row's index, so a failure names the row.
    SCOPED_TRACE(&row - KCompareRows);
    EXPECT_EQ(Sign(left.Compare(right)), row.iSign);
    EXPECT_EQ(left == right, row.iSign == 0);
    EXPECT_EQ(left < right, row.iSign < 0);
  }
  EXPECT_GT(Des8("\xff").Compare(Des8("a")), 0);  // bytes are unsigned too
  EXPECT_LT(Des8("ab").Compare(Des8("abc")), 0);
}

// Every comparison operator agrees with Compare whichever kinds of
// descriptor stand on either side, in both orders.
template <class TLeft, class TRight> void ExpectOperatorsFollowCompare(const TLeft& aLeft, const TRight& aRight) {
  const int sign = Sign(aLeft.Compare(aRight));
  EXPECT_EQ(aLeft == aRight, sign == 0);
  EXPECT_EQ(aLeft != aRight, sign != 0);
  EXPECT_EQ(aLeft < aRight, sign < 0);
  EXPECT_EQ(aLeft <= aRight, sign <= 0);
  EXPECT_EQ(aLeft > aRight, sign > 0);
  EXPECT_EQ(aLeft >= aRight, sign >= 0);
  // With the operands swapped, the operators are exercised with the other kind of descriptor on
  // the left, which the first six checks do not reach.
  EXPECT_EQ(aRight == aLeft, sign == 0);
  EXPECT_EQ(aRight != aLeft, sign != 0);
  EXPECT_EQ(aRight < aLeft, 0 < sign);
  EXPECT_EQ(aRight <= aLeft, sign >= 0);
  EXPECT_EQ(aRight > aLeft, sign < 0);
  EXPECT_EQ(aRight >= aLeft, sign <= 0);
}

TEST(Descriptor, ComparisonOperatorsFollowCompareOnEitherSide) {
  _LIT(KLiteral, "abc");
  for (const CompareRow& row : KCompareRows) {
    SCOPED_TRACE(&row - KCompareRows);
    const TPtrC left(row.iLeft);
    // The right text is placed in a constant buffer and in a modifiable one; 8 units hold every
    // row's text.
    TBufC<8> bufC(row.iRight);
    TBuf<8> buf(row.iRight);
    ExpectOperatorsFollowCompare(left, bufC);
    ExpectOperatorsFollowCompare(bufC, buf);
    ExpectOperatorsFollowCompare(bufC.Des(), left);
    ExpectOperatorsFollowCompare(left, KLiteral());
    TBuf8<8> narrow;
    // Copy narrows the left text to its low bytes before it is compared with an 8-bit view.
    narrow.Copy(left);
    ExpectOperatorsFollowCompare(narrow, Des8("abc"));
  }
}

struct FindRow {
  const char16_t* iText;
  const char16_t* iWanted;
  TInt iFound;
};

// A search finds the first occurrence, so in "abab" the "ab" is at 0, not 2. An empty wanted text
// is found at 0, and a wanted text longer than the text is never found.
const FindRow KFindRows[] = {
    {u"hello world", u"world", 6}, {u"hello", u"hello", 0},   {u"hello", u"lo", 3}, {u"hello", u"low", KErrNotFound},
    {u"abab", u"ab", 0},           {u"", u"a", KErrNotFound}, {u"abc", u"", 0},     {u"ab", u"abc", KErrNotFound},
};

TEST(Descriptor, FindGivesFirstOccurrence) {
  for (const FindRow& row : KFindRows) {
    EXPECT_EQ(TPtrC(row.iText).Find(TPtrC(row.iWanted)), row.iFound);
  }
  EXPECT_EQ(Des8("a/b/c").Find(Des8("/c")), 3);
}

TEST(Descriptor, LocateGivesFirstOffsetOfCharacter) {
  _LIT(KPath, "c:\\dir\\file");
  // The first backslash is the third unit, at offset 2.
  EXPECT_EQ(KPath().Locate('\\'), 2);
  EXPECT_EQ(KPath().Locate('x'), KErrNotFound);
  EXPECT_EQ(TPtrC(u"\x20ac").Locate(0x20ac), 0);
  EXPECT_EQ(Des8("abc").Locate('c'), 2);
}

TEST(Descriptor, LeftRightAndMidViewTheData) {
  _LIT(KText, "abcdef");
  const TDesC& text = KText;
  EXPECT_EQ(Str(text.Left(2)), u"ab");
  EXPECT_EQ(Str(text.Left(0)), u"");
  // Left and Right clip a count past the length to the whole text. Mid at exactly the length gives
  // an empty view, whereas a Mid that reaches past the end panics.
  EXPECT_EQ(Str(text.Left(99)), u"abcdef");
  EXPECT_EQ(Str(text.Right(2)), u"ef");
  EXPECT_EQ(Str(text.Right(99)), u"abcdef");
  EXPECT_EQ(Str(text.Mid(2)), u"cdef");
  EXPECT_EQ(Str(text.Mid(6)), u"");
  EXPECT_EQ(Str(text.Mid(1, 3)), u"bcd");
  EXPECT_EQ(text.Mid(1, 3).Ptr(), text.Ptr() + 1);  // a view, not a copy
}

TEST(Descriptor, CopyNarrowsAndWidens) {
  TBuf16<8> wide;
  // Widening gives each byte the code unit of the same value, so byte 0xe9 becomes U+00E9.
  wide.Copy(Des8("a\xe9z"));
  EXPECT_EQ(Str(wide), u"a\u00e9z");

  TBuf8<8> narrow;
  narrow.Copy(TPtrC16(u"A\u0142\u00ff"));
  EXPECT_EQ(Str(narrow), "A\x42\xff");  // the low byte of each unit

  TBuf16<8> same;
  same.Copy(TPtrC16(u"xy"));
  // Source and destination overlap, and the expected "y" shows that the source is read correctly
  // despite that.
  same.Copy(same.Mid(1));  // from itself
  EXPECT_EQ(Str(same), u"y");
}

TEST(Descriptor, AppendAddsToTheEnd) {
  TBuf<10> buf(u"ab");
  buf.Append('c');
  buf.Append(TPtrC(u"de"));
  // The view of the first two units is taken from the buffer that is being appended to.
  buf.Append(buf.Left(2));
  EXPECT_EQ(Str(buf), u"abcdeab");
  EXPECT_EQ(buf.MaxLength(), 10);
}

struct NumRow {
  TInt64 iValue;
  const char16_t* iText;
};

const NumRow KDecimalRows[] = {
    {0, u"0"},
    {-1, u"-1"},
    {1234567, u"1234567"},
    {KMinTInt, u"-2147483648"},
    {TInt64(KMinTInt) - 1, u"-2147483649"},
    {INT64_MIN, u"-9223372036854775808"},
    {INT64_MAX, u"9223372036854775807"},
};

TEST(Descriptor, AppendNumWritesSignedDecimalOf64Bits) {
  for (const NumRow& row : KDecimalRows) {
    TBuf<24> buf(u">");
    buf.AppendNum(row.iValue);
    EXPECT_EQ(Str(buf), u">" + std::u16string(row.iText));
  }
}

TEST(Descriptor, AppendNumWritesUnsignedInRadix) {
  TBuf<40> buf;
  // Hex digits come out in lower case, and TUint(-1) prints as the largest 32-bit value.
  buf.AppendNum(0xdeadbeefu, EHex);
  buf.Append(' ');
  buf.AppendNum(TUint(-1), EDecimal);
  buf.Append(' ');
  buf.AppendNum(8u, EOctal);
  buf.Append(' ');
  buf.AppendNum(5u, EBinary);
  EXPECT_EQ(Str(buf), u"deadbeef 4294967295 10 101");
}

struct EditRow {
  const char16_t* iText;
  std::function<void(TDes&)> iEdit;
  const char16_t* iResult;
};

TEST(Descriptor, DeleteAndInsertMoveTheRest) {
  const EditRow rows[] = {
      {u"abcdef", [](TDes& aDes) { aDes.Delete(1, 2); }, u"adef"},
      {u"abcdef", [](TDes& aDes) { aDes.Delete(4, 99); }, u"abcd"},  // clipped at the end
      {u"abcdef", [](TDes& aDes) { aDes.Delete(6, 1); }, u"abcdef"},
      {u"abcdef", [](TDes& aDes) { aDes.Delete(0, 0); }, u"abcdef"},
      {u"abef", [](TDes& aDes) { aDes.Insert(2, TPtrC(u"cd")); }, u"abcdef"},
      {u"ab", [](TDes& aDes) { aDes.Insert(2, TPtrC(u"c")); }, u"abc"},
      {u"ab", [](TDes& aDes) { aDes.Insert(0, TPtrC(u"")); }, u"ab"},
      {u"abc", [](TDes& aDes) { aDes.Insert(1, aDes); }, u"aabcbc"},  // from itself
      // An empty text without storage (a null pointer) inserts and copies
      // nothing.
      {u"ab", [](TDes& aDes) { aDes.Insert(1, TPtrC(nullptr, 0)); }, u"ab"},
      {u"ab", [](TDes& aDes) { aDes.Copy(TPtrC(nullptr, 0)); }, u""},
  };
  for (const EditRow& row : rows) {
    TBuf<10> buf(row.iText);
    row.iEdit(buf);
    EXPECT_EQ(Str(buf), row.iResult) << "row " << &row - rows;
  }
}

struct FormatRow {
  std::function<void(TDes&)> iFormat;
  const char16_t* iResult;
};

TEST(Descriptor, FormatConvertsItsArguments) {
  _LIT(KName, "peer");
  _LIT(KDec, "%d %i %u");
  _LIT(KHex, "%x %X %08X %08x");
  _LIT(KText, "%c%s|%S|");
  // A width is a minimum, not a maximum: %3S prints the four-unit name whole. A minus sign pads on
  // the right, and a zero pads after the sign, so -42 at width 5 gives -0042.
  _LIT(KWidth, "[%5d][%-5d][%05d][%3S]");
  // %Ld and %Lx read 64-bit arguments, so all nine hex digits of 0x123456789 appear.
  _LIT(KWide, "%Ld %Lx %ld");
  // %% writes one percent sign, while the unknown %q and a lone trailing % are copied as they
  // stand.
  _LIT(KOther, "100%% %q %");
  // %* takes the width from the next argument, so width 4 and then the value 7 give "[   7]".
  _LIT(KStar, "[%*d]");
  // %s takes a zero-terminated array of units, while %S takes a pointer to a descriptor.
  const TText16 zeroTerminated[] = u"zt";
  const FormatRow rows[] = {
      {[&](TDes& aDes) { aDes.Format(KDec, -5, 7, 4294967295u); }, u"-5 7 4294967295"},
      {[&](TDes& aDes) { aDes.Format(KDec, KMinTInt, 0, 0u); }, u"-2147483648 0 0"},
      {[&](TDes& aDes) { aDes.Format(KHex, 0xbeefu, 0xbeefu, 0x1a2bu, 0xffffffffu); }, u"beef BEEF 00001A2B ffffffff"},
      {[&](TDes& aDes) { aDes.Format(KText, 'x', zeroTerminated, &KName); }, u"xzt|peer|"},
      {[&](TDes& aDes) { aDes.Format(KWidth, 42, 42, -42, &KName); }, u"[   42][42   ][-0042][peer]"},
      {[&](TDes& aDes) { aDes.Format(KWide, INT64_MIN, TInt64(0x123456789), 3); }, u"-9223372036854775808 123456789 3"},
      {[&](TDes& aDes) { aDes.Format(KOther); }, u"100% %q %"},
      {[&](TDes& aDes) { aDes.Format(KStar, 4, 7); }, u"[   7]"},
  };
  for (const FormatRow& row : rows) {
    // The buffer starts as "old" and the results never show it, so Format replaces the contents
    // rather than appending.
    TBuf<64> buf(u"old");
    row.iFormat(buf);
    EXPECT_EQ(Str(buf), row.iResult) << "row " << &row - rows;
  }
}

TEST(Descriptor, FormatOfEightBitDescriptors) {
  _LIT8(KFormat, "%s=%S (%d)");
  _LIT8(KValue, "v");
  TBuf8<32> buf;
  // In an 8-bit format, %s takes a C string.
  buf.Format(KFormat, "key", &KValue, 3);
  EXPECT_EQ(Str(buf), "key=v (3)");
}

// Text that does not fit is cut off; the handler hears of it once.
struct TCountingOverflow : public TDes16Overflow {
  // Counts the calls and records the length at the moment of each, which shows whether the buffer
  // was already full when the handler ran.
  void Overflow(TDes16& aDes) override {
    ++iCalls;
    iLengthSeen = aDes.Length();
  }
  TInt iCalls = 0;
  TInt iLengthSeen = -1;
};

// The format comes by value, as Format takes it: va_start of a reference
// argument is undefined.
void AppendFormat(TDes16& aDes, TDes16Overflow* aOverflow, TRefByValue<const TDesC16> aFormat, ...) {
  va_list list;
  va_start(list, aFormat);
  aDes.AppendFormatList(aFormat, list, aOverflow);
  va_end(list);
}

TEST(Descriptor, FormatWithAnOverflowHandlerCutsOff) {
  _LIT(KLong, "%S and %d more");
  _LIT(KName, "abcdefgh");
  TBuf<10> buf(u"12");
  TCountingOverflow overflow;
  // "12" leaves room for eight units, so exactly the name fits. The rest is dropped, and the
  // handler runs once and sees length 10.
  AppendFormat(buf, &overflow, KLong, &KName, 42);
  EXPECT_EQ(Str(buf), u"12abcdefgh");
  EXPECT_EQ(overflow.iCalls, 1);
  EXPECT_EQ(overflow.iLengthSeen, 10);
  TBuf<4> small;
  // Without a handler the text is still cut off at the maximum length; plain Format instead
  // panics, as the death test shows.
  AppendFormat(small, nullptr, KLong, &KName, 1);
  EXPECT_EQ(Str(small), u"abcd");
  TBuf<32> fits;
  AppendFormat(fits, &overflow, KLong, &KName, 3);
  EXPECT_EQ(Str(fits), u"abcdefgh and 3 more");
  // The count is still 1, because the handler runs only when text is cut off.
  EXPECT_EQ(overflow.iCalls, 1);
}

TEST(Descriptor, LiteralsAreDescriptors) {
  _LIT(KWide, "wide");
  _LIT8(KNarrow, "narrow");
  EXPECT_EQ(KWide().Length(), 4);
  EXPECT_EQ(Str(KWide()), u"wide");
  EXPECT_EQ(Str(KNarrow()), "narrow");
  const TDesC* des = &KWide;
  EXPECT_EQ(des->Length(), 4);
  EXPECT_TRUE(TPtrC(u"wide") == KWide);
}

TEST(Descriptor, PtrIsNeverNull) {
  TPtrC empty;
  // Even a default TPtrC gives a non-null Ptr, as does an empty heap buffer.
  EXPECT_NE(empty.Ptr(), nullptr);
  EXPECT_EQ(empty.Length(), 0);
  HBufC* heap = HBufC::New(0);
  ASSERT_NE(heap, nullptr);
  EXPECT_NE(heap->Ptr(), nullptr);
  EXPECT_EQ(heap->Length(), 0);
  EXPECT_EQ(heap->Des().MaxLength(), 0);
  delete heap;
}

TEST(Descriptor, BuffersCopyTheirDataAndPointersShareIt) {
  TBuf<8> original(u"abc");
  TBuf<8> copy(original);
  copy[0] = 'x';
  EXPECT_EQ(Str(original), u"abc");
  EXPECT_EQ(Str(copy), u"xbc");
  // TBuf keeps its units inside the object, 8 bytes from its start.
  EXPECT_EQ(copy.Ptr(), reinterpret_cast<const TText*>(reinterpret_cast<const TUint8*>(&copy) + 8));

  TText16 storage[4];
  TPtr view(storage, 4);
  view.Copy(TPtrC(u"ab"));
  TPtr other(view);  // the same buffer
  other.Append('c');
  EXPECT_EQ(view.Length(), 2);  // its own length
  EXPECT_EQ(std::u16string(storage, 3), u"abc");
  TText16 storage2[4];
  TPtr second(storage2, 4);
  second = other;  // assignment copies the data
  EXPECT_EQ(Str(second), u"abc");
  EXPECT_NE(second.Ptr(), other.Ptr());

  TBufC<6> constant(TPtrC(u"fixed"));
  TPtr des = constant.Des();
  // Changes made through Des() act on the TBufC itself, so the constant ends up as "fix!".
  des.SetLength(3);
  des.Append('!');
  EXPECT_EQ(Str(constant), u"fix!");  // the view keeps the buffer's length
}

TEST_F(DescriptorTest, HeapDescriptorsFollowTheirDes) {
  HBufC* heap = HBufC::NewL(12);
  // NewL may give more room than asked, so the test checks only for at least 12.
  EXPECT_GE(heap->Des().MaxLength(), 12);
  heap->Des().Copy(TPtrC(u"hello"));
  heap->Des().Append(TPtrC(u", you"));
  EXPECT_EQ(Str(*heap), u"hello, you");
  *heap = TPtrC(u"again");
  EXPECT_EQ(Str(*heap), u"again");
  HBufC* copy = heap->AllocL();
  EXPECT_EQ(Str(*copy), u"again");
  EXPECT_NE(copy->Ptr(), heap->Ptr());
  delete copy;
  delete heap;

  // NewLC leaves the buffer on the cleanup stack, and PopAndDestroy frees it.
  HBufC8* narrow = HBufC8::NewLC(3);
  narrow->Des().Copy(Des8("xyz"));
  EXPECT_EQ(Str(*narrow), "xyz");
  CleanupStack::PopAndDestroy(narrow);
}

TEST_F(DescriptorTest, HeapDescriptorsUnderAllocationFailure) {
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(HBufC::New(4), nullptr);
  __UHEAP_FAILNEXT(1);
  TRAPD(error, HBufC::NewL(4));
  EXPECT_EQ(error, KErrNoMemory);
  __UHEAP_FAILNEXT(1);
  TRAP(error, HBufC::NewLC(4));
  EXPECT_EQ(error, KErrNoMemory);
  // A length past KMaxDescriptorLength makes New return null.
  EXPECT_EQ(HBufC::New(KMaxDescriptorLength + 1), nullptr);

  // NewLC's buffer is on the cleanup stack: a later leave frees it.
  TRAP(error, {
    HBufC::NewLC(4);
    User::Leave(KErrGeneral);
  });
  EXPECT_EQ(error, KErrGeneral);
}

struct PanicRow {
  const char* iName;
  std::function<void()> iAction;
  const char* iMessage;
};

TEST(DescriptorDeathTest, WritingPastMaxLengthOrOutsideIsAPanic) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const PanicRow rows[] = {
      {"append",
       [] {
         TBuf<3> buf(u"abc");
         buf.Append('d');
       },
       "Panic: USER 11"},
      {"append8",
       [] {
         TBuf8<2> buf;
         buf.Append(Des8("abc"));
       },
       "Panic: USER 23"},
      {"copy",
       [] {
         TBuf<2> buf;
         buf.Copy(Des8("abc"));
       },
       "Panic: USER 11"},
      {"insert",
       [] {
         TBuf<3> buf(u"ab");
         buf.Insert(1, TPtrC(u"xy"));
       },
       "Panic: USER 11"},
      {"format",
       [] {
         _LIT(KF, "%d");
         TBuf<3> buf;
         // Five digits into three units: Format panics where AppendFormatList with a handler would
         // cut off.
         buf.Format(KF, 12345);
       },
       "Panic: USER 11"},
      {"heap",
       [] {
         HBufC* h = HBufC::New(2);
         h->Des().Copy(TPtrC(u"abc"));
       },
       "Panic: USER 11"},
      {"setlength",
       [] {
         TBuf<2> buf;
         // SetLength past MaxLength raises the same overflow panic as an append.
         buf.SetLength(3);
       },
       "Panic: USER 11"},
      {"mid", [] { TPtrC(u"abc").Mid(2, 2); }, "Panic: USER 10"},
      {"index",
       [] {
         // An empty buffer has no index 0, even though its MaxLength is 4, so the 8-bit USER 22 is
         // raised.
         TBuf8<4> buf;
         buf[0];
       },
       "Panic: USER 22"},
  };
  for (const PanicRow& row : rows) {
    EXPECT_DEATH(row.iAction(), row.iMessage) << row.iName;
  }
}

}  // namespace
