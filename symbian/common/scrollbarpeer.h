// Scroll bars: a Java-style value model (minimum, maximum, visible amount,
// increments) over the platform bar's model, and the platform's scroll
// events turned into Java scroll-bar events.
#ifndef SCROLLBARPEER_H
#define SCROLLBARPEER_H

#include <eikscrlb.h>

#include "componentpeer.h"

class CScrollbarPeer;

// The platform bar as the peer reaches it.
class MScrollbarPeerControl {
public:
  virtual ~MScrollbarPeerControl() = default;
  virtual CEikScrollBar* getScrollbar() const = 0;
  virtual int isActivated() const = 0;
  virtual void handleProcessKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) = 0;
  virtual void initPointerImpl() = 0;
};

// A platform bar that the peer owns, in its parent's window (its own when
// it has no parent).
class CScrollbarPeerControl : public MScrollbarPeerControl, public CEikScrollBar {
public:
  explicit CScrollbarPeerControl(CScrollbarPeer* aPeer) : fPeer(aPeer) {}
  void ConstructL(CCoeControl* aParent, TOrientation aOrientation);

  CEikScrollBar* getScrollbar() const override { return const_cast<CScrollbarPeerControl*>(this); }
  int isActivated() const override { return IsActivated(); }
  void handleProcessKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override {
    CEikBorderedControl::OfferKeyEventL(aKeyEvent, aType);
  }
  void initPointerImpl() override { SetAllowStrayPointers(); }
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;

private:
  CScrollbarPeer* fPeer;
};

// A platform bar that someone else owns: the peer only looks at it.
class CEikScrollBarWrapper : public MScrollbarPeerControl {
public:
  explicit CEikScrollBarWrapper(CEikScrollBar* aScrollbar) : fScrollbar(aScrollbar) {}
  CEikScrollBar* getScrollbar() const override { return fScrollbar; }
  int isActivated() const override { return 1; }
  void handleProcessKeyEventL(const TKeyEvent&, TEventCode) override {}
  void initPointerImpl() override {}

private:
  CEikScrollBar* fScrollbar;
};

class CScrollbarPeerControlFactory {
public:
  static MScrollbarPeerControl* NewL(CScrollbarPeer* aPeer, CCoeControl* aParent,
                                     CEikScrollBar::TOrientation aOrientation);
  static MScrollbarPeerControl* NewWrapperL(CScrollbarPeer* aPeer, CEikScrollBar* aScrollbar);
};

class CScrollbarPeer : public CComponentPeer, public MEikScrollBarObserver {
public:
  typedef CEikScrollBar::TOrientation TOrientation;

  CScrollbarPeer(CContainerPeer* aParent);
  ~CScrollbarPeer();

  static CScrollbarPeer* NewHorizontalBarL(CContainerPeer* aParent);
  static CScrollbarPeer* NewVerticalBarL(CContainerPeer* aParent);
  static CScrollbarPeer* newBarL(CContainerPeer* aParent, TOrientation aOrientation, int aRestrictEvents);
  // A view over a bar that a platform control owns, owned by the peer that
  // asks for it (a dispose request leaves it alone); leaves with
  // KErrArgument for a null bar.
  static CScrollbarPeer* NewWrapperL(CEikScrollBar* aScrollbar, TOrientation aOrientation);
  // A bar that a peer owns goes as a dispose request would take it: out of
  // the widget registry, told it goes, deleted; aBar becomes null.
  static void DisposeOwned(CScrollbarPeer*& aBar);

  using CComponentPeer::ConstructL;
  void ConstructL(TOrientation aOrientation);
  void ConstructForWrapperL(CEikScrollBar* aScrollbar, TOrientation aOrientation);
  // Replaces the platform bar by one of the new orientation that keeps the
  // value, visibility, dimming, extent and window order. The old bar goes
  // only once the new one stands: a leave keeps the old bar working.
  void rebuildScrollbarL(TOrientation aOrientation);
  // 0x10 horizontal, anything else vertical; a failed rebuild keeps the
  // bar as it was.
  void setOrientation(int aOrientation);
  static int defaultBreadth() { return CEikScrollBar::DefaultScrollBarBreadth(); }
  void callSetLengthL(int aLength);

  void setUnitIncrement(int aValue) { fUnitIncrement = aValue; }
  void setBlockIncrement(int aValue) { fBlockIncrement = aValue < 0 ? 0 : aValue; }
  int getUnitIncrement() const { return fUnitIncrement; }
  int getBlockIncrement() const { return fBlockIncrement; }
  void setMaximum(int aValue);
  void setMinimum(int aValue);
  void setVisibleAmount(int aValue);
  void setValue(int aValue);
  int getMaximum() const { return fMaximum; }
  int getMinimum() const { return fMinimum; }
  int getVisibleAmount() const;
  int getValue() const;
  int isVisible() const;
  int scrollBy(int aAmount, int aAction);
  void refreshModel();
  void adjustThumbPosition(int aValue);

  void handleOfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType);
  void handleHandlePointerEventL(const TPointerEvent& aPointerEvent);
  void HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) override;

  void getMinimumSize(TPoint* aSize) override;
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  int scroll(int aOrientation, int aAction) override;
  void processKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  int isActivated() const override;
  void initPointerImpl() override;

private:
  // A model of the span between the limits: the platform bar holds a copy.
  void setSpan();
  // The platform bar keeps the position within its span; the model keeps
  // what the bar kept.
  void setThumbPosition(TInt64 aPosition);

  int fMinimum;
  int fMaximum;
  TOrientation fOrientation;
  MScrollbarPeerControl* fScrollbar;
  TEikScrollBarModel* fScrollbarModel;
  int fUnitIncrement;
  int fBlockIncrement;
  int fDeleteModel;
  int fCanRebuild;
  int fRestrictEvents;
};

#endif
