// The interfaces through which the display talks to the application that
// hosts the toolkit (the launcher), which implements them.
#ifndef DISPLAYHOST_H
#define DISPLAYHOST_H

#include <qikviewbase.h>

class CCoeControl;
class CDisplay;
class CFbsBitmap;
class CFramePeer;

class MDisplayObserver {
public:
  // A display was made, or none when it is destroyed.
  virtual void DisplayChanged(CDisplay* aDisplay) = 0;
  // The host's background control, or none.
  virtual const CCoeControl* BackgroundWindow() = 0;
  virtual void FrameActivated(CFramePeer* aFrame) = 0;

protected:
  ~MDisplayObserver() = default;
};

// The host's view: its control receives the commands when no frame does,
// and it shows the active frame's title text and icon.
class MView : public CQikViewBase {
public:
  virtual void SetTextL(const TDesC& aText) = 0;
  // Takes both bitmaps; nulls clear the icon.
  virtual void SetImageL(CFbsBitmap* aBitmap, CFbsBitmap* aMask) = 0;
};

// The application UI of the control environment, when it has a view.
class MViewOwner {
public:
  virtual MView* getView() = 0;

protected:
  ~MViewOwner() = default;
};

// The host's view, found through the environment's application UI; none
// when there is no such application UI or it has no view.
MView* HostView();

#endif
