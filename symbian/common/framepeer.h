// A Java shell: a container that is a window of the application. So far
// what the display needs of it: it is its own frame; a top-level frame is
// listed by its display from construction to disposal; it stacks its
// window at the ordinal position the display gives it, becomes active and
// inactive, keeps the control to focus, takes part in the command list
// and the window list, and routes commands and panes to its menu bar. It
// has no child frames yet.
#ifndef FRAMEPEER_H
#define FRAMEPEER_H

#include <e32base.h>

#include "containerpeer.h"

class CCoeControl;
class CDisplay;
class CEikMenuPane;
class CEikMenuPaneItem;
class CMenuBarPeer;
class CMenuItemPeer;

class CFramePeer : public CContainerPeer {
public:
  // A top-level frame of the display.
  CFramePeer(CDisplay* aDisplay, TInt aStyle);
  // A frame inside a container, which gives it its display.
  CFramePeer(CContainerPeer* aParent, TInt aStyle);
  ~CFramePeer();

  // A top-level frame is listed by the display once constructed.
  void ConstructL() override;
  // Leaves the display's list; an active frame is hidden first.
  void Destruct() override;
  CDisplay* getDisplay() const override;
  CFramePeer* getFrame() override { return this; }
  // Brings a top-level frame to the front (moveAbove) or the back
  // (moveBelow) of the display's list and restacks.
  void moveAbove(CComponentPeer* aPeer) override;
  void moveBelow(CComponentPeer* aPeer) override;
  // Hiding the active frame clears the display's active frame; showing
  // brings the frame to the front; either restacks.
  void setVisible(int aVisible) override;

  void setText(const TDesC16& aText);
  const TDesC16* GetText() const { return fText; }
  // The window-list entry's close request: the closing event.
  virtual int UserRequestedClose();
  int IsTopLevel() const { return fDisplay != nullptr; }
  // When not yet active: the activated event, the focus to the last
  // focused control (or the frame itself), active.
  virtual void SignalActive();
  // When active: the focus goes, the deactivated event, inactive.
  virtual void SignalDeactive();
  int IsActivated() const { return fActivated; }
  // The menu bar (none for null), which the frame does not own; the
  // display is told that the frame's menu changed.
  void setMenuBar(CMenuBarPeer* aMenuBar);
  CMenuBarPeer* GetMenuBar() const { return fMenuBar; }
  // The menu bar's commands and panes; without a bar they leave with
  // KErrNotFound.
  virtual void ProcessCommandL(TInt aCommandId);
  virtual void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aPane);
  virtual void AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles);
  // The frame's own identity brings it to the front; any other id leaves
  // with KErrNotFound.
  virtual void ProcessWindowSelectionL(TInt aCommandId);
  // The window-list entries of the child frames: none yet.
  virtual void DynInitWindowListL(CCoeControl* aClient);
  // Style bit 0x40.
  virtual int IsModal() const;
  virtual void HandleStatusPaneSizeChange() {}

  void SetLastFocusedControl(CComponentPeer* aPeer) { fLastFocusedControl = aPeer; }
  CComponentPeer* GetLastFocusedControl() const { return fLastFocusedControl; }
  // The peer becomes the control to focus; an active frame focuses it at
  // once, an inactive one comes to the front for it.
  void giveFocus(CComponentPeer* aPeer);
  // A visible frame needs an entry in the window list.
  int NeedsWindowMenuItem() const;
  // The entry: the frame's text, its identity as command id, no cascade.
  CEikMenuPaneItem* CreateMenuPaneItemL() const;
  // Places the visible frame's window at aPosition (the next free ordinal
  // position) and answers the next; at 0 it becomes the active frame.
  int AdjustOrdinalPosition(int aPosition);

private:
  CMenuBarPeer* fMenuBar;
  CDisplay* fDisplay;  // top-level frames only
  HBufC16* fText;
  int fActivated;
  CComponentPeer* fLastFocusedControl;
};

#endif
