// Menu and button requests of a Java thread through the channel, against
// the real peers: menus, menu bars and popups of a frame, the three kinds
// of menu item, push and toggle buttons, check boxes and radio buttons,
// and the operations of every menu and every button.
#include <eiklabel.h>
#include <eikmenup.h>
#include <fbs.h>
#include <gtest/gtest.h>
#include <kivaddress.h>
#include <kivrequests.h>

#include <string>

#include "buttonpeer.h"
#include "imagehelpers.h"
#include "menuitempeer.h"
#include "menupeer.h"
#include "requestrows.h"

namespace {

using namespace requestrows;

// Keys of the objects that rows refer to through Shared and Fresh. Keep and Makers register each
// object under its key, together with the name that descriptions print.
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
// Key code 0x61 in the low bits and 4 in the upper sixteen bits. The Accelerator row expects
// "key=97/128": the item stores 0x61 as key code 97, and the 4 becomes modifiers 128.
const TInt KCtrlA = 0x61 | (4 << 16);

// Rows pass this descriptor's address as the text argument, so labels and items described after
// such a request read "OK".
const TPtrC16 KOk(u"OK");

// A menu's items in order; the peers keep them to themselves.
struct TItemsOf : CAbstractMenuPeer {
  // Reaches the item array that a menu peer keeps to itself. The member pointer is named through
  // this derived type and then applied to the base object aMenu, which gives read access without
  // changing the peer classes.
  static const RPointerArray<CMenuItemPeer>& Of(const CAbstractMenuPeer& aMenu) {
    return aMenu.*(&TItemsOf::fItemArray);
  }
};

// Takes each UTF-16 unit as one char, so only ASCII text comes through unchanged. That is enough
// for the "OK" and empty labels compared here.
std::string Narrow(const TDesC16& aText) {
  std::string text;
  for (TInt i = 0; i < aText.Length(); ++i) text += char(aText[i]);
  return text;
}

// Builds on the row fixture. Each object is registered under a TObject key, and each widget peer
// is turned into one line of text that the rows' expected strings are compared with.
class MenuButtonRequestTest : public RequestRowTest {
protected:
  void SetUp() override {
    RequestRowTest::SetUp();
    // A 4 by 4 bitmap. Its width is the "4" in the PushPicture row's "picture 4".
    ASSERT_EQ(iBitmap.Create(TSize(4, 4), EColor64K), KErrNone);
    Keep(EText, AddressValue(&KOk), "text");
    Keep(EImage, AddressValue(&iImage), "image");
    // Each maker gives a key, a name, the request that makes the object and that request's
    // arguments. Next comes the request that disposes of it: EDevice_Dispose for the display, 0
    // for the font. Last come follow-up requests sent after making it, such as the text, selection
    // or cascade that the ETextItem, ESelectedItem and ECascadeItem rows start from.
    Makers({
        {EDisplay, "display", EDisplay_New, {}, EDevice_Dispose},
        {EFrame, "frame", EShell_New, {Shared(EDisplay)}},
        {EContainer, "container", EComposite_New, {Shared(EFrame)}},
        {EFont, "font", EDevice_GetSystemFont, {Shared(EDisplay)}, 0},
        {EMenu, "menu", EDropDownMenu_New, {Shared(EFrame)}},
        {ESubmenu, "submenu", EDropDownMenu_New, {Shared(EFrame)}},
        {EBar, "bar", EMenuBar_New, {Shared(EFrame)}},
        {EPopup, "popup", EPopupMenu_New, {Shared(EFrame)}},
        {EPushItem, "item", EPushMenuItem_New, {Fresh(EMenu), 0, KNoPlace}},
        {ECheckItem, "item", EPushMenuItem_New, {Fresh(EMenu), 1, KNoPlace}},
        {ETextItem,
         "item",
         EPushMenuItem_New,
         {Fresh(EMenu), 0, KNoPlace},
         EWidget_Dispose,
         {{ELabeledMenuItem_SetText, {Shared(EText)}}}},
        {ESelectedItem,
         "item",
         EPushMenuItem_New,
         {Fresh(EMenu), 1, KNoPlace},
         EWidget_Dispose,
         {{EStateMenuItem_SetSelection, {1}}}},
        {ECascadeItem,
         "item",
         EPushMenuItem_New,
         {Fresh(EMenu), 0, KNoPlace},
         EWidget_Dispose,
         {{ECascadeMenuItem_SetMenu, {Fresh(ESubmenu)}}}},
        {EPush, "push", EPushButton_New, {Shared(EContainer)}},
        {ELabelledPush,
         "push",
         EPushButton_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EButton_SetLabel, {Shared(EText)}}}},
        {EPicturePush,
         "push",
         EPushButton_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EButton_SetImage, {Shared(EImage)}}}},
        {EToggle, "toggle", EToggleButton_New, {Shared(EContainer)}},
        {ECheckbox, "checkbox", ECheckbox_New, {Shared(EContainer)}},
        {ESelectedCheckbox,
         "checkbox",
         ECheckbox_New,
         {Shared(EContainer)},
         EWidget_Dispose,
         {{EButton_SetSelection, {1}}}},
        {ERadio, "radio", ERadioButton_New, {Shared(EContainer)}},
    });
  }

  // The casts are tried in order, and the first that matches decides. Toggle must come before
  // push, because a toggle peer is also passed as a push peer and would otherwise be described as
  // a push. Anything that matches none of the casts gives "?".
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
      // Component 1 of the check box is its label, which supplies both the text and the alignment
      // that are printed.
      const CEikLabel* label = static_cast<const CEikLabel*>(box->ComponentControl(1));
      return "checkbox '" + Narrow(*label->Text()) + "' align=" + std::to_string(label->Alignment()) +
             (box->State() == CEikButtonBase::ESet ? " set" : " clear") + " in " + Name(AddressValue(box->getParent()));
    }
    return "?";
  }

  std::string DescribeMenu(const CAbstractMenuPeer& aMenu) {
    // The parent's name and the number of items. A fresh menu gives "items=0".
    return " of " + Name(AddressValue(aMenu.getParent())) + " items=" + std::to_string(aMenu.getItemCount());
  }
  // The pane that shows the popup's first item, where it shows on its
  // frame.
  std::string Shown(const CPopupMenuPeer& aPopup) {
    const RPointerArray<CMenuItemPeer>& items = TItemsOf::Of(aPopup);
    const RPointerArray<CEikMenuPane>& panes = TEikMenuPaneLayout::Shown();
    // The items.Count() check guards items[0]: an empty popup, or one whose first item is shown in
    // no pane, gets no " shown at" part.
    for (TInt i = 0; items.Count() > 0 && i < panes.Count(); ++i) {
      if (panes[i]->NumberOfItemsInPane() == 0) continue;
      TInt id = 0;
      // A leave from the lookup is caught, and that pane is skipped like a pane with a different
      // first command.
      TRAPD(error, id = panes[i]->ItemDataByIndexL(0).iCommandId);
      if (error != KErrNone || id != items[0]->GetId()) continue;
      // The pane's position is taken relative to the frame's control on screen. So showing the
      // popup at 10,20 is described as "shown at 10,20".
      const TPoint at = panes[i]->Position() - aPopup.getParent()->getControl()->PositionRelativeToScreen();
      return " shown at " + std::to_string(at.iX) + "," + std::to_string(at.iY);
    }
    return "";
  }
  std::string DescribeItem(const CMenuItemPeer& aItem) {
    // Separator is tested before check box, so an item is described by only one kind.
    std::string text = aItem.IsSeparator() ? "separator" : aItem.IsCheckbox() ? "check" : "push";
    text += " item '" + Narrow(aItem.GetMenuPaneItemL()->iData.iText) + "'";
    text += aItem.IsEnabled() ? " enabled" : " dimmed";
    if (aItem.IsSelected()) text += " selected";
    // The key part is printed only when a key code or a modifier is set. With KCtrlA this gives "
    // key=97/128".
    if (aItem.HotkeyKeycode() || aItem.HotkeyModifiers()) {
      text += " key=" + std::to_string(aItem.HotkeyKeycode()) + "/" + std::to_string(aItem.HotkeyModifiers());
    }
    if (CMenuPeer* submenu = aItem.GetMenu()) {
      text += " cascade=" + Name(AddressValue(submenu));
      // "(one way)" marks a submenu whose own container is not this item, meaning the link was
      // made on one side only.
      if (submenu->GetMenuItemContainer() != &aItem) text += "(one way)";
    }
    if (const CAbstractMenuPeer* menu = aItem.GetContainer()) {
      // The place is the item's index in its container's array. Find answers KErrNotFound, which
      // prints as -1, if the item is missing from it.
      text += " in " + Name(AddressValue(menu)) + " at " + std::to_string(TItemsOf::Of(*menu).Find(&aItem));
    }
    return text;
  }
  std::string DescribePush(const CPushButtonPeer& aPush) {
    std::string text = " '" + Narrow(*aPush.Label()->Text()) + "' align=" + std::to_string(aPush.Label()->Alignment());
    // The picture part appears only for picture-only buttons. It prints the bitmap's width, or
    // "none" when the button has no bitmap.
    if (aPush.DisplayContent() == CEikCommandButton::EPictureOnly) {
      const CFbsBitmap* picture = aPush.Picture();
      text += picture ? " picture " + std::to_string(picture->SizeInPixels().iWidth) : " picture none";
    }
    return text + " in " + Name(AddressValue(aPush.getParent()));
  }

  CFbsBitmap iBitmap;
  // Wraps iBitmap without owning it. Its address is what rows pass as Shared(EImage).
  TBorrowedImage iImage{&iBitmap};
};

