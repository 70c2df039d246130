// Menu and button requests of a Java thread through the channel, against
// the real peers: menus, menu bars and popups of a frame, the three kinds
// of menu item, push and toggle buttons, check boxes and radio buttons,
// and the operations of every menu and every button.
#include <eiklabel.h>
#include <eikmenup.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <kivaddress.h>

#include <string>

#include "buttonpeer.h"
#include "imagehelpers.h"
#include "menuitempeer.h"
#include "menupeer.h"
#include "requestrows.h"

namespace {

using namespace requestrows;

enum TObject {
  EDisplay = 1,
  EFrame,
  EContainer,
  EFont,
  EText,
  EImage,
  EMenu,
  ESubmenu,
  EBar,
  EPopup,
  EPushItem,
  ECheckItem,
  ETextItem,
  ESelectedItem,
  ECascadeItem,
  EPush,
  ELabelledPush,
  EPicturePush,
  EToggle,
  ECheckbox,
  ESelectedCheckbox,
  ERadio,
};

const TInt KNoPlace = -1;  // at the end of the menu
const TInt KCtrlA = 0x61 | (4 << 16);

const TPtrC16 KOk(u"OK");

// A menu's items in order; the peers keep them to themselves.
struct TItemsOf : CAbstractMenuPeer {
  static const RPointerArray<CMenuItemPeer>& Of(const CAbstractMenuPeer& aMenu) {
    return aMenu.*(&TItemsOf::fItemArray);
  }
};

std::string Narrow(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) text += char(aText[i]);
  return text;
}

