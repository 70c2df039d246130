#include "fixtures/child_process.h"

#include <e32std.h>
#include <gtest/gtest.h>

namespace {

// Global names are seen by every process of the phone: each test process
// uses names of its own.
TFullName Name(const char16_t* aSuffix) {
  TFullName name(u"EuserSem");
  name.AppendNum(TInt64(RProcess().Id().Id()));
  name.Append(TPtrC16(aSuffix));
  return name;
}

TEST(GlobalSemaphoreTest, OpenFindsOnlyASemaphoreThatSomebodyHolds) {
  const TFullName name = Name(u"Open");
  RSemaphore opened;
  EXPECT_EQ(opened.OpenGlobal(name), KErrNotFound);
  RSemaphore created;
  ASSERT_EQ(created.CreateGlobal(name, 1), KErrNone);
  ASSERT_EQ(opened.OpenGlobal(name), KErrNone);
  opened.Close();
  created.Close();
  EXPECT_EQ(opened.OpenGlobal(name), KErrNotFound);  // gone with its last handle
}

TEST(GlobalSemaphoreTest, CreateOfAnExistingNameFails) {
  const TFullName name = Name(u"Twice");
  RSemaphore first;
  ASSERT_EQ(first.CreateGlobal(name, 1), KErrNone);
  RSemaphore second;
  EXPECT_EQ(second.CreateGlobal(name, 1), KErrAlreadyExists);
  first.Close();
  EXPECT_EQ(second.CreateGlobal(name, 1), KErrNone);
  second.Close();
}

struct TBadCase {
  const char16_t* iName;
  TInt iCount;
  TInt iError;
};

class GlobalSemaphoreArgumentTest : public ::testing::TestWithParam<TBadCase> {};

TEST_P(GlobalSemaphoreArgumentTest, IsRefused) {
  RSemaphore semaphore;
  EXPECT_EQ(semaphore.CreateGlobal(TPtrC16(GetParam().iName), GetParam().iCount), GetParam().iError);
}

const TBadCase KBadCases[] = {
    {u"", 1, KErrBadName},
    {u"A1234567890123456789012345678901234567890123456789012345678901234", 1, KErrBadName},  // 65
    {u"EuserSemCount", 2, KErrArgument},
    {u"EuserSemCount", -1, KErrArgument},
};

INSTANTIATE_TEST_SUITE_P(Arguments, GlobalSemaphoreArgumentTest, ::testing::ValuesIn(KBadCases));

TEST(GlobalSemaphoreTest, AnyNameMakesASafeFileName) {
  const TFullName name = Name(u"/../..\\%\x00e9 x");
  RSemaphore semaphore;
  ASSERT_EQ(semaphore.CreateGlobal(name, 1), KErrNone);
  RSemaphore opened;
  EXPECT_EQ(opened.OpenGlobal(name), KErrNone);
  opened.Close();
  semaphore.Close();
}

// A process that holds the semaphore and dies gives it back.
TEST(GlobalSemaphoreTest, TheKernelReleasesTheHoldOfAProcessThatEnds) {
  const TFullName name = Name(u"Held");
  RSemaphore semaphore;
  ASSERT_EQ(semaphore.CreateGlobal(name, 1), KErrNone);
  TFileName command(u"semaphore ");
  command.Append(name);
  RProcess holder;
  ASSERT_EQ(holder.Create(KChildProgram, command), KErrNone);
  TRequestStatus status;
  holder.Rendezvous(status);
  holder.Resume();
  User::WaitForRequest(status);
  ASSERT_EQ(status.Int(), KErrNone);  // the child holds it now
  holder.Kill(0);
  semaphore.Wait();  // returns once the child is gone
  semaphore.Signal();
  // The child's other handle on the name may close a little later; the
  // next round makes the name again once the child has ended.
  holder.Rendezvous(status);
  User::WaitForRequest(status);
  holder.Close();
  semaphore.Close();
}

}  // namespace
