#include <apgwgnam.h>
#include <cleanup_fixture.h>

#include <gtest/gtest.h>

namespace {

class WindowGroupNameTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    ASSERT_EQ(iWs.Connect(), KErrNone);
    iGroup = RWindowGroup(iWs);
    ASSERT_EQ(iGroup.Construct(1), KErrNone);
  }
  void TearDown() override {
    iGroup.Close();
    iWs.Close();
    CleanupStackTest::TearDown();
  }

  RWsSession iWs;
  RWindowGroup iGroup;
};

TEST_F(WindowGroupNameTest, AGroupKeepsTheFieldsItWasGiven) {
  _LIT(KCaption, "Demo");
  _LIT(KDocument, "notes.txt");
  TRAPD(error, {
    CApaWindowGroupName* name = CApaWindowGroupName::NewL(iWs, iGroup.Identifier());
    CleanupStack::PushL(name);
    EXPECT_EQ(name->Caption().Length(), 0);
    name->SetCaptionL(KCaption);
    name->SetDocNameL(KDocument);
    name->SetAppUid(TUid::Uid(0x10012003));
    EXPECT_EQ(name->SetWindowGroupName(iGroup), KErrNone);
    CleanupStack::PopAndDestroy(name);
    CApaWindowGroupName* read = CApaWindowGroupName::NewL(iWs, iGroup.Identifier());
    EXPECT_TRUE(read->Caption() == KCaption);
    EXPECT_TRUE(read->DocName() == KDocument);
    EXPECT_EQ(read->AppUid().iUid, 0x10012003);
    delete read;
  });
  EXPECT_EQ(error, KErrNone);
}

// A name of another form, or none at all, reads as empty fields.
TEST_F(WindowGroupNameTest, AForeignOrMissingNameGivesEmptyFields) {
  _LIT(KForeign, "not a task name");
  ASSERT_EQ(iGroup.SetName(KForeign), KErrNone);
  for (TInt id : {iGroup.Identifier(), iGroup.Identifier() + 1000}) {
    TRAPD(error, {
      CApaWindowGroupName* name = CApaWindowGroupName::NewL(iWs, id);
      EXPECT_EQ(name->Caption().Length(), 0);
      EXPECT_EQ(name->DocName().Length(), 0);
      EXPECT_EQ(name->AppUid().iUid, 0);
      delete name;
    });
    EXPECT_EQ(error, KErrNone);
  }
}

}  // namespace
