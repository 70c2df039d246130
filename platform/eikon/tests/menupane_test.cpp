// Menu panes: placement on the screen, the observer's calls for taps,
// cascades, hot keys and cancels, a leaving observer, and the hot-key
// table.
#include <e32keys.h>
#include <eikchlst.h>
#include <eikenv_fixture.h>
#include <eikhkeyt.h>
#include <eikmenup.h>
#include <screen_helpers.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes every call; deletes the pane on a command, as the toolkit's
// observer does, unless it is told to leave.
class TRecordingObserver : public MEikMenuObserver {
public:
  void ProcessCommandL(TInt aCommandId) override {
    iCalls.push_back("command " + std::to_string(aCommandId));
    User::LeaveIfError(iError);
    delete *iPane;
    *iPane = nullptr;
  }
  void SetEmphasis(CCoeControl*, TBool) override {}
  void HandleAttemptDimmedSelectionL(TInt aCommandId) override {
    iCalls.push_back("dimmed " + std::to_string(aCommandId));
  }
  void RestoreMenuL(CCoeControl* aPane, TInt aResourceId, TMenuType) override {
    iCalls.push_back("restore " + std::to_string(aResourceId));
    static_cast<CEikMenuPane*>(aPane)->SetItemArray(Items({{31, 0, 0}}));
  }

  // A new array of items with (command, cascade, flags).
  static CEikMenuPane::CItemArray* Items(std::initializer_list<std::vector<TInt>> aItems) {
    CEikMenuPane::CItemArray* items = new CEikMenuPane::CItemArray;
    for (const std::vector<TInt>& each : aItems) {
      CEikMenuPaneItem* item = CEikMenuPaneItem::NewL();
      item->iData.iCommandId = each[0];
      item->iData.iCascadeId = each[1];
      item->iData.iFlags = each[2];
      items->AddItemL(item);
    }
    return items;
  }

  CEikMenuPane** iPane = nullptr;
  TInt iError = KErrNone;
  std::vector<std::string> iCalls;
};

class MenuPaneTest : public EikonAppUiTest {
protected:
  void SetUp() override {
    EikonAppUiTest::SetUp();
    iObserver.iPane = &iPane;
  }
  void TearDown() override {
    delete iPane;
    EikonAppUiTest::TearDown();
  }
  // A pane of the items shown at the point, capturing and on the stack.
  void Show(CEikMenuPane::CItemArray* aItems, const TPoint& aAt, const CEikHotKeyTable* aHotKeys = nullptr) {
    iPane = new CEikMenuPane(&iObserver);
    iPane->ConstructL(nullptr);
    iPane->SetItemArray(aItems);
    iPane->StartDisplayingMenuPane(aHotKeys, aAt, nullptr, 0);
    iPane->SetGloballyCapturing(ETrue);
    iPane->SetPointerCapture(ETrue);
    iAppUi->AddToStackL(iPane, 10, 0);
  }
  void Tap(const TPoint& aAt) {
    SimulatePen(iEnv->WsSession(), TRawEvent::EButton1Down, aAt.iX, aAt.iY);
    RunReady();
    SimulatePen(iEnv->WsSession(), TRawEvent::EButton1Up, aAt.iX, aAt.iY);
    RunReady();
  }
  void TapItem(const CEikMenuPane& aPane, TInt aIndex) {
    const TRect item = TEikMenuPaneLayout::ItemRect(aPane, aIndex);
    Tap(TPoint(item.iTl.iX + 5, item.iTl.iY + 5));
  }
  void Key(TUint aCode, TUint aModifiers = 0) {
    const TKeyEvent key = {aCode, 0, aModifiers, 0};
    iEnv->WsSession().SimulateKeyEvent(key);
    RunReady();
  }

  CEikMenuPane* iPane = nullptr;
  TRecordingObserver iObserver;
};

struct TPlaceCase {
  TPoint iAt;
  TInt iItems;
  TPoint iShownAt;
};

class PlaceTest : public MenuPaneTest, public ::testing::WithParamInterface<TPlaceCase> {};

// The pane keeps its top-left where it can and stays on the screen.
TEST_P(PlaceTest, StaysOnTheScreen) {
  CEikMenuPane::CItemArray* items = new CEikMenuPane::CItemArray;
  for (TInt i = 0; i < GetParam().iItems; ++i) items->AddItemL(CEikMenuPaneItem::NewL());
  Show(items, GetParam().iAt);
  EXPECT_EQ(iPane->PositionRelativeToScreen(), GetParam().iShownAt);
  ASSERT_EQ(TEikMenuPaneLayout::Shown().Count(), 1);
  EXPECT_EQ(TEikMenuPaneLayout::Shown()[0], iPane);
}

