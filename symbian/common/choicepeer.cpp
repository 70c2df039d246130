// The choice peer.
#include "choicepeer.h"

#include "containerpeer.h"
#include "display.h"

namespace {

const TInt KScanCodeTab = 2;
// Growth step of the item array, in items.
const TInt KGranularity = 8;

}  // namespace

CChoicePeer::CChoicePeer(CContainerPeer* aParent) : CAbstractChoiceComponentPeer(nullptr, aParent, 0), fArray(nullptr) {
  // The peer is itself the choice list control.
  fControl = this;
}

CChoicePeer::~CChoicePeer() { delete fArray; }

void CChoicePeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  CEikChoiceList::ConstructL(fParent ? fParent->getControl() : nullptr, 1, 10);
  // The peer owns the item array: the list is given it, and this peer's destructor deletes it.
  fArray = new (ELeave) CDesC16ArrayFlat(KGranularity);
  SetArrayL(fArray);
  // The list starts with no selection.
  SetCurrentItem(-1);
  CComponentPeer::ConstructL();
}

// A pop-out shown over the items as they were closes when they change (the
// list's array set again): its rows would show other items than a tap on
// them picks.
void CChoicePeer::ItemsChangedL() {
  if (IsPopoutOpen()) SetArrayL(fArray);
  DrawDeferred();
}

void CChoicePeer::add(const TDesC16* aText, int aIndex) {
  // A null text or an out-of-range index inserts nothing, yet the list still refreshes. For
  // example, with 3 items, index 3 appends and index 4 is ignored.
  if (aText && aIndex >= 0 && aIndex <= fArray->Count()) fArray->InsertL(aIndex, *aText);
  ItemsChangedL();
}

void CChoicePeer::remove(int aIndex) {
  const TInt count = fArray->Count();
  if (aIndex < 0 || aIndex >= count) return;
  const TInt current = CurrentItem();
  TInt next = current;
  // With items A B C and B (index 1) selected: removing 1 selects A (0); removing 0 moves the
  // selection to 0, still B; removing 2 keeps 1.
  if (aIndex == current) {
    next = count == 1 ? -1 : 0;
  } else if (aIndex < current) {
    next = current - 1;
  }
  fArray->Delete(aIndex);
  // Frees the spare slots after the deletion.
  fArray->Compress();
  SetCurrentItem(next);
  ItemsChangedL();
}

void CChoicePeer::select(int aIndex) {
  // -1 clears the selection; other out-of-range indexes are ignored.
  if (aIndex < -1 || aIndex >= fArray->Count()) return;
  SetCurrentItem(aIndex);
  DrawDeferred();
}

void CChoicePeer::removeAll() {
  // The selection is cleared before the items go, so it never points past an empty array.
  SetCurrentItem(-1);
  fArray->Reset();
  fArray->Compress();
  ItemsChangedL();
}

void CChoicePeer::setFont(CFontPeer* aFont) {
  CComponentPeer::setFont(aFont);
  // A null font updates only the component and causes no redraw.
  if (aFont) DrawDeferred();
}

void CChoicePeer::processKeyEventL(const TKeyEvent& aKey, TEventCode aType) {
  if (aKey.iScanCode != KScanCodeTab) CEikChoiceList::OfferKeyEventL(aKey, aType);
}

TKeyResponse CChoicePeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Every key goes to Java first, and those it returns come back through processKeyEventL.
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}

void CChoicePeer::HandleInteractionConfirmedL() {
  // After the list applies the user's pick, Java gets the new current item; a peer with no display
  // posts nothing.
  CEikChoiceList::HandleInteractionConfirmedL();
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postChoiceEvent(getData(), CurrentItem());
}

// Java may dispose the choice in the events: the platform list's part runs
// only while it is there.
void CChoicePeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  TLifeWatch self(this);
  dispatchPointerEvent(aPointerEvent);
  if (!self.Gone()) CEikChoiceList::HandlePointerEventL(aPointerEvent);
}

void CChoicePeer::HandlePointerBufferReadyL() {
  CEikBorderedControl::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

void CChoicePeer::Draw(const TRect& aRect) const {
  // The list draws only when both it and its parent (if there is one) are visible; Java's draw
  // event is sent regardless.
  if (getVisible() && (!fParent || fParent->getVisible())) CEikChoiceList::Draw(aRect);
  dispatchDrawEvent(aRect);
}

void CChoicePeer::FocusChanged(TDrawNow aDrawNow) {
  TLifeWatch self(this);
  dispatchFocusEvent();
  if (!self.Gone()) CEikChoiceList::FocusChanged(aDrawNow);
}
