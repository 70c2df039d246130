// A frame's menu bar, as far as its frame uses it: the bar registers its
// items' accelerators with a collector, passes commands and panes to its
// items and lists its titles. A bar without items declines every command
// and pane (leaving with KErrNotFound) and has no titles.
#ifndef MENUBARPEER_H
#define MENUBARPEER_H

#include <e32base.h>

#include "hotkeycollector.h"

class CEikMenuPane;
class CFramePeer;
class CMenuItemPeer;

class CMenuBarPeer : public CBase {
public:
  explicit CMenuBarPeer(CFramePeer* aParent) : fParent(aParent), fCollector(nullptr) {}

  void HookHotkeyCollectorL(MHotkeyCollector* aCollector) { fCollector = aCollector; }
  void UnhookHotkeyCollector(MHotkeyCollector*) { fCollector = nullptr; }
  void ProcessCommandL(TInt) { User::Leave(KErrNotFound); }
  void DynInitMenuPaneL(TInt, CEikMenuPane*) { User::Leave(KErrNotFound); }
  void AppendMenuTitlesL(RPointerArray<CMenuItemPeer>&) {}

  CFramePeer* getParent() const { return fParent; }
  MHotkeyCollector* Collector() const { return fCollector; }
  // The frame went first: the bar no longer refers to it.
  void parentDestroyed() { fParent = nullptr; }

private:
  CFramePeer* fParent;
  MHotkeyCollector* fCollector;
};

#endif
