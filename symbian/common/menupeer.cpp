// Menu bars, drop-down and cascade menus, popup menus, and the pane that a
// popup shows.
#include "menupeer.h"

#include <coeaui.h>
#include <coemain.h>
#include <eikhkeyt.h>
#include <kivaddress.h>
#include <qikcommandmanager.h>

#include <vector>

#include "display.h"
#include "displaymenus.h"
#include "framepeer.h"
#include "menuitempeer.h"
#include "saturate.h"

namespace {

// Passed to the command manager as the reference command id, with commands inserted after it.
const TInt KInsertReference = 0xFFFF;
// No separator has started a group yet, so CreateCommandLC sets no group id on the command.
const TInt KNoGroup = -1;
// The priority of a shown popup pane on the app UI's control stack.
const TInt KPanePriority = 10;
// The flags of the single placeholder item in the pane of an empty menu: dimmed, so it cannot be
// chosen.
const TInt KEmptyPaneFlags = CEikMenuPaneItem::EDimmed;

// The text of every separator command.
_LIT(KSeparatorText, " ");

// Head of the doubly linked list of all live menus, which FrameDisposed walks.
CAbstractMenuPeer* gFirstMenu = nullptr;
// Head of the singly linked list of observers of shown panes, which IsShownFor and CloseShowing
// walk.
DynamicPopupMenuObserver* gFirstShown = nullptr;

// The command arrives on the cleanup stack from a ...LC creator. It is popped only after the
// insert succeeds, so a leave here leaves it on the stack to be deleted.
void InsertCommandL(CCoeControl& aClient, CQikCommand* aCommand) {
  CQikCommandManager::Static().InsertCommandL(aClient, aCommand, KInsertReference, EQikCommandInsertAfter);
  CleanupStack::Pop(aCommand);
}

}  // namespace

// ---- every menu

CAbstractMenuPeer::CAbstractMenuPeer(CFramePeer* aParent)
    : CWidgetPeer(0, aParent ? aParent->getDisplay() : nullptr),
      fParent(aParent),
      fCollector(nullptr),
      fNextMenu(gFirstMenu),
      fPreviousMenu(nullptr) {
  // The new menu goes to the front of the list.
  if (gFirstMenu) gFirstMenu->fPreviousMenu = this;
  gFirstMenu = this;
}

// A pane shown for this menu, or one that shows its items, goes with it.
CAbstractMenuPeer::~CAbstractMenuPeer() {
  // Each item's pane item is gathered so that any shown pane holding one of them closes, including
  // a cascade opened from another popup, before the items lose this menu.
  std::vector<const CEikMenuPaneItem*> shown;
  for (TInt i = 0; i < fItemArray.Count(); ++i) shown.push_back(fItemArray[i]->GetMenuPaneItemL());
  DynamicPopupMenuObserver::CloseShowing(this, shown.data(), TInt(shown.size()));
  // Items must not reach this menu once it is destroyed.
  for (TInt i = 0; i < fItemArray.Count(); ++i) fItemArray[i]->ContainerDisposed();
  fItemArray.Close();
  // Unlinks from the global list. The first menu has no previous one, so the head moves instead.
  if (fPreviousMenu) {
    fPreviousMenu->fNextMenu = fNextMenu;
  } else {
    gFirstMenu = fNextMenu;
  }
  if (fNextMenu) fNextMenu->fPreviousMenu = fPreviousMenu;
}

// Whatever menu collects its accelerators with the frame, its own or
// another frame's, its bar or a cascade or bar that it held before, lets
// the frame go with its items and their cascades.
void CAbstractMenuPeer::FrameDisposed(CFramePeer* aFrame) {
  // Menus hold the frame as an MHotkeyCollector pointer, so the comparison is made with that
  // converted pointer and not with the frame's own address.
  const MHotkeyCollector* collector = aFrame;
  for (CAbstractMenuPeer* menu = gFirstMenu; menu; menu = menu->fNextMenu) {
    if (menu->fParent == aFrame) menu->fParent = nullptr;
    if (menu->fCollector == collector) menu->UnhookHotkeyCollector(aFrame);
  }
}

