#include <gtest/gtest.h>

#include <string>

#include "choicepeer.h"
#include "listhelpers.h"
#include "peerfixture.h"

namespace {

// A choice in a visible container at (10, 10), 100x20.
class ChoicePeerTest : public ContainedPeerTest {
protected:
  CChoicePeer* Choice(std::initializer_list<const char16_t*> aItems) {
    CChoicePeer* choice = new CChoicePeer(iContainer);
    choice->ConstructL();
    choice->setBounds(10, 10, 100, 20);
    choice->setVisible(1);
    Bind(choice, "choice");
    iPeers.push_back(choice);
    for (const char16_t* item : aItems) {
      const TPtrC text(item);
      choice->add(&text, choice->items()->Count());
    }
    RunReady();
    TakeCalls();
    return choice;
  }
  static std::u16string Items(const CChoicePeer& aChoice) { return Joined(*aChoice.items()); }
  // The choice events posted since the last time.
  std::string Events() { return CallsOf(TakeCalls(), {"ChoiceCallback("}); }
  void Key(CChoicePeer* aChoice, TUint aCode, TInt aScanCode) {
    const TKeyEvent key = {aCode, aScanCode, 0, 0};
    aChoice->processKeyEventL(key, EEventKey);
  }
};

// Removing an item: the selection before and after, with the item count.
TEST_F(ChoicePeerTest, RemoveMovesTheSelection) {
  const struct {
    int iItems;
    int iSelected;
    int iRemoved;
    int iAfter;
  } rows[] = {{1, 0, 0, -1}, {3, 0, 0, 0},   {3, 2, 2, 0}, {3, 2, 0, 1},
              {3, 0, 2, 0},  {3, -1, 1, -1}, {3, 1, 3, 1}, {3, 1, -1, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iItems * 100 + row.iSelected * 10 + row.iRemoved);
    CChoicePeer* choice = row.iItems == 1 ? Choice({u"a"}) : Choice({u"a", u"b", u"c"});
    choice->select(row.iSelected);
    choice->remove(row.iRemoved);
    EXPECT_EQ(choice->getSelectionIndex(), row.iAfter);
    const bool removed = row.iRemoved >= 0 && row.iRemoved < row.iItems;
    EXPECT_EQ(choice->items()->Count(), row.iItems - (removed ? 1 : 0));
    Dispose(choice);
    iPeers.pop_back();
  }
}

TEST_F(ChoicePeerTest, ItemsAndIndexesOutsideThem) {
  CChoicePeer* choice = Choice({u"b", u"d"});
  const TPtrC a(u"a"), c(u"c"), e(u"e");
  choice->add(&a, 0);
  choice->add(&c, 2);
  choice->add(&e, 4);       // at the count: appended
  choice->add(&e, 6);       // past it: ignored
  choice->add(&e, -1);      // ignored
  choice->add(nullptr, 0);  // nothing to insert
  EXPECT_EQ(Items(*choice), u"a b c d e ");
  choice->select(3);
  choice->select(5);  // ignored
  choice->select(-2);
  EXPECT_EQ(choice->getSelectionIndex(), 3);
  choice->remove(1);  // before the selection: the same text stays selected
  EXPECT_EQ(choice->getSelectionIndex(), 2);
  EXPECT_TRUE((*choice->items())[2] == TPtrC(u"d"));
  choice->select(-1);
  EXPECT_EQ(choice->getSelectionIndex(), -1);
  choice->removeAll();
  EXPECT_EQ(Items(*choice), u"");
  EXPECT_EQ(choice->getSelectionIndex(), -1);
  choice->remove(0);
  EXPECT_EQ(Events(), "");  // nothing from Java posts
}

// Only the user's pick posts, with the new index; tab never reaches the
// choice list.
TEST_F(ChoicePeerTest, OnlyAPickPosts) {
  CChoicePeer* choice = Choice({u"a", u"b", u"c"});
  choice->select(0);
  EXPECT_EQ(Events(), "");
  Pen(TRawEvent::EButton1Down, 20, 20);  // opens the pop-out
  Pen(TRawEvent::EButton1Up, 20, 20);
  EXPECT_TRUE(choice->IsPopoutOpen());
  Key(choice, 0xF80A, 0);  // down
  Key(choice, 0, 2);       // tab: not for the choice list
  Key(choice, 0xF80A, 0);
  Dispatch();
  EXPECT_EQ(Events(), "");
  Key(choice, 0x0D, 3);  // picks
  EXPECT_FALSE(choice->IsPopoutOpen());
  EXPECT_EQ(choice->getSelectionIndex(), 2);
  Key(choice, 0x0D, 2);  // a confirm with the tab's scan code: nothing
  EXPECT_FALSE(choice->IsPopoutOpen());
  Pen(TRawEvent::EButton1Down, 20, 20);
  Pen(TRawEvent::EButton1Up, 20, 20);
  Pen(TRawEvent::EButton1Down, 20, 20);  // picks the highlighted item, the current one
  Pen(TRawEvent::EButton1Up, 20, 20);
  Dispatch();
  EXPECT_EQ(Events(), "ChoiceCallback(choice,2) ChoiceCallback(choice,2) ");
}

}  // namespace
