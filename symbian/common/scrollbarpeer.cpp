// CScrollbarPeer: construction, bounds, visibility and the value model.
#include "scrollbarpeer.h"

#include "containerpeer.h"
#include "display.h"

#include <algorithm>

// ---- the owned platform bar

void CScrollbarPeerControl::ConstructL(CCoeControl* aParent, TOrientation aOrientation) {
  // A bar with a parent draws in the parent's window. One without a parent gets its own.
  if (aParent) {
    SetContainerWindowL(*aParent);
  } else {
    CreateWindowL();
  }
  // The peer is the bar's observer. The length starts at 0 and comes later through SetLengthL.
  CEikScrollBar::ConstructL(fPeer, aParent, aOrientation, 0, 0);
  // Only a bar with a window of its own goes to the back; one in its
  // container's window would push the container there.
  if (OwnsWindow()) DrawableWindow()->SetOrdinalPosition(-1);
}

void CScrollbarPeerControl::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  // The platform bar handles the pointer first, then the peer dispatches it.
  CEikScrollBar::HandlePointerEventL(aPointerEvent);
  fPeer->handleHandlePointerEventL(aPointerEvent);
}

TKeyResponse CScrollbarPeerControl::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // The key is reported as consumed whatever the peer does with it.
  fPeer->handleOfferKeyEventL(aKeyEvent, aType);
  return EKeyWasConsumed;
}

MScrollbarPeerControl* CScrollbarPeerControlFactory::NewL(CScrollbarPeer* aPeer, CCoeControl* aParent,
                                                          CEikScrollBar::TOrientation aOrientation) {
  CScrollbarPeerControl* control = new (ELeave) CScrollbarPeerControl(aPeer);
  // Pushed as a control, so a leave in ConstructL deletes it through the cleanup stack.
  CleanupStack::PushL(static_cast<CCoeControl*>(control));
  control->ConstructL(aParent, aOrientation);
  CleanupStack::Pop();
  return control;
}

MScrollbarPeerControl* CScrollbarPeerControlFactory::NewWrapperL(CScrollbarPeer*, CEikScrollBar* aScrollbar) {
  // Wraps an existing bar. The peer is not used.
  return new (ELeave) CEikScrollBarWrapper(aScrollbar);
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
  // Only a model this peer made is deleted. A wrapper's model belongs to the wrapped bar.
  if (fDeleteModel) delete fScrollbarModel;
  if (fParent) fParent->removeControl(fControl);
  delete fScrollbar;
  fControl = nullptr;
}

CScrollbarPeer* CScrollbarPeer::NewHorizontalBarL(CContainerPeer* aParent) {
  // The last argument restricts events: these owned bars pass no key or pointer events to
  // dispatch.
  return newBarL(aParent, CEikScrollBar::EHorizontal, 1);
}

CScrollbarPeer* CScrollbarPeer::NewVerticalBarL(CContainerPeer* aParent) {
  return newBarL(aParent, CEikScrollBar::EVertical, 1);
}

void CScrollbarPeer::DisposeOwned(CScrollbarPeer*& aBar) {
  if (!aBar) return;
  // The display is told before the bar is destroyed. The caller's pointer is then nulled so it
  // does not dangle.
  if (CDisplay* display = aBar->getDisplay()) display->widgetDisposed(aBar);
  aBar->Destruct();
  delete aBar;
  aBar = nullptr;
}

CScrollbarPeer* CScrollbarPeer::NewWrapperL(CEikScrollBar* aScrollbar, TOrientation aOrientation) {
  if (!aScrollbar) User::Leave(KErrArgument);
  CScrollbarPeer* peer = new (ELeave) CScrollbarPeer(nullptr);
  CleanupStack::PushL(peer);
  peer->ConstructForWrapperL(aScrollbar, aOrientation);
  // Wrapped bars have no parent container.
  peer->setOwnedByPeer();  // the caller disposes of it with itself
  CleanupStack::Pop(peer);
  return peer;
}

CScrollbarPeer* CScrollbarPeer::newBarL(CContainerPeer* aParent, TOrientation aOrientation, int aRestrictEvents) {
  CScrollbarPeer* peer = new (ELeave) CScrollbarPeer(aParent);
  CleanupStack::PushL(peer);
  peer->ConstructL(aOrientation);
  // Order matters. The bounds start at 0..0, so setMinimum(0) changes nothing, and setMaximum(100)
  // gives a span of 100. Setting the visible amount before the maximum would cut 10 down to the
  // range 0.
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
  // The peer owns its model and may rebuild the bar, unlike a wrapper.
  fDeleteModel = 1;
  fCanRebuild = 1;
  rebuildScrollbarL(aOrientation);
}

