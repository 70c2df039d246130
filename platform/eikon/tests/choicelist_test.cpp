#include <cleanup_fixture.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <eikenv_fixture.h>
#include <gtest/gtest.h>
#include <screen_helpers.h>
#include <w32std.h>

#include <memory>

namespace {

// A windowless choice list over three texts that counts its confirmations.
class TCountingChoiceList : public CEikChoiceList {
public:
  void HandleInteractionConfirmedL() override { ++iConfirmed; }
  void InitializeListBoxL() override { ++iOpened; }
  TInt iConfirmed = 0;
  TInt iOpened = 0;
};

class ChoiceListTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    iArray = new CDesC16ArrayFlat(4);
    for (const char16_t* text : {u"one", u"two", u"three"}) iArray->AppendL(TPtrC(text));
    iChoice.SetArrayL(iArray);
  }
  void TearDown() override {
    delete iArray;
    CleanupStackTest::TearDown();
  }
  void Key(TUint aCode, TInt aScanCode = 0) {
    const TKeyEvent key = {aCode, aScanCode, 0, 0};
    iChoice.OfferKeyEventL(key, EEventKey);
  }
  void Tap() {
    TPointerEvent event{};
    event.iType = TPointerEvent::EButton1Down;
    iChoice.HandlePointerEventL(event);
  }

  CDesC16ArrayFlat* iArray = nullptr;
  TCountingChoiceList iChoice;
};

TEST_F(ChoiceListTest, TapOrConfirmOpensAndPicks) {
  EXPECT_EQ(iChoice.CurrentItem(), -1);
  Key(EKeyDownArrow);  // closed: not for the list
  EXPECT_FALSE(iChoice.IsPopoutOpen());
  Tap();
  EXPECT_TRUE(iChoice.IsPopoutOpen());
  EXPECT_EQ(iChoice.iOpened, 1);
  EXPECT_EQ(iChoice.PopoutItem(), 0);
  Key(EKeyDownArrow);
  Key(EKeyDownArrow);
  Key(EKeyDownArrow);  // stays on the last
  EXPECT_EQ(iChoice.PopoutItem(), 2);
  EXPECT_EQ(iChoice.CurrentItem(), -1);  // nothing set before the pick
  Key(0, 3);
  EXPECT_FALSE(iChoice.IsPopoutOpen());
  EXPECT_EQ(iChoice.CurrentItem(), 2);
  EXPECT_EQ(iChoice.iConfirmed, 1);
  Key(EKeyEnter);  // opens on the current item
  Key(EKeyUpArrow);
  Tap();
  EXPECT_EQ(iChoice.CurrentItem(), 1);
  EXPECT_EQ(iChoice.iConfirmed, 2);
  iChoice.SetCurrentItem(0);  // from code: no confirmation
  EXPECT_EQ(iChoice.iConfirmed, 2);
}

TEST_F(ChoiceListTest, EmptyListDoesNotOpen) {
  iArray->Reset();
  Tap();
  EXPECT_FALSE(iChoice.IsPopoutOpen());
  EXPECT_EQ(iChoice.iConfirmed, 0);
}

// A choice list on the screen in a window of its own, aItems texts.
class CShownChoiceList : public TCountingChoiceList {
public:
  void ConstructL(const TPoint& aPosition, TInt aItems) {
    CreateWindowL();
    CEikChoiceList::ConstructL(nullptr, 1, 10);
    iItems = new (ELeave) CDesC16ArrayFlat(4);
    for (TInt i = 0; i < aItems; ++i) {
      TBuf<8> text;
      text.Format(TPtrC(u"item %d"), i);
      iItems->AppendL(text);
    }
    SetArrayL(iItems);
    SetExtent(aPosition, TSize(100, 20));
    ActivateL();
    SetFocus(ETrue);
  }
  ~CShownChoiceList() { delete iItems; }
  CDesC16ArrayFlat* iItems = nullptr;
};

class ShownChoiceListTest : public EikonEnvTest {
protected:
  void TearDown() override {
    iChoice.reset();
    EikonEnvTest::TearDown();
  }
  CShownChoiceList& Choice(const TPoint& aPosition, TInt aItems) {
    iChoice = std::make_unique<CShownChoiceList>();
    iChoice->ConstructL(aPosition, aItems);
    RunReady();
    return *iChoice;
  }
  TPoint Row(TInt aRow) const { return PopoutRowEnd(iChoice->Popout(), aRow); }

