// The combo peer and its combo box.
#include "combopeer.h"

#include <algorithm>

#include "containerpeer.h"
#include "display.h"
#include "saturate.h"
#include "stylebits.h"
#include "textpositions.h"

namespace {

const TInt KComboWidth = 200;
const TInt KDefaultTextLimit = 1024;
const TInt KComboItems = 40;
// Fixed values reported to Java; the matching setters do nothing.
const int KVisibleItemCount = 4;
const int KItemHeight = 10;
// Border types swapped on focus changes when the combo has the border style.
const TInt KBorderUnfocused = 0x400001;
const TInt KBorderFocused = 0x80001;
const TInt KScanCodeTab = 2;
const TUint KCharacterTab = 9;
// The detail sent with every combo event raised by a key.
const TInt KComboCharacterEvent = 1;
const TInt KGranularity = 4;

// Scan codes treated as Enter; FocusChanged acts on the flag they set.
TBool IsEnter(TInt aScanCode) { return aScanCode == 3 || aScanCode == 136; }

}  // namespace

// ---- the combo box

void CComboPeerControl::ConstructL(CComboPeer* aPeer, CCoeControl* aParent, CDesC16ArrayFlat* aArray, int aBorder) {
  // The peer is stored first, because every input handler below forwards to it.
  fPeer = aPeer;
  CreateWindowL(aParent);
  CEikComboBox::ConstructL(KComboWidth, KDefaultTextLimit, KComboItems);
  // The peer keeps ownership of the array and deletes it after this box.
  SetArray(aArray, EArrayNotOwned);
  fHasBorder = aBorder;
  // Without the border style no border is ever set, not even on focus changes.
  if (fHasBorder) SetBorder(KBorderUnfocused);
}

// Java may dispose the combo, and this control with it, in the events.
void CComboPeerControl::processKeyEventL(const TKeyEvent& aKey, TEventCode aType) {
  TLifeWatch peer(fPeer);
  // Only EEventKey posts, once per character; key down and key up events are not posted.
  if (aType == EEventKey) {
    if (CDisplay* display = fPeer->getDisplay()) {
      display->getEventPoster()->postComboEvent(fPeer->getData(), KComboCharacterEvent);
    }
  }
  if (!peer.Gone()) CEikComboBox::OfferKeyEventL(aKey, aType);
}

void CComboPeerControl::replaceText(const TDesC16* aText, int aStart, int aEnd) {
  CEikEdwin* edwin = Edwin();
  CPlainText* text = edwin ? edwin->Text() : nullptr;
  if (!text) User::Leave(KErrNotReady);
  const TInt length = edwin->TextLength();
  // Positions are clamped and may come in either order. For example, with 5 characters, (7, 2)
  // becomes 5 and 2, so 3 characters are deleted from position 2.
  const TInt start = TextPositions::Clamp(aStart, length);
  const TInt end = TextPositions::Clamp(aEnd, length);
  const TInt from = std::min(start, end);
  const TInt count = std::max(start, end) - from;
  if (count > 0) {
    text->DeleteL(from, count);
    // The edwin is told after each change so that its display follows the text.
    edwin->HandleTextChangedL();
  }
  if (aText && aText->Length() > 0) {
    // The text is inserted at the start of the removed range, so it takes that range's place.
    TextPositions::InsertConverted(*text, *aText, from);
    edwin->HandleTextChangedL();
  }
  DrawDeferred();
}

TKeyResponse CComboPeerControl::OfferKeyEventL(const TKeyEvent& aKey, TEventCode aType) {
  // Remembered for the focus change this key may cause; any other key clears it.
  fEnterPressed = IsEnter(aKey.iScanCode);
  // All keys go to Java; those it returns reach the box through processKeyEventL.
  fPeer->dispatchKeyEvent(aKey, aType);
  return EKeyWasConsumed;
}

void CComboPeerControl::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  CEikBorderedControl::HandlePointerEventL(aPointerEvent);
  fPeer->dispatchPointerEvent(aPointerEvent);
}

void CComboPeerControl::HandlePointerBufferReadyL() {
  CEikBorderedControl::HandlePointerBufferReadyL();
  fPeer->handlePointerBufferReadyL();
}

