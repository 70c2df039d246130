// Menu items: text, state mirrored into the frame's commands,
// accelerators, and disposal in any order.
#include <eikhkeyt.h>
#include <eikmenup.h>
#include <gtest/gtest.h>
#include <kivaddress.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menufixture.h"

namespace {

std::string TextOf(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) text += char(aText[i]);
  return text;
}

class ItemTest : public MenuTest {
protected:
  const CQikCommand* CommandOf(TInt aId) {
    const RPointerArray<CQikCommand>* commands = TQikCommandTestHook::Commands(*iFrame->getControl());
    for (TInt i = 0; commands && i < commands->Count(); ++i) {
      if ((*commands)[i]->Id() == aId) return (*commands)[i];
    }
    return nullptr;
  }
};

// A new item shows " " until it has a label; an empty or null label shows
// " " again; a long one is cut to 80 characters, in the command too.
TEST_F(ItemTest, TextsOfAnyLength) {
  CMenuPeer* file = Title("File");
  CMenuItemPeer* item = new CMenuItemPeer(file, 0, -1);
  item->ConstructL();
  iWidgets.push_back(item);
  EXPECT_EQ(TextOf(item->GetMenuPaneItemL()->iData.iText), " ");
  iDisplay->MenuChanged(iFrame);
  const std::string longText(81, 'x');
  TBuf16<100> text;
  for (char c : longText) text.Append(TChar(c));
  item->SetText(&text);
  EXPECT_EQ(TextOf(item->GetMenuPaneItemL()->iData.iText), longText.substr(0, 80));
  ASSERT_NE(CommandOf(item->GetId()), nullptr);
  EXPECT_EQ(TextOf(CommandOf(item->GetId())->Text()), longText.substr(0, 80));
  const TPtrC16 empty;
  item->SetText(&empty);
  EXPECT_EQ(TextOf(CommandOf(item->GetId())->Text()), " ");
  item->SetText(&text);
  item->SetText(nullptr);
  EXPECT_EQ(TextOf(item->GetMenuPaneItemL()->iData.iText), " ");
}

// Enabling and the check state change the pane item always, and the
// command only while the frame is the command client.
TEST_F(ItemTest, StateIsMirroredOnlyWhileTheFrameHasTheCommands) {
  CMenuPeer* file = Title("File");
  CMenuItemPeer* check = Item(file, "C", KStyleCheck);
  iDisplay->MenuChanged(iFrame);
  check->SetEnabled(0);
  check->setSelection(1);
  EXPECT_EQ(check->GetMenuPaneItemL()->iData.iFlags, 0x8 | 0x1 | 0x80);
  EXPECT_TRUE(CommandOf(check->GetId())->IsDimmed());
  EXPECT_TRUE(CommandOf(check->GetId())->IsChecked());
  check->setSelection(0);
  EXPECT_EQ(check->GetMenuPaneItemL()->iData.iFlags, 0x8 | 0x1 | 0x100);
  iDisplay->giveFocus(nullptr, 0);  // the host's view has the commands now
  ASSERT_EQ(iDisplay->GetCommandClientFrame(), nullptr);
  EXPECT_FALSE(check->IsActiveCommand());
  check->SetEnabled(1);
  check->setSelection(1);
  EXPECT_TRUE(check->IsEnabled());
  EXPECT_TRUE(check->IsSelected());
  if (const CQikCommand* stale = CommandOf(check->GetId())) {
    EXPECT_TRUE(stale->IsDimmed());
    EXPECT_FALSE(stale->IsChecked());
  }
}

// Choosing an item flips its check flags and posts the selection; a
// disabled one posts nothing.
TEST_F(ItemTest, ChoosingAnItem) {
  CMenuPeer* file = Title("File");
  CMenuItemPeer* push = Item(file, "P");
  CMenuItemPeer* check = Item(file, "C", KStyleCheck);
  TakeCalls();
  for (CMenuItemPeer* item : {push, check}) {
    TRAPD(error, iFrame->ProcessCommandL(item->GetId()));
    EXPECT_EQ(error, KErrNone);
  }
  EXPECT_TRUE(check->IsSelected());
  EXPECT_TRUE(push->IsSelected());  // invisible for a push item
  check->SetEnabled(0);
  TRAPD(error, iFrame->ProcessCommandL(check->GetId()));
  EXPECT_EQ(error, KErrNone);
  EXPECT_TRUE(check->IsSelected());
  EXPECT_EQ(TakeCalls(), "MenuSelectionCallback(P,0) MenuSelectionCallback(C,0)");
}

struct TAcceleratorCase {
  TInt iJava;
  TInt iKeycode;
  TInt iModifiers;
};

const TAcceleratorCase KAcceleratorCases[] = {
    {0x61 | (4 << 16), 0x61, 0x80},   // Ctrl+a
    {0x41 | (1 << 16), 0x61, 0x10},   // Alt+A: the lower-case letter
    {0x31 | (2 << 16), 0x31, 0x400},  // Shift+1
    {0x2F | (4 << 16), 0, 0x80},      // below the range: none
    {0x7B | (4 << 16), 0, 0x80},      // above it
};

