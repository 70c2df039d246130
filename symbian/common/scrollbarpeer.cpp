// CScrollbarPeer: construction, bounds, visibility and the value model.
#include "scrollbarpeer.h"

#include "containerpeer.h"
#include "display.h"

#include <algorithm>

// ---- the owned platform bar

void CScrollbarPeerControl::ConstructL(CCoeControl* aParent, TOrientation aOrientation) {
  if (aParent) {
    SetContainerWindowL(*aParent);
  } else {
    CreateWindowL();
  }
  CEikScrollBar::ConstructL(fPeer, aParent, aOrientation, 0, 0);
  // Only a bar with a window of its own goes to the back; one in its
  // container's window would push the container there.
  if (OwnsWindow()) DrawableWindow()->SetOrdinalPosition(-1);
}

void CScrollbarPeerControl::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  CEikScrollBar::HandlePointerEventL(aPointerEvent);
  fPeer->handleHandlePointerEventL(aPointerEvent);
}

TKeyResponse CScrollbarPeerControl::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  fPeer->handleOfferKeyEventL(aKeyEvent, aType);
  return EKeyWasConsumed;
}

MScrollbarPeerControl* CScrollbarPeerControlFactory::NewL(CScrollbarPeer* aPeer, CCoeControl* aParent,
                                                          CEikScrollBar::TOrientation aOrientation) {
  CScrollbarPeerControl* control = new (ELeave) CScrollbarPeerControl(aPeer);
  CleanupStack::PushL(static_cast<CCoeControl*>(control));
  control->ConstructL(aParent, aOrientation);
  CleanupStack::Pop();
  return control;
}

// ---- the peer

CScrollbarPeer::CScrollbarPeer(CContainerPeer* aParent)
    : CComponentPeer(nullptr, aParent, 0),
      fMinimum(0),
      fMaximum(0),
      fOrientation(CEikScrollBar::EVertical),
      fScrollbar(nullptr),
      fScrollbarModel(nullptr),
      fUnitIncrement(1),
      fBlockIncrement(1),
      fDeleteModel(0),
      fCanRebuild(0),
      fRestrictEvents(0) {}

// The bar's control leaves its parent's list here, while the bar still
// exists; the component's destructor then finds nothing to remove.
CScrollbarPeer::~CScrollbarPeer() {
  if (fDeleteModel) delete fScrollbarModel;
  if (fParent) fParent->removeControl(fControl);
  delete fScrollbar;
  fControl = nullptr;
}

CScrollbarPeer* CScrollbarPeer::NewHorizontalBarL(CContainerPeer* aParent) {
  return newBarL(aParent, CEikScrollBar::EHorizontal, 1);
}

CScrollbarPeer* CScrollbarPeer::NewVerticalBarL(CContainerPeer* aParent) {
  return newBarL(aParent, CEikScrollBar::EVertical, 1);
}

CScrollbarPeer* CScrollbarPeer::newBarL(CContainerPeer* aParent, TOrientation aOrientation, int aRestrictEvents) {
  CScrollbarPeer* peer = new (ELeave) CScrollbarPeer(aParent);
  CleanupStack::PushL(peer);
  peer->ConstructL(aOrientation);
  peer->setValue(0);
  peer->setMinimum(0);
  peer->setMaximum(100);
  peer->setUnitIncrement(1);
  peer->setVisibleAmount(10);
  peer->setBlockIncrement(10);
  peer->fRestrictEvents = aRestrictEvents;
  CleanupStack::Pop(peer);
  return peer;
}

void CScrollbarPeer::ConstructL(TOrientation aOrientation) {
  fDeleteModel = 1;
  fCanRebuild = 1;
  rebuildScrollbarL(aOrientation);
}

// The first build of the bar; replacing an existing bar (a new
// orientation) keeps to what that needs of the control state.
void CScrollbarPeer::rebuildScrollbarL(TOrientation aOrientation) {
  if (!fCanRebuild) return;
  fOrientation = aOrientation;
  fScrollbar = CScrollbarPeerControlFactory::NewL(this, fParent, aOrientation);
  fControl = fScrollbar->getScrollbar();
  if (!fScrollbarModel) {
    fScrollbarModel = new (ELeave) TEikScrollBarModel(0, 0, 0);
    fScrollbar->getScrollbar()->SetModelL(fScrollbarModel);
  }
  if (fParent) fParent->addControl(fControl);
  fControl->SetBackground(this);
}

void CScrollbarPeer::callSetLengthL(int aLength) { fScrollbar->getScrollbar()->SetLengthL(aLength); }

void CScrollbarPeer::refreshModel() {
  if (fScrollbarModel) fScrollbar->getScrollbar()->SetModelL(fScrollbarModel);
}

