/*
 * Checks leaves, traps, the cleanup stack and heap failure simulation, and the panics that misuse
 * of them causes. CLogged, TPlain, RResource and LogItem each append one entry to the global gLog
 * when cleanup destroys or closes them. A test then compares gLog with the expected list to see
 * which items a leave reached and in which order. The tests that read gLog run in the LeaveTest
 * fixture, which clears it before each test.
 */
#include <cleanup_fixture.h>
#include <e32base.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Both are expected to come from a separately built library with hidden symbols: TrapInLibrary
// gives the trap code of calling aFunction there, and LeaveThroughLibrary lets a leave from
// aFunction pass out to the caller's trap.
extern "C" TInt TrapInLibrary(void (*aFunction)());
extern "C" void LeaveThroughLibrary(void (*aFunction)());

namespace {

// What the cleanup did, in order.
std::vector<std::string> gLog;

class LeaveTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    gLog.clear();
  }
};

// Records its destruction in the log.
class CLogged : public CBase {
public:
  explicit CLogged(const char* aName) : iName(aName) {}
  ~CLogged() { gLog.push_back(std::string("delete ") + iName); }

private:
  // Not copied or owned; every caller passes a string literal, which outlives the object.
  const char* iName;
};

struct TPlain {
  ~TPlain() { gLog.push_back("delete plain"); }
};

// An R class on the stack: Close records whether the object still lived.
class RResource {
public:
  ~RResource() { iAlive = false; }
  // Logs close dead if the destructor has already run, so a test can tell whether cleanup closed
  // the object before its frame unwound.
  void Close() { gLog.push_back(iAlive ? "close live" : "close dead"); }

private:
  bool iAlive = true;
};

void LogItem(TAny* aName) { gLog.push_back(std::string("item ") + static_cast<const char*>(aName)); }

class CFilled : public CBase {
public:
  CFilled() {}  // leaves every member as the memory holds it
  TInt iNumber;
  TAny* iPointer;
  TUint8 iBytes[24];
};

class CFailing : public CBase {
public:
  CFailing() { User::Leave(KErrCorrupt); }
};

TEST(Leave, TrapGivesZeroOrTheLeaveCode) {
  // The list includes 1 and KMinTInt, so the trap must pass any nonzero code through unchanged,
  // not only negative error codes.
  const TInt reasons[] = {KErrNotFound, KErrNoMemory, KErrAlreadyExists, 1, KMinTInt};
  for (TInt reason : reasons) {
    TRAPD(error, User::Leave(reason));
    EXPECT_EQ(error, reason);
  }
  TInt value = 0;
  TRAPD(error, value = 7);
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(value, 7);
}

TEST(Leave, LeaveIfErrorLeavesOnNegativeOnly) {
  TInt result = 0;
  // LeaveIfError gives back a non-negative argument unchanged, here 5, and leaves only for a
  // negative one; LeaveIfNull leaves with KErrNoMemory.
  TRAPD(error, result = User::LeaveIfError(5));
  EXPECT_EQ(error, KErrNone);
  EXPECT_EQ(result, 5);
  TRAP(error, User::LeaveIfError(KErrNone));
  EXPECT_EQ(error, KErrNone);
  TRAP(error, User::LeaveIfError(KErrCorrupt));
  EXPECT_EQ(error, KErrCorrupt);
  TRAP(error, User::LeaveIfNull(&result));
  EXPECT_EQ(error, KErrNone);
  TRAP(error, User::LeaveIfNull(nullptr));
  EXPECT_EQ(error, KErrNoMemory);
}

TEST(Leave, NestedTrapsCatchTheInnermost) {
  TInt inner = 0;
  // The inner trap takes KErrNotFound and the outer body goes on, so its own leave is the one the
  // outer trap sees.
  TRAPD(outer, {
    TRAP(inner, User::Leave(KErrNotFound));
    User::Leave(KErrGeneral);
  });
  EXPECT_EQ(inner, KErrNotFound);
  EXPECT_EQ(outer, KErrGeneral);
}

TEST(Leave, OtherExceptionsPassThroughATrap) {
  TInt error = 1;
  // The exception is not a leave, so it passes through the trap and error keeps its earlier value
  // 1.
  EXPECT_THROW(TRAP(error, throw std::string("not a leave")), std::string);
  EXPECT_EQ(error, 1);
  TRAP(error, User::Leave(KErrCancel));  // the trap chain is intact
  EXPECT_EQ(error, KErrCancel);
}

