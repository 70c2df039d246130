#include <e32std.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(RProcessTest, IdIsTheProcessId) { EXPECT_EQ(RProcess().Id().Id(), TUint64(getpid())); }

TEST(RProcessTest, RenameProcessIsRecorded) {
  EXPECT_TRUE(RProcess().Name() == TPtrC16(u"euser_process_test"));
  _LIT(KName, "Tarn42");
  EXPECT_EQ(User::RenameProcess(KName), KErrNone);
  EXPECT_TRUE(RProcess().Name() == KName);
}

}  // namespace