// A menu whose frame has gone, or that has no display, tells no one.
void CAbstractMenuPeer::MenuChanged() {
  if (fDisplay && fParent) fDisplay->MenuChanged(fParent);
}

void CAbstractMenuPeer::InsertMenuItemL(CMenuItemPeer* aItem, TInt aIndex) {
  // With 3 items, index -1 or 7 becomes 3, which appends.
  if (aIndex < 0 || aIndex > fItemArray.Count()) aIndex = fItemArray.Count();
  // A failed insert leaves before the item is hooked or the display is told.
  User::LeaveIfError(fItemArray.Insert(aItem, aIndex));
  // A new item registers its accelerator with whatever collector the menu currently has.
  if (fCollector) aItem->HookHotkeyCollectorL(fCollector);
  MenuChanged();
}

// An item that is not in the menu is not unhooked, but the display is still told.
void CAbstractMenuPeer::RemoveMenuItem(CMenuItemPeer* aItem) {
  const TInt at = fItemArray.Find(aItem);
  if (at >= 0) {
    fItemArray.Remove(at);
    if (fCollector) aItem->UnhookHotkeyCollector(fCollector);
  }
  MenuChanged();
}

void CAbstractMenuPeer::HookHotkeyCollectorL(MHotkeyCollector* aCollector) {
  // Stored even when null: a null collector only clears the field.
  fCollector = aCollector;
  if (!aCollector) return;
  for (TInt i = 0; i < fItemArray.Count(); ++i) fItemArray[i]->HookHotkeyCollectorL(aCollector);
}

void CAbstractMenuPeer::UnhookHotkeyCollector(MHotkeyCollector* aCollector) {
  // Cleared whichever collector is passed. A null argument unhooks no items.
  fCollector = nullptr;
  if (!aCollector) return;
  for (TInt i = 0; i < fItemArray.Count(); ++i) fItemArray[i]->UnhookHotkeyCollector(aCollector);
}

void CAbstractMenuPeer::ProcessCommandL(TInt aCommandId) {
  // Any leave, not only KErrNotFound, moves on to the next item. The first item that returns
  // normally has taken the id.
  for (TInt i = 0; i < fItemArray.Count(); ++i) {
    TRAPD(error, fItemArray[i]->ProcessCommandL(aCommandId));
    if (error == KErrNone) return;
  }
  User::Leave(KErrNotFound);
}

void CAbstractMenuPeer::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) {
  // Same search as ProcessCommandL: the first item that does not leave ends it.
  for (TInt i = 0; i < fItemArray.Count(); ++i) {
    TRAPD(error, fItemArray[i]->DynInitMenuPaneL(aResourceId, aMenuPane));
    if (error == KErrNone) return;
  }
  User::Leave(KErrNotFound);
}

// ---- the menu bar

void CMenuBarPeer::Destruct() {
  // Only a bar the frame still holds is taken off, so a newer bar set on the frame stays.
  if (fParent && fParent->getMenuBar() == this) fParent->setMenuBar(nullptr);
}

void CMenuBarPeer::AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles) {
  // The caller's array gets pointers to the items. A failed append leaves with the array partly
  // filled.
  for (TInt i = 0; i < fItemArray.Count(); ++i) User::LeaveIfError(aTitles.Append(fItemArray[i]));
}

// ---- drop-down and cascade menus

CMenuPeer::CMenuPeer(CFramePeer* aParent)
    : CAbstractMenuPeer(aParent), fMenuItemContainer(nullptr), fMenuPane(nullptr) {}

CMenuPeer::~CMenuPeer() { DetachFromContainer(); }

void CMenuPeer::DetachFromContainer() {
  // The field is cleared before SubmenuDisposed runs, so anything reached from there finds this
  // menu already detached and does not call back.
  CMenuItemPeer* container = fMenuItemContainer;
  fMenuItemContainer = nullptr;
  if (container) container->SubmenuDisposed(this);
}