void CScrollbarPeer::ConstructForWrapperL(CEikScrollBar* aScrollbar, TOrientation aOrientation) {
  if (!aScrollbar) User::Leave(KErrArgument);
  fScrollbar = CScrollbarPeerControlFactory::NewWrapperL(this, aScrollbar);
  fControl = aScrollbar;
  fScrollbarModel = const_cast<TEikScrollBarModel*>(aScrollbar->Model());
  fMinimum = 0;
  // The wrapper's range is taken from the bar's model as 0..span.
  fMaximum = fScrollbarModel->iScrollSpan;
  fUnitIncrement = 1;
  fBlockIncrement = 1;
  fOrientation = aOrientation;
  fDeleteModel = 0;
  fCanRebuild = 0;
}

// The new bar is made, given the model and put in the old one's place in
// the parent's list before the old one goes, so that a leave on the way
// leaves the old bar as it was. A bar without parent keeps its state too.
void CScrollbarPeer::rebuildScrollbarL(TOrientation aOrientation) {
  if (!fCanRebuild) return;
  MScrollbarPeerControl* old = fScrollbar;
  const TBool replacing = old != nullptr;
  ControlState state = {};
  TBool wasActivated = EFalse;
  TInt value = 0;
  if (replacing) {
    // State, activation and value are read from the old bar before anything changes.
    saveControlState(&state);
    wasActivated = old->isActivated();
    value = getValue();
  }
  MScrollbarPeerControl* bar = CScrollbarPeerControlFactory::NewL(this, fParent, aOrientation);
  // The new control stays on the cleanup stack until it sits in the parent's list, so a leave
  // deletes it and leaves the old bar untouched.
  CleanupStack::PushL(bar->getScrollbar());
  if (!fScrollbarModel) fScrollbarModel = new (ELeave) TEikScrollBarModel(0, 0, 0);
  bar->getScrollbar()->SetModelL(fScrollbarModel);
  // A failed replace is reported as KErrNoMemory.
  if (fParent && fParent->replaceControl(old ? old->getScrollbar() : nullptr, bar->getScrollbar()) < 0) {
    User::Leave(KErrNoMemory);
  }
  CleanupStack::Pop();
  // Focus moves to the parent before the focused old bar is deleted.
  if (replacing && fParent && old->getScrollbar()->IsFocused()) fParent->forceFocus();
  fScrollbar = bar;
  fControl = bar->getScrollbar();
  fOrientation = aOrientation;
  delete old;
  fControl->SetBackground(this);
  if (replacing) {
    setValue(value);
    // The length is taken from the long side of the saved size: height for vertical, width for
    // horizontal.
    callSetLengthL(aOrientation == CEikScrollBar::EVertical ? state.size.iHeight : state.size.iWidth);
    restoreControlState(&state);
    // A bar that was active is activated again, since the new one starts inactive.
    if (wasActivated) fControl->ActivateL();
  }
}

void CScrollbarPeer::setOrientation(int aOrientation) {
  // Only 0x10 selects horizontal; every other value is vertical.
  const TOrientation orientation = aOrientation == 0x10 ? CEikScrollBar::EHorizontal : CEikScrollBar::EVertical;
  if (orientation == fOrientation) return;
  // A failed rebuild keeps the old bar. A wrapper cannot rebuild, so nothing changes for it.
  TRAPD(error, rebuildScrollbarL(orientation));
  (void)error;
}

void CScrollbarPeer::callSetLengthL(int aLength) { fScrollbar->getScrollbar()->SetLengthL(aLength); }

void CScrollbarPeer::refreshModel() {
  if (fScrollbarModel) fScrollbar->getScrollbar()->SetModelL(fScrollbarModel);
}

namespace {

// Clamps to the TInt range instead of wrapping.
TInt Saturate(TInt64 aValue) { return aValue > KMaxTInt ? KMaxTInt : aValue < KMinTInt ? KMinTInt : TInt(aValue); }

}  // namespace

void CScrollbarPeer::setThumbPosition(TInt64 aPosition) {
  CEikScrollBar* bar = fScrollbar->getScrollbar();
  // The model's position is read back from the bar afterwards, so the model holds what the bar
  // kept.
  bar->SetModelThumbPosition(Saturate(aPosition));
  fScrollbarModel->iThumbPosition = bar->ThumbPosition();
}

void CScrollbarPeer::setSpan() {
  fScrollbarModel->iScrollSpan = fMaximum - fMinimum;
  // A thumb larger than the span is cut: range 0..100 with thumb 10, then maximum 5, gives span 5
  // and thumb 5.
  if (fScrollbarModel->iThumbSpan > fScrollbarModel->iScrollSpan) {
    fScrollbarModel->iThumbSpan = fScrollbarModel->iScrollSpan;
  }
  refreshModel();
}

void CScrollbarPeer::setValue(int aValue) {
  // std::max keeps the clamp's low bound at or below its high one. With range 10..50, a value of
  // 70 becomes 50, which is position 40.
  setThumbPosition(TInt64(std::clamp(aValue, fMinimum, std::max(fMinimum, fMaximum))) - fMinimum);
}

int CScrollbarPeer::getValue() const { return fMinimum + fScrollbar->getScrollbar()->ThumbPosition(); }

