/*
 * Tests of RArray, RPointerArray and CArrayFixFlat covering append, find, ordered insert, removal
 * and the panics for indexes out of range. Tests run on the CleanupStackTest fixture so that
 * leaving calls have a cleanup stack. __UHEAP_FAILNEXT fails a chosen allocation to show that a
 * failed append keeps the entries the array had. Ordered lookups use TLinearOrder with comparison
 * functions that return the difference of the keys. The death tests match each panic's category
 * and number in the output.
 */
#include <e32base.h>
#include <gtest/gtest.h>

#include <cleanup_fixture.h>
#include <functional>
#include <vector>

namespace {

using ArraysTest = CleanupStackTest;

// Copies the entries out through Count and operator[], so that whole arrays compare in one
// EXPECT_EQ, whichever array class is given.
template <class TArray> std::vector<TInt> Values(const TArray& aArray) {
  std::vector<TInt> values;
  for (TInt i = 0; i < aArray.Count(); ++i) values.push_back(aArray[i]);
  return values;
}

// Negative, zero or positive as the first orders before, equal to or after the second, which is
// the form TLinearOrder is built from.
TInt CompareInts(const TInt& aFirst, const TInt& aSecond) { return aFirst - aSecond; }

struct TNamed {
  TInt iKey;
  TInt iData;
};

TInt CompareKeys(const TNamed& aFirst, const TNamed& aSecond) { return aFirst.iKey - aSecond.iKey; }

TEST_F(ArraysTest, RArrayAppendsFindsAndRemoves) {
  // The 2 is the granularity, so the four appends make the array grow at least once before Find
  // runs.
  RArray<TInt> array(2);
  for (TInt value : {5, 3, 9, 3}) ASSERT_EQ(array.Append(value), KErrNone);
  EXPECT_EQ(Values(array), (std::vector<TInt>{5, 3, 9, 3}));
  // Find gives the first match: 3 sits at indexes 1 and 3, so the answer is 1.
  EXPECT_EQ(array.Find(3), 1);
  EXPECT_EQ(array.Find(4), KErrNotFound);
  array.Remove(1);
  EXPECT_EQ(Values(array), (std::vector<TInt>{5, 9, 3}));
  array[0] = 6;
  EXPECT_EQ(array[0], 6);
  array.Reset();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.Append(1), KErrNone);  // usable after Reset
  array.Close();
}

TEST_F(ArraysTest, RArrayAppendReportsNoMemoryAndKeepsItsEntries) {
  // With granularity 1 the second append must allocate a larger block, so the failure set up on
  // the next line hits it.
  RArray<TInt> array(1);
  ASSERT_EQ(array.Append(1), KErrNone);
  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(array.Append(2), KErrNoMemory);
  EXPECT_EQ(Values(array), std::vector<TInt>{1});
  EXPECT_EQ(array.Append(2), KErrNone);
  array.Close();
}

TEST_F(ArraysTest, InsertInOrderKeepsOrderAndRefusesDuplicates) {
  RArray<TNamed> array;
  const TLinearOrder<TNamed> order(&CompareKeys);
  // The keys are inserted out of order, and each lands at its place by key, giving 0, 1, 3, 4, 7.
  for (TInt key : {4, 1, 3, 7, 0}) ASSERT_EQ(array.InsertInOrder(TNamed{key, key * 10}, order), KErrNone);
  // Key 3 is already present, so the new entry is refused rather than placed beside the old one.
  EXPECT_EQ(array.InsertInOrder(TNamed{3, 99}, order), KErrAlreadyExists);
  ASSERT_EQ(array.Count(), 5);
  for (TInt i = 0; i < array.Count(); ++i) {
    EXPECT_EQ(array[i].iKey, (std::vector<TInt>{0, 1, 3, 4, 7})[i]);
  }
  EXPECT_EQ(array[2].iData, 30);  // the duplicate replaced nothing
  EXPECT_EQ(array.FindInOrder(TNamed{7, 0}, order), 4);
  EXPECT_EQ(array.FindInOrder(TNamed{2, 0}, order), KErrNotFound);
  array.Close();

  RArray<TInt> ints;
  const TLinearOrder<TInt> intOrder(&CompareInts);
  EXPECT_EQ(ints.FindInOrder(1, intOrder), KErrNotFound);  // empty
  EXPECT_EQ(ints.InsertInOrder(1, intOrder), KErrNone);
  EXPECT_EQ(ints.InsertInOrder(1, intOrder), KErrAlreadyExists);
  ints.Close();
}

// Counts the live instances.
struct TCounted {
  explicit TCounted(TInt aValue) : iValue(aValue) { ++iLive; }
  ~TCounted() { --iLive; }
  TInt iValue;
  static TInt iLive;
};
TInt TCounted::iLive = 0;

TInt CompareCounted(const TCounted& aFirst, const TCounted& aSecond) { return aFirst.iValue - aSecond.iValue; }

TEST_F(ArraysTest, RPointerArrayFindsByAddressAndDestroys) {
  RPointerArray<TCounted> array;
  TCounted* first = new TCounted(1);
  TCounted* twin = new TCounted(1);  // equal, but another object
  ASSERT_EQ(array.Append(first), KErrNone);
  ASSERT_EQ(array.Append(twin), KErrNone);
  // Entries are pointers compared by address: twin equals first by value but is found only at its
  // own index.
  EXPECT_EQ(array.Find(twin), 1);
  EXPECT_EQ(array[0], first);
  array.Remove(0);
  EXPECT_EQ(array.Find(first), KErrNotFound);
  // Remove does not delete, so first is freed here by hand. ResetAndDestroy then deletes only
  // twin, which brings the live count back to zero.
  delete first;
  array.ResetAndDestroy();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(TCounted::iLive, 0);
}