void CMenuPeer::Destruct() {
  DetachFromContainer();
  fMenuPane = nullptr;
}

void CMenuPeer::RemoveMenuItem(CMenuItemPeer* aItem) {
  CAbstractMenuPeer::RemoveMenuItem(aItem);
  // A menu pane built from this menu drops the item by its id as well.
  if (fMenuPane) fMenuPane->DeleteMenuItem(aItem->GetId());
}

TInt CMenuPeer::GetCascadeId() const { return AddressValue(this); }

int CMenuPeer::IsSeparator(TInt aIndex) const {
  // Out of range or a null slot counts as not a separator.
  if (aIndex < 0 || aIndex >= fItemArray.Count() || !fItemArray[aIndex]) return 0;
  return fItemArray[aIndex]->IsSeparator();
}

void CMenuPeer::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) {
  // Three cases. A foreign id is for a cascade below. This menu's id with a pane fills the pane,
  // and with a null pane registers UIQ commands.
  if (aResourceId != GetCascadeId()) {
    CAbstractMenuPeer::DynInitMenuPaneL(aResourceId, aMenuPane);
  } else if (aMenuPane) {
    DynInitMenuPaneL(aMenuPane);
  } else {
    CreateCommandsL();
  }
}

// A separator between two items starts a command group named by its id;
// one at the start, at the end or after another separator becomes a
// command of its own.
void CMenuPeer::CreateCommandsL() {
  // Without a command client there is nowhere to put commands, so nothing is made.
  CCoeControl* client = fDisplay ? fDisplay->getCommandClient() : nullptr;
  if (!client) return;
  // Trace for [S0, A, S1, B, S2]. S0 makes a separator command with id and group id(S0). A goes in
  // group id(S0), S1 is skipped, B goes in group id(S1), S2 is skipped, and a closing separator
  // gets id(S2)+1.
  TInt group = KNoGroup;
  const TInt count = fItemArray.Count();
  TInt first = 0;
  if (count > 0 && IsSeparator(0)) {
    group = fItemArray[0]->GetId();
    InsertCommandL(*client, CreateSeparatorLC(fItemArray[0], group));
    first = 1;
  }
  for (TInt i = first; i < count; ++i) {
    CMenuItemPeer* item = fItemArray[i];
    CQikCommand* command = nullptr;
    // Only an item right after a separator changes the group. A separator there, as in [A, S1,
    // S2], becomes a separator command in the group of the one before it.
    if (i > 0 && IsSeparator(i - 1)) {
      group = fItemArray[i - 1]->GetId();
      if (item->IsSeparator()) command = CreateSeparatorLC(item, group);
    }
    if (!item->IsSeparator()) command = CreateCommandLC(item, group);
    if (!command) continue;
    // The link id is read before the command is handed to the manager.
    const TInt link = command->NamedGroupLinkId();
    InsertCommandL(*client, command);
    // The item is asked to register its submenu's commands, which recurses into CreateCommandsL
    // through the submenu's cascade id. An item without a submenu leaves with KErrNotFound, which
    // is not an error here.
    TRAPD(error, item->DynInitMenuPaneL(link, nullptr));
    if (error != KErrNone && error != KErrNotFound) User::Leave(error);
  }
  if (count > 0 && IsSeparator(count - 1)) {
    CMenuItemPeer* last = fItemArray[count - 1];
    // A trailing separator's command takes the separator's id plus one as both its id and its
    // group.
    InsertCommandL(*client, CreateSeparatorLC(last, last->GetId() + 1));
  }
}