// After Enter the focus coming back is Java's pick of the selection; until
// the next key nothing else of focus changes shows.
void CComboPeerControl::FocusChanged(TDrawNow aDrawNow) {
  if (fEnterPressed) {
    if (IsFocused()) {
      if (CDisplay* display = fPeer->getDisplay()) {
        // Only regaining focus posts; losing focus after Enter posts nothing and leaves the border
        // as it is.
        display->getEventPoster()->postChoiceEvent(fPeer->getData(), fPeer->getSelectionIndex());
      }
    }
    return;
  }
  TLifeWatch peer(fPeer);
  // Java hears of the focus change first; if it disposes the combo, nothing further touches this
  // control.
  fPeer->dispatchFocusEvent(IsFocused());
  if (peer.Gone()) return;
  if (fHasBorder) {
    SetBorder(IsFocused() ? KBorderFocused : KBorderUnfocused);
    DrawDeferred();
  }
  CEikComboBox::FocusChanged(aDrawNow);
}

void CComboPeerControl::Draw(const TRect& aRect) const {
  CEikComboBox::Draw(aRect);
  fPeer->dispatchDrawEvent(aRect);
}

// ---- the peer

CComboPeer::CComboPeer(CContainerPeer* aParent, int aStyle)
    : CAbstractChoiceComponentPeer(nullptr, aParent, aStyle), fArray(nullptr), fCombo(nullptr), fSelectionIndex(-1) {
  // Until construction ends the peer wraps itself; ConstructL then swaps in the combo box.
  fControl = this;
}

CComboPeer::~CComboPeer() {
  // The component base takes its control off the parent's list.
  fControl = this;
  delete fCombo;
  delete fArray;
}

void CComboPeer::ConstructL() {
  // The container's window comes first, and the combo box is created as its child.
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  fCombo = new (ELeave) CComboPeerControl;
  fArray = new (ELeave) CDesC16ArrayFlat(KGranularity);
  // The peer is both the owner and the parent control of the box.
  fCombo->ConstructL(this, this, fArray, (fStyle & KStyleBorder) ? 1 : 0);
  fCombo->Edwin()->SetReadOnly((fStyle & KStyleReadOnly) != 0);
  // The component base's construction sees the container, not the box, as the wrapped control.
  onContainer([this] { CComponentPeer::ConstructL(); });
  // From here on the box is the wrapped control, so component operations not overridden in this
  // class act on it.
  fControl = fCombo;
  // Pointer setup acts on the box, which receives the pointer events.
  initPointer(fCombo);
}

template <typename TOperation> void CComboPeer::onContainer(TOperation aOperation) {
  // The earlier wrapped control is restored after the operation.
  CCoeControl* wrapped = fControl;
  fControl = this;
  aOperation();
  fControl = wrapped;
}

// Items

// A drop-down list shown over the items as they were closes when they
// change (the box's array set again), so that a tap on a row never picks
// the item that took its place. The last act: the focus comes back to the
// box, and Java may dispose the combo when it hears of it.
void CComboPeer::ItemsChanged() {
  // Setting the array again is how an open list is closed; when the list is shut, the box reads
  // the shared array unchanged.
  if (fCombo && fCombo->IsDropDownOpen()) fCombo->SetArray(fArray, CEikComboBox::EArrayNotOwned);
}

void CComboPeer::add(const TDesC16* aText, int aIndex) {
  // For example, with 2 items, index 2 appends and index 3 is ignored.
  if (aIndex < 0 || aIndex > fArray->Count()) return;
  TRAPD(error, fArray->InsertL(aIndex, aText ? *aText : KNullDesC()));
  (void)error;
  ItemsChanged();
}

void CComboPeer::remove(int aIndex) {
  if (aIndex < 0 || aIndex >= fArray->Count()) return;
  fArray->Delete(aIndex);
  // With the selection at 2: removing 2 clears it, removing 0 makes it 1, and removing 3 keeps it
  // at 2.
  if (aIndex == fSelectionIndex) {
    fSelectionIndex = -1;
  } else if (aIndex < fSelectionIndex) {
    --fSelectionIndex;
  }
  ItemsChanged();
}

void CComboPeer::select(int aIndex) {
  // Only the remembered index changes: the box is not told and no event is posted.
  if (aIndex >= -1 && aIndex < fArray->Count()) fSelectionIndex = aIndex;
}

