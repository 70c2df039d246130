// The library's exports by ordinal: 1 the native lookup, 2 the server's
// start.
#include <euser/library.h>
#include <tavoserver.h>

#include <gtest/gtest.h>

extern "C" const TLibraryOrdinals EuserLibraryOrdinals;

namespace {

typedef void (*TFunc)();
typedef TFunc (*TLookup)(const char* aName);

TEST(ExportsTest, OrdinalOneLooksUpTheNatives) {
  ASSERT_GE(EuserLibraryOrdinals.iCount, 1);
  // Through the generic function type, which converts to any other.
  const TLookup lookup = reinterpret_cast<TLookup>(reinterpret_cast<TFunc>(EuserLibraryOrdinals.iEntries[0]));
  EXPECT_NE(lookup("Java_com_vyx_kiv_eswt_OS_AbstractMenuItem_1SetEnabled"), nullptr);
  EXPECT_NE(lookup("Java_com_vyx_kiv_r7kt_OS_Widget_1SetData"), nullptr);
  EXPECT_EQ(lookup("Java_com_vyx_kiv_r7kt_OS_Widget_1SetDat"), nullptr);
}

TEST(ExportsTest, OrdinalTwoStartsTheServer) {
  ASSERT_GE(EuserLibraryOrdinals.iCount, 2);
  EXPECT_EQ(reinterpret_cast<void*>(EuserLibraryOrdinals.iEntries[1]), reinterpret_cast<void*>(&StartTavoServerL));
}

}  // namespace
