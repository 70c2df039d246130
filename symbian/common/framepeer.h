// A Java shell: a container that is a window of the application. A
// top-level frame fills the host's view and is listed by its display; a
// child frame floats over the client area, centred at 5/8 of its size,
// with a shadow unless Java turns it off, and is listed by its parent
// frame, front-most first. Frames stack their windows at the ordinal
// positions the display gives them, become active and inactive, show
// their title and icon in the host's view, route the commands of their
// menu bar and take part in the global menu's window list.
#ifndef FRAMEPEER_H
#define FRAMEPEER_H

#include <e32base.h>
#include <eikmobs.h>

#include "containerpeer.h"
#include "hotkeycollector.h"
#include "lifewatch.h"

#include <vector>

class CFbsBitmap;

class CCoeControl;
class CDisplay;
class CEikHotKeyTable;
class CEikMenuPane;
class CEikMenuPaneItem;
class CImagePeer;
class CMenuBarPeer;
class CMenuItemPeer;

class CFramePeer : public CContainerPeer, public MEikMenuObserver, public MHotkeyCollector {
public:
  // A top-level frame of the display.
  CFramePeer(CDisplay* aDisplay, TInt aStyle);
  // A child frame of aParent.
  CFramePeer(CFramePeer* aParent, TInt aStyle);
  // Deletes the title and closes the child list.
  ~CFramePeer();

  // Sets the frame up by itself (neither the container's nor the
  // component's set-up runs): its window in the host's view (top-level) or
  // at the top of the window tree (child), its command model, and its
  // place and geometry.
  void ConstructL() override;
  // Leaves the display's or the parent's list, hides and orphans the child
  // frames, hides the frame when it is active, drops its command model and
  // its menu bar's reference to it.
  void Destruct() override;
  CFramePeer* getFrame() override { return this; }
  // A child frame moves and reports its bounds; a top-level frame keeps the
  // view's rectangle and reports that.
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  // Brings the frame to the front (moveAbove) or the back (moveBelow) of
  // its parent's or the display's list and restacks.
  void moveAbove(CComponentPeer* aPeer) override;
  void moveBelow(CComponentPeer* aPeer) override;
  // Hiding the active frame clears the display's active frame; showing
  // brings the frame to the front; either restacks.
  void setVisible(int aVisible) override;
  void initPointerImpl() override { SetAllowStrayPointers(); }
  // The window's position on the screen.
  TPoint getPosition() override;

  // The peer interface that frames add, in slot order.
  // Shows the text in the host's view at once and keeps a copy.
  virtual void setText(const TDesC16& aText);
  // Passes the close to the first visible child frame, else posts the
  // closing event; answers 1.
  virtual int UserRequestedClose();
  // Made on the display rather than in a parent frame; a top-level frame
  // whose display went has none (getDisplay), as its controls have.
  virtual int IsTopLevel() const { return fTopLevel; }
  void RemoveHotKey(TInt aCommandId) override;
  void AddHotKeyL(TInt aCommandId, TInt aKeyCode, TInt aModifiers) override;
  // When not yet active: the activated event, the focus to the last
  // focused control (or the frame itself), active; then the menu bar's
  // accelerators and the title.
  virtual void SignalActive();
  // The menu bar's accelerators go; when active: the focus goes, the
  // deactivated event, inactive.
  virtual void SignalDeactive();
  void SetEmphasis(CCoeControl*, TBool) override {}
  // The menu bar's commands and panes; without a menu bar both leave with
  // KErrNotFound.
  void ProcessCommandL(TInt aCommandId) override;
  void DynInitMenuPaneL(TInt aResourceId, CEikMenuPane* aPane) override;
  // The frame's own identity brings it to the front; other ids go to the
  // child frames; leaves with KErrNotFound when none of them has it.
  virtual void ProcessWindowSelectionL(TInt aCommandId);
  // One window-list command per child frame that needs one, each followed
  // by that child's own entries.
  virtual void DynInitWindowListL(CCoeControl* aClient);
  // Style bit 0x40, else the first visible child frame's answer.
  virtual int IsModal() const;
  // A visible top-level frame takes the client rectangle down to its
  // bottom-right corner and reports its bounds.
  virtual void HandleStatusPaneSizeChange();