// ---- menus

TEST_F(MenuButtonRequestTest, MenuRows) {
  // Each row gives a name, a request, its arguments, the expected answer (KNew for a made object,
  // otherwise 0) and the made or Fresh object's expected description. The places of the four items
  // on the shared menu fit the menu as it stands after all of those rows: the item put at 1 moves
  // the state item from 1 to 2 and the separator from 2 to 3.
  Check({
      {"DropDownMenuOfTheFrame", EDropDownMenu_New, {Shared(EFrame)}, KNew, "menu of frame items=0"},
      {"MenuBarOfTheFrame", EMenuBar_New, {Shared(EFrame)}, KNew, "bar of frame items=0"},
      {"PopupMenuOfTheFrame", EPopupMenu_New, {Shared(EFrame)}, KNew, "popup of frame items=0"},
      // Styles 0, 1 and 2 give push, state and separator items; i2 is the
      // place: the item put at 1 pushes the later ones down.
      {"PushItemStyle0", EPushMenuItem_New, {Shared(EMenu), 0, KNoPlace}, KNew, "push item ' ' enabled in menu at 0"},
      {"StateItemStyle1", EPushMenuItem_New, {Shared(EMenu), 1, KNoPlace}, KNew, "check item ' ' enabled in menu at 2"},
      {"SeparatorStyle2",
       EPushMenuItem_New,
       {Shared(EMenu), 2, KNoPlace},
       KNew,
       "separator item ' ' enabled in menu at 3"},
      {"ItemAtAPlace", EPushMenuItem_New, {Shared(EMenu), 0, 1}, KNew, "push item ' ' enabled in menu at 1"},
      {"ItemOfABar", EPushMenuItem_New, {Shared(EBar), 0, KNoPlace}, KNew, "push item ' ' enabled in bar at 0"},
      {"ItemOfAPopup", EPushMenuItem_New, {Shared(EPopup), 0, KNoPlace}, KNew, "push item ' ' enabled in popup at 0"},
      {"PopupShowsAtAPointOfItsFrame",
       EPopupMenu_Show,
       {Shared(EPopup), 10, 20},
       0,
       "popup of frame items=1 shown at 10,20"},
      {"AnyMenuTakesAFont", EMenu_SetFont, {Fresh(EBar), Shared(EFont)}, 0, "bar of frame items=0"},
      {"ItemText",
       ELabeledMenuItem_SetText,
       {Fresh(EPushItem), Shared(EText)},
       0,
       "push item 'OK' enabled in menu at 0"},
      {"ItemWithoutText", ELabeledMenuItem_SetText, {Fresh(ETextItem), 0}, 0, "push item ' ' enabled in menu at 0"},
      {"ItemDisabled", EAbstractMenuItem_SetEnabled, {Fresh(EPushItem), 0}, 0, "push item ' ' dimmed in menu at 0"},
      {"ItemEnabledByAnyNonZero",
       EAbstractMenuItem_SetEnabled,
       {Fresh(EPushItem), 256},
       0,
       "push item ' ' enabled in menu at 0"},
      {"StateItemSelected",
       EStateMenuItem_SetSelection,
       {Fresh(ECheckItem), 1},
       0,
       "check item ' ' enabled selected in menu at 0"},
      {"StateItemCleared",
       EStateMenuItem_SetSelection,
       {Fresh(ESelectedItem), 0},
       0,
       "check item ' ' enabled in menu at 0"},
      {"Accelerator",
       ELabeledMenuItem_SetAccelerator,
       {Fresh(EPushItem), KCtrlA},
       0,
       "push item ' ' enabled key=97/128 in menu at 0"},
      {"Cascade",
       ECascadeMenuItem_SetMenu,
       {Fresh(EPushItem), Shared(ESubmenu)},
       0,
       "push item ' ' enabled cascade=submenu in menu at 0"},
      {"CascadeTakenAway", ECascadeMenuItem_SetMenu, {Fresh(ECascadeItem), 0}, 0, "push item ' ' enabled in menu at 0"},
  });
}