CQikCommand* CMenuPeer::CreateCommandLC(CMenuItemPeer* aItem, TInt aGroup) {
  // The command mirrors the pane item, which holds the item's current text, id and cascade id.
  const CEikMenuPaneItem::SData& data = aItem->GetMenuPaneItemL()->iData;
  CQikCommand* command = CQikCommand::NewLC(data.iCommandId);
  command->SetType(EQikCommandTypeScreen);
  command->SetTextL(data.iText);
  command->SetHandler(fDisplay);
  if (aGroup != KNoGroup) command->SetGroupId(aGroup);
  if (aItem->IsCheckbox()) {
    command->SetCheckBox(ETrue);
    if (aItem->IsSelected()) command->SetChecked(ETrue);
  }
  if (!aItem->IsEnabled()) command->SetDimmed(ETrue);
  // The named group makes the command appear inside this menu.
  command->SetNamedGroupId(GetCascadeId());
  // A submenu with no items gets no link, so its item shows as a plain command.
  if (aItem->GetMenu() && aItem->GetMenu()->getItemCount() > 0) command->SetNamedGroupLinkId(data.iCascadeId);
  return command;
}

CQikCommand* CMenuPeer::CreateSeparatorLC(CMenuItemPeer*, TInt aGroup) {
  // A separator command's id and group are the same value.
  CQikCommand* command = CQikCommand::NewLC(aGroup);
  command->SetType(EQikCommandTypeScreen);
  command->SetGroupId(aGroup);
  command->SetNamedGroupId(GetCascadeId());
  command->SetTextL(KSeparatorText);
  return command;
}

void CMenuPeer::DynInitMenuPaneL(CEikMenuPane* aMenuPane) {
  // An empty menu still gets a pane with one dimmed placeholder. A plain CItemArray is used
  // because that pane item belongs to no item peer.
  if (fItemArray.Count() == 0) {
    CEikMenuPane::CItemArray* array = new (ELeave) CEikMenuPane::CItemArray;
    CleanupStack::PushL(array);
    CEikMenuPaneItem* item = PortUtils_NewMenuPaneItemL();
    CleanupStack::PushL(item);
    item->iData.iFlags = KEmptyPaneFlags;
    array->AddItemL(item);
    // Item and array leave the cleanup stack only after their new owner holds them.
    CleanupStack::Pop(item);
    aMenuPane->SetItemArray(array);
    CleanupStack::Pop(array);
    return;
  }
  // The items belong to the item peers, so the array given to the pane must not delete them.
  CHackItemArray* array = new (ELeave) CHackItemArray;
  CleanupStack::PushL(array);
  AppendMenuItemsL(array);
  aMenuPane->SetItemArray(array);
  CleanupStack::Pop(array);
}

void CMenuPeer::AppendMenuItemsL(CEikMenuPane::CItemArray* aArray) {
  const TInt count = fItemArray.Count();
  for (TInt i = 0; i < count; ++i) {
    CEikMenuPaneItem* item = fItemArray[i]->GetMenuPaneItemL();
    // Separators become ESeparatorAfter flags. For [A, S, B], A gets the flag, the ++i skips S,
    // and B has no flag. A separator at the start, or after another one, is added as an item of
    // its own.
    const TBool separatorNext = i + 1 < count && IsSeparator(i + 1);
    if (IsSeparator(i) || separatorNext) {
      item->iData.iFlags |= CEikMenuPaneItem::ESeparatorAfter;
    } else {
      // Pane items are reused from build to build, so a flag set for an earlier layout must be
      // cleared.
      item->iData.iFlags &= ~CEikMenuPaneItem::ESeparatorAfter;
    }
    item->iPos = 0;
    aArray->AddItemL(item);
    if (!IsSeparator(i) && separatorNext) ++i;
  }
}

// ---- popup menus

CPopupMenuPeer::CPopupMenuPeer(CFramePeer* aParent) : CMenuPeer(aParent), fHotKeys(nullptr) {
  // Set directly rather than through HookHotkeyCollectorL, since there are no items to hook yet.
  fCollector = this;  // no items yet: nothing to register
}

