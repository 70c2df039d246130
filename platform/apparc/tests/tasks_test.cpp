// Window-group names and the task list over the window server's groups.
#include <apgtask.h>
#include <apgwgnam.h>

#include <cleanup_fixture.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TPtrC16 Des(const std::u16string& aText) { return TPtrC16(aText.data(), TInt(aText.size())); }

class Tasks : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    ASSERT_EQ(iWs.Connect(), KErrNone);
  }
  void TearDown() override {
    for (RWindowGroup& group : iGroups) {
      group.Close();
    }
    iWs.Close();
    CleanupStackTest::TearDown();
  }
  // A new group, in front, named after a task with that UID, caption and
  // document.
  TInt Group(TInt aUid, const std::u16string& aCaption, const std::u16string& aDoc) {
    iGroups.emplace_back(iWs);
    RWindowGroup& group = iGroups.back();
    EXPECT_EQ(group.Construct(TUint32(iGroups.size())), KErrNone);
    CApaWindowGroupName* name = nullptr;
    TRAPD(error, {
      name = CApaWindowGroupName::NewL(iWs);
      CleanupStack::PushL(name);
      name->SetAppUid(TUid::Uid(aUid));
      name->SetCaptionL(Des(aCaption));
      name->SetDocNameL(Des(aDoc));
      CleanupStack::Pop(name);
    });
    EXPECT_EQ(error, KErrNone);
    EXPECT_EQ(name->SetWindowGroupName(group), KErrNone);
    delete name;
    return group.Identifier();
  }

  RWsSession iWs;
  std::vector<RWindowGroup> iGroups;
};

TEST_F(Tasks, FindDocFindsTheFrontMostTaskWithExactlyThatDocument) {
  const TInt back = Group(1, u"A", u"Game");
  Group(2, u"B", u"Other");
  const TInt front = Group(3, u"C", u"Game");
  TApaTaskList list(iWs);
  TApaTask task = list.FindDoc(Des(u"Game"));
  EXPECT_EQ(task.WgId(), front);
  EXPECT_TRUE(task.Exists());
  EXPECT_FALSE(list.FindDoc(Des(u"game")).Exists());
  EXPECT_EQ(list.FindDoc(Des(u"Gam")).WgId(), 0);
  EXPECT_EQ(list.FindApp(TUid::Uid(1)).WgId(), back);
  EXPECT_FALSE(list.FindApp(TUid::Uid(9)).Exists());
}

TEST_F(Tasks, BringToForegroundPutsTheGroupInFront) {
  const TInt back = Group(1, u"A", u"First");
  Group(2, u"B", u"Second");
  TApaTask task(iWs);
  task.SetWgId(back);
  task.BringToForeground();
  EXPECT_EQ(iWs.GetFocusWindowGroup(), back);
  task.SendToBackground();
  EXPECT_NE(iWs.GetFocusWindowGroup(), back);
}

TEST_F(Tasks, SystemEventsArriveAsUserEventsWithTheEventFirst) {
  const TInt id = Group(1, u"A", u"Doc");
  TApaTask task(iWs);
  task.SetWgId(id);
  task.SendSystemEvent(EApaSystemEventBroughtToForeground);
  task.EndTask();
  for (const TInt expected : {TInt(EApaSystemEventBroughtToForeground), TInt(EApaSystemEventShutdown)}) {
    TWsEvent event;
    iWs.GetEvent(event);
    EXPECT_EQ(event.Type(), EEventUser);
    EXPECT_EQ(event.Handle(), TUint32(iGroups.size()));
    EXPECT_EQ(event.EventData()[0], expected);
  }
}

std::vector<TInt>& Killed() {
  static std::vector<TInt> killed;
  return killed;
}

TEST_F(Tasks, KillTaskEndsOnlyATaskThatExists) {
  Killed().clear();
  TApaTaskTestHook::SetKillHandler([](TInt aWgId) { Killed().push_back(aWgId); });
  const TInt id = Group(1, u"A", u"Doc");
  TApaTask task(iWs);
  task.KillTask();  // window group 0: none
  task.SetWgId(id);
  task.KillTask();
  TApaTaskTestHook::SetKillHandler(nullptr);
  EXPECT_EQ(Killed(), std::vector<TInt>{id});
}

}  // namespace
