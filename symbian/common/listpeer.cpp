// The list peer.
#include "listpeer.h"

#include "display.h"
#include "fontpeer.h"
#include "saturate.h"
#include "stylebits.h"

namespace {

// Added to the widest item's pixel width in getMinimumSize.
const TInt KWidthMargin = 12;
// Pixels per requested row in getMinimumSize.
const TInt KRowHeight = 25;
const TInt KScanCodeEnter = 3;
// The event types posted to Java: a plain selection, and a default selection for Enter.
const TInt KListSelection = 1;
const TInt KListDefaultSelection = 2;

// Font sizes in points up to which each size class reaches; above the last,
// class 4.
const TInt KSizeClassLimits[] = {8, 12, 20, 30};

// Example: 10 points exceeds 8 but not 12, giving class 1. 8 gives 0, and 31 exceeds every limit,
// giving 4.
TInt SizeClass(TInt aPoints) {
  TInt sizeClass = 0;
  while (sizeClass < 4 && aPoints > KSizeClassLimits[sizeClass]) ++sizeClass;
  return sizeClass;
}

CEikScrollBarFrame::TScrollBarVisibility Visibility(long aStyle, long aBit) {
  return (aStyle & aBit) ? CEikScrollBarFrame::EOn : CEikScrollBarFrame::EOff;
}

}  // namespace

CQikListPeer::CQikListPeer(CContainerPeer* aParent, long aStyle) : CScrollablePeer(nullptr, aParent, aStyle) {
  fControl = this;
}

// The window exists in the parent's control before the list box is built. The observer is
// registered so that HandleListBoxEventL gets the list box events. The list starts in single
// selection with no highlight. The layout is added and applied before the scroll bars are set, and
// the component peer is constructed last.
void CQikListPeer::ConstructL() {
  CreateWindowL(fParent ? fParent->getControl() : nullptr);
  CQikListBox::ConstructL();
  SetListBoxObserver(this);
  SetMultipleSelection(EFalse);
  SetHighlight(EFalse);
  AddLayoutL(CQikListBoxLayout::EStandardLayout);
  LayoutUpdatedL();
  SetScrollBarVisibility(Visibility(fStyle, KStyleVerticalBar), Visibility(fStyle, KStyleHorizontalBar));
  CComponentPeer::ConstructL();
}

void CQikListPeer::add(const TDesC16* aText, long aIndex) {
  MQikListBoxModel& model = Model();
  // The update is opened with the LC convention and closed by ModelEndUpdateL, which bracket the
  // change. If NewDataL gives no data, nothing is added but the update is still closed.
  model.ModelBeginUpdateLC();
  if (MQikListBoxData* data = model.NewDataL(MQikListBoxModel::ENormalDataType, aIndex)) {
    data->AddTextL((aText ? *aText : KNullDesC()).AllocL(), ETextSlot);
    data->Close();
  }
  model.ModelEndUpdateL();
  adjustHighlightState();
}

void CQikListPeer::setItem(long aIndex, const TDesC16* aText) {
  MQikListBoxModel& model = Model();
  if (aIndex < 0 || aIndex >= model.Count()) return;
  model.ModelBeginUpdateLC();
  MQikListBoxData* data = model.RetrieveDataL(aIndex);
  data->SetTextL((aText ? *aText : KNullDesC()).AllocL(), ETextSlot);
  data->Close();
  // DataUpdatedL tells the model that the row's data changed.
  model.DataUpdatedL(aIndex);
  model.ModelEndUpdateL();
}

void CQikListPeer::deselect(long aIndex) {
  if (aIndex < 0 || aIndex >= Model().Count()) return;
  if (IsItemSelected(aIndex)) SetItemSelectedL(aIndex, EFalse, EFalse);
  adjustHighlightState();
}

void CQikListPeer::deselectAll() {
  // Each deselect readjusts the highlight. The final call also covers an empty list, where the
  // loop does nothing.
  for (TInt i = 0; i < Model().Count(); ++i) deselect(i);
  adjustHighlightState();
}

int CQikListPeer::getSelectionCount() const {
  const TInt count = SelectionCount();
  // In single mode at most 1 is reported, whatever the list box counts.
  return !IsMultipleSelection() && count > 1 ? 1 : count;
}

