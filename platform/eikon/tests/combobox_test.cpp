// The combo box: its one-line editor typed into within the limit, text set
// and read by code, the array it owns or not, and the editor inside the
// border taking the box's focus and taps.
#include <e32keys.h>
#include <eikcmbox.h>
#include <eikenv_fixture.h>
#include <gtest/gtest.h>
#include <w32std.h>

#include <screen_helpers.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A combo box in a window of its own, as a control would make it.
class CWindowedComboBox : public CEikComboBox {
public:
  void ConstructL(TInt aTextLimit) {
    CreateWindowL();
    CEikComboBox::ConstructL(200, aTextLimit, 40);
  }
};

class ComboBoxTest : public EikonEnvTest {
protected:
  void SetUp() override {
    EikonEnvTest::SetUp();
    iCombo = std::make_unique<CWindowedComboBox>();
    iCombo->ConstructL(5);
  }
  void TearDown() override {
    iCombo.reset();
    EikonEnvTest::TearDown();
  }
  std::u16string Text() const {
    TBuf<32> text;
    iCombo->GetText(text);
    return std::u16string(reinterpret_cast<const char16_t*>(text.Ptr()), text.Length());
  }
  void Type(TUint aCode) {
    const TKeyEvent key = {aCode, 0, 0, 0};
    iCombo->OfferKeyEventL(key, EEventKey);
  }

  std::unique_ptr<CWindowedComboBox> iCombo;
};

TEST_F(ComboBoxTest, KeysEditOneLineWithinTheLimit) {
  CEikEdwin& edwin = *iCombo->Edwin();
  for (TUint code : {u'a', u'b', u'c'}) Type(code);
  EXPECT_EQ(Text(), u"abc");
  edwin.SetSelectionL(1, 3);  // "bc" selected
  Type(u'x');
  EXPECT_EQ(Text(), u"ax");
  EXPECT_EQ(edwin.CursorPos(), 2);
  for (TUint code : {u'1', u'2', u'3', u'4'}) Type(code);  // the limit of 5
  EXPECT_EQ(Text(), u"ax123");
  Type(EKeyLeftArrow);
  Type(8);
  EXPECT_EQ(Text(), u"ax13");
  Type(0x0D);  // no line breaks in the field
  Type(EKeyUpArrow);
  EXPECT_EQ(Text(), u"ax13");
  edwin.SetReadOnly(ETrue);
  Type(u'z');
  Type(8);
  EXPECT_EQ(Text(), u"ax13");
}

TEST_F(ComboBoxTest, CodeSetsTheTextAsItStands) {
  CEikEdwin& edwin = *iCombo->Edwin();
  const TPtrC text(u"hello world");  // longer than the typing limit: set as it is
  iCombo->SetTextL(&text);
  EXPECT_EQ(edwin.TextLength(), 11);
  edwin.SetSelectionL(-4, 40);
  EXPECT_EQ(edwin.CursorPos(), 0);
  EXPECT_EQ(edwin.Selection().iAnchorPos, 11);
  iCombo->SetTextL(nullptr);
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(edwin.Selection().iAnchorPos, 0);
  TBuf<4> buffer;
  iCombo->SetTextL(&text);
  iCombo->GetText(buffer);  // as much as it holds
  EXPECT_TRUE(buffer == TPtrC(u"hell"));
  // A failed set keeps the text: one longer than the document has room for.
  const std::u16string longer(1000, u'x');
  const TPtrC longerText(longer.data(), TInt(longer.size()));
  __UHEAP_FAILNEXT(1);
  TRAPD(error, iCombo->SetTextL(&longerText));
  __UHEAP_RESET;
  EXPECT_EQ(error, KErrNoMemory);
  EXPECT_EQ(Text(), u"hello world");
}

TEST_F(ComboBoxTest, ArrayOwnership) {
  CDesC16ArrayFlat* owned = new CDesC16ArrayFlat(4);
  iCombo->SetArray(owned);  // deleted with the box or when replaced
  CDesC16ArrayFlat kept(4);
  iCombo->SetArray(&kept, CEikComboBox::EArrayNotOwned);
  EXPECT_EQ(iCombo->Array(), &kept);
  iCombo.reset();  // the kept array stays
  EXPECT_EQ(kept.Count(), 0);
}