class MenuButtonRequestTest : public RequestRowTest {
protected:
  void SetUp() override {
    RequestRowTest::SetUp();
    ASSERT_EQ(iBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    Keep(EText, AddressValue(&KOk), "text");
    Keep(EImage, AddressValue(&iImage), "image");
    Makers({
        {EDisplay, "display", 0x50001, {}, 0x60004},
        {EFrame, "frame", 0x40001, {Shared(EDisplay)}},
        {EContainer, "container", 0x20001, {Shared(EFrame)}},
        {EFont, "font", 0x60002, {Shared(EDisplay)}, 0},
        {EMenu, "menu", 0xE0001, {Shared(EFrame)}},
        {ESubmenu, "submenu", 0xE0001, {Shared(EFrame)}},
        {EBar, "bar", 0x100001, {Shared(EFrame)}},
        {EPopup, "popup", 0x260001, {Shared(EFrame)}},
        {EPushItem, "item", 0xF0001, {Fresh(EMenu), 0, KNoPlace}},
        {ECheckItem, "item", 0xF0001, {Fresh(EMenu), 1, KNoPlace}},
        {ETextItem, "item", 0xF0001, {Fresh(EMenu), 0, KNoPlace}, KDisposeWidget, {{0xF0002, {Shared(EText)}}}},
        {ESelectedItem, "item", 0xF0001, {Fresh(EMenu), 1, KNoPlace}, KDisposeWidget, {{0xF0004, {1}}}},
        {ECascadeItem, "item", 0xF0001, {Fresh(EMenu), 0, KNoPlace}, KDisposeWidget, {{0xF0006, {Fresh(ESubmenu)}}}},
        {EPush, "push", 0x130001, {Shared(EContainer)}},
        {ELabelledPush, "push", 0x130001, {Shared(EContainer)}, KDisposeWidget, {{0x140001, {Shared(EText)}}}},
        {EPicturePush, "push", 0x130001, {Shared(EContainer)}, KDisposeWidget, {{0x140006, {Shared(EImage)}}}},
        {EToggle, "toggle", 0x160001, {Shared(EContainer)}},
        {ECheckbox, "checkbox", 0x1C0001, {Shared(EContainer)}},
        {ESelectedCheckbox, "checkbox", 0x1C0001, {Shared(EContainer)}, KDisposeWidget, {{0x140002, {1}}}},
        {ERadio, "radio", 0x1E0001, {Shared(EContainer)}},
    });
  }

  std::string Describe(TInt aHandle) override {
    CWidgetPeer* widget = AddressOf<CWidgetPeer>(aHandle);
    if (auto* item = dynamic_cast<CMenuItemPeer*>(widget)) return DescribeItem(*item);
    if (auto* popup = dynamic_cast<CPopupMenuPeer*>(widget)) return "popup" + DescribeMenu(*popup) + Shown(*popup);
    if (auto* bar = dynamic_cast<CMenuBarPeer*>(widget)) return "bar" + DescribeMenu(*bar);
    if (auto* menu = dynamic_cast<CMenuPeer*>(widget)) return "menu" + DescribeMenu(*menu);
    if (auto* toggle = dynamic_cast<CToggleButtonPeer*>(widget)) {
      return "toggle" + DescribePush(*toggle) + (toggle->State() == CEikButtonBase::ESet ? " set" : " clear");
    }
    if (auto* push = dynamic_cast<CPushButtonPeer*>(widget)) return "push" + DescribePush(*push);
    if (auto* box = dynamic_cast<CUiqCheckboxPeer*>(widget)) {
      const CEikLabel* label = static_cast<const CEikLabel*>(box->ComponentControl(1));
      return "checkbox '" + Narrow(*label->Text()) + "' align=" + std::to_string(label->Alignment()) +
             (box->State() == CEikButtonBase::ESet ? " set" : " clear") + " in " + Name(AddressValue(box->getParent()));
    }
    return "?";
  }

  std::string DescribeMenu(const CAbstractMenuPeer& aMenu) {
    return " of " + Name(AddressValue(aMenu.getParent())) + " items=" + std::to_string(aMenu.getItemCount());
  }
  // The pane that shows the popup's first item, where it shows on its
  // frame.
  std::string Shown(const CPopupMenuPeer& aPopup) {
    const RPointerArray<CMenuItemPeer>& items = TItemsOf::Of(aPopup);
    const RPointerArray<CEikMenuPane>& panes = TEikMenuPaneLayout::Shown();
    for (TInt i = 0; items.Count() > 0 && i < panes.Count(); ++i) {
      if (panes[i]->NumberOfItemsInPane() == 0) continue;
      TInt id = 0;
      TRAPD(error, id = panes[i]->ItemDataByIndexL(0).iCommandId);
      if (error != KErrNone || id != items[0]->GetId()) continue;
      const TPoint at = panes[i]->Position() - aPopup.getParent()->getControl()->PositionRelativeToScreen();
      return " shown at " + std::to_string(at.iX) + "," + std::to_string(at.iY);
    }
    return "";
  }
  std::string DescribeItem(const CMenuItemPeer& aItem) {
    std::string text = aItem.IsSeparator() ? "separator" : aItem.IsCheckbox() ? "check" : "push";
    text += " item '" + Narrow(aItem.GetMenuPaneItemL()->iData.iText) + "'";
    text += aItem.IsEnabled() ? " enabled" : " dimmed";
    if (aItem.IsSelected()) text += " selected";
    if (aItem.HotkeyKeycode() || aItem.HotkeyModifiers()) {
      text += " key=" + std::to_string(aItem.HotkeyKeycode()) + "/" + std::to_string(aItem.HotkeyModifiers());
    }
    if (CMenuPeer* submenu = aItem.GetMenu()) {
      text += " cascade=" + Name(AddressValue(submenu));
      if (submenu->GetMenuItemContainer() != &aItem) text += "(one way)";
    }
    if (const CAbstractMenuPeer* menu = aItem.GetContainer()) {
      text += " in " + Name(AddressValue(menu)) + " at " + std::to_string(TItemsOf::Of(*menu).Find(&aItem));
    }
    return text;
  }
  std::string DescribePush(const CPushButtonPeer& aPush) {
    std::string text = " '" + Narrow(*aPush.Label()->Text()) + "' align=" + std::to_string(aPush.Label()->Alignment());
    if (aPush.DisplayContent() == CEikCommandButton::EPictureOnly) {
      const CFbsBitmap* picture = aPush.Picture();
      text += picture ? " picture " + std::to_string(picture->SizeInPixels().iWidth) : " picture none";
    }
    return text + " in " + Name(AddressValue(aPush.getParent()));
  }

  CFbsBitmap iBitmap;
  TBorrowedImage iImage{&iBitmap};
};

// ---- menus

TEST_F(MenuButtonRequestTest, MenuRows) {
  Check({
      {"DropDownMenuOfTheFrame", 0xE0001, {Shared(EFrame)}, KNew, "menu of frame items=0"},
      {"MenuBarOfTheFrame", 0x100001, {Shared(EFrame)}, KNew, "bar of frame items=0"},
      {"PopupMenuOfTheFrame", 0x260001, {Shared(EFrame)}, KNew, "popup of frame items=0"},
      // Styles 0, 1 and 2 give push, state and separator items; i2 is the
      // place: the item put at 1 pushes the later ones down.
      {"PushItemStyle0", 0xF0001, {Shared(EMenu), 0, KNoPlace}, KNew, "push item ' ' enabled in menu at 0"},
      {"StateItemStyle1", 0xF0001, {Shared(EMenu), 1, KNoPlace}, KNew, "check item ' ' enabled in menu at 2"},
      {"SeparatorStyle2", 0xF0001, {Shared(EMenu), 2, KNoPlace}, KNew, "separator item ' ' enabled in menu at 3"},
      {"ItemAtAPlace", 0xF0001, {Shared(EMenu), 0, 1}, KNew, "push item ' ' enabled in menu at 1"},
      {"ItemOfABar", 0xF0001, {Shared(EBar), 0, KNoPlace}, KNew, "push item ' ' enabled in bar at 0"},
      {"ItemOfAPopup", 0xF0001, {Shared(EPopup), 0, KNoPlace}, KNew, "push item ' ' enabled in popup at 0"},
      {"PopupShowsAtAPointOfItsFrame", 0x260002, {Shared(EPopup), 10, 20}, 0, "popup of frame items=1 shown at 10,20"},
      {"AnyMenuTakesAFont", 0x1F0001, {Fresh(EBar), Shared(EFont)}, 0, "bar of frame items=0"},
      {"ItemText", 0xF0002, {Fresh(EPushItem), Shared(EText)}, 0, "push item 'OK' enabled in menu at 0"},
      {"ItemWithoutText", 0xF0002, {Fresh(ETextItem), 0}, 0, "push item ' ' enabled in menu at 0"},
      {"ItemDisabled", 0xF0003, {Fresh(EPushItem), 0}, 0, "push item ' ' dimmed in menu at 0"},
      {"ItemEnabledByAnyNonZero", 0xF0003, {Fresh(EPushItem), 256}, 0, "push item ' ' enabled in menu at 0"},
      {"StateItemSelected", 0xF0004, {Fresh(ECheckItem), 1}, 0, "check item ' ' enabled selected in menu at 0"},
      {"StateItemCleared", 0xF0004, {Fresh(ESelectedItem), 0}, 0, "check item ' ' enabled in menu at 0"},
      {"Accelerator", 0xF0005, {Fresh(EPushItem), KCtrlA}, 0, "push item ' ' enabled key=97/128 in menu at 0"},
      {"Cascade",
       0xF0006,
       {Fresh(EPushItem), Shared(ESubmenu)},
       0,
       "push item ' ' enabled cascade=submenu in menu at 0"},
      {"CascadeTakenAway", 0xF0006, {Fresh(ECascadeItem), 0}, 0, "push item ' ' enabled in menu at 0"},
  });
}

// ---- buttons

TEST_F(MenuButtonRequestTest, ButtonRows) {
  Check({
      {"PushButton", 0x130001, {Shared(EContainer), 0}, KNew, "push '' align=17 in container"},
      {"ToggleButton", 0x160001, {Shared(EContainer), 0}, KNew, "toggle '' align=17 in container clear"},
      {"Checkbox", 0x1C0001, {Shared(EContainer)}, KNew, "checkbox '' align=16 clear in container"},
      {"RadioButtonIsACheckbox", 0x1E0001, {Shared(EContainer)}, KNew, "checkbox '' align=16 clear in container"},
      {"PushLabel", 0x140001, {Fresh(EPush), Shared(EText)}, 0, "push 'OK' align=17 in container"},
      {"PushLabelNone", 0x140001, {Fresh(ELabelledPush), 0}, 0, "push '' align=17 in container"},
      {"CheckboxLabel", 0x140001, {Fresh(ECheckbox), Shared(EText)}, 0, "checkbox 'OK' align=16 clear in container"},
      // The selection of a radio button and of a check box alike.
      {"CheckboxSelected", 0x140002, {Fresh(ECheckbox), 1}, 0, "checkbox '' align=16 set in container"},
      {"RadioButtonSelected", 0x140002, {Fresh(ERadio), 1}, 0, "checkbox '' align=16 set in container"},
      {"SelectedByAnyNonZero", 0x140002, {Fresh(ECheckbox), 256}, 0, "checkbox '' align=16 set in container"},
      {"CheckboxCleared", 0x140002, {Fresh(ESelectedCheckbox), 0}, 0, "checkbox '' align=16 clear in container"},
      {"PushIgnoresSelection", 0x140002, {Fresh(EPush), 1}, 0, "push '' align=17 in container"},
      {"ToggleIgnoresSelection", 0x140002, {Fresh(EToggle), 1}, 0, "toggle '' align=17 in container clear"},
      {"PushAlignedLeft", 0x140003, {Fresh(EPush), 0}, 0, "push '' align=16 in container"},
      {"PushAlignedRight", 0x140003, {Fresh(EPush), 4}, 0, "push '' align=18 in container"},
      {"CheckboxIgnoresAlignment", 0x140003, {Fresh(ECheckbox), 4}, 0, "checkbox '' align=16 clear in container"},
      {"PushPicture", 0x140006, {Fresh(EPush), Shared(EImage)}, 0, "push '' align=17 picture 4 in container"},
      {"PushPictureNone", 0x140006, {Fresh(EPicturePush), 0}, 0, "push '' align=17 picture none in container"},
      {"CheckboxIgnoresPicture",
       0x140006,
       {Fresh(ECheckbox), Shared(EImage)},
       0,
       "checkbox '' align=16 clear in container"},
  });
}

// Every row that needs an object answers 0 without one and makes or calls
// nothing.
TEST_F(MenuButtonRequestTest, RowsWithoutTheirObjectAnswer0) {
  CheckWithoutObject({
      {"Menu", 0xE0001},
      {"MenuBar", 0x100001},
      {"PopupMenu", 0x260001},
      {"PopupShow", 0x260002, {0, 10, 20}},
      {"MenuFont", 0x1F0001, {0, Shared(EFont)}},
      {"Item", 0xF0001, {0, 0, KNoPlace}},
      {"ItemText", 0xF0002, {0, Shared(EText)}},
      {"ItemEnabled", 0xF0003, {0, 1}},
      {"ItemSelection", 0xF0004, {0, 1}},
      {"ItemAccelerator", 0xF0005, {0, KCtrlA}},
      {"ItemCascade", 0xF0006, {0, Shared(ESubmenu)}},
      {"PushButton", 0x130001},
      {"ToggleButton", 0x160001},
      {"Checkbox", 0x1C0001},
      {"RadioButton", 0x1E0001},
      {"ButtonLabel", 0x140001, {0, Shared(EText)}},
      {"ButtonSelection", 0x140002, {0, 1}},
      {"ButtonAlignment", 0x140003, {0, 2}},
      {"ButtonPicture", 0x140006, {0, Shared(EImage)}},
  });
}

using MenuButtonUnknownTest = UnknownOpsTest<MenuButtonRequestTest>;

// Operation 4 of the button kind among them.
TEST_P(MenuButtonUnknownTest, OperationsWithoutARowAnswer0AndChangeNothing) { CheckUnknownOps(GetParam()); }

const TUnknownCase KUnknownCases[] = {
    {"Menu", 0xE0000, EMenu, {1}},
    {"MenuItem", 0xF0000, ECheckItem, {1, 2, 3, 4, 5, 6}},
    {"MenuBar", 0x100000, EBar, {1}},
    {"PopupMenu", 0x260000, EPopup, {1, 2}},
    {"AbstractMenu", 0x1F0000, EMenu, {1}},
    {"PushButton", 0x130000, EPush, {1}},
    {"ToggleButton", 0x160000, EToggle, {1}},
    {"Checkbox", 0x1C0000, ECheckbox, {1}},
    {"RadioButton", 0x1E0000, ERadio, {1}},
    {"ButtonOnAPush", 0x140000, ELabelledPush, {1, 2, 3, 6}},
    {"ButtonOnACheckbox", 0x140000, ESelectedCheckbox, {1, 2, 3, 6}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MenuButtonUnknownTest, ::testing::ValuesIn(KUnknownCases), UnknownCaseName);

// A menu item has no graphics contexts: disposing of it by request
// deletes it, and its menu no longer lists it.
TEST_F(MenuButtonRequestTest, DisposingAMenuItemTakesItOutOfItsMenu) {
  TInt menu = 0;
  TInt answers[2] = {-1, -1};
  Client([&](TTestSession& aSession) {
    menu = Resolve(aSession, Shared(EMenu));
    const TInt item = aSession.SendMessageAndWait(0xF0001, menu, 2, KNoPlace, 0);
    ASSERT_NE(item, 0);
    answers[0] = aSession.SendMessageAndWait(0xF0002, item, AddressValue(&KOk), 0, 0);
    answers[1] = aSession.SendMessageAndWait(KDisposeWidget, item, 0, 0, 0);
  });
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 0);
  EXPECT_EQ(Describe(menu), "menu of frame items=0");
}

}  // namespace
