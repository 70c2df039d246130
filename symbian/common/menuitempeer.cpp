// CMenuItemPeer: one item of a menu, its pane item, its accelerator and
// its submenu.
#include "menuitempeer.h"

#include <eikmenup.h>
#include <kivaddress.h>
#include <qikcommandmanager.h>

#include "display.h"
#include "displaymenus.h"
#include "eventposter.h"
#include "framepeer.h"
#include "stylebits.h"

namespace {

// Pane items never hold an empty text; an empty or null text becomes this single space.
_LIT(KNoText, " ");

const TInt KReference = 0xFFFF;

// Java modifier bits, carried in the upper 16 bits of an accelerator.
const TInt KJavaAlt = 1;
const TInt KJavaShift = 2;
const TInt KJavaCtrl = 4;

const TInt KFlagDimmed = CEikMenuPaneItem::EDimmed;
const TInt KFlagCheckBox = CEikMenuPaneItem::ECheckBox;
const TInt KFlagChecked = CEikMenuPaneItem::ESymbolOn;
const TInt KFlagUnchecked = CEikMenuPaneItem::ESymbolIndeterminate;

}  // namespace

CMenuItemPeer::CMenuItemPeer(CAbstractMenuPeer* aContainer, TInt aStyle, TInt aIndex)
    : CWidgetPeer(aStyle, aContainer ? aContainer->getDisplay() : nullptr),
      fContainer(aContainer),
      fSubmenu(nullptr),
      fCollector(nullptr),
      fMenuItem(nullptr),
      fIndex(aIndex),
      fHotkeyModifiers(0),
      fHotkeyKeycode(0) {}

CMenuItemPeer::~CMenuItemPeer() {
  // A shown pane that holds this item's pane item goes.
  const CEikMenuPaneItem* shown = fMenuItem;
  // The shown pane is closed while fMenuItem is still alive. Next the item is unlinked from its
  // container, and a submenu that points back loses that link. Only then is the pane item freed.
  DynamicPopupMenuObserver::CloseShowing(nullptr, &shown, fMenuItem ? 1 : 0);
  if (fContainer) fContainer->RemoveMenuItem(this);
  if (fSubmenu && fSubmenu->GetMenuItemContainer() == this) fSubmenu->SetMenuItemContainer(nullptr);
  delete fMenuItem;
}

// The command id comes from the item's address, so no two live items share one.
TInt CMenuItemPeer::GetId() const { return AddressValue(this); }

void CMenuItemPeer::ConstructL() {
  fMenuItem = PortUtils_NewMenuPaneItemL();
  fMenuItem->iData.iCommandId = GetId();
  fMenuItem->iData.iText = KNoText;
  fMenuItem->SetIcon(nullptr);
  if (fStyle & KStyleCheck) fMenuItem->iData.iFlags |= KFlagCheckBox;
  // The item joins its container only once its pane item is complete.
  if (fContainer) fContainer->InsertMenuItemL(this, fIndex);
}

int CMenuItemPeer::IsActiveCommand() const {
  // The command manager is updated only when the display's command client is this item's frame.
  // Otherwise only the pane item changes, and the next rebuild shows it.
  if (!fDisplay || !fContainer || !fContainer->getParent()) return 0;
  return fDisplay->GetCommandClientFrame() == fContainer->getParent();
}

void CMenuItemPeer::SetText(const TDesC16* aText) {
  TDes16& text = fMenuItem->iData.iText;
  if (aText && aText->Length() > 0) {
    // The text is cut to the buffer's capacity. Example: a capacity of 40 keeps the first 40
    // characters of a 50-character text.
    text.Copy(aText->Left(text.MaxLength()));
  } else {
    text = KNoText;
  }
  if (IsActiveCommand()) {
    TRAPD(error, CQikCommandManager::Static().SetTextL(*fDisplay->getCommandClient(), GetId(), text, KReference));
    (void)error;  // the pane item has the text; the next rebuild shows it
  }
}

void CMenuItemPeer::SetEnabled(int aEnabled) {
  TInt& flags = fMenuItem->iData.iFlags;
  flags = aEnabled ? flags & ~KFlagDimmed : flags | KFlagDimmed;
  if (IsActiveCommand()) {
    CQikCommandManager::Static().SetDimmed(*fDisplay->getCommandClient(), GetId(), !IsEnabled(), KReference);
  }
}

int CMenuItemPeer::IsEnabled() const { return (fMenuItem->iData.iFlags & KFlagDimmed) == 0; }

void CMenuItemPeer::setSelectionFlags(int aSelected) {
  TInt& flags = fMenuItem->iData.iFlags;
  // Checked and unchecked are kept exclusive: setting one clears the other.
  flags = aSelected ? (flags & ~KFlagUnchecked) | KFlagChecked : (flags & ~KFlagChecked) | KFlagUnchecked;
}

void CMenuItemPeer::setSelection(int aSelected) {
  setSelectionFlags(aSelected);
  if (IsActiveCommand()) {
    CQikCommandManager::Static().SetChecked(*fDisplay->getCommandClient(), GetId(), aSelected != 0, KReference);
  }
}

int CMenuItemPeer::IsSelected() const { return (fMenuItem->iData.iFlags & KFlagChecked) != 0; }