TEST(Leave, CrossesLibrariesBuiltWithHiddenSymbols) {
  auto leave = [] { User::Leave(KErrServerBusy); };
  EXPECT_EQ(TrapInLibrary(leave), KErrServerBusy);
  EXPECT_EQ(TrapInLibrary([] {}), KErrNone);
  CTrapCleanup* cleanup = CTrapCleanup::New();
  TRAPD(error, LeaveThroughLibrary(leave));
  EXPECT_EQ(error, KErrServerBusy);
  delete cleanup;
}

TEST_F(LeaveTest, TrapDestroysWhatWasPushedInsideIt) {
  CLogged* before = new CLogged("before");
  CleanupStack::PushL(before);
  // before was pushed outside this trap, so the leave destroys only the four items pushed inside
  // it, last pushed first, and before stays for the PopAndDestroy below.
  TRAPD(error, {
    CleanupStack::PushL(new (ELeave) CLogged("object"));
    CleanupStack::PushL(User::AllocL(16));
    CleanupDeletePushL(new TPlain);
    static char name[] = "custom";
    CleanupStack::PushL(TCleanupItem(&LogItem, name));
    User::Leave(KErrDied);
  });
  EXPECT_EQ(error, KErrDied);
  const std::vector<std::string> expected = {"item custom", "delete plain", "delete object"};
  EXPECT_EQ(gLog, expected);  // last pushed first; the cell was freed silently
  CleanupStack::PopAndDestroy(before);
  EXPECT_EQ(gLog.back(), "delete before");
}

TEST_F(LeaveTest, CleanupRunsWhileTheTrappedFramesStillExist) {
  TRAPD(error, {
    RResource resource;
    CleanupClosePushL(resource);
    User::Leave(KErrGeneral);
  });
  EXPECT_EQ(error, KErrGeneral);
  EXPECT_EQ(gLog, std::vector<std::string>{"close live"});
}

TEST_F(LeaveTest, InnerTrapDestroysOnlyItsOwnItems) {
  // The inner leave destroys only the item pushed in the inner trap; the outer item is then popped
  // and destroyed normally, so the outer trap sees no leave.
  TRAPD(outer, {
    CleanupStack::PushL(new (ELeave) CLogged("outer"));
    TRAPD(inner, {
      CleanupStack::PushL(new (ELeave) CLogged("inner"));
      User::Leave(KErrNotFound);
    });
    EXPECT_EQ(inner, KErrNotFound);
    EXPECT_EQ(gLog, std::vector<std::string>{"delete inner"});
    CleanupStack::PopAndDestroy();
  });
  EXPECT_EQ(outer, KErrNone);
  const std::vector<std::string> expected = {"delete inner", "delete outer"};
  EXPECT_EQ(gLog, expected);
}

TEST_F(LeaveTest, PopKeepsAndPopAndDestroyDestroys) {
  CLogged* first = new CLogged("first");
  CLogged* second = new CLogged("second");
  CLogged* third = new CLogged("third");
  CleanupStack::PushL(first);
  CleanupStack::PushL(second);
  CleanupStack::PushL(third);
  // Pop checks that third is the top item and removes it without destroying it; PopAndDestroy(2,
  // first) then destroys second and then first, with first expected as the last item popped, and
  // third is deleted by hand afterwards.
  CleanupStack::Pop(third);
  CleanupStack::PopAndDestroy(2, first);
  const std::vector<std::string> expected = {"delete second", "delete first"};
  EXPECT_EQ(gLog, expected);
  delete third;
}

TEST_F(LeaveTest, CBaseMemoryStartsZeroed) {
  // Dirty a cell of the same size first, so that the allocator is likely
  // to hand it out again.
  void* dirty = std::malloc(sizeof(CFilled));
  std::memset(dirty, 0xa5, sizeof(CFilled));
  std::free(dirty);
  // CFilled's constructor sets nothing, so the zeroes the test expects must come from how a CBase
  // object is allocated.
  CFilled* filled = new (ELeave) CFilled;
  EXPECT_EQ(filled->iNumber, 0);
  EXPECT_EQ(filled->iPointer, nullptr);
  for (TUint8 byte : filled->iBytes) EXPECT_EQ(byte, 0);
  delete filled;
}

