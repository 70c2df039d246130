// Menus: the UIQ commands of a frame's menu bar and its menus, the panes
// that popup menus show, and routing back to the items.
#include <e32keys.h>
#include <eikhkeyt.h>
#include <eikmenup.h>
#include <gtest/gtest.h>
#include <kivaddress.h>

#include <string>
#include <vector>

#include "displayfixture.h"
#include "framepeer.h"
#include "menufixture.h"
#include "menuitempeer.h"
#include "menupeer.h"

namespace {

// ---- the commands of a menu

struct TCommandCase {
  const char* iName;
  // Items of the File menu, by their texts: "-" a separator (named s1, s2,
  // ...), "A*" a selected check item, "A~" a disabled item, "A>" a
  // cascade into an empty menu, "A>X" into a menu holding X.
  std::vector<const char*> iItems;
  // The menu's commands (those of a named group), in list order.
  const char* iCommands;
};

const TCommandCase KCommandCases[] = {
    {"SeparatorStartsAGroup", {"A", "-", "B", "C"}, "A:A | B:B,group=s1 | C:C,group=s1"},
    {"LeadingSeparator", {"-", "A"}, "s1: ,group=s1 | A:A,group=s1"},
    {"TrailingSeparator", {"A", "-"}, "A:A | s1+1: ,group=s1+1"},
    {"TwoSeparators", {"A", "-", "-", "B"}, "A:A | s1: ,group=s1 | B:B,group=s2"},
    {"CheckAndDisabled", {"A*", "B~", "C!"}, "A:A,checked | B:B,dimmed | C:C,checkbox"},
    {"Cascades", {"A>", "B>X"}, "A:A | B:B,link=B> | X:X,named=B>"},
};

class MenuCommandTest : public MenuTest, public ::testing::WithParamInterface<TCommandCase> {};

TEST_P(MenuCommandTest, RegistersTheItemsAsCommands) {
  CMenuPeer* file = Title("File");
  int separators = 0;
  for (const char* text : GetParam().iItems) {
    const std::string spec = text;
    if (spec == "-") {
      const std::string name = "s" + std::to_string(++separators);
      CMenuItemPeer* separator = Item(file, name.c_str(), KStyleSeparator);
      iNames[separator->GetId() + 1] = name + "+1";
      continue;
    }
    const std::string label = spec.substr(0, 1);
    const char kind = spec.size() > 1 ? spec[1] : 0;
    CMenuItemPeer* item = Item(file, label.c_str(), kind == '*' || kind == '!' ? KStyleCheck : 0);
    if (kind == '*') item->setSelection(1);
    if (kind == '~') item->SetEnabled(0);
    if (kind == '>') {
      CMenuPeer* sub = Menu((label + ">").c_str());
      item->SetMenu(sub);
      if (spec.size() > 2) Item(sub, spec.substr(2).c_str());
    }
  }
  iDisplay->MenuChanged(iFrame);
  EXPECT_EQ(MenuCommands(file), GetParam().iCommands);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MenuCommandTest, ::testing::ValuesIn(KCommandCases),
                         [](const auto& aInfo) { return std::string(aInfo.param.iName); });

// The bar's titles become commands that link to their menus; a pick of a
// menu's command reaches its item, which posts the selection.
TEST_F(MenuTest, APickedCommandReachesItsItem) {
  CMenuPeer* file = Title("File");
  CMenuItemPeer* open = Item(file, "Open");
  CMenuItemPeer* recent = Item(file, "Recent");
  CMenuPeer* files = Menu("files");
  recent->SetMenu(files);
  CMenuItemPeer* a = Item(files, "a.txt");
  iDisplay->MenuChanged(iFrame);
  EXPECT_EQ(MenuCommands(file), "Open:Open | Recent:Recent,link=files | a.txt:a.txt,named=files");
  const std::string commands = Commands(*iFrame->getControl());
  EXPECT_NE(commands.find("File:1:File,link=File,display"), std::string::npos) << commands;
  TakeCalls();
  EXPECT_EQ(TQikCommandTestHook::Choose(*iFrame->getControl(), a->GetId()), KErrNone);
  EXPECT_EQ(TQikCommandTestHook::Choose(*iFrame->getControl(), open->GetId()), KErrNone);
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(a.txt,0) MenuSelectionCallback(Open,0)");
  TInt error = KErrNone;
  TRAP(error, iFrame->ProcessCommandL(AddressValue(this)));
  EXPECT_EQ(error, KErrNotFound);
}

// A menu cascading into itself or into a menu above it is refused: routing
// would never end.
TEST_F(MenuTest, ACascadeCycleIsRefused) {
  CMenuPeer* file = Title("File");
  CMenuItemPeer* item = Item(file, "I");
  item->SetMenu(file);
  EXPECT_EQ(item->GetMenu(), nullptr);
  CMenuPeer* sub = Menu("sub");
  item->SetMenu(sub);
  CMenuItemPeer* inner = Item(sub, "J");
  inner->SetMenu(file);
  EXPECT_EQ(inner->GetMenu(), nullptr);
  inner->SetMenu(sub);
  EXPECT_EQ(inner->GetMenu(), nullptr);
  TInt error = KErrNone;
  TRAP(error, iFrame->ProcessCommandL(1));
  EXPECT_EQ(error, KErrNotFound);
}

// ---- popup menus and their panes

class PaneTest : public MenuTest {
protected:
  // The pane's items as "name:text:flags", by their commands' names.
  std::string PaneItems(CEikMenuPane* aPane);
};

std::string PaneTest::PaneItems(CEikMenuPane* aPane) {
  std::string items;
  for (TInt i = 0; i < aPane->NumberOfItemsInPane(); ++i) {
    const CEikMenuPaneItem::SData& data = aPane->ItemDataByIndexL(i);
    std::string text;
    for (TInt k = 0; k < data.iText.Length(); ++k) text += char(data.iText[k]);
    items += (i ? " | " : "") + Name(data.iCommandId) + ":" + text + ":" + std::to_string(data.iFlags);
  }
  return items;
}

TEST_F(PaneTest, AnEmptyPopupShowsOneDimmedItem) {
  CPopupMenuPeer* popup = Popup("popup");
  popup->Show(10, 10);
  ASSERT_EQ(Shown().Count(), 1);
  EXPECT_EQ(PaneItems(Shown()[0]), "0::1");
  Tap(Shown()[0], 0);  // dimmed: nothing happens
  EXPECT_EQ(Shown().Count(), 1);
  Pen(TRawEvent::EButton1Down, 230, 310);
  Pen(TRawEvent::EButton1Up, 230, 310);  // outside: cancelled
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(TakeCalls(), "");
}

TEST_F(PaneTest, APopupPaneShowsItsItemsAndReportsATap) {
  CPopupMenuPeer* popup = Popup("popup");
  Item(popup, "A");
  Item(popup, "s", KStyleSeparator);
  CMenuItemPeer* b = Item(popup, "B");
  popup->Show(10, 20);
  ASSERT_EQ(Shown().Count(), 1);
  CEikMenuPane* pane = Shown()[0];
  EXPECT_EQ(PaneItems(pane), "A:A:2 | B:B:0");
  EXPECT_EQ(pane->PositionRelativeToScreen(), iFrame->getControl()->PositionRelativeToScreen() + TPoint(10, 20));
  EXPECT_TRUE(iAppUi->IsOnStack(pane));
  TakeCalls();
  Tap(pane, 1);
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(B,0)");
  b->SetEnabled(0);
  popup->Show(200, 300);  // kept on the screen
  ASSERT_EQ(Shown().Count(), 1);
  EXPECT_EQ(TEikMenuPaneLayout::ItemRect(*Shown()[0], 1).iBr, TPoint(240, 320));
  Tap(Shown()[0], 1);  // dimmed
  EXPECT_EQ(Shown().Count(), 1);
  EXPECT_EQ(TakeCalls(), "");
}

// A point past the coordinates' range, moved to the frame's place on the
// screen, is held at the range's end: the pane stays on the screen there.
TEST_F(PaneTest, APointPastTheRangeStaysAtItsEnd) {
  CPopupMenuPeer* popup = Popup("popup");
  const struct {
    TInt iX, iY;
    TPoint iPane;  // its top-left corner on the screen
  } rows[] = {
      {0, KMaxTInt, TPoint(0, 320 - 20)},
      {KMaxTInt, KMaxTInt, TPoint(240 - 120, 320 - 20)},
      {KMinTInt, KMinTInt, TPoint(0, 0)},
      {KMaxTInt, KMinTInt, TPoint(240 - 120, 0)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(&row - rows);
    popup->Show(row.iX, row.iY);
    ASSERT_EQ(Shown().Count(), 1);
    EXPECT_EQ(Shown()[0]->PositionRelativeToScreen(), row.iPane);
    const TPoint outside = row.iPane.iX == 0 ? TPoint(230, 150) : TPoint(10, 150);
    Pen(TRawEvent::EButton1Down, outside.iX, outside.iY);
    Pen(TRawEvent::EButton1Up, outside.iX, outside.iY);  // cancelled
    ASSERT_EQ(Shown().Count(), 0);
  }
}

TEST_F(PaneTest, ACascadeItemOpensItsSubmenuBesideIt) {
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* more = Item(popup, "More");
  CMenuPeer* sub = Menu("sub");
  more->SetMenu(sub);
  Item(sub, "X");
  popup->Show(0, 0);
  ASSERT_EQ(Shown().Count(), 1);
  Tap(Shown()[0], 0);
  ASSERT_EQ(Shown().Count(), 2);
  EXPECT_EQ(PaneItems(Shown()[1]), "X:X:0");
  TakeCalls();
  Tap(Shown()[1], 0);
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(X,0)");
}

// The accelerator goes into the popup's table at once and works while the
// pane is shown.
TEST_F(PaneTest, APopupsHotKeyFiresWhileShown) {
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* save = Item(popup, "Save");
  save->setAccelerator(0x61 | (4 << 16));
  ASSERT_NE(popup->HotKeys(), nullptr);
  EXPECT_EQ(popup->HotKeys()->CommandIdFromHotKey(0x61, EModifierCtrl), save->GetId());
  popup->Show(0, 0);
  ASSERT_EQ(Shown().Count(), 1);
  EXPECT_EQ(TEikMenuPaneLayout::HotKeys(*Shown()[0]), popup->HotKeys());
  TakeCalls();
  const TKeyEvent key = {0x01, 0, EModifierCtrl, 0};  // Ctrl+a
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(Save,0)");
}

// The global menu shows as a pane at the screen's corner, which the
// provider leaves empty.
TEST_F(PaneTest, TheGlobalMenuShowsAtTheCorner) {
  iFrame->ShowGlobalMenu();
  ASSERT_EQ(Shown().Count(), 1);
  EXPECT_EQ(Shown()[0]->NumberOfItemsInPane(), 0);
  EXPECT_EQ(Shown()[0]->PositionRelativeToScreen(), TPoint(0, 0));
  const TKeyEvent escape = {EKeyEscape, 0, 0, 0};
  iEnv->WsSession().SimulateKeyEvent(escape);
  RunReady();
  EXPECT_EQ(Shown().Count(), 0);
}

// The whole road: a frame's bar with a cascade and a popup with an
// accelerator; the commands are registered, a tap on the popup's pane and
// its hot key each post the item's selection.
TEST_F(PaneTest, BarCascadeAndPopupTogether) {
  CMenuPeer* edit = Title("Edit");
  CMenuItemPeer* find = Item(edit, "Find");
  CMenuPeer* finds = Menu("finds");
  find->SetMenu(finds);
  Item(finds, "Next");
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* copy = Item(popup, "Copy");
  copy->setAccelerator(0x63 | (4 << 16));
  iDisplay->MenuChanged(iFrame);
  EXPECT_EQ(MenuCommands(edit), "Find:Find,link=finds | Next:Next,named=finds");
  popup->Show(5, 5);
  ASSERT_EQ(Shown().Count(), 1);
  Tap(Shown()[0], 0);
  popup->Show(5, 5);
  const TKeyEvent key = {'c', 0, EModifierCtrl, 0};
  iEnv->WsSession().SimulateKeyEvent(key);
  RunReady();
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(Copy,0) MenuSelectionCallback(Copy,0)");
}

// An observer of its own fills the pane with one item and leaves when it
// is told to.
class TLeavingObserver : public CBase, public MEikMenuObserver {
public:
  void ProcessCommandL(TInt aCommandId) override {
    iCommands.push_back(aCommandId);
    User::LeaveIfError(iError);
  }
  void SetEmphasis(CCoeControl*, TBool) override {}
  void DynInitMenuPaneL(TInt, CEikMenuPane* aPane) override {
    CEikMenuPane::CItemArray* items = new (ELeave) CEikMenuPane::CItemArray;
    CleanupStack::PushL(items);
    CEikMenuPaneItem* item = CEikMenuPaneItem::NewL();
    item->iData.iCommandId = 7;
    items->AddItemL(item);
    aPane->SetItemArray(items);
    CleanupStack::Pop(items);
  }
  std::vector<TInt> iCommands;
  TInt iError = KErrGeneral;
};

TEST_F(PaneTest, ALeavingHandlerKeepsThePaneOpenACancelClosesIt) {
  TLeavingObserver observer;
  TRAPD(error, ShowDynamicMenuL(&observer, 1, TPoint(0, 0), nullptr));
  ASSERT_EQ(error, KErrNone);
  ASSERT_EQ(Shown().Count(), 1);
  Tap(Shown()[0], 0);
  EXPECT_EQ(Shown().Count(), 1);
  const TKeyEvent escape = {EKeyEscape, 0, 0, 0};
  iEnv->WsSession().SimulateKeyEvent(escape);
  RunReady();
  EXPECT_EQ(Shown().Count(), 0);
  EXPECT_EQ(observer.iCommands, (std::vector<TInt>{7}));  // a cancel reaches no observer
}

// Disposing a menu or an item that a shown pane holds closes the pane
// first.
TEST_F(PaneTest, DisposingWhatAPaneShowsClosesIt) {
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* a = Item(popup, "A");
  Item(popup, "B");
  popup->Show(0, 0);
  ASSERT_EQ(Shown().Count(), 1);
  DisposeWidget(a);
  EXPECT_EQ(Shown().Count(), 0);
  popup->Show(0, 0);
  ASSERT_EQ(Shown().Count(), 1);
  DisposeWidget(popup);
  EXPECT_EQ(Shown().Count(), 0);
}

}  // namespace
