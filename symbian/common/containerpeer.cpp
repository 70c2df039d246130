// CScrollablePeer and CContainerPeer.
#include "containerpeer.h"

#include "display.h"
#include "scrollbarpeer.h"
#include "stylebits.h"

// ---- scrollable

void CScrollablePeer::getInsets(TRect* aInsets) {
  CScrollbarPeer* horizontal = getHorizontalBar();
  CScrollbarPeer* vertical = getVerticalBar();
  // Each visible bar adds the default breadth on its side. The returned rect's bottom-right holds
  // the right and bottom thicknesses, not a point. Example: a border of 1 and both bars 8 wide
  // gives (1,1,9,9).
  const TInt h = horizontal && horizontal->isVisible() ? CScrollbarPeer::defaultBreadth() : 0;
  const TInt v = vertical && vertical->isVisible() ? CScrollbarPeer::defaultBreadth() : 0;
  const TMargins margins = getBorder().Margins();
  *aInsets = TRect(margins.iLeft, margins.iTop, v + margins.iRight, h + margins.iBottom);
}

void CScrollablePeer::getClientArea(TRect* aArea) {
  TRect insets;
  getInsets(&insets);
  const TRect rect = fControl->Rect();
  *aArea = TRect(rect.iTl + insets.iTl, rect.iBr - insets.iBr);
}

void CScrollablePeer::activateGc(CGraphicsPeer* aPeer, CBitmapContext* aGc) {
  CComponentPeer::activateGc(aPeer, aGc);
  TRect insets;
  getInsets(&insets);
  // Moves the drawing origin by the top-left inset, so Java's (0,0) falls inside the border.
  aPeer->setOrigin(insets.iTl);
}

void CScrollablePeer::copyArea(CImagePeer* aImage, const TRect& aRect) {
  TRect insets;
  getInsets(&insets);
  TRect moved = aRect;
  // Java passes client-area coordinates. The top-left inset turns them into control coordinates
  // before the base adds the screen position.
  moved.Move(insets.iTl);
  CComponentPeer::copyArea(aImage, moved);
}

void CScrollablePeer::translatePointerCoordinates(TPoint& aPoint) {
  TRect insets;
  getInsets(&insets);
  // The inverse of the drawing-origin shift, so pointer positions reach Java relative to the
  // client area.
  aPoint = aPoint - insets.iTl;
}

void CScrollablePeer::initializeScrollBarFrameL(CEikScrollBarFrame* aFrame, int aStyle, int aAlwaysShown) {
  // A bar named in the style is either always on or automatic, as requested; a bar not in the
  // style is off.
  const CEikScrollBarFrame::TScrollBarVisibility requested =
      aAlwaysShown ? CEikScrollBarFrame::EOn : CEikScrollBarFrame::EAuto;
  aFrame->SetScrollBarVisibilityL((aStyle & KStyleHorizontalBar) ? requested : CEikScrollBarFrame::EOff,
                                  (aStyle & KStyleVerticalBar) ? requested : CEikScrollBarFrame::EOff);
  aFrame->SetScrollBarsDimmed(EFalse, EFalse);
}

// ---- container

CContainerPeer::CContainerPeer(CContainerPeer* aParent, TInt aStyle)
    : CScrollablePeer(nullptr, aParent, aStyle),
      fScrollbarDimension(0),
      fHorizontalBar(nullptr),
      fVerticalBar(nullptr),
      fInSetColor(0) {
  // The container is its own control, so the base received a null control and fControl is set
  // here.
  fControl = this;
}

// The owned bars go as a dispose request would take them: out of the
// widget registry, told they go, deleted. Children that outlive the
// container no longer refer to it.
CContainerPeer::~CContainerPeer() {
  CScrollbarPeer::DisposeOwned(fVerticalBar);
  CScrollbarPeer::DisposeOwned(fHorizontalBar);
  // Telling the children first makes their destructors skip removeControl and removeChildPeer on
  // this container.
  for (TInt i = 0; i < fChildPeers.Count(); ++i) fChildPeers[i]->parentDestroyed();
  fChildPeers.Close();
  fControls.Close();
}

void CContainerPeer::addChildPeer(CComponentPeer* aPeer) { fChildPeers.Append(aPeer); }

void CContainerPeer::removeChildPeer(CComponentPeer* aPeer) {
  const TInt index = fChildPeers.Find(aPeer);
  if (index >= 0) fChildPeers.Remove(index);
}

void CContainerPeer::ConstructL() {
  if (fParent) {
    // A child container's window is created inside its parent's; a top-level container gets a
    // window of its own.
    CreateWindowL(fParent);
  } else {
    CreateWindowL();
  }
  if (fStyle & KStyleHorizontalBar) fHorizontalBar = CScrollbarPeer::NewHorizontalBarL(this);
  if (fStyle & KStyleVerticalBar) fVerticalBar = CScrollbarPeer::NewVerticalBarL(this);
  // Java reaches the bars through their handles but does not dispose of
  // them: they are the container's.
  for (CScrollbarPeer* bar : {fHorizontalBar, fVerticalBar}) {
    if (bar) bar->setOwnedByPeer();
  }
  CScrollablePeer::ConstructL();
  fScrollbarDimension = CEikScrollBar::DefaultScrollBarBreadth();
}