CPopupMenuPeer::~CPopupMenuPeer() {
  // Its pane borrows the hot-key table.
  DynamicPopupMenuObserver::CloseShowing(this, nullptr, 0);
  // Items remove their hot keys from this popup while the table still exists.
  UnhookHotkeyCollector(this);
  delete fHotKeys;
}

void CPopupMenuPeer::AddHotKeyL(TInt aCommandId, TInt aKeycode, TInt aModifiers) {
  // The table is made on the first accelerator. A popup without accelerators shows with a null
  // table.
  if (!fHotKeys) fHotKeys = new (ELeave) CEikHotKeyTable;
  fHotKeys->AddItemL(aCommandId, aKeycode, aModifiers);
}

void CPopupMenuPeer::RemoveHotKey(TInt aCommandId) {
  if (fHotKeys) fHotKeys->RemoveItem(aCommandId);
}

void CPopupMenuPeer::Show(TInt aX, TInt aY) {
  // The screen position comes from the frame's control, so without one there is nothing to place
  // the pane against.
  if (!fParent || !fParent->getControl()) return;
  // A popup that shows already is not shown a second time.
  if (DynamicPopupMenuObserver::IsShownFor(this)) return;
  // Saturated: x = KMaxTInt - 5 with the control at x 10 gives KMaxTInt rather than a wrapped
  // negative value.
  const TPoint point = SaturatedSum(TPoint(aX, aY), fParent->getControl()->PositionRelativeToScreen());
  // A pane that cannot be made is not shown; the request still succeeds.
  TRAPD(error, ShowDynamicMenuL(this, GetCascadeId(), point, fHotKeys));
  (void)error;
}

// ---- the shown pane

DynamicPopupMenuObserver::DynamicPopupMenuObserver(MEikMenuObserver* aObserver)
    : fMenu(nullptr), fObserver(aObserver), fBusy(EFalse), fCloseRequested(EFalse), fNext(gFirstShown) {
  // Listed on creation, before SetMenu gives it a pane.
  gFirstShown = this;
}

DynamicPopupMenuObserver::~DynamicPopupMenuObserver() {
  // Unlinks through the pointer to the link, so the head needs no special case. An observer that
  // is not in the list changes nothing.
  for (DynamicPopupMenuObserver** link = &gFirstShown; *link; link = &(*link)->fNext) {
    if (*link != this) continue;
    *link = fNext;
    break;
  }
}

TBool DynamicPopupMenuObserver::Shows(const CEikMenuPaneItem* aItem) const {
  // Walks the pane and its chain of open cascades. A pane shows an item when an entry is that very
  // pane item's data, compared by address.
  for (CEikMenuPane* pane = fMenu; pane && aItem; pane = pane->CascadeMenuPane()) {
    for (TInt i = 0; i < pane->NumberOfItemsInPane(); ++i) {
      if (&pane->ItemDataByIndexL(i) == &aItem->iData) return ETrue;
    }
  }
  return EFalse;
}

TBool DynamicPopupMenuObserver::IsShownFor(const MEikMenuObserver* aObserver) {
  for (const DynamicPopupMenuObserver* shown = gFirstShown; shown; shown = shown->fNext) {
    // A pane marked to close counts as gone, so Show can open a new one while the old one waits
    // for its command.
    if (shown->fObserver == aObserver && !shown->fCloseRequested) return ETrue;
  }
  return EFalse;
}

void DynamicPopupMenuObserver::CloseShowing(const MEikMenuObserver* aObserver, const CEikMenuPaneItem* const* aItems,
                                            TInt aCount) {
  DynamicPopupMenuObserver* shown = gFirstShown;
  while (shown) {
    // Read before closing, because CloseAndDelete deletes the current observer.
    DynamicPopupMenuObserver* next = shown->fNext;
    // A null observer matches by items only.
    TBool goes = aObserver && shown->fObserver == aObserver;
    for (TInt i = 0; i < aCount && !goes; ++i) goes = shown->Shows(aItems[i]);
    // A pane whose command is running is only marked. ProcessCommandL closes it when the command
    // returns.
    if (goes && shown->fBusy) {
      shown->fCloseRequested = ETrue;
    } else if (goes) {
      shown->CloseAndDelete();
    }
    shown = next;
  }
}

