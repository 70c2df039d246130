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

class CScrollbarPeerControlFactory {
public:
  static MScrollbarPeerControl* NewL(CScrollbarPeer* aPeer, CCoeControl* aParent,
                                     CEikScrollBar::TOrientation aOrientation);
};

class CScrollbarPeer : public CComponentPeer, public MEikScrollBarObserver {
public:
  typedef CEikScrollBar::TOrientation TOrientation;

  CScrollbarPeer(CContainerPeer* aParent);
  ~CScrollbarPeer();

  static CScrollbarPeer* NewHorizontalBarL(CContainerPeer* aParent);
  static CScrollbarPeer* NewVerticalBarL(CContainerPeer* aParent);
  static CScrollbarPeer* newBarL(CContainerPeer* aParent, TOrientation aOrientation, int aRestrictEvents);

  using CComponentPeer::ConstructL;
  void ConstructL(TOrientation aOrientation);
  void rebuildScrollbarL(TOrientation aOrientation);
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
