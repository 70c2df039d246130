// The input widgets together in one frame of the client area: a list of
// 10,000 items, a text field with echo, a wrapping text area, a choice and
// a combo. The user taps and types, Java hears of it through the posted
// events, and the widgets hold what the user chose and wrote.
#include <e32keys.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "choicepeer.h"
#include "combopeer.h"
#include "framepeer.h"
#include "listhelpers.h"
#include "listpeer.h"
#include "peerfixture.h"
#include "texthelpers.h"
#include "textpeers.h"

namespace {

TEST_F(PeerTest, InputWidgetsInAFrameTappedAndTyped) {
  Fakes().property = [](const TDesC16& aName, TStringCallback aCallback, void* aUserData) {
    if (Str(aName) != u"line.separator") return;
    const TPtrC separator(u"\r\n");
    aCallback(&separator, 0, aUserData);
  };
  const TInt top = KClientTop;
  CFramePeer* frame = ClientAreaFrame();

  CQikListPeer* list = new CQikListPeer(frame, 0x20000);
  list->ConstructL();
  list->setBounds(10, 10, 200, 100);  // four rows of 25
  list->setMultipleMode(1);
  for (TInt i = 0; i < 10000; ++i) {
    TBuf<16> text;
    text.Format(TPtrC(u"item %d"), i);
    list->add(&text, i);
  }
  CTextFieldPeer* field = new CTextFieldPeer(frame, 0);
  field->ConstructL();
  field->setBounds(10, 116, 200, 24);
  CTextAreaPeer* area = new CTextAreaPeer(frame, 0x20100);  // wrapping, a vertical bar
  area->ConstructL();
  area->setBounds(10, 146, 200, 60);
  CChoicePeer* choice = new CChoicePeer(frame);
  choice->ConstructL();
  choice->setBounds(10, 212, 100, 20);
  for (const char16_t* item : {u"red", u"green", u"blue"}) {
    const TPtrC text(item);
    choice->add(&text, choice->items()->Count());
  }
  CComboPeer* combo = new CComboPeer(frame, 0x800);
  combo->ConstructL();
  combo->setBounds(10, 240, 100, 24);
  for (const char16_t* item : {u"one", u"two"}) {
    const TPtrC text(item);
    combo->add(&text, combo->items()->Count());
  }

  CComponentPeer* const peers[] = {list, field, area, choice, combo};
  const char* const names[] = {"list", "field", "area", "choice", "combo"};
  ShowInFrame(frame, peers, names);

  // A key that Java leaves to the control, offered as the window server
  // offers it.
  const auto type = [](CCoeControl* aControl, const std::u16string& aText) {
    for (const char16_t c : aText) {
      const TKeyEvent key = {TUint(c), 0, 0, 0};
      aControl->OfferKeyEventL(key, EEventKey);
    }
  };
  Tap(50, top + 10 + 30);  // list row 1
  list->setTopItemIndex(9996);
  Tap(50, top + 10 + 80);  // the last row: item 9999
  field->SetEchoCharL('*');
  Tap(20, top + 128);
  type(field, u"secret");
  TPtrC areaText(u"first line\nsecond line, long enough to wrap in the area");
  area->setText(&areaText);
  Tap(11, top + 152);  // the area's first line, at its start
  type(area, u"x");
  const TKeyEvent enter = {EKeyEnter, 3, 0, 0};
  area->OfferKeyEventL(enter, EEventKey);
  Tap(50, top + 222);  // opens the choice
  const TKeyEvent down = {EKeyDownArrow, 0, 0, 0};
  choice->processKeyEventL(down, EEventKey);
  Tap(50, top + 222);  // picks green
  Tap(50, top + 250);  // the combo takes the focus
  for (const char16_t c : std::u16string(u"hi")) {
    const TKeyEvent key = {TUint(c), 0, 0, 0};
    combo->combo()->OfferKeyEventL(key, EEventKey);  // Java hears the key first
    combo->processKeyEventL(key, EEventKey);         // and leaves it to the combo box
  }
  Dispatch();

  const std::string calls = TakeCalls();
  // Each user change of a text posts one text-modify event; each key of the
  // combo reaches Java first, then the combo box posts its character event.
  EXPECT_EQ(CallsOf(calls, {"ListCallback(", "ChoiceCallback(", "ComboCallback(", "TextModifyCallback(",
                            "ControlKeyCallback(combo"}),
            "ListCallback(list,1,1) ListCallback(list,9999,1) "
            "TextModifyCallback(field) TextModifyCallback(field) TextModifyCallback(field) "
            "TextModifyCallback(field) TextModifyCallback(field) TextModifyCallback(field) "
            "TextModifyCallback(area) TextModifyCallback(area) ChoiceCallback(choice,1) "
            "ControlKeyCallback(combo,1,104,72,0) ControlKeyCallback(combo,2,104,72,0) ComboCallback(combo,1) "
            "ControlKeyCallback(combo,1,105,73,0) ControlKeyCallback(combo,2,105,73,0) ComboCallback(combo,1) ");
  for (const char* call :
       {"PointerCallback(field", "PointerCallback(area", "ControlKeyCallback(field", "ControlKeyCallback(area"}) {
    EXPECT_NE(calls.find(call), std::string::npos) << call << " in " << calls;
  }

  EXPECT_EQ(list->getSelectionCount(), 2);
  int selected[3] = {-1, -1, -1};
  list->getSelectionIndices(selected, 3);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 9999);
  EXPECT_EQ(selected[2], -1);
  EXPECT_EQ(JavaText(field), u"secret");
  EXPECT_EQ(Shown(field), u"******");
  EXPECT_EQ(JavaText(area), u"x\r\nfirst line\r\nsecond line, long enough to wrap in the area");
  EXPECT_EQ(area->getLineCount(), 3);  // explicit breaks only
  EXPECT_GT(area->TextLayout()->NumFormattedLines(), 3) << "the long line wraps";
  EXPECT_NE(area->getVerticalBar(), nullptr);
  EXPECT_EQ(choice->getSelectionIndex(), 1);
  TBuf<8> text;
  combo->getText(&text);
  EXPECT_TRUE(text == TPtrC(u"hi"));
  EXPECT_TRUE(combo->combo()->IsFocused());

  RunReady();  // the redraws the edits asked for
  CFbsBitmap screen;
  ASSERT_EQ(CopyScreen(screen), KErrNone);
  const std::string path = ::testing::TempDir() + "input_widgets_screen.png";
  EXPECT_TRUE(WritePng(screen, path));
  std::printf("screen written to %s\n", path.c_str());

  for (CComponentPeer* peer : peers) Dispose(peer);
  Dispose(frame);
}

}  // namespace