// A bound whose span would not fit the model is ignored like one out of
// order.
void CScrollbarPeer::setMaximum(int aValue) {
  // With minimum -10, a maximum of KMaxTInt would make a span of KMaxTInt + 10 and is ignored.
  if (aValue == fMaximum || aValue < fMinimum || TInt64(aValue) - fMinimum > KMaxTInt) return;
  // The value from before the change is restored against the new bounds.
  const int old = getValue();
  fMaximum = aValue;
  setSpan();
  adjustThumbPosition(old);
}

void CScrollbarPeer::setMinimum(int aValue) {
  if (aValue == fMinimum || aValue > fMaximum || TInt64(fMaximum) - aValue > KMaxTInt) return;
  const int old = getValue();
  fMinimum = aValue;
  setSpan();
  adjustThumbPosition(old);
}

// A value below a raised minimum asks for a thumb before the span: the
// bar keeps it at the start, so the value becomes the new minimum.
void CScrollbarPeer::adjustThumbPosition(int aValue) {
  const int span = fScrollbarModel->iThumbSpan;
  // The thumb's end must fit: range 0..100 with thumb 10 and value 95 gives position 90.
  setThumbPosition(TInt64(aValue) + span > fMaximum ? TInt64(fMaximum - span) - fMinimum : TInt64(aValue) - fMinimum);
}

void CScrollbarPeer::setVisibleAmount(int aValue) {
  // Amounts below 1 are ignored. Larger ones are cut to the range.
  if (aValue < 1) return;
  const int range = fMaximum - fMinimum;
  if (aValue > range) aValue = range;
  int position = fScrollbar->getScrollbar()->ThumbPosition();
  // The model takes the new span at the current position first. The position is then pulled back,
  // so range 100, position 95 and amount 10 give 90.
  fScrollbarModel->iThumbSpan = aValue;
  fScrollbarModel->iThumbPosition = position;
  refreshModel();
  if (TInt64(position) + aValue > range) position = range - aValue;
  setThumbPosition(position);
}

int CScrollbarPeer::getVisibleAmount() const { return fScrollbar->getScrollbar()->Model()->iThumbSpan; }

int CScrollbarPeer::isVisible() const { return fScrollbar->getScrollbar()->IsVisible(); }

// Increments come from Java unchecked: the amount is saturated, not
// wrapped.
int CScrollbarPeer::scroll(int, int aAction) {
  // Actions 0..3 are unit back, unit forward, block back and block forward. Any other action gives
  // 0, which scrollBy ignores.
  TInt64 amount = 0;
  switch (aAction) {
    case 0:
      // Widened before negating: an increment of KMinTInt gives 2^31, which saturates to KMaxTInt.
      amount = -TInt64(fUnitIncrement);
      break;
    case 1:
      amount = fUnitIncrement;
      break;
    case 2:
      amount = -TInt64(fBlockIncrement);
      break;
    case 3:
      amount = fBlockIncrement;
      break;
  }
  return scrollBy(Saturate(amount), aAction);
}

int CScrollbarPeer::scrollBy(int aAmount, int aAction) {
  if (aAmount == 0) return 0;
  const int old = getValue();
  const TInt64 wanted = TInt64(old) + aAmount;
  // The value stays within minimum..maximum minus visible: range 0..100 with visible 10, value 85
  // and +10 gives 90.
  const int last = fMaximum - getVisibleAmount();
  const int value = wanted > last ? last : wanted < fMinimum ? fMinimum : int(wanted);
  // No change means no event and a result of 0.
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
    // Dividing by two folds each consecutive pair of events from EEikScrollLeft on into one of
    // scroll's actions 0..3.
    action = (aEventType - EEikScrollLeft) / 2;
  }
  if (action == 4) {
    // For thumb events the bar has already moved, so only the current value is posted.
    if (CDisplay* display = getDisplay()) display->getEventPoster()->postScrollbarEvent(getData(), getValue(), 4);
    return;
  }
  scroll(0, action);
}

void CScrollbarPeer::handleOfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Restricted bars pass no keys on.
  if (!fRestrictEvents) dispatchKeyEvent(aKeyEvent, aType);
}

void CScrollbarPeer::handleHandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (!fRestrictEvents) dispatchPointerEvent(aPointerEvent);
}

void CScrollbarPeer::processKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  fScrollbar->handleProcessKeyEventL(aKeyEvent, aType);
}

// The platform bar may not exist yet.
int CScrollbarPeer::isActivated() const { return fScrollbar ? fScrollbar->isActivated() : 0; }

void CScrollbarPeer::initPointerImpl() {
  if (fScrollbar) fScrollbar->initPointerImpl();
}

void CScrollbarPeer::getMinimumSize(TPoint* aSize) {
  if (!aSize) return;
  *aSize = fOrientation == CEikScrollBar::EVertical ? TPoint(defaultBreadth(), 100) : TPoint(100, defaultBreadth());
}

void CScrollbarPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  // The length follows the long side: height for vertical, width for horizontal.
  callSetLengthL(fOrientation == CEikScrollBar::EVertical ? aHeight : aWidth);
  CComponentPeer::setBounds(aX, aY, aWidth, aHeight);
}
