#include <gtest/gtest.h>

#include <string>

#include "choicepeer.h"
#include "combopeer.h"
#include "framepeer.h"
#include "listhelpers.h"
#include "listpeer.h"
#include "peerfixture.h"

namespace {

// A frame in the client area with a list of 10,000 items, a choice and a
// combo: the user taps and types, Java hears of it through the posted
// events, and the widgets hold what the user chose and wrote.
TEST_F(PeerTest, ListChoiceAndComboInAFrame) {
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
  CChoicePeer* choice = new CChoicePeer(frame);
  choice->ConstructL();
  choice->setBounds(10, 120, 100, 20);
  for (const char16_t* item : {u"red", u"green", u"blue"}) {
    const TPtrC text(item);
    choice->add(&text, choice->items()->Count());
  }
  CComboPeer* combo = new CComboPeer(frame, 0x800);
  combo->ConstructL();
  combo->setBounds(10, 150, 100, 24);
  for (const char16_t* item : {u"one", u"two"}) {
    const TPtrC text(item);
    combo->add(&text, combo->items()->Count());
  }

  CComponentPeer* const peers[] = {list, choice, combo};
  const char* const names[] = {"list", "choice", "combo"};
  for (TInt i = 0; i < 3; ++i) Bind(peers[i], names[i]);
  Bind(frame, "frame");
  frame->setVisible(1);
  for (CComponentPeer* peer : peers) peer->setVisible(1);
  RunReady();
  TakeCalls();

  const auto tap = [this](TInt aX, TInt aY) {
    Pen(TRawEvent::EButton1Down, aX, aY);
    Pen(TRawEvent::EButton1Up, aX, aY);
  };
  tap(50, top + 10 + 30);  // list row 1
  list->setTopItemIndex(9996);
  tap(50, top + 10 + 80);  // the last row: item 9999
  tap(50, top + 125);      // opens the choice
  const TKeyEvent down = {0xF80A, 0, 0, 0};
  choice->processKeyEventL(down, EEventKey);
  tap(50, top + 125);  // picks green
  tap(50, top + 160);  // the combo takes the focus
  for (TUint character : {u'h', u'i'}) {
    const TKeyEvent key = {character, 0, 0, 0};
    combo->combo()->OfferKeyEventL(key, EEventKey);  // Java hears the key first
    combo->processKeyEventL(key, EEventKey);         // and leaves it to the combo box
  }
  Dispatch();

  const std::string events =
      CallsOf(TakeCalls(), {"ListCallback(", "ChoiceCallback(", "ComboCallback(", "ControlKeyCallback(combo"});
  // Each key reaches Java first, then the combo box posts its character event.
  EXPECT_EQ(events,
            "ListCallback(list,1,1) ListCallback(list,9999,1) ChoiceCallback(choice,1) "
            "ControlKeyCallback(combo,1,104,72,0) ControlKeyCallback(combo,2,104,72,0) ComboCallback(combo,1) "
            "ControlKeyCallback(combo,1,105,73,0) ControlKeyCallback(combo,2,105,73,0) ComboCallback(combo,1) ");
  EXPECT_EQ(list->getSelectionCount(), 2);
  int selected[3] = {-1, -1, -1};
  list->getSelectionIndices(selected, 3);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(selected[1], 9999);
  EXPECT_EQ(selected[2], -1);
  EXPECT_EQ(choice->getSelectionIndex(), 1);
  TBuf<8> text;
  combo->getText(&text);
  EXPECT_TRUE(text == TPtrC(u"hi"));
  EXPECT_TRUE(combo->combo()->IsFocused());

  for (CComponentPeer* peer : peers) Dispose(peer);
  Dispose(frame);
}

}  // namespace