void CContainerPeer::adjustScrollbarPositions() { adjustScrollbarPositions(Size().iWidth, Size().iHeight); }

// The horizontal bar leaves the corner free whether or not there is a
// vertical one.
void CContainerPeer::adjustScrollbarPositions(TInt aWidth, TInt aHeight) {
  const TInt d = fScrollbarDimension;
  if (fHorizontalBar) {
    // Example: 200x100 with breadth 8 puts the horizontal bar at (0,92), sized 192x8, and the
    // vertical bar at (192,0), sized 8x92.
    fHorizontalBar->callSetLengthL(aWidth - d);
    fHorizontalBar->setBounds(0, aHeight - d, aWidth - d, d);
  }
  if (fVerticalBar) {
    fVerticalBar->callSetLengthL(aHeight - d);
    fVerticalBar->setBounds(aWidth - d, 0, d, aHeight - d);
  }
}

void CContainerPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  TLifeWatch self(this);
  CScrollablePeer::setBounds(aX, aY, aWidth, aHeight);  // a frame's new size reaches Java
  // The bars are laid out for the size the control actually has after SetExtent, which has clamped
  // negative sizes to zero.
  if (!self.Gone()) adjustScrollbarPositions(Size().iWidth, Size().iHeight);
}

int CContainerPeer::addControl(CCoeControl* aControl) {
  if (!aControl) return -1;
  fControls.Append(aControl);
  return fControls.Count() - 1;
}

void CContainerPeer::removeControl(CCoeControl* aControl) {
  if (!aControl) return;
  const TInt index = fControls.Find(aControl);
  if (index >= 0) fControls.Remove(index);
}

int CContainerPeer::replaceControl(CCoeControl* aOld, CCoeControl* aNew) {
  if (!aNew) return -1;
  const TInt index = aOld ? fControls.Find(aOld) : KErrNotFound;
  // A null or unknown old control appends the new one. A known one keeps its slot, so the order of
  // the other controls is unchanged.
  if (index < 0) return fControls.Append(aNew) == KErrNone ? fControls.Count() - 1 : -1;
  fControls[index] = aNew;
  return index;
}

// While a colour is being set, the container reports no children, so only its own colour changes.
TInt CContainerPeer::CountComponentControls() const { return fInSetColor ? 0 : fControls.Count(); }

// The index is not checked; it must be below CountComponentControls().
CCoeControl* CContainerPeer::ComponentControl(TInt aIndex) const { return fControls[aIndex]; }

// The colour is the container's own: its children keep theirs.
void CContainerPeer::setForeground(CColorPeer* aColor) {
  fInSetColor = 1;
  CScrollablePeer::setForeground(aColor);
  fInSetColor = 0;
}

void CContainerPeer::setBackground(CColorPeer* aColor) {
  fInSetColor = 1;
  CScrollablePeer::setBackground(aColor);
  fInSetColor = 0;
}

// Visible only when this container and every ancestor container are visible.
int CContainerPeer::getVisible() const { return IsVisible() && (!fParent || fParent->getVisible()); }

void CContainerPeer::SetRedraw(int aRedraw) {
  CScrollablePeer::SetRedraw(aRedraw);
  if (ShouldRepaint()) DrawDeferred();
}

TKeyResponse CContainerPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  dispatchKeyEvent(aKeyEvent, aType);
  // Every key is posted to Java and reported as consumed.
  return EKeyWasConsumed;
}

// Java may dispose the container in the events; its controls then get
// nothing.
void CContainerPeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  TLifeWatch self(this);
  dispatchPointerEvent(aPointerEvent);
  // The bordered control's own handling runs after Java has seen the event, and only if the
  // container survived.
  if (!self.Gone()) CEikBorderedControl::HandlePointerEventL(aPointerEvent);
}

void CContainerPeer::HandlePointerBufferReadyL() {
  // The base's buffer handling runs first, then the buffered points are posted to Java.
  CEikBorderedControl::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

void CContainerPeer::Draw(const TRect& aRect) const {
  CEikBorderedControl::Draw(aRect);
  // The border is drawn first, then Java gets a paint event for the same rectangle.
  dispatchDrawEvent(aRect);
}

int CContainerPeer::scroll(int aOrientation, int aAction) {
  // Orientation 0 picks the horizontal bar and any other value the vertical one. Without that bar,
  // the request goes to the parent.
  CScrollbarPeer* bar = aOrientation == 0 ? fHorizontalBar : fVerticalBar;
  return bar ? bar->scroll(aOrientation, aAction) : CScrollablePeer::scroll(aOrientation, aAction);
}

int CContainerPeer::canScroll() {
  // A container can scroll when either bar's visible amount differs from its maximum.
  return (fHorizontalBar && fHorizontalBar->getVisibleAmount() != fHorizontalBar->getMaximum()) ||
         (fVerticalBar && fVerticalBar->getVisibleAmount() != fVerticalBar->getMaximum());
}

// Returns 0 when there is no horizontal bar.
int CContainerPeer::scrollHorizontal(int aAmount) { return fHorizontalBar ? fHorizontalBar->scrollBy(aAmount, 4) : 0; }

// Returns 0 when there is no vertical bar.
int CContainerPeer::scrollVertical(int aAmount) { return fVerticalBar ? fVerticalBar->scrollBy(aAmount, 4) : 0; }