void CMenuItemPeer::ProcessCommandL(TInt aCommandId) {
  if (aCommandId == GetId()) {
    if (!IsEnabled()) {
      HandleAttemptDimmedSelectionL(aCommandId);
      return;
    }
    // The state flips before the event is posted, so Java reads the new state. A dimmed item posts
    // nothing.
    setSelectionFlags(!IsSelected());
    if (fDisplay) fDisplay->getEventPoster()->postMenuSelectionEvent(getData(), 0);
    return;
  }
  // Any other id goes to the submenu. Without a submenu the call leaves with KErrNotFound.
  if (!fSubmenu) User::Leave(KErrNotFound);
  fSubmenu->ProcessCommandL(aCommandId);
}

void CMenuItemPeer::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) {
  if (!fSubmenu) User::Leave(KErrNotFound);
  fSubmenu->DynInitMenuPaneL(aResourceId, aMenuPane);
}

void CMenuItemPeer::SetMenu(CMenuPeer* aMenu) {
  // A menu that holds this item, directly or further up, cannot also be
  // its submenu: routing would go round for ever.
  for (CAbstractMenuPeer* menu = fContainer; menu && aMenu;) {
    if (menu == aMenu) return;
    CMenuPeer* cascade = dynamic_cast<CMenuPeer*>(menu);
    CMenuItemPeer* item = cascade ? cascade->GetMenuItemContainer() : nullptr;
    menu = item ? item->GetContainer() : nullptr;
  }
  if (CMenuPeer* old = fSubmenu) {
    fSubmenu = nullptr;
    if (old->GetMenuItemContainer() == this) old->SetMenuItemContainer(nullptr);
    // Hotkeys are unhooked from the old submenu unless it is the one being set again, which is
    // re-hooked below.
    if (fCollector && old != aMenu) old->UnhookHotkeyCollector(fCollector);
  }
  fSubmenu = aMenu;
  if (!aMenu) {
    fMenuItem->iData.iCascadeId = 0;
    return;
  }
  // A menu cascades from one item at a time.
  CMenuItemPeer* previous = aMenu->GetMenuItemContainer();
  // SubmenuDisposed also unhooks the previous item's collector from the menu.
  if (previous && previous != this) previous->SubmenuDisposed(aMenu);
  aMenu->SetMenuItemContainer(this);
  // A nonzero cascade id makes the pane item open the submenu; 0 means none.
  fMenuItem->iData.iCascadeId = aMenu->GetCascadeId();
  if (fCollector) aMenu->HookHotkeyCollectorL(fCollector);
}

void CMenuItemPeer::SubmenuDisposed(CMenuPeer* aMenu) {
  if (!aMenu || aMenu != fSubmenu) return;
  if (fCollector) fSubmenu->UnhookHotkeyCollector(fCollector);
  fSubmenu = nullptr;
  fMenuItem->iData.iCascadeId = 0;
}

int CMenuItemPeer::convertToNativeKeycode(int aJavaKey) {
  const int native = CEventPoster::convertToNativeKeyCode(aJavaKey);
  if (native != 0) return native;
  // Example: 'A' (0x41) becomes 'a' (0x61). Other characters from 0x30 to 0x7A pass unchanged, and
  // 0 means no key.
  if (aJavaKey >= 'A' && aJavaKey <= 'Z') return aJavaKey + 0x20;
  if (aJavaKey >= 0x30 && aJavaKey <= 0x7A) return aJavaKey;
  return 0;
}

int CMenuItemPeer::convertToNativeModifiers(unsigned int aJavaModifiers) {
  int native = 0;
  if (aJavaModifiers & KJavaAlt) native |= EModifierAlt;
  if (aJavaModifiers & KJavaCtrl) native |= EModifierCtrl;
  if (aJavaModifiers & KJavaShift) native |= EModifierShift;
  return native;
}

void CMenuItemPeer::setAccelerator(TInt aAccelerator) {
  // The key registered before is no longer the item's.
  if (fCollector && fHotkeyKeycode != 0) fCollector->RemoveHotKey(GetId());
  // The low 16 bits are the key and the high 16 the modifiers. Example: 'S' with Ctrl (4 << 16)
  // gives key 's' and EModifierCtrl.
  fHotkeyKeycode = convertToNativeKeycode(aAccelerator & 0xFFFF);
  fHotkeyModifiers = convertToNativeModifiers(TUint(aAccelerator) >> 16);
  if (!fCollector) return;
  // An accelerator of 0 only removes the key. A key that does not map to a native code is not
  // registered.
  if (aAccelerator == 0) {
    fCollector->RemoveHotKey(GetId());
  } else if (fHotkeyKeycode != 0) {
    trapAddHotKey();
  }
}

void CMenuItemPeer::trapAddHotKey() {
  TRAPD(error, fCollector->AddHotKeyL(GetId(), fHotkeyKeycode, fHotkeyModifiers));
  if (error == KErrNone) return;
  // After a failed registration the key is cleared, so later removals do not name a key that was
  // never added.
  fHotkeyKeycode = 0;
  fHotkeyModifiers = 0;
}

void CMenuItemPeer::HookHotkeyCollectorL(MHotkeyCollector* aCollector) {
  fCollector = aCollector;
  if (!aCollector) return;
  if (fHotkeyKeycode != 0) trapAddHotKey();
  // Hooking recurses into the submenu, so nested items register their keys with the same
  // collector.
  if (fSubmenu) fSubmenu->HookHotkeyCollectorL(aCollector);
}

void CMenuItemPeer::UnhookHotkeyCollector(MHotkeyCollector* aCollector) {
  if (!aCollector) return;
  // The item's own key is removed from the collector it holds; aCollector is only passed on to the
  // submenu.
  if (fHotkeyKeycode != 0 && fCollector) fCollector->RemoveHotKey(GetId());
  if (fSubmenu) fSubmenu->UnhookHotkeyCollector(aCollector);
  fCollector = nullptr;
}