  const TDesC16* GetText() const { return fText; }
  int IsActivated() const { return fActivated; }
  void SetLastFocusedControl(CComponentPeer* aPeer) { fLastFocusedControl = aPeer; }
  CComponentPeer* GetLastFocusedControl() const { return fLastFocusedControl; }
  // The peer becomes the control to focus; an active frame focuses it at
  // once, an inactive one comes to the front for it.
  void giveFocus(CComponentPeer* aPeer);
  virtual void AppendMenuTitlesL(RPointerArray<CMenuItemPeer>& aTitles);
  // The menu bar (or none); the display rebuilds the frame's commands.
  void setMenuBar(CMenuBarPeer* aMenuBar);
  CMenuBarPeer* getMenuBar() const { return fMenuBar; }
  // The view's icon from the image (a copy of its bitmap and mask), or
  // none.
  void setImage(CImagePeer* aImage);
  int getMinimized() const { return fMinimized; }
  void setMinimized(int) {}
  int getMaximized() const { return fMaximized; }
  void setMaximized(int) {}
  CFramePeer* GetFrameParent() const { return fFrameParent; }
  // The entry of a frame listed in a menu pane: its text, its identity as
  // command id and as cascade id when it has a visible child frame.
  CEikMenuPaneItem* CreateMenuPaneItemL() const;
  const RPointerArray<CFramePeer>& GetChildWindows() const { return fChildFrames; }
  void AddChildWindow(CFramePeer* aFrame);
  void RemoveChildWindow(CFramePeer* aFrame);
  void ToFront(CFramePeer* aFrame);
  void ToBack(CFramePeer* aFrame);
  // The frame is visible or some child frame needs an entry.
  int NeedsWindowMenuItem() const;
  int CountVisibleChildren() const;
  // Places the child frames, then the visible frame's window, from
  // aPosition (the next free ordinal position) on and answers the next;
  // the frame at 0 becomes the active frame.
  int AdjustOrdinalPosition(int aPosition);

protected:
  void SizeChanged() override;

private:
  // Frames hold their bounds through the platform's control calls only:
  // the container's scroll-bar layout does not apply to them.
  void ReportBounds(TBool aResizeFirst);
  void PostBounds(const TPoint& aPosition, const TSize& aSize, TBool aResizeFirst);
  // The first visible child frame, or none.
  CFramePeer* FirstVisibleChild() const;

  CMenuBarPeer* fMenuBar;
  TPoint fBr;
  int fMinimized;
  int fMaximized;
  const TBool fTopLevel;
  HBufC16* fText;
  // Copies of the shell's image and mask (sharing their pixels), owned;
  // null when it has none.
  CFbsBitmap* fIcon = nullptr;
  CFbsBitmap* fIconMask = nullptr;
  // The view's icon becomes the frame's own, the top-level ancestor's when
  // it has none, else none.
  void ShowIconL();
  CEikHotKeyTable* fAppHotKeys;
  static CEikHotKeyTable* ApplicationHotKeys();
  CFramePeer* fFrameParent;
  RPointerArray<CFramePeer> fChildFrames;
  int fActivated;
  CComponentPeer* fLastFocusedControl;
};

// Runs aFunction on each frame of aFrames, a list that aOwner keeps and
// that may change meanwhile (a frame restacks, Java disposes frames in the
// events posted): a copy is walked, frames that left the list are
// skipped, and the walk ends when aOwner is gone. Answers whether aOwner
// is still there.
template <typename TOwner, typename TFunction>
TBool ForEachListedFrame(const TOwner* aOwner, const RPointerArray<CFramePeer>& aFrames, TFunction aFunction) {
  TLifeWatch owner(aOwner);
  std::vector<CFramePeer*> frames;
  for (TInt i = 0; i < aFrames.Count(); ++i) frames.push_back(aFrames[i]);
  for (CFramePeer* frame : frames) {
    if (owner.Gone()) return EFalse;
    if (aFrames.Find(frame) >= 0) aFunction(*frame);
  }
  return !owner.Gone();
}

#endif