void CComboPeer::removeAll() {
  fSelectionIndex = -1;
  fArray->Reset();
  ItemsChanged();
}

void CComboPeer::setItem(const TDesC16* aText, int aIndex) {
  if (aIndex < 0 || aIndex >= fArray->Count()) return;
  // With A B C, setItem(X, 1) first gives A X B C, then A X C.
  TRAPD(error, fArray->InsertL(aIndex, aText ? *aText : KNullDesC()));
  if (error == KErrNone) fArray->Delete(aIndex + 1);
  ItemsChanged();
}

void CComboPeer::deselectItem(int aIndex) {
  // Any other index leaves the selection as it is.
  if (fSelectionIndex == aIndex) fSelectionIndex = -1;
}

int CComboPeer::getItemHeight() const { return KItemHeight; }

int CComboPeer::getVisibleItemCount() const { return KVisibleItemCount; }

// Text

void CComboPeer::getTextSelection(int* aStart, int* aEnd) const {
  *aStart = fCombo->Edwin()->Selection().iAnchorPos;
  *aEnd = fCombo->Edwin()->CursorPos();
}

void CComboPeer::getText(TDes16* aBuffer) const { fCombo->GetText(*aBuffer); }

int CComboPeer::getTextLength() const { return fCombo->Edwin()->TextLength(); }

// The arguments swap so that aStart becomes the anchor and aEnd the cursor, matching
// getTextSelection.
void CComboPeer::setTextSelection(int aStart, int aEnd) { fCombo->Edwin()->SetSelectionL(aEnd, aStart); }

void CComboPeer::setText(const TDesC16* aText) {
  // A failed set is dropped; the edwin is still refreshed and the box redrawn.
  TRAPD(error, fCombo->SetTextL(aText));
  (void)error;
  fCombo->Edwin()->HandleTextChangedL();
  fCombo->DrawDeferred();
}

// For example, -3 becomes 0.
void CComboPeer::setTextLimit(int aLimit) { fCombo->Edwin()->SetTextLimit(std::max(aLimit, 0)); }

int CComboPeer::getDefaultTextLimit() { return KDefaultTextLimit; }

// Bounds, visibility and stacking

TPoint CComboPeer::parentOffset() {
  // When adjustBounds() is false the offset is zero; otherwise positions are shifted by the
  // parent's top-left inset.
  if (!adjustBounds()) return TPoint();
  TRect insets;
  fParent->getInsets(&insets);
  return insets.iTl;
}

void CComboPeer::setBounds(TInt aX, TInt aY, TInt aWidth, TInt aHeight) {
  // Negative sizes become 0.
  const TSize size(std::max(aWidth, 0), std::max(aHeight, 0));
  // The container goes to Java's position shifted by the parent offset, and the box fills it from
  // its origin.
  SetExtent(SaturatedSum(TPoint(aX, aY), parentOffset()), size);
  fCombo->SetExtent(TPoint(), size);
  DrawDeferred();
}

void CComboPeer::getBounds(TRect* aRect) {
  *aRect = SaturatedRect(SaturatedDifference(Position(), parentOffset()), Size());
}

void CComboPeer::setVisible(int aVisible) {
  MakeVisible(aVisible);
  fCombo->MakeVisible(aVisible);
  // The first show activates the container, and with it the box it holds.
  if (aVisible && !isActivated()) ActivateControlL();
}

void CComboPeer::moveAbove(CComponentPeer* aPeer) {
  onContainer([this, aPeer] { CComponentPeer::moveAbove(aPeer); });
}

void CComboPeer::moveBelow(CComponentPeer* aPeer) {
  onContainer([this, aPeer] { CComponentPeer::moveBelow(aPeer); });
}

void CComboPeer::ActivateControlL() {
  ActivateL();
  // Draws at once rather than deferred.
  DrawNow();
}

void CComboPeer::initPointerImpl() {
  // Before ConstructL creates the box there is nothing to set.
  if (fCombo) fCombo->SetAllowStrayPointers();
}

void CComboPeer::processKeyEventL(const TKeyEvent& aKey, TEventCode aType) {
  // Tab reaches neither the box nor Java's combo event.
  if (aKey.iCode == KCharacterTab || aKey.iScanCode == KScanCodeTab) return;
  fCombo->processKeyEventL(aKey, aType);
}