int CQikListPeer::getSelectionIndex() const {
  if (IsMultipleSelection()) {
    // In multiple mode an index is answered only when exactly one item is selected. Otherwise, or
    // when fetching the indexes fails, the answer is -1.
    if (SelectionCount() != 1) return -1;
    RArray<TInt> indexes;
    TRAPD(error, SelectionIndexesL(indexes));
    const TInt index = error == KErrNone && indexes.Count() == 1 ? indexes[0] : -1;
    indexes.Close();
    return index;
  }
  return SelectionCount() == 0 ? -1 : CurrentItemIndex();
}

void CQikListPeer::getSelectionIndices(int* aOut, int aLength) const {
  if (!aOut || aLength <= 0) return;
  if (!IsMultipleSelection()) {
    // In single mode the current item is written to aOut[0] even when nothing is selected.
    aOut[0] = CurrentItemIndex();
    return;
  }
  RArray<TInt> indexes;
  TRAPD(error, SelectionIndexesL(indexes));
  // A failure to fetch the indexes writes nothing.
  for (TInt i = 0; error == KErrNone && i < indexes.Count() && i < aLength; ++i) aOut[i] = indexes[i];
  indexes.Close();
}

int CQikListPeer::isSelected(long aIndex) const { return IsItemSelected(aIndex) ? 1 : 0; }

void CQikListPeer::select(long aIndex) {
  if (aIndex < 0 || aIndex >= Model().Count()) return;
  if (!IsItemSelected(aIndex)) SetItemSelectedL(aIndex, ETrue, EFalse);
  adjustHighlightState();
  // The selected item also becomes the current one, and the list is redrawn at once.
  SetCurrentItemIndexL(aIndex, EFalse);
  DrawNow();
}

void CQikListPeer::select(const int* aIndices, int aCount) {
  RArray<TInt> indexes;
  // The array sits on the cleanup stack so that a leave in Append or SetSelectionIndexesL still
  // closes it. Example: {1, 7, -1} on a 3-item list selects only item 1.
  CleanupClosePushL(indexes);
  for (TInt i = 0; aIndices && i < aCount; ++i) {
    if (aIndices[i] >= 0 && aIndices[i] < Model().Count()) User::LeaveIfError(indexes.Append(aIndices[i]));
  }
  SetSelectionIndexesL(indexes);
  CleanupStack::PopAndDestroy(&indexes);
  adjustHighlightState();
}

void CQikListPeer::remove(long aIndex) {
  if (aIndex < 0 || aIndex >= Model().Count()) return;
  Model().RemoveDataL(aIndex);
  adjustHighlightState();
}

void CQikListPeer::removeAll() {
  Model().RemoveAllDataL();
  adjustHighlightState();
}

void CQikListPeer::setMultipleMode(int aMultiple) {
  const TBool multiple = aMultiple != 0;
  if (multiple != IsMultipleSelection()) SetMultipleSelection(multiple);
  adjustHighlightState();
}

void CQikListPeer::setTopItemIndex(long aIndex) {
  if (aIndex < 0 || aIndex >= Model().Count() || aIndex == TopItemIndex()) return;
  // The current item stays; only the top row moves.
  SetCurrentAndTopItemIndexL(CurrentItemIndex(), aIndex, ETrue);
}

void CQikListPeer::getMinimumSize(TPoint* aSize, int aRows) {
  // The text slot's font through the control's own font provider: the one
  // that setFont gave it, else its container's or the environment's.
  const CFont* font = TextFont();
  TInt widest = 0;
  // Without a font the widest width stays 0, leaving only the margin and the bar.
  for (TInt i = 0; font && i < Model().Count(); ++i) {
    MQikListBoxData* data = Model().RetrieveDataL(i);
    const TInt width = font->TextWidthInPixels(data->Text(ETextSlot));
    data->Close();
    if (width > widest) widest = width;
  }
  // Example: widest 100 plus 12, plus the bar's breadth when the style has a vertical bar. 3 rows
  // give 75. Saturate clamps each sum at KMaxTInt.
  TInt64 width = TInt64(widest) + KWidthMargin;
  if (fStyle & KStyleVerticalBar) width += CEikScrollBar::DefaultScrollBarBreadth();
  aSize->iX = Saturate(width);
  aSize->iY = Saturate(TInt64(aRows > 0 ? aRows : 0) * KRowHeight);
}