TEST_F(ArraysTest, RPointerArrayInAddressOrder) {
  // Elements of one array lie at increasing addresses, so address order is index order here.
  TCounted objects[] = {TCounted(0), TCounted(1), TCounted(2), TCounted(3)};
  RPointerArray<TCounted> array;
  for (TInt i : {2, 0, 3, 1}) ASSERT_EQ(array.InsertInAddressOrder(&objects[i]), KErrNone);
  EXPECT_EQ(array.InsertInAddressOrder(&objects[3]), KErrAlreadyExists);
  ASSERT_EQ(array.Count(), 4);
  for (TInt i = 0; i < 4; ++i) EXPECT_EQ(array[i], &objects[i]);
  EXPECT_EQ(array.FindInAddressOrder(&objects[2]), 2);
  TCounted outside(9);
  EXPECT_EQ(array.FindInAddressOrder(&outside), KErrNotFound);
  array.Close();
}

TEST_F(ArraysTest, RPointerArrayInOrderOfTheObjects) {
  RPointerArray<TCounted> array;
  const TLinearOrder<TCounted> order(&CompareCounted);
  TCounted five(5), two(2), eight(8), otherTwo(2);
  for (TCounted* entry : {&five, &two, &eight}) ASSERT_EQ(array.InsertInOrder(entry, order), KErrNone);
  EXPECT_EQ(array.InsertInOrder(&otherTwo, order), KErrAlreadyExists);  // equal by the order
  EXPECT_EQ(array[0], &two);
  EXPECT_EQ(array[2], &eight);
  // FindInOrder matches by the order, so otherTwo finds the entry for two at index 0 although
  // otherTwo itself was never inserted.
  EXPECT_EQ(array.FindInOrder(&otherTwo, order), 0);
  TCounted three(3);
  EXPECT_EQ(array.FindInOrder(&three, order), KErrNotFound);
  array.Close();
}

TEST_F(ArraysTest, CArrayFixFlatKeepsEntriesInOrder) {
  // Granularity 2, so the five appends need more than one block.
  CArrayFixFlat<TInt>* array = new (ELeave) CArrayFixFlat<TInt>(2);
  for (TInt value : {1, 2, 3, 4, 5}) array->AppendL(value);
  array->Delete(1);
  // After Delete(1) the entries are 1, 3, 4, 5. Delete(2, 2) then removes the two entries from
  // index 2, the 4 and the 5, which leaves 1, 3.
  array->Delete(2, 2);
  EXPECT_EQ(Values(*array), (std::vector<TInt>{1, 3}));
  array->At(1) = 7;
  EXPECT_EQ((*array)[1], 7);
  array->Reset();
  EXPECT_EQ(array->Count(), 0);
  delete array;
}

TEST_F(ArraysTest, CArrayFixFlatAppendIsAllOrNothing) {
  CArrayFixFlat<TBuf16<50>>* names = new (ELeave) CArrayFixFlat<TBuf16<50>>(2);
  CleanupStack::PushL(names);
  names->AppendL(TBuf16<50>(u"first"));
  names->AppendL(TBuf16<50>(u"second"));  // the block is full now
  // The array holds two entries and has granularity 2, so the third append needs a new block.
  // Failing that allocation must leave the count at 2.
  __UHEAP_FAILNEXT(1);
  TRAPD(error, names->AppendL(TBuf16<50>(u"third")));
  EXPECT_EQ(error, KErrNoMemory);
  ASSERT_EQ(names->Count(), 2);
  names->AppendL(TBuf16<50>(u"third"));  // the block moves; the buffers move with it
  ASSERT_EQ(names->Count(), 3);
  EXPECT_TRUE(names->At(0) == TPtrC(u"first"));
  EXPECT_TRUE(names->At(1) == TPtrC(u"second"));
  EXPECT_TRUE(names->At(2) == TPtrC(u"third"));
  names->At(2).Append('!');
  EXPECT_TRUE(names->At(2) == TPtrC(u"third!"));
  CleanupStack::PopAndDestroy(names);
}

struct PanicRow {
  const char* iName;
  void (*iAction)();
  const char* iMessage;
};

TEST(ArraysDeathTest, IndexOutOfRangeIsAPanic) {
  // The threadsafe style runs each death in a freshly started copy of the test binary, so a panic
  // ends only that copy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const PanicRow rows[] = {
      {"RArray",
       [] {
         RArray<TInt> array;
         array.Append(1);
         // One entry, so index 1 is out of range. The value is discarded; only the range check
         // matters.
         array[1];
       },
       "Panic: USER 130"},
      {"RArray remove",
       [] {
         RArray<TInt> array;
         // Remove on an empty array raises the same USER 130 as an out-of-range index.
         array.Remove(0);
       },
       "Panic: USER 130"},
      {"RPointerArray",
       [] {
         RPointerArray<TInt> array;
         array[-1];
       },
       "Panic: USER 130"},
      {"CArrayFixFlat",
       [] {
         CArrayFixFlat<TInt> array(1);
         // CArrayFixFlat reports range errors under the E32USER-CBase category with
         // EArrayFixIndexOutOfRange's number, not USER 130.
         array.At(0);
       },
       "Panic: E32USER-CBase 21"},
      {"CArrayFixFlat delete",
       [] {
         CArrayFixFlat<TInt> array(1);
         array.Delete(0);
       },
       "Panic: E32USER-CBase 21"},
  };
  for (const PanicRow& row : rows) {
    EXPECT_DEATH(row.iAction(), row.iMessage) << row.iName;
  }
}

}  // namespace