TEST_F(LeaveTest, NewELeaveLeavesWithNoMemory) {
  __UHEAP_FAILNEXT(1);
  CLogged* object = nullptr;
  TRAPD(error, object = new (ELeave) CLogged("never"));
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(gLog.empty());  // no constructor ran, so no destructor either

  __UHEAP_FAILNEXT(1);
  TInt* numbers = nullptr;
  TRAP(error, numbers = new (ELeave) TInt[4]);
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(numbers, nullptr);
  // An array that new (ELeave) gives goes back with delete[] (the address
  // sanitizer lane checks the pair).
  TRAP(error, numbers = new (ELeave) TInt[4]);
  ASSERT_EQ(error, KErrNone);
  delete[] numbers;

  __UHEAP_FAILNEXT(1);
  EXPECT_EQ(new CLogged("plain new"), nullptr);  // plain new gives null

  TRAP(error, new (ELeave) CFailing);  // a constructor that leaves frees the memory
  EXPECT_EQ(error, KErrCorrupt);
}

TEST_F(LeaveTest, FailNextCountsAllocations) {
  // Counting from one, only the third allocation fails: first and second succeed, third is null
  // and fourth succeeds again.
  __UHEAP_FAILNEXT(3);
  TAny* first = User::Alloc(4);
  TAny* second = User::Alloc(4);
  TAny* third = User::Alloc(4);
  TAny* fourth = User::Alloc(4);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);  // one failure only
  User::Free(first);
  User::Free(second);
  User::Free(fourth);
}

// Allocates three times; every failure point must leave and free what was made.
void MakeThreeL() {
  // Three counted allocations: the buffer pushed by NewLC, the CLogged object and the cell. A
  // failure at the first frees nothing, at the second frees only the buffer, and at the third also
  // destroys the object, the only case that logs.
  HBufC* name = HBufC::NewLC(8);
  CLogged* object = new (ELeave) CLogged("three");
  CleanupStack::PushL(object);
  TAny* cell = User::AllocL(8);
  User::Free(cell);
  CleanupStack::PopAndDestroy(2, name);
}

TEST_F(LeaveTest, OutOfMemoryLoopReachesEveryFailure) {
  TInt failures = 0;
  // failAt grows until MakeThreeL runs without failure: failAt 1 to 3 leave with KErrNoMemory,
  // failAt 4 gives KErrNone and ends the loop, so failures ends at 3.
  for (TInt failAt = 1;; ++failAt) {
    gLog.clear();
    __UHEAP_FAILNEXT(failAt);
    TRAPD(error, MakeThreeL());
    // Clears a failure that was set but not reached, so it cannot hit allocations after the trap.
    __UHEAP_RESET;
    if (error == KErrNone) break;
    EXPECT_EQ(error, KErrNoMemory);
    EXPECT_EQ(gLog, std::vector<std::string>(failAt == 3 ? 1 : 0, "delete three"));
    ++failures;
  }
  EXPECT_EQ(failures, 3);
}

struct PanicRow {
  const char* iName;
  void (*iAction)();
  const char* iMessage;
};

TEST(LeaveDeathTest, MisuseIsAPanic) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const PanicRow rows[] = {
      {"panic",
       [] {
         _LIT(KCategory, "MyCategory");
         User::Panic(KCategory, 42);
       },
       "Panic: MyCategory 42"},
      {"leave without trap", [] { User::Leave(KErrGeneral); }, "Panic: USER 175"},
      {"push without cleanup stack", [] { CleanupStack::PushL(static_cast<TAny*>(nullptr)); },
       "Panic: E32USER-CBase 69"},
      {"pop of another item",
       [] {
         // Each row runs in its own child process; the cleanup stack made here means the misuse is
         // the wrong pop and not a missing stack.
         CTrapCleanup::New();
         int a, b;
         CleanupStack::PushL(&a);
         CleanupStack::Pop(&b);
       },
       "Panic: E32USER-CBase 90"},
      {"pop below the trap",
       [] {
         CTrapCleanup::New();
         CleanupStack::PushL(static_cast<TAny*>(nullptr));
         // The item was pushed outside this trap, so the pop inside it reaches below the trap's
         // own items.
         TRAPD(error, CleanupStack::Pop());
         (void)error;
       },
       "Panic: E32USER-CBase 64"},
      {"trap left with items",
       [] {
         CTrapCleanup::New();
         // The trap ends with the item it pushed still on the stack.
         TRAPD(error, CleanupStack::PushL(static_cast<TAny*>(nullptr)));
         (void)error;
       },
       "Panic: E32USER-CBase 71"},
  };
  for (const PanicRow& row : rows) {
    EXPECT_DEATH(row.iAction(), row.iMessage) << row.iName;
  }
}

}  // namespace
