// A Java menu item and the menus that hold items. So far what the
// display's command list reads of a menu bar's titles: the title's pane
// item (its command id, text and cascade id) and the menu it opens with
// its number of items.
#ifndef MENUITEMPEER_H
#define MENUITEMPEER_H

#include <e32base.h>

class CEikMenuPaneItem;
class CMenuItemPeer;

class CAbstractMenuPeer : public CBase {
public:
  ~CAbstractMenuPeer() { fItems.Close(); }
  int getItemCount() const { return fItems.Count(); }
  // The items are borrowed.
  void AppendItemL(CMenuItemPeer* aItem) { User::LeaveIfError(fItems.Append(aItem)); }

private:
  RPointerArray<CMenuItemPeer> fItems;
};

class CMenuItemPeer : public CBase {
public:
  CMenuItemPeer() : fMenuItem(nullptr), fMenu(nullptr) {}
  ~CMenuItemPeer();
  // The pane item: the item's identity as command id, the text " ".
  void ConstructL();
  CEikMenuPaneItem* GetMenuPaneItemL() const { return fMenuItem; }
  CAbstractMenuPeer* GetMenu() const { return fMenu; }
  // The menu the item opens, whose identity becomes the cascade id; none
  // clears it.
  void SetMenu(CAbstractMenuPeer* aMenu);
  void SetText(const TDesC16& aText);

private:
  CEikMenuPaneItem* fMenuItem;  // owned
  CAbstractMenuPeer* fMenu;     // borrowed
};

#endif