INSTANTIATE_TEST_SUITE_P(Points, PlaceTest,
                         ::testing::Values(TPlaceCase{TPoint(10, 20), 2, TPoint(10, 20)},
                                           TPlaceCase{TPoint(200, 310), 2, TPoint(120, 280)},
                                           TPlaceCase{TPoint(-50, -50), 1, TPoint(0, 0)},
                                           TPlaceCase{TPoint(0, 0), 20, TPoint(0, 0)},
                                           TPlaceCase{TPoint(KMaxTInt, KMinTInt), 0, TPoint(120, 0)}));

TEST_F(MenuPaneTest, ATapChoosesDimmedCascadeOrCommand) {
  Show(TRecordingObserver::Items({{11, 0, CEikMenuPaneItem::EDimmed}, {12, 30, 0}, {13, 0, 0}}), TPoint(0, 0));
  TapItem(*iPane, 0);
  TapItem(*iPane, 1);
  CEikMenuPane* cascade = TEikMenuPaneLayout::Cascade(*iPane);
  ASSERT_NE(cascade, nullptr);
  EXPECT_EQ(cascade->PositionRelativeToScreen(), TPoint(CEikMenuPane::KWidth, CEikMenuPane::KItemHeight));
  EXPECT_EQ(TEikMenuPaneLayout::Shown().Count(), 2);
  TapItem(*cascade, 0);
  EXPECT_EQ(iPane, nullptr);
  EXPECT_EQ(TEikMenuPaneLayout::Shown().Count(), 0);
  EXPECT_EQ(iObserver.iCalls, (std::vector<std::string>{"dimmed 11", "restore 30", "command 31"}));
}

// A tap outside cancels (command 0); a leave out of the observer keeps
// the pane; Escape cancels; a hot key reports its command.
TEST_F(MenuPaneTest, CancelLeaveAndHotKeys) {
  CEikHotKeyTable* keys = new CEikHotKeyTable;
  keys->AddItemL(13, 'a', EModifierCtrl);
  Show(TRecordingObserver::Items({{13, 0, 0}}), TPoint(0, 0), keys);
  iObserver.iError = KErrGeneral;
  Tap(TPoint(200, 300));
  TapItem(*iPane, 0);
  Key('b', EModifierCtrl);  // no such key
  Key(0x01, EModifierCtrl);
  ASSERT_NE(iPane, nullptr);
  iObserver.iError = KErrNone;
  Key(EKeyEscape);
  EXPECT_EQ(iPane, nullptr);
  EXPECT_EQ(iObserver.iCalls, (std::vector<std::string>{"command 0", "command 13", "command 13", "command 0"}));
  delete keys;
}

TEST_F(MenuPaneTest, ItemsCanGoWhileShown) {
  Show(TRecordingObserver::Items({{11, 0, 0}, {12, 0, 0}}), TPoint(0, 0));
  iPane->DeleteMenuItem(11);
  iPane->DeleteMenuItem(99);
  ASSERT_EQ(iPane->NumberOfItemsInPane(), 1);
  EXPECT_EQ(iPane->ItemDataByIndexL(0).iCommandId, 12);
  iPane->SetItemArray(nullptr);  // a pane without items shows empty
  EXPECT_EQ(iPane->NumberOfItemsInPane(), 0);
  TapItem(*iPane, 0);
  EXPECT_EQ(iObserver.iCalls, std::vector<std::string>{});
}

// Each row shows its item's text, grey for a dimmed item, and the key of
// its command at its right end; a row without a key shows none.
TEST_F(MenuPaneTest, RowsShowTheirTextsAndHotKeys) {
  CEikHotKeyTable* keys = new CEikHotKeyTable;
  keys->AddItemL(11, 'o', EModifierCtrl);
  CEikMenuPane::CItemArray* items = TRecordingObserver::Items({{11, 0, 0}, {12, 0, CEikMenuPaneItem::EDimmed}});
  items->At(0)->iData.iText = TPtrC16(u"Open");
  items->At(1)->iData.iText = TPtrC16(u"Save as");
  Show(items, TPoint(10, 40), keys);
  RunReady();
  const CFont& font = *iEnv->NormalFont();
  const TRgb white = KRgbWhite;
  const struct {
    TInt iIndex;
    const TText16* iText;
    TRgb iColour;
  } rows[] = {{0, u"Open", KRgbBlack}, {1, u"Save as", KRgbGray}};
  _LIT(KCtrlO, "Ctrl+O");
  const TInt keyWidth = font.TextWidthInPixels(KCtrlO);
  for (const auto& row : rows) {
    TRect text = TEikMenuPaneLayout::TextRect(*iPane, row.iIndex);
    const TRect key(TEikMenuPaneLayout::HotKeyTextRight(*iPane) - keyWidth, text.iTl.iY,
                    TEikMenuPaneLayout::HotKeyTextRight(*iPane), text.iBr.iY);
    text.iBr.iX = key.iTl.iX;
    EXPECT_TRUE(ScreenShowsText(text, TPtrC16(row.iText), font, row.iColour, white)) << "row " << row.iIndex;
    if (row.iIndex == 0) {
      EXPECT_TRUE(ScreenShowsText(key, KCtrlO, font, KRgbBlack, white));
    } else {
      EXPECT_TRUE(ScreenShowsText(key, KNullDesC, font, KRgbBlack, white).message() ==
                  std::string("the text leaves no ink"))
          << "no key text for a command without a key";
    }
  }
  delete iPane;
  iPane = nullptr;
  delete keys;
}