  std::unique_ptr<CShownChoiceList> iChoice;
};

// The pop-out shows its items in rows under the box, in front, with the
// current item highlighted; a tap on a row picks that item and closes it.
TEST_F(ShownChoiceListTest, ATapOnARowPicksItsItem) {
  CShownChoiceList& choice = Choice(TPoint(20, 40), 4);
  choice.SetCurrentItem(1);
  Tap(TPoint(50, 50));
  ASSERT_TRUE(choice.IsPopoutOpen());
  const CEikPopoutList& popout = *choice.Popout();
  EXPECT_EQ(popout.PositionRelativeToScreen(), TPoint(20, 60));
  EXPECT_EQ(popout.Size(), TSize(100, 4 * CEikPopoutList::KRowHeight + 2 * CEikPopoutList::KFrame));
  EXPECT_EQ(ScreenPixel(Row(1).iX, Row(1).iY), PopoutHighlightOnScreen()) << "the current item's row";
  EXPECT_EQ(ScreenPixel(Row(2).iX, Row(2).iY), KRgbWhite);
  const TPoint third = Row(3);
  Tap(third);
  EXPECT_FALSE(choice.IsPopoutOpen());
  EXPECT_EQ(choice.CurrentItem(), 3);
  EXPECT_EQ(choice.iConfirmed, 1);
  EXPECT_EQ(choice.iOpened, 1);
  EXPECT_EQ(ScreenPixel(third.iX, third.iY), KRgbWhite) << "the pop-out has gone from the screen";
  Tap(third);  // where the pop-out was: nothing
  EXPECT_EQ(choice.iConfirmed, 1);
  EXPECT_FALSE(choice.IsPopoutOpen());
}

// Near the screen's bottom the pop-out opens over the box; it shows six
// rows at most, which follow the highlight, and a tap picks the item the
// row shows. Items that go while it shows take their rows with them.
// Escape closes it without a pick, as does losing the focus.
TEST_F(ShownChoiceListTest, SixRowsAboutTheHighlightOverTheBoxAtTheBottom) {
  CShownChoiceList& choice = Choice(TPoint(20, 290), 9);
  Tap(TPoint(50, 300));
  ASSERT_TRUE(choice.IsPopoutOpen());
  const TInt height = 6 * CEikPopoutList::KRowHeight + 2 * CEikPopoutList::KFrame;
  EXPECT_EQ(choice.Popout()->PositionRelativeToScreen(), TPoint(20, 290 - height));
  EXPECT_EQ(choice.Popout()->Size().iHeight, height);
  for (TInt i = 0; i < 7; ++i) choice.OfferKeyEventL(TKeyEvent{EKeyDownArrow, 0, 0, 0}, EEventKey);
  EXPECT_EQ(choice.PopoutItem(), 7);
  Tap(Row(0));  // items 2 to 7 show
  EXPECT_EQ(choice.CurrentItem(), 2);
  Tap(TPoint(50, 300));
  for (TInt i = 0; i < 7; ++i) choice.OfferKeyEventL(TKeyEvent{EKeyDownArrow, 0, 0, 0}, EEventKey);
  const TPoint last = Row(5);
  choice.iItems->Delete(3, 6);
  choice.Popout()->DrawNow();
  Tap(last);  // no item there now
  EXPECT_EQ(choice.iConfirmed, 1);
  choice.OfferKeyEventL(TKeyEvent{EKeyUpArrow, 0, 0, 0}, EEventKey);
  EXPECT_EQ(choice.PopoutItem(), 2) << "held to the items left";
  EXPECT_EQ(choice.OfferKeyEventL(TKeyEvent{EKeyEscape, 4, 0, 0}, EEventKey), EKeyWasConsumed);
  EXPECT_FALSE(choice.IsPopoutOpen());
  Tap(TPoint(50, 300));
  choice.SetFocus(EFalse);
  EXPECT_FALSE(choice.IsPopoutOpen());
  EXPECT_EQ(choice.iConfirmed, 1);
  EXPECT_EQ(choice.CurrentItem(), 2);
}

}  // namespace
