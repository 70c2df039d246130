/*
 * Checks RLibrary loading and ordinal lookup, and thread-local slots kept per library. It uses two
 * test libraries, each exporting by ordinals 1 to 3 a setter and a getter for its slot and a call
 * counter. TTestLibrary loads one by name and looks up the three exports.
 */
#include <e32std.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

typedef TInt (*TSetSlot)(TAny*);
typedef TAny* (*TSlot)();
typedef TInt (*TCountCall)();

// KOrdinals is the last valid ordinal, so KOrdinals + 1 is the first one past the table.
enum TTestOrdinal { ESetSlot = 1, ESlot, ECountCall, KOrdinals = ECountCall };

// The exports of one of the two test libraries.
struct TTestLibrary {
  explicit TTestLibrary(const TDesC16& aName) {
    EXPECT_EQ(iLibrary.Load(aName), KErrNone);
    iSetSlot = LibraryFunctionCast<TSetSlot>(iLibrary.Lookup(ESetSlot));
    iSlot = LibraryFunctionCast<TSlot>(iLibrary.Lookup(ESlot));
    iCountCall = LibraryFunctionCast<TCountCall>(iLibrary.Lookup(ECountCall));
  }
  RLibrary iLibrary;
  TSetSlot iSetSlot = nullptr;
  TSlot iSlot = nullptr;
  TCountCall iCountCall = nullptr;
};

_LIT(KLibraryA, "EuserTlsA.dll");
_LIT(KLibraryB, "EuserTlsB.dll");

TEST(RLibraryTest, LoadFindsThePlatformNameInSysBinInAnyCase) {
  _LIT(KOtherCase, "eusertlsa.DLL");
  _LIT(KWithPath, "Z:\\sys\\bin\\EUSERTLSA.dll");
  for (const TDesC16* name : {&KLibraryA(), &KOtherCase(), &KWithPath()}) {
    RLibrary library;
    EXPECT_EQ(library.Load(*name), KErrNone);
    library.Close();
  }
}

TEST(RLibraryTest, LoadOfAMissingLibraryFails) {
  _LIT(KMissing, "nosuchlibrary.dll");
  RLibrary library;
  EXPECT_EQ(library.Load(KMissing), KErrNotFound);
  // Lookup on a handle whose Load failed gives null.
  EXPECT_EQ(library.Lookup(1), nullptr);
}

TEST(RLibraryTest, LookupGivesEntryOrdinalMinusOneAndNullOutsideTheTable) {
  TTestLibrary library(KLibraryA);
  ASSERT_NE(library.iCountCall, nullptr);
  EXPECT_NE(library.iSetSlot, nullptr);
  EXPECT_NE(library.iSlot, nullptr);
  EXPECT_NE(library.iSetSlot, LibraryFunctionCast<TSetSlot>(library.iSlot));
  EXPECT_EQ(library.iLibrary.Lookup(0), nullptr);
  EXPECT_EQ(library.iLibrary.Lookup(-1), nullptr);
  EXPECT_EQ(library.iLibrary.Lookup(KOrdinals + 1), nullptr);
}

TEST(RLibraryTest, LoadingTwiceGivesTheSameInstanceAndCloseDoesNotUnload) {
  TTestLibrary first(KLibraryA);
  _LIT(KOtherCase, "EUSERTLSA.DLL");
  TTestLibrary second(KOtherCase);
  // Loading by another case spelling gives the same exports; after both handles close, the counter
  // still works and moves by exactly one, so the library stayed loaded.
  EXPECT_EQ(first.iCountCall, second.iCountCall);
  const TInt calls = first.iCountCall();
  first.iLibrary.Close();
  second.iLibrary.Close();
  EXPECT_EQ(second.iCountCall(), calls + 1);  // still loaded, same counter
  TTestLibrary other(KLibraryB);
  EXPECT_NE(other.iCountCall, first.iCountCall);
}

TEST(DllTls, EachLibraryHasItsOwnSlotInEachThread) {
  TTestLibrary a(KLibraryA);
  TTestLibrary b(KLibraryB);
  TInt valueA = 1;
  TInt valueB = 2;
  EXPECT_EQ(a.iSlot(), nullptr);
  EXPECT_EQ(b.iSlot(), nullptr);
  EXPECT_EQ(a.iSetSlot(&valueA), KErrNone);
  EXPECT_EQ(a.iSlot(), &valueA);
  EXPECT_EQ(b.iSlot(), nullptr);
  EXPECT_EQ(Dll::Tls(), nullptr);  // the test program's own slot
  EXPECT_EQ(b.iSetSlot(&valueB), KErrNone);
  // A new thread starts with both slots empty, and its setting of A's slot leaves the main
  // thread's value in place.
  std::thread([&] {
    EXPECT_EQ(a.iSlot(), nullptr);
    EXPECT_EQ(b.iSlot(), nullptr);
    a.iSetSlot(&valueB);
    EXPECT_EQ(a.iSlot(), &valueB);
  }).join();
  EXPECT_EQ(a.iSlot(), &valueA);
  EXPECT_EQ(b.iSlot(), &valueB);
  // The library stays loaded after its handles close, so the slots are emptied for later tests in
  // this process.
  a.iSetSlot(nullptr);
  b.iSetSlot(nullptr);
}

}  // namespace
