// The menu and button kinds' tables: menus, menu items, menu bars, popup
// menus and the operations of every menu; push and toggle buttons, check
// boxes, radio buttons and the operations of every button.
#include <tavoserver.h>

#include "buttonpeer.h"
#include "containerpeer.h"
#include "fontpeer.h"
#include "framepeer.h"
#include "imagepeer.h"
#include "menuitempeer.h"
#include "menupeer.h"
#include "requesttable.h"

using namespace RequestRows;
using namespace RequestSlots;

namespace {

// Menus belong to their frame and have no second phase.
constexpr TRequestTable<EKindMenu> KMenuRequests{
    {EDropDownMenu_New, New<CMenuPeer, Handle<CFramePeer, 0>>},
};

constexpr TRequestTable<EKindMenuBar> KMenuBarRequests{
    {EMenuBar_New, New<CMenuBarPeer, Handle<CFramePeer, 0>>},
};

constexpr TRequestTable<EKindPopupMenu> KPopupMenuRequests{
    {EPopupMenu_New, New<CPopupMenuPeer, Handle<CFramePeer, 0>>},
    {EPopupMenu_Show, Member<&CPopupMenuPeer::Show, Int<1>, Int<2>>},
};

// Any menu: a menu bar, a drop-down, cascade or popup menu.
constexpr TRequestTable<EKindAbstractMenu> KAbstractMenuRequests{
    {EMenu_SetFont, Member<&CAbstractMenuPeer::setFont, HandleOr0<CFontPeer, 1>>},
};

// An item's style word chooses a push (0), check (1) or separator (2) item;
// i2 is its place in the menu. A null text shows as a blank item; a null
// menu takes the cascade away.
constexpr TRequestTable<EKindMenuItem> KMenuItemRequests{
    {EPushMenuItem_New, NewL<CMenuItemPeer, Handle<CAbstractMenuPeer, 0>, Int<1>, Int<2>>},
    {ELabeledMenuItem_SetText, Member<&CMenuItemPeer::SetText, RecordOr0<const TDesC16, 1>>},
    {EAbstractMenuItem_SetEnabled, Member<&CMenuItemPeer::SetEnabled, Bool<1>>},
    {EStateMenuItem_SetSelection, Member<&CMenuItemPeer::setSelection, Bool<1>>},
    {ELabeledMenuItem_SetAccelerator, Member<&CMenuItemPeer::setAccelerator, Int<1>>},
    {ECascadeMenuItem_SetMenu, Member<&CMenuItemPeer::SetMenu, HandleOr0<CMenuPeer, 1>>},
};

constexpr TRequestTable<EKindPushButton> KPushButtonRequests{
    {EPushButton_New, NewL<CPushButtonPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

constexpr TRequestTable<EKindToggleButton> KToggleButtonRequests{
    {EToggleButton_New, NewL<CToggleButtonPeer, Handle<CContainerPeer, 0>, Int<1>>},
};

// A radio button is a check box: Java keeps the group.
constexpr TRequestTable<EKindCheckbox> KCheckboxRequests{
    {ECheckbox_New, NewL<CUiqCheckboxPeer, Handle<CContainerPeer, 0>>},
};

constexpr TRequestTable<EKindRadioButton> KRadioButtonRequests{KCheckboxRequests};

// Any button, through the button operations every button peer implements;
// a null text is the empty one, a null image no picture.
constexpr TRequestTable<EKindAbstractButton> KAbstractButtonRequests{
    {EButton_SetLabel, Member<&CAbstractButtonPeer::SetLabel, RecordOr0<const TDesC16, 1>>},
    {EButton_SetSelection, Member<&CAbstractButtonPeer::SetSelection, Bool<1>>},
    {EButton_SetAlignment, Member<&CAbstractButtonPeer::SetAlignment, Int<1>>},
    {EButton_SetImage, Member<&CAbstractButtonPeer::SetImage, HandleOr0<CImagePeer, 1>>},
};

}  // namespace

TInt TavoServer::ServiceMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMenuItemL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuItemRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceMenuBarL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KMenuBarRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServicePopupMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KPopupMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractMenuL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractMenuRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServicePushButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KPushButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceToggleButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KToggleButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceCheckboxL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KCheckboxRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceRadioButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KRadioButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}

TInt TavoServer::ServiceAbstractButtonL(TInt aCode, TInt a0, TInt a1, TInt a2, TInt a3) {
  return KAbstractButtonRequests.ServeL(*this, aCode, a0, a1, a2, a3);
}