class AcceleratorTest : public ItemTest, public ::testing::WithParamInterface<TAcceleratorCase> {};

TEST_P(AcceleratorTest, TheJavaKeyBecomesAPlatformHotKey) {
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* item = Item(popup, "I");
  item->setAccelerator(GetParam().iJava);
  EXPECT_EQ(item->HotkeyKeycode(), GetParam().iKeycode);
  EXPECT_EQ(item->HotkeyModifiers(), GetParam().iModifiers);
  TInt keycode = 0;
  TInt modifiers = 0;
  const TBool registered = popup->HotKeys() && popup->HotKeys()->HotKeyFromCommandId(item->GetId(), keycode, modifiers);
  EXPECT_EQ(registered, GetParam().iKeycode != 0);
  if (registered) {
    EXPECT_EQ(keycode, GetParam().iKeycode);
    EXPECT_EQ(modifiers, GetParam().iModifiers);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, AcceleratorTest, ::testing::ValuesIn(KAcceleratorCases));

// A new accelerator replaces the old one: the old key no longer fires; 0
// removes it; the popup's items leave its table when they go.
TEST_F(ItemTest, ANewAcceleratorReplacesTheOld) {
  CPopupMenuPeer* popup = Popup("popup");
  CMenuItemPeer* item = Item(popup, "I");
  item->setAccelerator(0x61 | (4 << 16));
  item->setAccelerator(0x62 | (4 << 16));
  EXPECT_EQ(popup->HotKeys()->CommandIdFromHotKey(0x61, 0x80), 0);
  EXPECT_EQ(popup->HotKeys()->CommandIdFromHotKey(0x62, 0x80), item->GetId());
  EXPECT_EQ(popup->HotKeys()->Count(), 1);
  item->setAccelerator(0);
  EXPECT_EQ(popup->HotKeys()->Count(), 0);
  item->setAccelerator(0x63);
  DisposeWidget(item);
  EXPECT_EQ(popup->HotKeys()->Count(), 0);
}

// A collector that cannot take the key leaves the item without one.
class TFullCollector : public MHotkeyCollector {
public:
  void RemoveHotKey(TInt) override {}
  void AddHotKeyL(TInt, TInt, TInt) override { User::Leave(KErrNoMemory); }
};

TEST_F(ItemTest, AFailedRegistrationLeavesNoAccelerator) {
  TFullCollector collector;
  CMenuPeer* menu = Menu("menu");
  TRAPD(error, menu->HookHotkeyCollectorL(&collector));
  ASSERT_EQ(error, KErrNone);
  CMenuItemPeer* item = Item(menu, "I");
  item->setAccelerator(0x61 | (4 << 16));
  EXPECT_EQ(item->HotkeyKeycode(), 0);
  EXPECT_EQ(item->HotkeyModifiers(), 0);
  menu->UnhookHotkeyCollector(&collector);
}

// Frame, bar, menu and item disposed of in every order; after each one the
// survivors are used as Java might use them. The address lane catches
// any use of a peer that is gone.
TEST_F(ItemTest, AnyDisposalOrder) {
  std::vector<int> order = {0, 1, 2, 3};
  do {
    CFramePeer* frame = new CFramePeer(iDisplay, 0);
    frame->ConstructL();
    frame->setVisible(1);
    CMenuBarPeer* bar = new CMenuBarPeer(frame);
    frame->setMenuBar(bar);
    CMenuPeer* menu = new CMenuPeer(frame);
    CMenuItemPeer* title = new CMenuItemPeer(bar, 0, -1);
    title->ConstructL();
    title->SetMenu(menu);
    CMenuItemPeer* item = new CMenuItemPeer(menu, KStyleCheck, 0);
    item->ConstructL();
    iDisplay->MenuChanged(frame);
    bool gone[4] = {false, false, false, false};
    for (int which : order) {
      switch (which) {
        case 0:
          Dispose(frame);
          break;
        case 1:
          DisposeWidget(bar);
          break;
        case 2:
          DisposeWidget(menu);
          break;
        case 3:
          DisposeWidget(item);
          break;
      }
      gone[which] = true;
      _LIT(KText, "x");
      const TPtrC16 text(KText);
      if (!gone[3]) {
        item->SetText(&text);
        item->SetEnabled(0);
        item->setSelection(1);
        TRAPD(error, item->ProcessCommandL(item->GetId()));
        EXPECT_EQ(error, KErrNone);
      }
      if (!gone[2]) {
        TRAPD(error, menu->ProcessCommandL(1));
        EXPECT_EQ(error, KErrNotFound);
        TRAP(error, menu->DynInitMenuPaneL(menu->GetCascadeId(), nullptr));
      }
      if (!gone[1]) {
        TRAPD(error, bar->DynInitMenuPaneL(1, nullptr));
        EXPECT_EQ(error, KErrNotFound);
      }
      if (!gone[0]) {
        TRAPD(error, frame->ProcessCommandL(1));
        EXPECT_EQ(error, KErrNotFound);
        iDisplay->MenuChanged(frame);
      }
    }
    DisposeWidget(title);
  } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
