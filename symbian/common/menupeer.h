// Java menus: a frame's menu bar, its drop-down and cascade menus, which
// become the UIQ commands of the command client, and popup menus, which
// show as a platform menu pane at a point.
//
// Identities: a menu's cascade id is its address as a 32-bit value, an
// item's command id the item's. Ids are mapped back to peers only by
// asking the containers. Menus and items may be disposed in any order: a
// menu that goes detaches its items and its cascade item, an item its
// submenu, a bar its frame, and a frame that goes detaches its menus;
// each reaches the display it was made on without its frame.
#ifndef MENUPEER_H
#define MENUPEER_H

#include <e32base.h>
#include <eikmenup.h>
#include <eikmobs.h>

#include "hotkeycollector.h"
#include "widgetpeer.h"

class CEikHotKeyTable;
class CFontPeer;
class CFramePeer;
class CMenuItemPeer;
class CQikCommand;

class CAbstractMenuPeer : public CWidgetPeer, public MEikMenuObserver {
public:
  explicit CAbstractMenuPeer(CFramePeer* aParent);
  // Closes a pane that shows the menu's items and detaches the items.
  ~CAbstractMenuPeer();

  CDisplay* getDisplay() const override { return fDisplay; }

  // Index -1, or any outside 0..count, is the end.
  virtual void InsertMenuItemL(CMenuItemPeer* aItem, TInt aIndex);
  virtual void RemoveMenuItem(CMenuItemPeer* aItem);
  void SetEmphasis(CCoeControl*, TBool) override {}
  // Tries the items in order; leaves with KErrNotFound when none takes
  // the id.
  void ProcessCommandL(TInt aCommandId) override;
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) override;

  void setFont(CFontPeer*) {}
  void HookHotkeyCollectorL(MHotkeyCollector* aCollector);
  void UnhookHotkeyCollector(MHotkeyCollector* aCollector);
  // The frame, null once it is gone.
  CFramePeer* getParent() const { return fParent; }
  int getItemCount() const { return fItemArray.Count(); }
  MHotkeyCollector* getCollector() const { return fCollector; }

  // The frame goes: its menus forget it (a bar that it holds included), and
  // no menu, item or cascade keeps it as collector.
  static void FrameDisposed(CFramePeer* aFrame);

protected:
  // Tells the display that the frame's menu changed.
  void MenuChanged();

  RPointerArray<CMenuItemPeer> fItemArray;
  CFramePeer* fParent;
  MHotkeyCollector* fCollector;

private:
  // Every live menu, so that a frame that goes can be forgotten.
  CAbstractMenuPeer* fNextMenu;
  CAbstractMenuPeer* fPreviousMenu;
};

class CMenuBarPeer : public CAbstractMenuPeer {
public:
  using CAbstractMenuPeer::CAbstractMenuPeer;
  // Takes itself off its frame.
  void Destruct() override;
  // The caller's array shows the bar's items (the titles), sharing their
  // storage; it reads them and neither changes nor closes it.
  void AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles);
};

class CMenuPeer : public CAbstractMenuPeer {
public:
  explicit CMenuPeer(CFramePeer* aParent);
  ~CMenuPeer();

  // Tells the cascade item that the submenu is gone.
  void Destruct() override;
  void RemoveMenuItem(CMenuItemPeer* aItem) override;
  // This menu's id: a null pane registers its commands, a pane is filled
  // with its items; any other id goes to the items.
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) override;

  void SetMenuItemContainer(CMenuItemPeer* aItem) { fMenuItemContainer = aItem; }
  CMenuItemPeer* GetMenuItemContainer() const { return fMenuItemContainer; }
  TInt GetCascadeId() const;
  void CreateCommandsL();
  CQikCommand* CreateCommandLC(CMenuItemPeer* aItem, TInt aGroup);
  CQikCommand* CreateSeparatorLC(CMenuItemPeer* aItem, TInt aGroup);
  void DynInitMenuPaneL(CEikMenuPane* aMenuPane);
  void AppendMenuItemsL(CEikMenuPane::CItemArray* aArray);
  int IsSeparator(TInt aIndex) const;

private:
  void DetachFromContainer();

  CMenuItemPeer* fMenuItemContainer;
  CEikMenuPane* fMenuPane;
};

class CPopupMenuPeer : public CMenuPeer, public MHotkeyCollector {
public:
  // Collects its items' accelerators itself.
  explicit CPopupMenuPeer(CFramePeer* aParent);
  ~CPopupMenuPeer();

  // At (x, y) of the frame; nothing once the frame is gone.
  void Show(TInt aX, TInt aY);
  void AddHotKeyL(TInt aCommandId, TInt aKeycode, TInt aModifiers) override;
  void RemoveHotKey(TInt aCommandId) override;
  const CEikHotKeyTable* HotKeys() const { return fHotKeys; }

private:
  CEikHotKeyTable* fHotKeys;
};

// The pane items belong to the item peers: the array only empties itself.
class CHackItemArray : public CEikMenuPane::CItemArray {
public:
  ~CHackItemArray() { Reset(); }
};

// The observer of a shown pane: passes commands and pane requests on to the
// menu and deletes the pane, and itself, when a command was taken or the
// pane cancelled.
class DynamicPopupMenuObserver : public CBase, public MEikMenuObserver {
public:
  explicit DynamicPopupMenuObserver(MEikMenuObserver* aObserver);
  ~DynamicPopupMenuObserver();

  void SetMenu(CEikMenuPane* aMenu) { fMenu = aMenu; }
  // 0 cancels. A leave of the menu's command is passed on, the pane kept.
  // A report that comes while a command runs closes the pane once the
  // command has returned, and runs nothing.
  void ProcessCommandL(TInt aCommandId) override;
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) override;
  void RestoreMenuL(CCoeControl* aMenuControl, TInt aResourceId, TMenuType aType) override;
  void SetEmphasis(CCoeControl*, TBool) override {}

  // Closes the shown panes that show what goes: those shown for the
  // observer (when not null) and those that hold one of the pane items in
  // themselves or their cascades. A pane whose command is running closes
  // when it returns. Other panes stay.
  static void CloseShowing(const MEikMenuObserver* aObserver, const CEikMenuPaneItem* const* aItems, TInt aCount);
  // Whether a pane is shown for the observer.
  static TBool IsShownFor(const MEikMenuObserver* aObserver);

private:
  void CloseAndDelete();
  TBool Shows(const CEikMenuPaneItem* aItem) const;

  CEikMenuPane* fMenu;
  MEikMenuObserver* fObserver;
  TBool fBusy;
  TBool fCloseRequested;
  DynamicPopupMenuObserver* fNext;
};

// Shows a pane at a point of the screen for the observer, which fills it
// through DynInitMenuPaneL with aMenuId. The hot-key table is borrowed.
void ShowDynamicMenuL(MEikMenuObserver* aObserver, TInt aMenuId, const TPoint& aPoint, CEikHotKeyTable* aHotKeys);

#endif