// ---- buttons

TEST_F(MenuButtonRequestTest, ButtonRows) {
  // The push button starts at align=17. Alignment argument 0 gives 16 and argument 4 gives 18. A
  // check box stays at 16 and is never changed. A radio button is described as a check box because
  // its peer matches the check box cast. Push and toggle buttons keep their state whatever
  // selection is sent.
  Check({
      {"PushButton", EPushButton_New, {Shared(EContainer), 0}, KNew, "push '' align=17 in container"},
      {"ToggleButton", EToggleButton_New, {Shared(EContainer), 0}, KNew, "toggle '' align=17 in container clear"},
      {"Checkbox", ECheckbox_New, {Shared(EContainer)}, KNew, "checkbox '' align=16 clear in container"},
      {"RadioButtonIsACheckbox",
       ERadioButton_New,
       {Shared(EContainer)},
       KNew,
       "checkbox '' align=16 clear in container"},
      {"PushLabel", EButton_SetLabel, {Fresh(EPush), Shared(EText)}, 0, "push 'OK' align=17 in container"},
      {"PushLabelNone", EButton_SetLabel, {Fresh(ELabelledPush), 0}, 0, "push '' align=17 in container"},
      {"CheckboxLabel",
       EButton_SetLabel,
       {Fresh(ECheckbox), Shared(EText)},
       0,
       "checkbox 'OK' align=16 clear in container"},
      // The selection of a radio button and of a check box alike.
      {"CheckboxSelected", EButton_SetSelection, {Fresh(ECheckbox), 1}, 0, "checkbox '' align=16 set in container"},
      {"RadioButtonSelected", EButton_SetSelection, {Fresh(ERadio), 1}, 0, "checkbox '' align=16 set in container"},
      {"SelectedByAnyNonZero",
       EButton_SetSelection,
       {Fresh(ECheckbox), 256},
       0,
       "checkbox '' align=16 set in container"},
      {"CheckboxCleared",
       EButton_SetSelection,
       {Fresh(ESelectedCheckbox), 0},
       0,
       "checkbox '' align=16 clear in container"},
      {"PushIgnoresSelection", EButton_SetSelection, {Fresh(EPush), 1}, 0, "push '' align=17 in container"},
      {"ToggleIgnoresSelection", EButton_SetSelection, {Fresh(EToggle), 1}, 0, "toggle '' align=17 in container clear"},
      {"PushAlignedLeft", EButton_SetAlignment, {Fresh(EPush), 0}, 0, "push '' align=16 in container"},
      {"PushAlignedRight", EButton_SetAlignment, {Fresh(EPush), 4}, 0, "push '' align=18 in container"},
      {"CheckboxIgnoresAlignment",
       EButton_SetAlignment,
       {Fresh(ECheckbox), 4},
       0,
       "checkbox '' align=16 clear in container"},
      {"PushPicture", EButton_SetImage, {Fresh(EPush), Shared(EImage)}, 0, "push '' align=17 picture 4 in container"},
      {"PushPictureNone", EButton_SetImage, {Fresh(EPicturePush), 0}, 0, "push '' align=17 picture none in container"},
      {"CheckboxIgnoresPicture",
       EButton_SetImage,
       {Fresh(ECheckbox), Shared(EImage)},
       0,
       "checkbox '' align=16 clear in container"},
  });
}