void CQikListPeer::setFont(CFontPeer* aFont) {
  // The component keeps even a null font; only the list box's text properties need a real one.
  CComponentPeer::setFont(aFont);
  CQikListBoxLayoutElement* element = textElement();
  if (!aFont || !element) return;
  TQikListBoxTextProperties properties = element->TextProperties();
  properties.SetFontSizeClass(SizeClass(aFont->getSizeInPoints()));
  const TFontStyle style = aFont->getFont()->FontSpecInTwips().iFontStyle;
  // Italic posture and bold weight each map to their own style bit; any other posture or weight
  // maps to none.
  properties.SetStyle((style.Posture() == EPostureItalic ? TQikListBoxTextProperties::EStyleItalic : 0) |
                      (style.StrokeWeight() == EStrokeWeightBold ? TQikListBoxTextProperties::EStyleBold : 0));
  element->SetTextProperties(properties);
  // The changed properties take effect only after the layout is updated.
  LayoutUpdatedL();
}

// One Enter is one default selection: at its key event, which the list box
// takes, not again at its key-up. Java may dispose the list in the
// selection event that the list box's confirmation posts.
void CQikListPeer::processKeyEventL(const TKeyEvent& aKey, TEventCode aType) {
  TLifeWatch self(this);
  CQikListBox::OfferKeyEventL(aKey, aType);
  // Only the EEventKey type counts, not key down or key up, so one Enter press posts one default
  // selection.
  if (!self.Gone() && aType == EEventKey && aKey.iScanCode == KScanCodeEnter) {
    postListEvent(CurrentItemIndex(), KListDefaultSelection);
  }
}

void CQikListPeer::HandleListBoxEventL(CQikListBox*, TQikListBoxEvent aEvent, TInt aItemIndex, TInt) {
  switch (aEvent) {
    case EEventItemConfirmed: {
      // Confirmation posts a selection only in single mode. The item is then selected only if Java
      // has not disposed the list.
      if (IsMultipleSelection()) return;
      TLifeWatch self(this);  // Java may dispose the list in the event
      postListEvent(aItemIndex, KListSelection);
      if (!self.Gone()) select(aItemIndex);
      return;
    }
    case EEventSelectionChanged:
      // Selection changes are posted in either mode; no list state is touched after the post.
      postListEvent(aItemIndex, KListSelection);
      return;
    default:
      return;
  }
}

// Java may dispose the list in the events: the platform list's part runs
// only while it is there.
void CQikListPeer::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  TLifeWatch self(this);
  dispatchPointerEvent(aPointerEvent);
  if (self.Gone()) return;
  // In single mode a press turns the highlight on before the list box handles it, so the touched
  // item shows highlighted.
  if (!IsMultipleSelection() && aPointerEvent.iType == TPointerEvent::EButton1Down) SetHighlight(ETrue);
  CQikListBox::HandlePointerEventL(aPointerEvent);
}

void CQikListPeer::HandlePointerBufferReadyL() {
  CQikListBox::HandlePointerBufferReadyL();
  handlePointerBufferReadyL();
}

TKeyResponse CQikListPeer::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Keys reach the list box only when Java hands them back through processKeyEventL.
  dispatchKeyEvent(aKeyEvent, aType);
  return EKeyWasConsumed;
}

void CQikListPeer::FocusChanged(TDrawNow aDrawNow) {
  TLifeWatch self(this);
  // The focus event goes to Java first; the platform's focus change runs only if the list survives
  // it.
  dispatchFocusEvent();
  if (!self.Gone()) CQikListBox::FocusChanged(aDrawNow);
}

void CQikListPeer::adjustHighlightState() {
  if (IsMultipleSelection()) {
    if (!IsHighlighted()) SetHighlight(ETrue);
  } else {
    SetHighlight(SelectionCount() != 0);
  }
}

void CQikListPeer::postListEvent(TInt aIndex, TInt aType) {
  // Without a display the event is dropped.
  if (CDisplay* display = getDisplay()) display->getEventPoster()->postListEvent(getData(), aIndex, aType);
}

CQikListBoxLayoutElement* CQikListPeer::textElement() const {
  const CQikListBoxLayout* layout = DefaultLayout();
  return layout ? layout->NormalLayout().LayoutElement(ETextSlot) : nullptr;
}
