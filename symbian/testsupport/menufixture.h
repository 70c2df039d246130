// Menus of a shown top-level frame that is the command client: its menu
// bar, menus, popups and items, disposed of last first when the test ends.
#ifndef MENUFIXTURE_H
#define MENUFIXTURE_H

#include <eikmenup.h>

#include <set>
#include <string>
#include <vector>

#include "displayfixture.h"
#include "framepeer.h"
#include "menuitempeer.h"
#include "menupeer.h"
#include "stylebits.h"

class MenuTest : public DisplayTest {
protected:
  MenuTest();
  ~MenuTest() override;

  // A title of the bar with a drop-down menu, both named aName.
  CMenuPeer* Title(const char* aName);
  CMenuPeer* Menu(const char* aName);
  CPopupMenuPeer* Popup(const char* aName);
  // An item at the end of the menu with the text, bound and named by it.
  CMenuItemPeer* Item(CAbstractMenuPeer* aMenu, const char* aText, TInt aStyle = 0);
  // As the dispose request does; the test forgets the peer.
  void DisposeWidget(CWidgetPeer* aPeer);
  // The frame's commands in the named groups of the test's menus, each
  // "name:text" with the extras that apply (named= for a group other than
  // aMenu's).
  std::string MenuCommands(CMenuPeer* aMenu);
  static const RPointerArray<CEikMenuPane>& Shown() { return TEikMenuPaneLayout::Shown(); }
  // A pen tap on the middle of the pane's item.
  void Tap(CEikMenuPane* aPane, TInt aIndex);

  CFramePeer* iFrame;
  CMenuBarPeer* iBar;
  std::vector<CWidgetPeer*> iWidgets;
  std::set<TInt> iMenuIds;
};

#endif