// Every row that needs an object answers 0 without one and makes or calls
// nothing.
TEST_F(MenuButtonRequestTest, RowsWithoutTheirObjectAnswer0) {
  // The object argument is 0. Rows listed without arguments are sent with 0 in every place, so a
  // maker request without a parent is tried too.
  CheckWithoutObject({
      {"Menu", EDropDownMenu_New},
      {"MenuBar", EMenuBar_New},
      {"PopupMenu", EPopupMenu_New},
      {"PopupShow", EPopupMenu_Show, {0, 10, 20}},
      {"MenuFont", EMenu_SetFont, {0, Shared(EFont)}},
      {"Item", EPushMenuItem_New, {0, 0, KNoPlace}},
      {"ItemText", ELabeledMenuItem_SetText, {0, Shared(EText)}},
      {"ItemEnabled", EAbstractMenuItem_SetEnabled, {0, 1}},
      {"ItemSelection", EStateMenuItem_SetSelection, {0, 1}},
      {"ItemAccelerator", ELabeledMenuItem_SetAccelerator, {0, KCtrlA}},
      {"ItemCascade", ECascadeMenuItem_SetMenu, {0, Shared(ESubmenu)}},
      {"PushButton", EPushButton_New},
      {"ToggleButton", EToggleButton_New},
      {"Checkbox", ECheckbox_New},
      {"RadioButton", ERadioButton_New},
      {"ButtonLabel", EButton_SetLabel, {0, Shared(EText)}},
      {"ButtonSelection", EButton_SetSelection, {0, 1}},
      {"ButtonAlignment", EButton_SetAlignment, {0, 2}},
      {"ButtonPicture", EButton_SetImage, {0, Shared(EImage)}},
  });
}