// The arrows move the highlight within the rows, Enter chooses as a tap
// does: a cascade opens, and its rows take the arrows until the left
// arrow closes it.
TEST_F(MenuPaneTest, ArrowsMoveAndEnterChooses) {
  Show(TRecordingObserver::Items({{11, 0, 0}, {12, 30, 0}, {13, 0, 0}}), TPoint(0, 0));
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*iPane), -1);
  Key(EKeyUpArrow);
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*iPane), 2) << "up from none: the last row";
  Key(EKeyDownArrow);
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*iPane), 2) << "held to the rows";
  Key(EKeyUpArrow);
  Key(EKeyEnter);
  CEikMenuPane* cascade = TEikMenuPaneLayout::Cascade(*iPane);
  ASSERT_NE(cascade, nullptr);
  Key(EKeyLeftArrow);
  EXPECT_EQ(TEikMenuPaneLayout::Cascade(*iPane), nullptr);
  Key(EKeyRightArrow);
  cascade = TEikMenuPaneLayout::Cascade(*iPane);
  ASSERT_NE(cascade, nullptr);
  Key(EKeyDownArrow);
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*cascade), 0);
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*iPane), 1) << "the outer pane keeps its row";
  Key(EKeyEnter);
  EXPECT_EQ(iPane, nullptr);
  EXPECT_EQ(iObserver.iCalls, (std::vector<std::string>{"restore 30", "restore 30", "command 31"}));
}

// Items numbered from 0, their texts "Item n", commands 100 + n.
CEikMenuPane::CItemArray* NumberedItems(TInt aCount) {
  CEikMenuPane::CItemArray* items = new CEikMenuPane::CItemArray;
  for (TInt i = 0; i < aCount; ++i) {
    CEikMenuPaneItem* item = CEikMenuPaneItem::NewL();
    item->iData.iCommandId = 100 + i;
    item->iData.iText.Format(TPtrC16(u"Item %d"), i);
    items->AddItemL(item);
  }
  return items;
}

// A pane of more items than the screen's rows fits the screen; its rows
// scroll to the highlight, whose row then shows its item and a tap there
// chooses it.
TEST_F(MenuPaneTest, APaneTallerThanTheScreenScrollsToItsHighlight) {
  const TInt count = 20;
  const TInt rows = 320 / CEikMenuPane::KItemHeight;
  Show(NumberedItems(count), TPoint(0, 26));
  EXPECT_EQ(iPane->Size().iHeight, rows * CEikMenuPane::KItemHeight);
  EXPECT_EQ(iPane->PositionRelativeToScreen(), TPoint(0, 0)) << "moved up to fit";
  EXPECT_TRUE(TEikMenuPaneLayout::ItemRect(*iPane, rows).IsEmpty()) << "no row shows the item after the last row";
  for (TInt i = 0; i < count; ++i) Key(EKeyDownArrow);
  EXPECT_EQ(TEikMenuPaneLayout::Highlight(*iPane), count - 1);
  EXPECT_EQ(TEikMenuPaneLayout::TopItem(*iPane), count - rows);
  const TRect last(0, (rows - 1) * CEikMenuPane::KItemHeight, iPane->Size().iWidth, rows * CEikMenuPane::KItemHeight);
  EXPECT_EQ(TEikMenuPaneLayout::ItemRect(*iPane, count - 1), last);
  EXPECT_TRUE(TEikMenuPaneLayout::ItemRect(*iPane, 0).IsEmpty()) << "scrolled out at the top";
  RunReady();
  const TRect text(CEikMenuPane::KTextLeft, last.iTl.iY + 1, last.iBr.iX - CEikMenuPane::KCascadeRoom, last.iBr.iY - 1);
  EXPECT_TRUE(
      ScreenShowsText(text, TPtrC16(u"Item 19"), *iEnv->NormalFont(), KRgbBlack, CEikPopoutList::HighlightColor()));
  const TRect first(0, 0, iPane->Size().iWidth, CEikMenuPane::KItemHeight);
  const TRect firstText(CEikMenuPane::KTextLeft, 1, first.iBr.iX - CEikMenuPane::KCascadeRoom, first.iBr.iY - 1);
  EXPECT_TRUE(ScreenShowsText(firstText, TPtrC16(u"Item 4"), *iEnv->NormalFont(), KRgbBlack, KRgbWhite));
  for (TInt i = 0; i < rows; ++i) Key(EKeyUpArrow);
  EXPECT_EQ(TEikMenuPaneLayout::TopItem(*iPane), count - rows - 1) << "up scrolls once the highlight is at the top";
  Tap(TPoint(50, 5));
  EXPECT_EQ(iObserver.iCalls, std::vector<std::string>{"command 103"}) << "the first row's item";
}