// The editor fills the box within its border but for the button at the
// right, has the focus while the box has it, and a tap in the box places
// its caret.
TEST_F(ComboBoxTest, TheEditorLiesInsideTheBorder) {
  iCombo->SetBorder(TGulBorder::EPlainOutline);
  iCombo->SetExtent(TPoint(0, 0), TSize(100, 24));
  const CEikEdwin& edwin = *iCombo->Edwin();
  EXPECT_EQ(edwin.Position(), TPoint(1, 1));
  EXPECT_EQ(edwin.Size(), TSize(98 - CEikComboBox::KButtonWidth, 22));
  ASSERT_EQ(iCombo->CountComponentControls(), 2);
  EXPECT_EQ(iCombo->ComponentControl(0), &edwin);
  const CCoeControl& button = *iCombo->ComponentControl(1);
  EXPECT_EQ(button.Position(), TPoint(99 - CEikComboBox::KButtonWidth, 1));
  EXPECT_EQ(button.Size(), TSize(CEikComboBox::KButtonWidth, 22));
  iCombo->SetFocus(ETrue);
  EXPECT_TRUE(edwin.IsFocused());
  iCombo->SetFocus(EFalse);
  EXPECT_FALSE(edwin.IsFocused());
  for (TUint code : {u'a', u'b', u'c'}) Type(code);
  const TInt x = 1 + edwin.TextLayout()->TextWidth(0, 1) + 1;
  TPointerEvent event = {TPointerEvent::EButton1Down, 0, TPoint(x, 10), TPoint()};
  iCombo->HandlePointerEventL(event);
  EXPECT_EQ(edwin.CursorPos(), 1);
}

// A combo box on the screen at (20, 100), 100x24, over three items, with
// the focus, the keys (on the control stack) and a record of its focus
// changes: 1 gained, 0 lost.
class CShownComboBox : public CEikComboBox {
public:
  void ConstructL() {
    CreateWindowL();
    CEikComboBox::ConstructL(200, 40, 40);
    iItems = new (ELeave) CDesC16ArrayFlat(4);
    for (const char16_t* item : {u"one", u"two", u"three"}) iItems->AppendL(TPtrC(item));
    SetArray(iItems, EArrayNotOwned);
    SetExtent(TPoint(20, 100), TSize(100, 24));
    ActivateL();
    SetFocus(ETrue);
    iFocus.clear();
  }
  ~CShownComboBox() { delete iItems; }
  std::vector<TBool> iFocus;
  CDesC16ArrayFlat* iItems = nullptr;

protected:
  void FocusChanged(TDrawNow aDrawNow) override {
    iFocus.push_back(IsFocused());
    CEikComboBox::FocusChanged(aDrawNow);
  }
};

class ComboBoxDropDownTest : public EikonEnvTest {
protected:
  void SetUp() override {
    EikonEnvTest::SetUp();
    MakeAppUi();
    iCombo = std::make_unique<CShownComboBox>();
    iCombo->ConstructL();
    iAppUi->AddToStackL(iCombo.get());
    RunReady();
  }
  void TearDown() override {
    iCombo.reset();
    EikonEnvTest::TearDown();
  }
  // A key press as the window server reports it: down, key, up.
  void Press(TUint aCode, TInt aScanCode) {
    TRawEvent raw;
    raw.Set(TRawEvent::EKeyDown, aScanCode);
    iEnv->WsSession().SimulateRawEvent(raw);
    iEnv->WsSession().SimulateKeyEvent(TKeyEvent{aCode, aScanCode, 0, 0});
    raw.Set(TRawEvent::EKeyUp, aScanCode);
    iEnv->WsSession().SimulateRawEvent(raw);
    RunReady();
  }
  std::u16string Text() const {
    TBuf<32> text;
    iCombo->GetText(text);
    return std::u16string(reinterpret_cast<const char16_t*>(text.Ptr()), text.Length());
  }
  TPoint Row(TInt aRow) const { return PopoutRowEnd(iCombo->DropDown(), aRow); }

