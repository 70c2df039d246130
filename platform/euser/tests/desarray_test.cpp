#include <badesca.h>
#include <cleanup_fixture.h>
#include <gtest/gtest.h>

namespace {

using DesArrayTest = CleanupStackTest;

TEST_F(DesArrayTest, AppendCopiesTheText) {
  CDesC16ArrayFlat* array = new (ELeave) CDesC16ArrayFlat(8);
  CleanupStack::PushL(array);
  TBuf<8> text(u"alpha");
  array->AppendL(text);
  text.Copy(TPtrC(u"beta"));
  array->AppendL(text);
  text.Zero();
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
