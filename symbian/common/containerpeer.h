// Peers that carry scroll bars and a border (scrollable), and the
// toolkit's composite, a bordered control with a window of its own that
// holds child controls and may own a horizontal and a vertical bar.
#ifndef CONTAINERPEER_H
#define CONTAINERPEER_H

#include <eikbctrl.h>
#include <eikscrlb.h>

#include "componentpeer.h"

class CScrollbarPeer;

// Insets are four margins in a TRect: the top-left corner holds the left
// and top margins, the bottom-right corner the right and bottom ones.
class CScrollablePeer : public CComponentPeer {
public:
  CScrollablePeer(CCoeControl* aControl, CContainerPeer* aParent, TInt aStyle)
      : CComponentPeer(aControl, aParent, aStyle) {}

  virtual CScrollbarPeer* getHorizontalBar() = 0;
  virtual CScrollbarPeer* getVerticalBar() = 0;
  // The visible bars' breadths on the right and bottom, the border's
  // margins all round.
  virtual void getInsets(TRect* aInsets);
  virtual TGulBorder getBorder() = 0;

  void activateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) override;
  void copyArea(CImagePeer* aImage, const TRect& aRect) override;
  void translatePointerCoordinates(TPoint& aPoint) override;
  // The control's rectangle less the insets.
  void getClientArea(TRect* aArea);
  void initializeScrollBarFrameL(CEikScrollBarFrame* aFrame, int aStyle, int aAlwaysShown);
};

class CContainerPeer : public CScrollablePeer, public CEikBorderedControl {
public:
  CContainerPeer(CContainerPeer* aParent, TInt aStyle);
  // Disposes of the bars (they leave the widget registry) and tells the
  // remaining children that their parent is gone.
  ~CContainerPeer();

  void ConstructL() override;
  void setForeground(CColorPeer* aColor) override;
  void setBackground(CColorPeer* aColor) override;
  void setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) override;
  int getVisible() const override;
  void SetRedraw(int aRedraw) override;
  int scroll(int aOrientation, int aAction) override;
  int isActivated() const override { return IsActivated(); }
  void initPointerImpl() override { SetAllowStrayPointers(); }
  CScrollbarPeer* getHorizontalBar() override { return fHorizontalBar; }
  CScrollbarPeer* getVerticalBar() override { return fVerticalBar; }
  TGulBorder getBorder() override { return Border(); }

  TInt CountComponentControls() const override;
  CCoeControl* ComponentControl(TInt aIndex) const override;
  TKeyResponse OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) override;
  // Posts to Java, then hands the event to the component under it that
  // shares the window (the scroll bars).
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override;
  void HandlePointerBufferReadyL() override;

  int addControl(CCoeControl* aControl);
  void removeControl(CCoeControl* aControl);
  // aNew takes aOld's place in the list, or is appended when aOld is not
  // there; answers its index, -1 when it could not be added.
  int replaceControl(CCoeControl* aOld, CCoeControl* aNew);
  int canScroll();
  int scrollHorizontal(int aAmount);
  int scrollVertical(int aAmount);
  void adjustScrollbarPositions();
  void adjustScrollbarPositions(TInt aWidth, TInt aHeight);

  // The peers whose parent this is, told when it goes.
  void addChildPeer(CComponentPeer* aPeer);
  void removeChildPeer(CComponentPeer* aPeer);

protected:
  void PositionChanged() override { adjustScrollbarPositions(); }
  void SizeChanged() override { adjustScrollbarPositions(); }
  void FocusChanged(TDrawNow) override { dispatchFocusEvent(); }
  void Draw(const TRect& aRect) const override;

  int fScrollbarDimension;

private:
  using CScrollablePeer::Draw;

  TPoint fWindowOrigin;
  CScrollbarPeer* fHorizontalBar;
  CScrollbarPeer* fVerticalBar;
  int fInSetColor;
  RPointerArray<CCoeControl> fControls;
  RPointerArray<CComponentPeer> fChildPeers;
};

#endif