void DynamicPopupMenuObserver::CloseAndDelete() {
  if (fMenu) {
    // The pane leaves the control stack before it is deleted, so the app UI keeps no pointer to
    // it.
    if (CCoeAppUi* appUi = CCoeEnv::Static()->AppUi()) appUi->RemoveFromStack(fMenu);
    fMenu->Close();
    delete fMenu;
  }
  // Last step: the destructor unlinks this observer. Callers must not touch it afterwards.
  delete this;
}

void DynamicPopupMenuObserver::ProcessCommandL(TInt aCommandId) {
  // A report while a command runs (its callback posted a key, which
  // reached the pane inside the callback's request) only marks the pane to
  // close: the outer report closes and deletes it when the command returns.
  if (fBusy) {
    fCloseRequested = ETrue;
    return;
  }
  // Id 0, or a close requested earlier, runs no command and just closes.
  if (aCommandId != 0 && !fCloseRequested) {
    fBusy = ETrue;
    // Trapped so that fBusy is reset before a leave is passed on.
    TRAPD(error, fObserver->ProcessCommandL(aCommandId));
    fBusy = EFalse;
    if (error != KErrNone) {
      // A close requested during the command is carried out before the leave goes on. Otherwise
      // the pane stays.
      if (fCloseRequested) CloseAndDelete();
      User::Leave(error);
    }
  }
  CloseAndDelete();
}

void DynamicPopupMenuObserver::DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) {
  // Once a close is requested the menu may already be destroyed, since CloseShowing from its
  // destructor only marks busy panes, so it is not reached.
  if (fObserver && !fCloseRequested) fObserver->DynInitMenuPaneL(aResourceId, aMenuPane);
}

void DynamicPopupMenuObserver::RestoreMenuL(CCoeControl* aMenuControl, TInt aResourceId, TMenuType aType) {
  // Menu panes are refilled by the menu. A leave, or any other menu type, falls back to the base
  // handling.
  if (aType == EMenuPane && fObserver) {
    TRAPD(error, fObserver->DynInitMenuPaneL(aResourceId, static_cast<CEikMenuPane*>(aMenuControl)));
    if (error == KErrNone) return;
  }
  MEikMenuObserver::RestoreMenuL(aMenuControl, aResourceId, aType);
}

void ShowDynamicMenuL(MEikMenuObserver* aObserver, TInt aMenuId, const TPoint& aPoint, CEikHotKeyTable* aHotKeys) {
  // Until SetMenu, a leave deletes both the pane and the wrapper from the cleanup stack, and the
  // wrapper's destructor unlinks it.
  DynamicPopupMenuObserver* wrapper = new (ELeave) DynamicPopupMenuObserver(aObserver);
  CleanupStack::PushL(wrapper);
  CEikMenuPane* pane = new (ELeave) CEikMenuPane(wrapper);
  CleanupStack::PushL(pane);
  pane->ConstructL(nullptr, nullptr);
  // The observer fills the pane before it is displayed.
  aObserver->DynInitMenuPaneL(aMenuId, pane);
  pane->StartDisplayingMenuPane(aHotKeys, aPoint, nullptr, 0, EPopupTargetTopLeft);
  pane->SetGloballyCapturing(ETrue);
  pane->SetPointerCapture(ETrue);
  // On the control stack the pane receives key events.
  CCoeEnv::Static()->AppUi()->AddToStackL(pane, KPanePriority, ECoeStackFlagStandard);
  pane->SetFocus(ETrue, ENoDrawNow);
  CleanupStack::Pop(pane);
  CleanupStack::Pop(wrapper);
  // Only once nothing more can leave does the wrapper take the pane, which it deletes when it
  // closes.
  wrapper->SetMenu(pane);
}
