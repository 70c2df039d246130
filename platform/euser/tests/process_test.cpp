/*
 * Checks RProcess against the host process: the id equals the host process id, renaming, and the
 * names Create refuses. It also checks how a child's exit, panic, rendezvous or kill is reported
 * to the handle that created it or opened it by id. Children are KChildProgram run with a text
 * command built by Text.
 */
#include "fixtures/child_process.h"

#include <e32std.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <string>

namespace {

TEST(RProcessTest, IdIsTheProcessId) { EXPECT_EQ(RProcess().Id().Id(), TUint64(getpid())); }

TEST(RProcessTest, RenameProcessIsRecorded) {
  EXPECT_TRUE(RProcess().Name() == TPtrC16(u"euser_process_test"));
  _LIT(KName, "Tarn42");
  EXPECT_EQ(User::RenameProcess(KName), KErrNone);
  EXPECT_TRUE(RProcess().Name() == KName);
  EXPECT_EQ(User::RenameProcess(TPtrC16(u"euser_process_test")), KErrNone);  // for the next round
}

// Widens each byte to one UTF-16 unit; the cast through unsigned char keeps bytes above 0x7f from
// turning negative.
TFileName Text(const char* aCommand) {
  TFileName command;
  for (const char* c = aCommand; *c; ++c) {
    command.Append(TChar(static_cast<unsigned char>(*c)));
  }
  return command;
}

// Programs come from sys/bin only: never from PATH, the working folder or a
// path given with the name.
class CreateMissingTest : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(CreateMissingTest, FailsWithNotFound) {
  RProcess process;
  EXPECT_EQ(process.Create(TPtrC16(GetParam()), TPtrC16()), KErrNotFound);
}

// Covers a shell name, an absolute host path, a relative path climbing out of sys/bin, a bare ..
// and the empty name.
INSTANTIATE_TEST_SUITE_P(Names, CreateMissingTest,
                         ::testing::Values(u"nosuch.exe", u"sh", u"/bin/sh", u"..\\..\\..\\..\\bin\\sh", u"..", u""));

// A child's end as its creator sees it.
struct TExitCase {
  const char* iCommand;
  TInt iRendezvous;  // the status of the rendezvous
  TBool iKill;       // still running after its rendezvous: killed with 2
  TExitType iExitType;
  TInt iExitReason;
  const char16_t* iCategory;
};

class ChildExitTest : public ::testing::TestWithParam<TExitCase> {};

TEST_P(ChildExitTest, IsSeenByTheCreator) {
  const TExitCase& row = GetParam();
  RProcess child;
  ASSERT_EQ(child.Create(KChildProgram, Text(row.iCommand)), KErrNone);
  EXPECT_EQ(child.ExitType(), EExitPending);
  TRequestStatus rendezvous;
  child.Rendezvous(rendezvous);
  EXPECT_EQ(rendezvous.Int(), KRequestPending);
  child.Resume();
  User::WaitForRequest(rendezvous);
  // For a child that exits or panics, the first rendezvous completes with its exit reason; for a
  // rendezvous row it completes with the given value while the child keeps running, so the child
  // is then killed with 2.
  EXPECT_EQ(rendezvous.Int(), row.iRendezvous);
  TRequestStatus end;
  // A second rendezvous completes when the child ends, with its exit reason as the status.
  child.Rendezvous(end);
  if (row.iKill) {
    child.Kill(2);
  }
  User::WaitForRequest(end);
  EXPECT_EQ(end.Int(), row.iExitReason);
  EXPECT_EQ(child.ExitType(), row.iExitType);
  EXPECT_EQ(child.ExitReason(), row.iExitReason);
  EXPECT_TRUE(child.ExitCategory() == TPtrC16(row.iCategory));
  child.Close();
}

const TExitCase KExitCases[] = {
    {"exit 5", 5, EFalse, EExitKill, 5, u"Kill"},         {"exit -3", -3, EFalse, EExitKill, -3, u"Kill"},
    {"panic 0", 0, EFalse, EExitPanic, 0, u"ChildPanic"}, {"panic 7", 7, EFalse, EExitPanic, 7, u"ChildPanic"},
    {"rendezvous 4", 4, ETrue, EExitKill, 2, u"Kill"},    {"rendezvous -9", -9, ETrue, EExitKill, 2, u"Kill"},
};

INSTANTIATE_TEST_SUITE_P(Modes, ChildExitTest, ::testing::ValuesIn(KExitCases));

TEST(RProcessTest, ACreatedProcessWaitsForResume) {
  RProcess child;
  ASSERT_EQ(child.Create(KChildProgram, Text("exit 5")), KErrNone);
  TRequestStatus end;
  child.Rendezvous(end);
  child.Kill(-7);  // before its main ran: not 5
  User::WaitForRequest(end);
  EXPECT_EQ(end.Int(), -7);
  EXPECT_EQ(child.ExitType(), EExitKill);
  EXPECT_EQ(child.ExitReason(), -7);
  child.Close();
}

TEST(RProcessTest, OpenByIdGivesTheProgramAndCanKill) {
  RProcess child;
  ASSERT_EQ(child.Create(KChildProgram, Text("rendezvous 0")), KErrNone);
  TRequestStatus status;
  child.Rendezvous(status);
  child.Resume();
  User::WaitForRequest(status);
  ASSERT_EQ(status.Int(), KErrNone);

  RProcess opened;
  ASSERT_EQ(opened.Open(child.Id()), KErrNone);
  EXPECT_EQ(opened.Id(), child.Id());
  // The opened handle reports the program's platform path under Z:\sys\bin rather than its host
  // path.
  EXPECT_TRUE(opened.FileName() == TPtrC16(u"Z:\\sys\\bin\\EuserTestChild.exe"));
  EXPECT_EQ(opened.ExitType(), EExitPending);
  child.Rendezvous(status);
  opened.Kill(0);
  User::WaitForRequest(status);
  EXPECT_EQ(child.ExitType(), EExitTerminate);  // by a signal, not through its creator's handle
  EXPECT_EQ(status.Int(), 9);
  opened.Close();
  child.Close();
}

TEST(RProcessTest, OpenOfNoProcessFails) {
  RProcess process;
  // Id 0 and a large id are both expected to name no process.
  EXPECT_EQ(process.Open(TProcessId(0)), KErrNotFound);
  EXPECT_EQ(process.Open(TProcessId(0x7ffffffe)), KErrNotFound);
}

TEST(RProcessTest, AProgramOutsideSysBinIsNamedByItsHostPath) {
  char path[256] = {};
  // readlink does not end the path with a zero, so the buffer starts zeroed and at most its size
  // less one is read, keeping a terminator for Text.
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
  EXPECT_TRUE(RProcess().FileName() == Text(path));
}

}  // namespace