void CScrollbarPeer::setSpan() {
  fScrollbarModel->iScrollSpan = fMaximum - fMinimum;
  if (fScrollbarModel->iThumbSpan > fScrollbarModel->iScrollSpan) {
    fScrollbarModel->iThumbSpan = fScrollbarModel->iScrollSpan;
  }
  refreshModel();
}

void CScrollbarPeer::setValue(int aValue) {
  const int value = std::clamp(aValue, fMinimum, std::max(fMinimum, fMaximum));
  fScrollbarModel->iThumbPosition = value - fMinimum;
  fScrollbar->getScrollbar()->SetModelThumbPosition(value - fMinimum);
}

int CScrollbarPeer::getValue() const { return fMinimum + fScrollbar->getScrollbar()->ThumbPosition(); }

void CScrollbarPeer::setMaximum(int aValue) {
  if (aValue == fMaximum || aValue < fMinimum) return;
  const int old = getValue();
  fMaximum = aValue;
  setSpan();
  adjustThumbPosition(old);
}

void CScrollbarPeer::setMinimum(int aValue) {
  if (aValue == fMinimum || aValue > fMaximum) return;
  const int old = getValue();
  fMinimum = aValue;
  setSpan();
  adjustThumbPosition(old);
}

void CScrollbarPeer::adjustThumbPosition(int aValue) {
  const int span = fScrollbarModel->iThumbSpan;
  const int position = aValue + span > fMaximum ? (fMaximum - span) - fMinimum : aValue - fMinimum;
  fScrollbarModel->iThumbPosition = position;
  fScrollbar->getScrollbar()->SetModelThumbPosition(position);
}

void CScrollbarPeer::setVisibleAmount(int aValue) {
  if (aValue < 1) return;
  if (fMinimum + aValue > fMaximum) aValue = fMaximum - fMinimum;
  int position = fScrollbar->getScrollbar()->ThumbPosition();
  fScrollbarModel->iThumbSpan = aValue;
  fScrollbarModel->iThumbPosition = position;
  refreshModel();
  if (position + aValue > fMaximum - fMinimum) position = (fMaximum - fMinimum) - aValue;
  fScrollbarModel->iThumbPosition = position;
  fScrollbar->getScrollbar()->SetModelThumbPosition(position);
}

int CScrollbarPeer::getVisibleAmount() const { return fScrollbar->getScrollbar()->Model()->iThumbSpan; }

int CScrollbarPeer::isVisible() const { return fScrollbar->getScrollbar()->IsVisible(); }

int CScrollbarPeer::scroll(int, int aAction) {
  static const int KSign[] = {-1, 1, -1, 1};
  int amount = 0;
  if (aAction >= 0 && aAction <= 3) amount = KSign[aAction] * (aAction < 2 ? fUnitIncrement : fBlockIncrement);
  return scrollBy(amount, aAction);
}

int CScrollbarPeer::scrollBy(int aAmount, int aAction) {
  if (aAmount == 0) return 0;
  const int old = getValue();
  const TInt64 wanted = TInt64(old) + aAmount;
  const int last = fMaximum - getVisibleAmount();
  const int value = wanted > last ? last : wanted < fMinimum ? fMinimum : int(wanted);
  if (value == old) return 0;
  setValue(value);
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postScrollbarEvent(getData(), value, aAction);
  return 1;
}

void CScrollbarPeer::HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) {
  if (aScrollBar != fScrollbar->getScrollbar()) return;
  int action = 0;
  if (aEventType >= EEikScrollHome && aEventType <= EEikScrollThumbReleaseVert) {
    action = 4;
  } else if (aEventType >= EEikScrollLeft && aEventType <= EEikScrollPageDown) {
    action = (aEventType - EEikScrollLeft) / 2;
  }
  if (action == 4) {
    if (CDisplay* display = getDisplay()) display->getEventPoster()->postScrollbarEvent(getData(), getValue(), 4);
    return;
  }
  scroll(0, action);
}

void CScrollbarPeer::handleOfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (!fRestrictEvents) dispatchKeyEvent(aKeyEvent, aType);
}

void CScrollbarPeer::handleHandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (!fRestrictEvents) dispatchPointerEvent(aPointerEvent);
}

void CScrollbarPeer::processKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  fScrollbar->handleProcessKeyEventL(aKeyEvent, aType);
}

int CScrollbarPeer::isActivated() const { return fScrollbar ? fScrollbar->isActivated() : 0; }

void CScrollbarPeer::initPointerImpl() {
  if (fScrollbar) fScrollbar->initPointerImpl();
}

void CScrollbarPeer::getMinimumSize(TPoint* aSize) {
  if (!aSize) return;
  *aSize = fOrientation == CEikScrollBar::EVertical ? TPoint(defaultBreadth(), 100) : TPoint(100, defaultBreadth());
}

void CScrollbarPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  callSetLengthL(fOrientation == CEikScrollBar::EVertical ? aHeight : aWidth);
  CComponentPeer::setBounds(aX, aY, aWidth, aHeight);
}
