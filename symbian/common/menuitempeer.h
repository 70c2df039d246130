// A Java menu item: a push item, a check item (style 0x1), a separator
// (style 0x2) or a cascade item (a push item with a submenu). Its state
// lives in the platform pane item it owns and is mirrored into the UIQ
// command while its frame's commands are the ones on screen.
#ifndef MENUITEMPEER_H
#define MENUITEMPEER_H

#include <e32base.h>
#include <eikmobs.h>

#include "menupeer.h"
#include "stylebits.h"
#include "widgetpeer.h"

class CEikMenuPaneItem;

class CMenuItemPeer : public CWidgetPeer, public MEikMenuObserver {
public:
  CMenuItemPeer(CAbstractMenuPeer* aContainer, TInt aStyle, TInt aIndex);
  // Leaves its menu (which unregisters its accelerator) and detaches its
  // submenu.
  ~CMenuItemPeer();

  CDisplay* getDisplay() const override { return fDisplay; }

  // The pane item, then the place in the menu.
  virtual void ConstructL();
  // The item's own id: a disabled item passes it to
  // HandleAttemptDimmedSelectionL, an enabled one flips its check state and
  // posts the menu selection. Other ids go to the submenu; without one
  // the item leaves with KErrNotFound.
  void ProcessCommandL(TInt aCommandId) override;
  void SetEmphasis(CCoeControl*, TBool) override {}
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aMenuPane) override;
  virtual int IsSeparator() const { return (fStyle & KStyleSeparator) != 0; }
  virtual void HookHotkeyCollectorL(MHotkeyCollector* aCollector);
  virtual void UnhookHotkeyCollector(MHotkeyCollector* aCollector);

  TInt GetId() const;
  CMenuPeer* GetMenu() const { return fSubmenu; }
  CEikMenuPaneItem* GetMenuPaneItemL() const { return fMenuItem; }
  CAbstractMenuPeer* GetContainer() const { return fContainer; }
  // Null or empty is " "; longer than the pane item's 80 characters is cut.
  void SetText(const TDesC16* aText);
  void SetEnabled(int aEnabled);
  int IsEnabled() const;
  void setSelection(int aSelected);
  void setSelectionFlags(int aSelected);
  int IsSelected() const;
  int IsCheckbox() const { return (fStyle & 0x1) != 0; }
  // The Java key in the low 16 bits, the Java modifiers in the high 16.
  void setAccelerator(TInt aAccelerator);
  void trapAddHotKey();
  TInt HotkeyKeycode() const { return fHotkeyKeycode; }
  TInt HotkeyModifiers() const { return fHotkeyModifiers; }
  // Null removes the submenu. A menu that would contain this item's menu
  // (a cycle) is refused.
  void SetMenu(CMenuPeer* aMenu);
  void SubmenuDisposed(CMenuPeer* aMenu);
  // The menu goes: the item forgets it.
  void ContainerDisposed() { fContainer = nullptr; }
  int IsActiveCommand() const;

  static int convertToNativeKeycode(int aJavaKey);
  static int convertToNativeModifiers(unsigned int aJavaModifiers);

private:
  CAbstractMenuPeer* fContainer;
  CMenuPeer* fSubmenu;
  MHotkeyCollector* fCollector;
  CEikMenuPaneItem* fMenuItem;
  TInt fIndex;
  int fHotkeyModifiers;
  int fHotkeyKeycode;
};

#endif