// A text too long for the screen is cut before the gap to its hot key's
// text, which stays whole inside the pane, before the cascade room.
TEST_F(MenuPaneTest, ALongTextIsCutBeforeItsHotKey) {
  CEikHotKeyTable* keys = new CEikHotKeyTable;
  keys->AddItemL(100, 'o', EModifierCtrl);
  CEikMenuPane::CItemArray* items = NumberedItems(1);
  items->At(0)->iData.iText = TPtrC16(u"Open the file that was opened before the last one that was opened");
  Show(items, TPoint(30, 40), keys);
  RunReady();
  EXPECT_EQ(iPane->PositionRelativeToScreen(), TPoint(0, 40));
  EXPECT_EQ(iPane->Size().iWidth, 240) << "as wide as the screen";
  const CFont& font = *iEnv->NormalFont();
  _LIT(KCtrlO, "Ctrl+O");
  const TInt keyRight = 240 - CEikMenuPane::KCascadeRoom;
  const TRect key(keyRight - font.TextWidthInPixels(KCtrlO), 41, keyRight, 59);
  EXPECT_EQ(TEikMenuPaneLayout::HotKeyRect(*iPane, 0), key);
  EXPECT_TRUE(ScreenShowsText(key, KCtrlO, font, KRgbBlack, KRgbWhite));
  const TRect text = TEikMenuPaneLayout::TextRect(*iPane, 0);
  EXPECT_EQ(text.iBr.iX, key.iTl.iX - font.TextWidthInPixels(TPtrC16(u"  ")));
  const TPtrC shown = TEikMenuPaneLayout::TextShown(*iPane, 0);
  EXPECT_LT(shown.Length(), items->At(0)->iData.iText.Length());
  EXPECT_GT(shown.Length(), 0);
  EXPECT_EQ(shown, items->At(0)->iData.iText.Left(shown.Length())) << "its start";
  EXPECT_LE(font.TextWidthInPixels(shown), text.Width());
  EXPECT_GT(font.TextWidthInPixels(items->At(0)->iData.iText.Left(shown.Length() + 1)), text.Width())
      << "as much as fits";
  EXPECT_TRUE(ScreenShowsText(TRect(text.iTl, TPoint(key.iTl.iX, text.iBr.iY)), shown, font, KRgbBlack, KRgbWhite));
  delete iPane;
  iPane = nullptr;
  delete keys;
}

// A cascade opens beside its pane at its row's top: on the right where
// it fits, else on the left, never over the pane.
TEST_F(MenuPaneTest, ACascadeOpensBesideItsPane) {
  const struct {
    const char* iName;
    TPoint iAt;
    TInt iCascadeX;  // from the pane's left
  } rows[] = {
      {"room on the right", TPoint(0, 0), CEikMenuPane::KWidth},
      {"at the screen's right edge", TPoint(240, 60), -CEikMenuPane::KWidth},
  };
  for (const auto& row : rows) {
    Show(TRecordingObserver::Items({{11, 0, 0}, {12, 30, 0}}), row.iAt);
    TapItem(*iPane, 1);
    const CEikMenuPane* cascade = TEikMenuPaneLayout::Cascade(*iPane);
    ASSERT_NE(cascade, nullptr) << row.iName;
    const TRect pane(iPane->PositionRelativeToScreen(), iPane->Size());
    const TRect shown(cascade->PositionRelativeToScreen(), cascade->Size());
    EXPECT_EQ(shown.iTl, TPoint(pane.iTl.iX + row.iCascadeX, pane.iTl.iY + CEikMenuPane::KItemHeight)) << row.iName;
    EXPECT_FALSE(shown.Intersects(pane)) << row.iName;
    TapItem(*cascade, 0);
    EXPECT_EQ(iPane, nullptr) << row.iName;
  }
  EXPECT_EQ(iObserver.iCalls, (std::vector<std::string>{"restore 30", "command 31", "restore 30", "command 31"}));
}

