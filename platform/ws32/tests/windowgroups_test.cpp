// Window groups by identifier: names, order, threads and events sent from
// another thread's session.
#include <e32base.h>
#include <gtest/gtest.h>
#include <w32std.h>

#include <string>
#include <thread>

namespace {

// One session with two groups of client handles 11 and 22; the second, made later, is in front.
class WindowGroups : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(iWs.Connect(), KErrNone);
    iFirst = RWindowGroup(iWs);
    iSecond = RWindowGroup(iWs);
    ASSERT_EQ(iFirst.Construct(11), KErrNone);
    ASSERT_EQ(iSecond.Construct(22), KErrNone);
  }
  void TearDown() override {
    // Closed in reverse order of creation: groups before their session.
    iSecond.Close();
    iFirst.Close();
    iWs.Close();
  }
  std::u16string NameOf(TInt aIdentifier) {
    TBuf16<64> name;
    // A 64-character buffer, and the call is expected to succeed.
    EXPECT_EQ(iWs.GetWindowGroupNameFromIdentifier(aIdentifier, name), KErrNone);
    // Built from the length, not a terminator, so embedded zeros are kept.
    return std::u16string(name.Ptr(), name.Ptr() + name.Length());
  }

  RWsSession iWs;
  RWindowGroup iFirst;
  RWindowGroup iSecond;
};

TEST_F(WindowGroups, IdentifiersAreUniqueAndNeverZero) {
  EXPECT_NE(iFirst.Identifier(), 0);
  EXPECT_NE(iSecond.Identifier(), 0);
  EXPECT_NE(iFirst.Identifier(), iSecond.Identifier());
  // A group never constructed has identifier 0, which names no group: looking up its name or
  // sending to it gives KErrNotFound.
  EXPECT_EQ(RWindowGroup().Identifier(), 0);
  TBuf16<8> name;
  EXPECT_EQ(iWs.GetWindowGroupNameFromIdentifier(0, name), KErrNotFound);
  EXPECT_EQ(iWs.SendEventToWindowGroup(0, TWsEvent()), KErrNotFound);
  // Kept before the close, since the group reports nothing useful afterwards.
  const TInt gone = iSecond.Identifier();
  iSecond.Close();
  EXPECT_EQ(iWs.GetWindowGroupNameFromIdentifier(gone, name), KErrNotFound);
}

TEST_F(WindowGroups, NamesAreKeptAndCutToTheBuffer) {
  EXPECT_EQ(NameOf(iFirst.Identifier()), u"");
  // The explicit length of 10 keeps the leading and inner zeros.
  const std::u16string name(u"\0\0Name\0Doc", 10);
  ASSERT_EQ(iFirst.SetName(TPtrC16(name.data(), TInt(name.size()))), KErrNone);
  EXPECT_EQ(NameOf(iFirst.Identifier()), name);
  TBuf16<3> shortName;
  // A 3-character buffer gets KErrOverflow and is still filled to its capacity.
  EXPECT_EQ(iWs.GetWindowGroupNameFromIdentifier(iFirst.Identifier(), shortName), KErrOverflow);
  EXPECT_EQ(shortName.Length(), 3);
  TBuf16<64> own;
  ASSERT_EQ(iFirst.Name(own), KErrNone);
  EXPECT_EQ(own.Length(), 10);
}

TEST_F(WindowGroups, TheListIsFrontFirstAndFollowsOrdinalChanges) {
  RArray<TInt> list;
  ASSERT_EQ(iWs.WindowGroupList(&list), KErrNone);
  ASSERT_GE(list.Count(), 2);
  EXPECT_EQ(list[0], iSecond.Identifier());  // the newest group is in front
  EXPECT_EQ(list[1], iFirst.Identifier());
  EXPECT_EQ(iWs.GetFocusWindowGroup(), iSecond.Identifier());
  // Moving the first group to position 0 brings it in front of the second.
  ASSERT_EQ(iWs.SetWindowGroupOrdinalPosition(iFirst.Identifier(), 0), KErrNone);
  ASSERT_EQ(iWs.WindowGroupList(&list), KErrNone);
  EXPECT_EQ(list[0], iFirst.Identifier());
  EXPECT_EQ(iFirst.OrdinalPosition(), 0);
  EXPECT_EQ(iWs.SetWindowGroupOrdinalPosition(-5, 0), KErrNotFound);
  list.Close();
}

TEST_F(WindowGroups, AnEventSentFromAnotherThreadArrivesWithTheGroupsHandle) {
  TRequestStatus status;
  // The request is made before the other thread starts, so the send has a waiting request to
  // complete.
  iWs.EventReady(&status);
  const TInt target = iFirst.Identifier();
  TThreadId owner;
  // A second session on another thread, reaching the group only through its identifier.
  std::thread sender([&] {
    RWsSession ws;
    ASSERT_EQ(ws.Connect(), KErrNone);
    EXPECT_EQ(ws.GetWindowGroupClientThreadId(target, owner), KErrNone);
    TWsEvent event;
    event.SetType(EEventUser);
    event.EventData()[0] = 1;
    EXPECT_EQ(ws.SendEventToWindowGroup(target, event), KErrNone);
    ws.Close();
  });
  User::WaitForRequest(status);
  // Joined after the wait, so owner is written before it is read below.
  sender.join();
  EXPECT_EQ(status.Int(), KErrNone);
  // The owner is the thread that made the group, not the sender.
  EXPECT_TRUE(owner == RThread().Id());
  TWsEvent event;
  iWs.GetEvent(event);
  EXPECT_EQ(event.Type(), EEventUser);
  // The handle is the receiving group's client handle, 11, whatever the sender's event held.
  EXPECT_EQ(event.Handle(), 11u);
  EXPECT_EQ(event.EventData()[0], 1);
  // Only the first word was set, and the rest is expected to arrive as 0.
  EXPECT_EQ(event.EventData()[1], 0);
}

}  // namespace
