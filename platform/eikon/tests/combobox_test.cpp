// The combo box: its one-line editor typed into within the limit, text set
// and read by code, the array it owns or not, and the editor inside the
// border taking the box's focus and taps.
#include <active_helpers.h>
#include <e32keys.h>
#include <eikcmbox.h>
#include <eikenv.h>
#include <gtest/gtest.h>
#include <w32std.h>

#include <memory>
#include <string>

namespace {

// A combo box in a window of its own, as a control would make it.
class CWindowedComboBox : public CEikComboBox {
public:
  void ConstructL(TInt aTextLimit) {
    CreateWindowL();
    CEikComboBox::ConstructL(200, aTextLimit, 40);
  }
};

class ComboBoxTest : public SchedulerTest {
protected:
  void SetUp() override {
    SchedulerTest::SetUp();
    iEnv = new CEikonEnv;
    iEnv->ConstructL();
    iCombo = std::make_unique<CWindowedComboBox>();
    iCombo->ConstructL(5);
  }
  void TearDown() override {
    iCombo.reset();
    delete iEnv;
    SchedulerTest::TearDown();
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

  CEikonEnv* iEnv = nullptr;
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

// The editor fills the box within its border, has the focus while the box
// has it, and a tap in the box places its caret.
TEST_F(ComboBoxTest, TheEditorLiesInsideTheBorder) {
  iCombo->SetBorder(TGulBorder::EPlainOutline);
  iCombo->SetExtent(TPoint(0, 0), TSize(100, 24));
  const CEikEdwin& edwin = *iCombo->Edwin();
  EXPECT_EQ(edwin.Position(), TPoint(1, 1));
  EXPECT_EQ(edwin.Size(), TSize(98, 22));
  EXPECT_EQ(iCombo->CountComponentControls(), 1);
  EXPECT_EQ(iCombo->ComponentControl(0), &edwin);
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

}  // namespace