  std::unique_ptr<CShownComboBox> iCombo;
};

// A tap on the button drops the list down under the box, where it shows
// in front with its highlight; the list has the focus meanwhile, and a tap
// on a row sets the text to the row's item and gives the focus back.
TEST_F(ComboBoxDropDownTest, ATapOnTheButtonOpensATapOnARowPicks) {
  const TPtrC two(u"two");
  iCombo->SetTextL(&two);
  Tap(TPoint(60, 112));  // the text: no list
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  Tap(TPoint(120 - CEikComboBox::KButtonWidth / 2, 112));
  ASSERT_TRUE(iCombo->IsDropDownOpen());
  const CEikPopoutList& list = *iCombo->DropDown();
  EXPECT_EQ(list.PositionRelativeToScreen(), TPoint(20, 124));
  EXPECT_EQ(list.Size(), TSize(100, 3 * CEikPopoutList::KRowHeight + 2 * CEikPopoutList::KFrame));
  EXPECT_EQ(list.Highlight(), 1) << "the item of the text";
  EXPECT_EQ(ScreenPixel(Row(1).iX, Row(1).iY - 8), PopoutHighlightOnScreen()) << "the highlight shows";
  EXPECT_EQ(ScreenPixel(Row(0).iX, Row(0).iY - 8), KRgbWhite);
  EXPECT_EQ(iCombo->iFocus, std::vector<TBool>{EFalse});
  const TPoint three = Row(2);
  Tap(three);
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  EXPECT_EQ(Text(), u"three");
  EXPECT_EQ(iCombo->Edwin()->CursorPos(), 5);
  EXPECT_EQ(iCombo->iFocus, (std::vector<TBool>{EFalse, ETrue}));
  EXPECT_EQ(ScreenPixel(three.iX, three.iY - 8), KRgbWhite) << "the list has gone from the screen";
}

// Enter opens the list, which then takes every key: up and down move its
// highlight, Enter picks, Escape closes it with the text as it was; a tap
// outside it, on the box too, closes it and goes nowhere else.
TEST_F(ComboBoxDropDownTest, TheOpenListTakesTheKeysAndThePen) {
  Press(EKeyEnter, 3);
  ASSERT_TRUE(iCombo->IsDropDownOpen());
  EXPECT_EQ(iCombo->DropDown()->Highlight(), 0);
  Press(EKeyDownArrow, 0x11);
  Press(u'x', 0);  // not for the text
  EXPECT_EQ(iCombo->DropDown()->Highlight(), 1);
  Press(EKeyEnter, 3);
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  EXPECT_EQ(Text(), u"two");
  Press(EKeyEnter, 3);
  EXPECT_EQ(iCombo->DropDown()->Highlight(), 1);
  Press(EKeyEscape, 4);
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  EXPECT_EQ(Text(), u"two");
  Press(EKeyEnter, 3);
  Tap(TPoint(30, 112));  // would put the caret at the text's start
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  EXPECT_EQ(iCombo->Edwin()->CursorPos(), 3);
  EXPECT_EQ(iCombo->iFocus, (std::vector<TBool>{EFalse, ETrue, EFalse, ETrue, EFalse, ETrue}));
  Press(u'y', 0);  // the text's again
  EXPECT_EQ(Text(), u"twoy");
}

// The focus moving on from the box while its list shows closes the list
// for good: the focus stays where it went. No items, no list.
TEST_F(ComboBoxDropDownTest, TheFocusMovingOnClosesTheList) {
  Press(EKeyEnter, 3);
  ASSERT_TRUE(iCombo->IsDropDownOpen());
  iCombo->PrepareForFocusLossL();
  EXPECT_FALSE(iCombo->IsDropDownOpen());
  Tap(TPoint(60, 112));
  EXPECT_EQ(iCombo->iFocus, std::vector<TBool>{EFalse});
  iCombo->SetFocus(ETrue);
  iCombo->iItems->Reset();
  Tap(TPoint(120 - CEikComboBox::KButtonWidth / 2, 112));
  Press(EKeyEnter, 3);
  EXPECT_FALSE(iCombo->IsDropDownOpen());
}

}  // namespace
