#include <cleanup_fixture.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <gtest/gtest.h>
#include <w32std.h>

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

}  // namespace