using MenuButtonUnknownTest = UnknownOpsTest<MenuButtonRequestTest>;

// Operation 4 of the button kind among them.
TEST_P(MenuButtonUnknownTest, OperationsWithoutARowAnswer0AndChangeNothing) { CheckUnknownOps(GetParam()); }

// Each case names a kind by its code, the key of an object to try it on and the operation numbers
// that CheckUnknownOps sends. The button code 0x140000 is tried on both a labelled push button and
// a selected check box.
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

// One parameterised test for each case.
INSTANTIATE_TEST_SUITE_P(Kinds, MenuButtonUnknownTest, ::testing::ValuesIn(KUnknownCases), UnknownCaseName);

// A menu item has no graphics contexts: disposing of it by request
// deletes it, and its menu no longer lists it.
TEST_F(MenuButtonRequestTest, DisposingAMenuItemTakesItOutOfItsMenu) {
  TInt menu = 0;
  TInt answers[2] = {-1, -1};
  Client([&](TTestSession& aSession) {
    menu = Resolve(aSession, Shared(EMenu));
    // Style 2 makes a separator, and KNoPlace puts it at the end of the shared menu.
    const TInt item = aSession.SendMessageAndWait(EPushMenuItem_New, menu, 2, KNoPlace, 0);
    ASSERT_NE(item, 0);
    // Setting text on the separator is answered 0, like any other request here.
    answers[0] = aSession.SendMessageAndWait(ELabeledMenuItem_SetText, item, AddressValue(&KOk), 0, 0);
    answers[1] = aSession.SendMessageAndWait(EWidget_Dispose, item, 0, 0, 0);
  });
  EXPECT_EQ(answers[0], 0);
  EXPECT_EQ(answers[1], 0);
  // Described after the client has returned, so the count reflects the dispose: the menu lists no
  // items again.
  EXPECT_EQ(Describe(menu), "menu of frame items=0");
}

}  // namespace
