/*
 * Tests CDesC16ArrayFlat and CDesC8ArrayFlat, whose entries are copies of the texts appended or
 * inserted, read back through MDesC16Array or operator[]. The fixture supplies the cleanup stack
 * that AppendL and InsertL leave through. __UHEAP_FAILNEXT fails the first or the second
 * allocation of an append or insert to check that the array is left as it was.
 */
#include <badesca.h>
#include <cleanup_fixture.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using DesArrayTest = CleanupStackTest;

TEST_F(DesArrayTest, AppendCopiesTheText) {
  CDesC16ArrayFlat* array = new (ELeave) CDesC16ArrayFlat(8);
  CleanupStack::PushL(array);
  TBuf<8> text(u"alpha");
  array->AppendL(text);
  // Overwrites the source after it was appended, and the first entry must not follow the change.
  text.Copy(TPtrC(u"beta"));
  array->AppendL(text);
  text.Zero();
  // An empty text still makes an entry, one of length zero.
  array->AppendL(text);
  const MDesC16Array& list = *array;
  ASSERT_EQ(list.MdcaCount(), 3);
  EXPECT_TRUE(list.MdcaPoint(0) == TPtrC(u"alpha"));  // unchanged by the later edits
  EXPECT_TRUE(list.MdcaPoint(1) == TPtrC(u"beta"));
  EXPECT_EQ(list.MdcaPoint(2).Length(), 0);
  array->Delete(0);
  EXPECT_EQ(array->MdcaCount(), 2);
  EXPECT_TRUE((*array)[0] == TPtrC(u"beta"));
  array->Reset();
  EXPECT_EQ(array->Count(), 0);
  CleanupStack::PopAndDestroy(array);
}

TEST_F(DesArrayTest, FailedAppendLeavesTheArrayUnchanged) {
  CDesC16Array* array = new (ELeave) CDesC16ArrayFlat(1);
  CleanupStack::PushL(array);
  array->AppendL(TPtrC(u"kept"));
  // The first allocation is the copy, the second the array's growth.
  for (TInt failAt : {1, 2}) {
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, array->AppendL(TPtrC(u"lost")));
    __UHEAP_RESET;
    EXPECT_EQ(error, KErrNoMemory) << failAt;
    ASSERT_EQ(array->MdcaCount(), 1);
    EXPECT_TRUE(array->MdcaPoint(0) == TPtrC(u"kept"));
  }
  CleanupStack::PopAndDestroy(array);
}

// Entries as one string, for comparing whole arrays.
std::u16string Joined(const CDesC16Array& aArray) {
  std::u16string joined;
  for (TInt i = 0; i < aArray.Count(); ++i) {
    // Commas separate the entries, so an empty entry shows as two commas in a row, as in "a,,b".
    if (i) joined += u',';
    joined.append(reinterpret_cast<const char16_t*>(aArray[i].Ptr()), aArray[i].Length());
  }
  return joined;
}

TEST_F(DesArrayTest, InsertPlacesACopyBeforeTheIndex) {
  CDesC16ArrayFlat* array = new (ELeave) CDesC16ArrayFlat(2);
  CleanupStack::PushL(array);
  const struct {
    TInt iIndex;
    const char16_t* iText;
    const char16_t* iAfter;
  } rows[] = {{0, u"b", u"b"}, {0, u"a", u"a,b"}, {2, u"d", u"a,b,d"}, {2, u"c", u"a,b,c,d"}, {1, u"", u"a,,b,c,d"}};
  for (const auto& row : rows) {
    array->InsertL(row.iIndex, TPtrC(row.iText));
    EXPECT_EQ(Joined(*array), row.iAfter) << row.iIndex;
  }
  // Failing the copy or the growth leaves the entries as they were.
  for (TInt failAt : {1, 2}) {
    __UHEAP_FAILNEXT(failAt);
    // Several inserts sit in one trap so that one of them reaches the failing allocation. Any "x"
    // that did go in is deleted at index 1 before the check.
    TRAPD(error, for (TInt i = 0; i < 4; ++i) array->InsertL(1, TPtrC(u"x")));
    __UHEAP_RESET;
    EXPECT_EQ(error, KErrNoMemory) << failAt;
    while (array->Count() > 5) array->Delete(1);
    EXPECT_EQ(Joined(*array), u"a,,b,c,d") << failAt;
  }
  CleanupStack::PopAndDestroy(array);
}

TEST_F(DesArrayTest, CompressKeepsTheEntries) {
  CDesC16ArrayFlat* array = new (ELeave) CDesC16ArrayFlat(8);
  CleanupStack::PushL(array);
  for (const char16_t* text : {u"a", u"b", u"c"}) array->AppendL(TPtrC(text));
  array->Delete(1);
  // Compress must keep the entries and leave the array able to grow and insert again, even after a
  // Reset.
  array->Compress();
  EXPECT_EQ(Joined(*array), u"a,c");
  array->AppendL(TPtrC(u"e"));  // grows again after compressing
  EXPECT_EQ(Joined(*array), u"a,c,e");
  array->Reset();
  array->Compress();
  EXPECT_EQ(array->Count(), 0);
  array->InsertL(0, TPtrC(u"f"));
  EXPECT_EQ(Joined(*array), u"f");
  CleanupStack::PopAndDestroy(array);
}

TEST_F(DesArrayTest, EightBitArray) {
  CDesC8ArrayFlat* array = new (ELeave) CDesC8ArrayFlat(2);
  CleanupStack::PushL(array);
  _LIT8(KBytes, "bytes");
  array->AppendL(KBytes);
  ASSERT_EQ(array->MdcaCount(), 1);
  EXPECT_TRUE(array->MdcaPoint(0) == KBytes);
  CleanupStack::PopAndDestroy(array);
}

}  // namespace
