#include <gtest/gtest.h>

#include <string>

#include "combopeer.h"
#include "listhelpers.h"
#include "peerfixture.h"

namespace {

// A combo in a visible container at (10, 10), 100x24.
class ComboPeerTest : public ContainedPeerTest {
protected:
  CComboPeer* Combo(std::initializer_list<const char16_t*> aItems, int aStyle = 0) {
    CComboPeer* combo = new CComboPeer(iContainer, aStyle);
    combo->ConstructL();
    combo->setBounds(10, 10, 100, 24);
    combo->setVisible(1);
    Bind(combo, "combo");
    iPeers.push_back(combo);
    for (const char16_t* item : aItems) {
      const TPtrC text(item);
      combo->add(&text, combo->items()->Count());
    }
    RunReady();
    TakeCalls();
    return combo;
  }
  static std::u16string Items(const CComboPeer& aCombo) { return Joined(*aCombo.items()); }
  static std::u16string Text(const CComboPeer& aCombo) {
    TBuf<64> text;
    aCombo.combo()->Edwin()->Text()->Extract(text);
    return std::u16string(reinterpret_cast<const char16_t*>(text.Ptr()), text.Length());
  }
  // The combo and choice events posted since the last time.
  std::string Events() {
    Dispatch();
    return CallsOf(TakeCalls(), {"ComboCallback(", "ChoiceCallback("});
  }
  // A key offered to the combo box, which Java leaves to it.
  void Key(CComboPeer* aCombo, TUint aCode, TInt aScanCode) {
    const TKeyEvent key = {aCode, aScanCode, 0, 0};
    aCombo->combo()->OfferKeyEventL(key, EEventKey);
    aCombo->processKeyEventL(key, EEventKey);
  }
};

TEST_F(ComboPeerTest, FixedFigures) {
  CComboPeer* combo = Combo({});
  combo->setVisibleItemCount(10);
  combo->setOrientation(1);
  EXPECT_EQ(combo->getVisibleItemCount(), 4);
  EXPECT_EQ(combo->getItemHeight(), 10);
  EXPECT_EQ(combo->getDefaultTextLimit(), 1024);
  EXPECT_EQ(combo->combo()->Edwin()->TextLimit(), 1024);
  EXPECT_EQ(combo->getTextHeight(), 24);
  EXPECT_EQ(combo->getSelectionIndex(), -1);
  EXPECT_FALSE(combo->combo()->Edwin()->IsReadOnly());
  EXPECT_FALSE(combo->combo()->HasBorder());
  CComboPeer* readOnly = Combo({}, 0x1000000 | 0x800);
  EXPECT_TRUE(readOnly->combo()->Edwin()->IsReadOnly());
  EXPECT_EQ(readOnly->combo()->Border().Type(), 0x400001);
}

// Removing an item: the selection afterwards, by the item removed.
TEST_F(ComboPeerTest, RemoveKeepsTheSelectionOnItsItem) {
  const struct {
    int iItems;
    int iSelected;
    int iRemoved;
    int iAfter;
  } rows[] = {{1, 0, 0, -1}, {3, 1, 1, -1},  {3, 0, 0, -1}, {3, 2, 0, 1},
              {3, 0, 2, 0},  {3, -1, 0, -1}, {3, 1, 3, 1},  {3, 1, -1, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.iItems * 100 + row.iSelected * 10 + row.iRemoved);
    CComboPeer* combo = row.iItems == 1 ? Combo({u"a"}) : Combo({u"a", u"b", u"c"});
    combo->select(row.iSelected);
    combo->remove(row.iRemoved);
    EXPECT_EQ(combo->getSelectionIndex(), row.iAfter);
    const bool removed = row.iRemoved >= 0 && row.iRemoved < row.iItems;
    EXPECT_EQ(combo->items()->Count(), row.iItems - (removed ? 1 : 0));
    Dispose(combo);
    iPeers.pop_back();
  }
}

TEST_F(ComboPeerTest, ItemsAndIndexesOutsideThem) {
  CComboPeer* combo = Combo({u"b", u"c"});
  const TPtrC a(u"a"), d(u"d"), x(u"x");
  combo->add(&a, 0);
  combo->add(&d, 3);  // at the count: appended
  for (int index : {-1, 5}) {
    combo->add(&x, index);
    combo->setItem(&x, index);
    combo->remove(index);
  }
  combo->setItem(&x, 4);  // no item 4 to replace
  combo->add(nullptr, 4);
  EXPECT_EQ(Items(*combo), u"a b c d  ");
  combo->select(2);
  combo->select(7);  // ignored
  EXPECT_EQ(combo->getSelectionIndex(), 2);
  combo->deselectItem(1);
  EXPECT_EQ(combo->getSelectionIndex(), 2);
  combo->deselectItem(2);
  EXPECT_EQ(combo->getSelectionIndex(), -1);
  combo->select(0);
  combo->deselectAllItems();
  EXPECT_EQ(combo->getSelectionIndex(), -1);
  combo->select(1);
  combo->removeAll();
  EXPECT_EQ(Items(*combo), u"");
  EXPECT_EQ(combo->getSelectionIndex(), -1);
}

// setItem replaces the item in place; when the new text cannot be
// inserted, the old item stays and its neighbour too.
TEST_F(ComboPeerTest, SetItemReplacesOnlyAfterTheInsertion) {
  CComboPeer* combo = Combo({u"a", u"b", u"c"});
  const TPtrC m(u"m"), z(u"z"), lost(u"lost");
  combo->setItem(&m, 1);
  EXPECT_EQ(Items(*combo), u"a m c ");
  combo->setItem(&z, 2);
  EXPECT_EQ(Items(*combo), u"a m z ");
  const TPtrC w(u"w");
  combo->add(&w, 3);  // four items fill the array's block
  // The first allocation is the copy, the second the array's growth.
  for (TInt failAt : {1, 2}) {
    __UHEAP_FAILNEXT(failAt);
    combo->setItem(&lost, 0);
    __UHEAP_RESET;
    EXPECT_EQ(Items(*combo), u"a m z w ") << failAt;
  }
}

TEST_F(ComboPeerTest, TextAndSelection) {
  CComboPeer* combo = Combo({});
  const TPtrC text(u"line\r\none");  // stored as it is
  combo->setText(&text);
  EXPECT_EQ(Text(*combo), u"line\r\none");
  EXPECT_EQ(combo->getTextLength(), 9);
  TBuf<4> small;
  combo->getText(&small);  // at most its room
  EXPECT_TRUE(small == TPtrC(u"line"));
  combo->setTextSelection(6, 2);
  int start = 0, end = 0;
  combo->getTextSelection(&start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 2);
  combo->setTextSelection(-5, 50);
  combo->getTextSelection(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 9);
  combo->setText(nullptr);
  EXPECT_EQ(combo->getTextLength(), 0);
  combo->setTextLimit(-3);
  EXPECT_EQ(combo->combo()->Edwin()->TextLimit(), 0);
}

TEST_F(ComboPeerTest, ReplaceTextStoresLineBreaks) {
  const struct {
    const char16_t* iBefore;
    const char16_t* iText;
    int iStart;
    int iEnd;
    const char16_t* iAfter;
  } rows[] = {
      {u"", u"a\nb", 0, 0, u"a\u2028b"},  {u"", u"a\r\nb\rc\n", 0, 0, u"a\u2028b\u2028c\u2028"},
      {u"hello", u"J", 4, 1, u"hJo"},  // reversed range
      {u"hello", u"", 1, 3, u"hlo"},      {u"hello", nullptr, 0, 5, u""},
      {u"hello", u"!", 9, 99, u"hello!"},  // clamped to the text
      {u"hello", u"<", -4, 0, u"<hello"},
  };
  CComboPeer* combo = Combo({});
  for (const auto& row : rows) {
    const TPtrC before(row.iBefore);
    combo->setText(&before);
    if (row.iText) {
      const TPtrC text(row.iText);
      combo->replaceText(&text, row.iStart, row.iEnd);
    } else {
      combo->replaceText(nullptr, row.iStart, row.iEnd);
    }
    EXPECT_EQ(Text(*combo), row.iAfter) << row.iStart << "," << row.iEnd;
  }
  EXPECT_EQ(Events(), "");  // no event for code's edits
}

// A replacement whose insertion runs out of memory inserts none of its
// text; the range it replaces is gone all the same.
TEST_F(ComboPeerTest, FailedReplacementInsertsNothing) {
  CComboPeer* combo = Combo({});
  const std::u16string big(300, u'x');
  const TPtrC text(reinterpret_cast<const TText16*>(big.data()), TInt(big.size()));
  TInt failing = 1;
  for (;; ++failing) {
    const TPtrC before(u"hello");
    combo->setText(&before);
    __UHEAP_FAILNEXT(failing);
    TRAPD(error, combo->replaceText(&text, 1, 2));
    __UHEAP_RESET;
    if (error == KErrNone) break;
    EXPECT_EQ(combo->getTextLength(), 4) << failing;
  }
  EXPECT_GT(failing, 1);
  EXPECT_EQ(combo->getTextLength(), 304);
}

TEST_F(ComboPeerTest, TypingPostsBeforeEditing) {
  CComboPeer* combo = Combo({u"a"});
  Key(combo, u'x', 0);
  Key(combo, u'y', 0);
  EXPECT_EQ(Text(*combo), u"xy");
  Key(combo, 9, 0);  // tab stays with Java
  Key(combo, 0, 2);
  const TKeyEvent up = {0, 0x41, 0, 0};
  combo->processKeyEventL(up, EEventKeyUp);  // not a character: no event
  EXPECT_EQ(Events(), "ComboCallback(combo,1) ComboCallback(combo,1) ");
  EXPECT_EQ(Text(*combo), u"xy");
}

// After Enter, regaining the focus posts the selection Java set instead of
// the focus handling; losing it does nothing until the next key.
TEST_F(ComboPeerTest, FocusAfterEnterPostsTheJavaSelection) {
  CComboPeer* combo = Combo({u"a", u"b"}, 0x800);
  CComboPeerControl* box = combo->combo();
  combo->select(1);
  box->SetFocus(ETrue);
  EXPECT_EQ(box->Border().Type(), 0x80001);
  EXPECT_EQ(Events(), "");
  Key(combo, 0x0D, 3);
  Events();
  box->SetFocus(EFalse);
  EXPECT_EQ(box->Border().Type(), 0x80001);  // nothing changed
  box->SetFocus(ETrue);
  EXPECT_EQ(Events(), "ChoiceCallback(combo,1) ");
  Key(combo, 0, 136);  // the other Enter
  Events();
  box->SetFocus(EFalse);
  box->SetFocus(ETrue);
  EXPECT_EQ(Events(), "ChoiceCallback(combo,1) ");
  Key(combo, u'q', 0);
  Events();
  box->SetFocus(EFalse);
  EXPECT_EQ(box->Border().Type(), 0x400001);
  EXPECT_EQ(Events(), "");
}

// In a container with insets, positions past the coordinates' range are
// held at its ends both ways, as the component base holds them: the
// bounds' bottom-right never comes before their top-left.
TEST_F(ComboPeerTest, BoundsPastTheRangeStayAtItsEnds) {
  iContainer->SetBorder(0x80001);
  TRect insets;
  iContainer->getInsets(&insets);
  ASSERT_EQ(insets.iTl, TPoint(1, 1));
  CComboPeer* combo = Combo({});
  const struct {
    TInt iX, iY, iWidth, iHeight;
    TPoint iPosition;  // in the container's window
    TRect iBounds;
  } rows[] = {
      {KMaxTInt, KMaxTInt, 10, 10, TPoint(KMaxTInt, KMaxTInt), TRect(KMaxTInt - 1, KMaxTInt - 1, KMaxTInt, KMaxTInt)},
      {KMaxTInt - 5, 0, 10, 10, TPoint(KMaxTInt - 4, 1), TRect(KMaxTInt - 5, 0, KMaxTInt, 10)},
      {KMinTInt, KMinTInt, 3, 4, TPoint(KMinTInt + 1, KMinTInt + 1),
       TRect(KMinTInt, KMinTInt, KMinTInt + 3, KMinTInt + 4)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    combo->setBounds(row.iX, row.iY, row.iWidth, row.iHeight);
    EXPECT_EQ(combo->Position(), row.iPosition);
    TRect bounds;
    combo->getBounds(&bounds);
    EXPECT_EQ(bounds, row.iBounds);
    EXPECT_LE(bounds.iTl.iX, bounds.iBr.iX);
    EXPECT_LE(bounds.iTl.iY, bounds.iBr.iY);
  }
}

// Bounds, visibility and stacking act on the container that holds the
// combo box at its origin.
TEST_F(ComboPeerTest, ContainerCarriesBoundsVisibilityAndStacking) {
  CComboPeer* combo = Combo({});
  CComboPeer* other = Combo({});
  combo->setBounds(20, 30, 80, 22);
  TRect bounds;
  combo->getBounds(&bounds);
  EXPECT_EQ(bounds, TRect(20, 30, 100, 52));
  EXPECT_EQ(combo->Position(), TPoint(20, 30));
  EXPECT_EQ(combo->combo()->Position(), TPoint(0, 0));
  EXPECT_EQ(combo->combo()->Size(), TSize(80, 22));
  EXPECT_TRUE(combo->IsVisible());
  EXPECT_TRUE(combo->combo()->IsVisible());
  combo->setVisible(0);
  EXPECT_FALSE(combo->getVisible());
  EXPECT_FALSE(combo->combo()->IsVisible());
  combo->setVisible(1);
  EXPECT_TRUE(combo->getVisible());
  combo->moveBelow(nullptr);
  const TInt below = combo->DrawableWindow()->OrdinalPosition();
  combo->moveAbove(nullptr);
  EXPECT_EQ(combo->DrawableWindow()->OrdinalPosition(), 0);
  EXPECT_GT(below, 0);
  EXPECT_EQ(other->DrawableWindow()->OrdinalPosition(), 1);
  EXPECT_EQ(combo->CountComponentControls(), 1);
  EXPECT_EQ(combo->ComponentControl(0), combo->combo());
  EXPECT_EQ(combo->ComponentControl(1), nullptr);
}

}  // namespace
