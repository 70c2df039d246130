#include <cleanup_fixture.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <eikcmbox.h>
#include <gtest/gtest.h>
#include <w32std.h>

#include <string>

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

class ComboBoxTest : public CleanupStackTest {
protected:
  void SetUp() override {
    CleanupStackTest::SetUp();
    iCombo.ConstructL(200, 5, 40);
  }
  std::u16string Text() const {
    const TPtrC text = iCombo.Edwin()->Text();
    return std::u16string(reinterpret_cast<const char16_t*>(text.Ptr()), text.Length());
  }
  void Type(TUint aCode) {
    const TKeyEvent key = {aCode, 0, 0, 0};
    iCombo.OfferKeyEventL(key, EEventKey);
  }

  CEikComboBox iCombo;
};

TEST_F(ComboBoxTest, KeysEditTheFieldWithinItsLimit) {
  CEikComboBoxField& field = *iCombo.Edwin();
  for (TUint code : {u'a', u'b', u'c'}) Type(code);
  EXPECT_EQ(Text(), u"abc");
  field.SetSelectionL(1, 3);  // "bc" selected
  Type(u'x');
  EXPECT_EQ(Text(), u"ax");
  EXPECT_EQ(field.CursorPos(), 2);
  for (TUint code : {u'1', u'2', u'3', u'4'}) Type(code);  // the limit of 5
  EXPECT_EQ(Text(), u"ax123");
  Type(EKeyLeftArrow);
  Type(8);
  EXPECT_EQ(Text(), u"ax13");
  Type(0x0D);  // no line breaks in the field
  Type(EKeyUpArrow);
  EXPECT_EQ(Text(), u"ax13");
  field.SetReadOnly(ETrue);
  Type(u'z');
  Type(8);
  EXPECT_EQ(Text(), u"ax13");
}

TEST_F(ComboBoxTest, FieldCallsClampToTheText) {
  CEikComboBoxField& field = *iCombo.Edwin();
  const TPtrC text(u"hello world");  // longer than the typing limit: set as it is
  iCombo.SetTextL(&text);
  EXPECT_EQ(field.TextLength(), 11);
  field.SetSelectionL(-4, 40);
  EXPECT_EQ(field.CursorPos(), 0);
  EXPECT_EQ(field.AnchorPos(), 11);
  field.DeleteL(9, 10);
  field.InsertL(-2, TPtrC(u">"));
  field.InsertL(99, TPtrC(u"<"));
  EXPECT_EQ(Text(), u">hello wor<");
  field.DeleteL(3, -1);
  iCombo.SetTextL(nullptr);
  field.HandleTextChangedL();
  EXPECT_EQ(field.AnchorPos(), 0);
  TBuf<4> buffer;
  iCombo.SetTextL(&text);
  iCombo.GetText(buffer);  // as much as it holds
  EXPECT_TRUE(buffer == TPtrC(u"hell"));
  // A failed set keeps the text.
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iCombo.SetTextL(&buffer));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(Text(), u"hello world");
}

TEST_F(ComboBoxTest, ArrayOwnership) {
  CDesC16ArrayFlat* owned = new CDesC16ArrayFlat(4);
  iCombo.SetArray(owned);  // deleted with the box or when replaced
  CDesC16ArrayFlat kept(4);
  iCombo.SetArray(&kept, CEikComboBox::EArrayNotOwned);
  EXPECT_EQ(iCombo.Array(), &kept);
  CEikComboBoxField unconstructed;
  EXPECT_FALSE(unconstructed.HasText());
  TRAPD(error, unconstructed.InsertL(0, TPtrC(u"a")));
  EXPECT_EQ(error, KErrNotReady);
}

}  // namespace