// A cascade's mark is an arrow pointing right: its columns of ink get
// shorter by two pixels from the left. A row without a cascade has none.
TEST_F(MenuPaneTest, ACascadeIsMarkedByAnArrow) {
  Show(TRecordingObserver::Items({{11, 0, 0}, {12, 30, 0}}), TPoint(10, 40));
  RunReady();
  // The heights of the columns of ink in the row's cascade room.
  const auto mark = [this](TInt aIndex) {
    const TRect row = TEikMenuPaneLayout::ItemRect(*iPane, aIndex);
    std::vector<TInt> columns;
    for (TInt x = row.iBr.iX - CEikMenuPane::KCascadeRoom; x < row.iBr.iX - 1; ++x) {
      TInt ink = 0;
      for (TInt y = row.iTl.iY + 1; y < row.iBr.iY - 1; ++y) ink += ScreenPixel(x, y) == KRgbBlack;
      if (ink > 0) columns.push_back(ink);
    }
    return columns;
  };
  EXPECT_EQ(mark(1), (std::vector<TInt>{9, 7, 5, 3, 1}));
  EXPECT_EQ(mark(0), std::vector<TInt>{});
  const TRect arrow = TEikMenuPaneLayout::CascadeMarkRect(*iPane, 1);
  EXPECT_EQ(arrow.Size(), TSize(5, 9));
  EXPECT_EQ(ScreenPixel(arrow.iTl.iX, arrow.iTl.iY), KRgbBlack) << "the rectangle the layout gives";
}

// The table keeps duplicates; a letter matches in either case and as
// the control character that Ctrl with it makes.
TEST(HotKeyTableTest, KeysOfCommands) {
  CEikHotKeyTable table;
  table.AddItemL(1, 'a', EModifierCtrl);
  table.AddItemL(2, 'a', EModifierCtrl);
  table.AddItemL(1, '1', EModifierShift | 0x1);
  EXPECT_EQ(table.CommandIdFromHotKey('A', EModifierCtrl), 1);
  EXPECT_EQ(table.CommandIdFromHotKey(0x01, EModifierCtrl), 1);
  EXPECT_EQ(table.CommandIdFromHotKey('a', 0), 0);
  EXPECT_EQ(table.CommandIdFromHotKey('1', EModifierShift), 1);
  table.RemoveItem(1);
  EXPECT_EQ(table.CommandIdFromHotKey('a', EModifierCtrl), 2);
  TInt keycode = 0;
  TInt modifiers = 0;
  EXPECT_TRUE(table.HotKeyFromCommandId(2, keycode, modifiers));
  EXPECT_EQ(keycode, 'a');
  EXPECT_FALSE(table.HotKeyFromCommandId(1, keycode, modifiers));
  EXPECT_EQ(table.Count(), 1);
}

// A key chooses a command only as the key it is with the modifiers it has:
// Enter, Backspace and Tab are the control characters of M, H and I, which
// they stand for only with Ctrl held.
TEST(HotKeyTableTest, AKeyIsItsLetterOnlyWithCtrl) {
  CEikHotKeyTable table;
  table.AddItemL(1, 'M', 0);
  table.AddItemL(2, 'H', 0);
  table.AddItemL(3, 'I', 0);
  table.AddItemL(4, 'M', EModifierCtrl);
  const struct {
    const char* iKey;
    TInt iCode;
    TInt iModifiers;
    TInt iCommand;
  } rows[] = {
      {"Enter", EKeyEnter, 0, 0},
      {"Backspace", EKeyBackspace, 0, 0},
      {"Tab", EKeyTab, 0, 0},
      {"Shift+Enter", EKeyEnter, EModifierShift, 0},
      {"m", 'm', 0, 1},
      {"H", 'H', 0, 2},
      {"i", 'i', 0, 3},
      {"Ctrl+m", 'm', EModifierCtrl, 4},
      {"Ctrl+M as its control character", 0x0D, EModifierCtrl, 4},
      {"Ctrl+H as its control character", 0x08, EModifierCtrl, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(table.CommandIdFromHotKey(row.iCode, row.iModifiers), row.iCommand) << row.iKey;
}

}  // namespace
