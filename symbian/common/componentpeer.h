// The base of every peer that wraps a platform control: bounds,
// visibility, enabling, colours, fonts, z-order, redraw control, graphics
// contexts on the control's window, focus, and the entry points through
// which the control's input, draw and focus callbacks become Java events.
#ifndef COMPONENTPEER_H
#define COMPONENTPEER_H

#include <coecntrl.h>
#include <gulcolor.h>

#include "graphicspeer.h"
#include "lifewatch.h"
#include "widgetpeer.h"

class CColorPeer;
class CContainerPeer;
class CCursorPeer;
class CFontPeer;
class CFramePeer;
class CImagePeer;

// What a wrapped control was, kept while it is replaced by a new one.
struct ControlState {
  int isDimmed;
  int isVisible;
  int ordinalPosition;
  int ordinalPriority;
  TPoint position;
  TSize size;
};

class CComponentPeer : public CWidgetPeer, public CGraphicsContextManager, public MCoeControlBackground {
public:
  // A peer with a parent container is known to it until either goes.
  CComponentPeer(CCoeControl* aControl, CContainerPeer* aParent, TInt aStyle);
  // Deletes the graphics peers and the default font, and takes the control
  // off the parent's list.
  ~CComponentPeer();

  // Stops the pointer move buffer, tells the display that the peer goes
  // and releases a pointer capture.
  void Destruct() override;
  // The parent's display when the peer was made (a peer made without a
  // parent has the single display there was), none once it has gone.
  CDisplay* getDisplay() const override;
  RPointerArray<CGraphicsPeer>* getGraphicsPeerArray() override { return &fGraphicsPeerArray; }

  // The peer interface, in slot order.
  virtual void ConstructL();
  void activateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) override;
  void deactivateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) override;
  // The control's window, which the contexts are activated on.
  TRect getTargetRect(const CBitmapContext* aGc) const override;
  virtual void copyArea(CImagePeer* aImage, const TRect& aRect);
  virtual void setEnabled(int aEnabled);
  virtual void setForeground(CColorPeer* aColor);
  virtual void setBackground(CColorPeer* aColor);
  virtual void getMinimumSize(TPoint* aSize);
  virtual void setFont(CFontPeer* aFont);
  virtual void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight);
  virtual void moveAbove(CComponentPeer* aPeer);
  virtual void moveBelow(CComponentPeer* aPeer);
  virtual void setVisible(int aVisible);
  virtual int getVisible() const;
  virtual CFontPeer* getDefaultFont();
  virtual void getBounds(TRect* aBounds);
  virtual int getBorderWidth() { return 0; }
  virtual void SetRedraw(int aRedraw);
  virtual void redraw();
  virtual void redraw(TInt aX, TInt aY, TInt aWidth, TInt aHeight);
  virtual CFramePeer* getFrame();
  virtual int ShouldRepaint() const;
  virtual int scroll(int aOrientation, int aAction);
  virtual int isScrollKey(int aScanCode, int* aOrientation, int* aAction);
  virtual int scrollIntoView();
  virtual int InheritsBackground() const { return 1; }
  virtual void processKeyEventL(const TKeyEvent&, TEventCode) {}
  void Draw(CWindowGc& aGc, const CCoeControl& aControl, const TRect& aRect) const override;
  virtual int isActivated() const = 0;
  virtual void getScrollIntoViewPoint(TPoint* aPoint);
  virtual void ActivateControlL();
  virtual TLogicalColor GetBackgroundColorConstant() { return EColorControlBackground; }
  virtual void translatePointerCoordinates(TPoint&) {}
  virtual void initPointerImpl() = 0;
  virtual TPoint getPosition();

  CCoeControl* getControl() const { return fControl; }
  CContainerPeer* getParent() const { return fParent; }
  CContainerPeer* getTopLevelParent();
  CGraphicsPeer* newGraphicsPeer();
  int forceFocus();
  void setCursor(CCursorPeer*) {}
  int getBackgroundRGB();
  int getForegroundRGB();
  void setPointerCapture(int aCapture);
  void update(int);
  void saveControlState(ControlState* aState);
  void restoreControlState(ControlState* aState);
  void SetColorL(TLogicalColor aLogicalColor, CColorPeer* aColor);
  static void SetColorL(CCoeControl* aControl, TLogicalColor aLogicalColor, CColorPeer* aColor);
  void getTextDrawer(CCoeTextDrawerBase*& aTextDrawer) const;
  void toDisplay(TPoint* aPoint) const;

  // Input, draw and focus dispatch.
  void initPointer(CCoeControl* aControl);
  void dispatchPointerEvent(const TPointerEvent& aEvent);
  void generatePointerEvent(CComponentPeer* aPeer, int aType, TUint aModifiers);
  void handlePointerBufferReadyL();
  void handlePointerBufferReadyL(RDrawableWindow* aWindow);
  void dispatchKeyEvent(const TKeyEvent& aEvent, TEventCode aType);
  static int isDebugKey(int aScanCode, TUint aModifiers);
  static int isGlobalMenuKey(int aScanCode, TUint aModifiers);
  void debug() {}
  void ShowGlobalMenu();
  void dispatchDrawEvent(const TRect& aRect) const;
  void dispatchFocusEvent() const;
  void dispatchFocusEvent(int aGained) const;

protected:
  // The parent went first: nothing of it is touched any more. The peer
  // keeps its display for as long as that lasts.
  friend class CContainerPeer;
  void parentDestroyed();
  // Whether coordinates go through the parent's insets: not for a frame's
  // own control.
  TBool adjustBounds();
  // Window calls that act on the control's own window only; a control
  // that shares its container's window leaves that window alone.
  RDrawableWindow* OwnWindow() const;

  CContainerPeer* fParent;
  CCoeControl* fControl;
  CFontPeer* fFont;
  CColorPeer* fForegroundColor;
  int fRedraw;
  TEventCode fLastKeyEventType;
  int fCapture;
  CFontPeer* fDefaultFont;
  RPointerArray<CGraphicsPeer> fGraphicsPeerArray;

private:
  void DeleteGraphicsPeers();
};

#endif
