// The list box, its model of items and its layouts.
#include <qiklistbox.h>

#include <coefontprovider.h>
#include <coemain.h>
#include <e32keys.h>
#include <w32std.h>

#include <algorithm>
#include <new>

namespace {

// Row heights of the text slot's font size classes 0 to 4.
const TInt KRowHeights[] = {18, 22, 25, 30, 36};
// This is the gap in pixels between a row's left edge and its text.
const TInt KTextMargin = 4;
// This scan code is taken as Enter as well as the EKeyEnter key code.
const TInt KScanCodeEnter = 3;

}  // namespace

// ---- layouts

CQikListBoxLayoutData::~CQikListBoxLayoutData() { iElements.ResetAndDestroy(); }

// This is a linear search that returns the first element for the slot.
CQikListBoxLayoutElement* CQikListBoxLayoutData::LayoutElement(TInt aSlotId) const {
  for (TInt i = 0; i < iElements.Count(); ++i) {
    if (iElements[i]->SlotId() == aSlotId) return iElements[i];
  }
  return nullptr;
}

// The element stays on the cleanup stack until the array holds it, so a failed append deletes it.
void CQikListBoxLayoutData::AddElementL(TInt aSlotId) {
  CQikListBoxLayoutElement* element = new (ELeave) CQikListBoxLayoutElement(aSlotId);
  CleanupStack::PushL(element);
  User::LeaveIfError(iElements.Append(element));
  CleanupStack::Pop(element);
}

// The layout is pushed before its data is made. A leave while making the data or its text slot
// element then deletes the layout, and its destructor deletes any data already attached.
CQikListBoxLayout* CQikListBoxLayout::NewStandardL() {
  CQikListBoxLayout* layout = new (ELeave) CQikListBoxLayout;
  CleanupStack::PushL(layout);
  layout->iNormal = new (ELeave) CQikListBoxLayoutData;
  layout->iNormal->AddElementL(CQikListBox::ETextSlot);
  CleanupStack::Pop(layout);
  return layout;
}

CQikListBoxLayout::~CQikListBoxLayout() { delete iNormal; }

// ---- items

// One item: its texts by slot and its selection flag.
class CQikListBox::CData : public CBase, public MQikListBoxData {
public:
  // Each slot's text is owned by the item.
  ~CData() {
    for (TText& text : iTexts) delete text.iText;
  }
  // Adding to a slot that already has text replaces that text, exactly as SetTextL does.
  void AddTextL(HBufC* aText, TInt aSlotId) override { SetTextL(aText, aSlotId); }
  // An existing slot's text is freed and replaced. Otherwise a new slot is appended. On bad_alloc
  // the text is deleted before leaving, which keeps the rule that aText is taken even on a leave.
  void SetTextL(HBufC* aText, TInt aSlotId) override {
    for (TText& text : iTexts) {
      if (text.iSlotId == aSlotId) {
        delete text.iText;
        text.iText = aText;
        return;
      }
    }
    try {
      iTexts.push_back(TText{aSlotId, aText});
    } catch (const std::bad_alloc&) {
      delete aText;
      User::Leave(KErrNoMemory);
    }
  }
  // A slot stored with a null text reads as empty, like a missing slot.
  TPtrC Text(TInt aSlotId) const override {
    for (const TText& text : iTexts) {
      if (text.iSlotId == aSlotId && text.iText) return *text.iText;
    }
    return TPtrC();
  }
  // The model owns its items, so closing a lent item frees nothing.
  void Close() override {}

  // The list box writes this flag directly, and iSelectedCount must change with it.
  TBool iSelected = EFalse;

private:
  struct TText {
    TInt iSlotId;
    HBufC* iText;
  };
  std::vector<TText> iTexts;
};

// The model holds the items in order. As items come and go it keeps the list box's selected count,
// hint and current index in step by writing those private members directly.
class CQikListBox::CModel : public CBase, public MQikListBoxModel {
public:
  explicit CModel(CQikListBox& aListBox) : iListBox(aListBox) {}
  ~CModel() { RemoveAll(); }

  // Each begin pushes a cleanup item that ends the update, so a leave inside the update still
  // closes it. Updates nest, and ItemsChanged runs only when the count falls back to 0.
  void ModelBeginUpdateLC() override {
    CleanupStack::PushL(TCleanupItem(&EndUpdate, this));
    ++iUpdates;
  }
  // This pops whatever is on top of the cleanup stack, so it must pair with the latest
  // ModelBeginUpdateLC.
  void ModelEndUpdateL() override {
    CleanupStack::Pop();
    EndUpdate(this);
  }
  // Example: with three items and item 1 current, NewDataL(ENormalDataType, 1) inserts at 1. The
  // current index becomes 2, so the same item stays current, and rows [1, 4) are marked changed.
  MQikListBoxData* NewDataL(TInt aDataType, TInt aIndex) override {
    if (aDataType != ENormalDataType || aIndex < 0 || aIndex > Count()) return nullptr;
    CData* data = new (ELeave) CData;
    try {
      iItems.insert(iItems.begin() + aIndex, data);
    } catch (const std::bad_alloc&) {
      delete data;
      User::Leave(KErrNoMemory);
    }
    // The items from aIndex moved up by one.
    if (iListBox.iSingleSelected >= aIndex) ++iListBox.iSingleSelected;
    if (iListBox.iCurrent >= aIndex) ++iListBox.iCurrent;
    Changed(aIndex, Count());
    return data;
  }
  // This returns the stored item itself. Its rows are drawn again only after DataUpdatedL marks it
  // changed.
  MQikListBoxData* RetrieveDataL(TInt aIndex) override { return &At(aIndex); }
  void DataUpdatedL(TInt aIndex) override {
    Changed(aIndex, aIndex + 1);
    if (iUpdates == 0) iListBox.ItemsChanged();
  }
  // At leaves for a bad index before anything changes. Rows from aIndex to the old end are marked
  // first, since every later item moves up a row. An index equal to aIndex is not shifted, so
  // ItemsChanged clamps it if it falls past the end.
  void RemoveDataL(TInt aIndex) override {
    CData& data = At(aIndex);
    Changed(aIndex, Count());
    if (data.iSelected) --iListBox.iSelectedCount;
    delete &data;
    iItems.erase(iItems.begin() + aIndex);
    if (iListBox.iSingleSelected > aIndex) --iListBox.iSingleSelected;
    if (iListBox.iCurrent > aIndex) --iListBox.iCurrent;
    if (iUpdates == 0) iListBox.ItemsChanged();
  }
  // Every row is marked changed before Count drops to 0.
  void RemoveAllDataL() override {
    Changed(0, Count());
    RemoveAll();
    if (iUpdates == 0) iListBox.ItemsChanged();
  }
  TInt Count() const override { return TInt(iItems.size()); }

  // The rows of the items [aFrom, aTo) show something else since the list
  // box last caught up.
  void Changed(TInt aFrom, TInt aTo) {
    // The range only grows until it is taken. For example, Changed(5, 6) then Changed(2, 3) gives
    // [2, 6).
    iChangedFrom = std::min(iChangedFrom, aFrom);
    iChangedTo = std::max(iChangedTo, aTo);
  }
  // The rows changed since the last call: [aFrom, aTo), empty when none.
  void TakeChanged(TInt& aFrom, TInt& aTo) {
    aFrom = iChangedFrom;
    aTo = iChangedTo;
    // The range resets to empty, from KMaxTInt to 0, so the next Changed sets both ends.
    iChangedFrom = KMaxTInt;
    iChangedTo = 0;
  }

  // The item; leaves with KErrArgument for an index outside the items.
  CData& At(TInt aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) User::Leave(KErrArgument);
    return *iItems[aIndex];
  }
  // This returns null instead of leaving, for indexes the list box has not checked.
  CData* Find(TInt aIndex) const { return aIndex < 0 || aIndex >= Count() ? nullptr : iItems[aIndex]; }

private:
  // This runs both from ModelEndUpdateL and from the cleanup stack on a leave.
  static void EndUpdate(TAny* aModel) {
    CModel* model = static_cast<CModel*>(aModel);
    if (--model->iUpdates == 0) model->iListBox.ItemsChanged();
  }
  // The destructor also uses this, so it does not make the list box catch up. Only the selected
  // count is reset here.
  void RemoveAll() {
    for (CData* data : iItems) delete data;
    iItems.clear();
    iListBox.iSelectedCount = 0;
  }

  CQikListBox& iListBox;
  std::vector<CData*> iItems;
  TInt iUpdates = 0;
  TInt iChangedFrom = KMaxTInt;
  TInt iChangedTo = 0;
};

// ---- the list box

CQikListBox::CQikListBox()
    : iModel(nullptr),
      iObserver(nullptr),
      iMultiple(EFalse),
      iHighlight(EFalse),
      iSelectedCount(0),
      iSingleSelected(-1),
      iCurrent(-1),
      iTop(0),
      iRowHeight(KRowHeights[2]),
      iVisibility{CEikScrollBarFrame::EOff, CEikScrollBarFrame::EOff} {}

CQikListBox::~CQikListBox() {
  delete iVerticalBar;
  delete iModel;
  iLayouts.ResetAndDestroy();
}

// The bar shares the list's window; a list without a window has none.
void CQikListBox::ConstructL() {
  // The model is made before the window check, so a list without a window still has one. Model()
  // dereferences it unchecked, so ConstructL must come first.
  iModel = new (ELeave) CModel(*this);
  if (!DrawableWindow()) return;
  CEikScrollBar* bar = new (ELeave) CEikScrollBar;
  CleanupStack::PushL(bar);
  // The list box is both the bar's parent and its observer. The bar starts hidden until LayoutBar
  // decides it shows.
  bar->ConstructL(this, this, CEikScrollBar::EVertical, 0);
  bar->MakeVisible(EFalse);
  CleanupStack::Pop(bar);
  iVerticalBar = bar;
}

TInt CQikListBox::CountComponentControls() const { return iVerticalBar ? 1 : 0; }

CCoeControl* CQikListBox::ComponentControl(TInt aIndex) const { return aIndex == 0 ? iVerticalBar : nullptr; }

MQikListBoxModel& CQikListBox::Model() const { return *iModel; }

// Only the standard id is accepted. The array owns the layout once appended, and a failed append
// deletes it.
void CQikListBox::AddLayoutL(TInt aLayoutId) {
  if (aLayoutId != CQikListBoxLayout::EStandardLayout) User::Leave(KErrNotSupported);
  CQikListBoxLayout* layout = CQikListBoxLayout::NewStandardL();
  CleanupStack::PushL(layout);
  User::LeaveIfError(iLayouts.Append(layout));
  CleanupStack::Pop(layout);
}

CQikListBoxLayout* CQikListBox::Layout(TInt aIndex) const {
  return aIndex >= 0 && aIndex < iLayouts.Count() ? iLayouts[aIndex] : nullptr;
}

// With no layout or text slot, size class 2 is used. Class 4 gives rows 36 pixels high. Taller
// rows show fewer items, so the top first follows the current item, then is clamped, and the bar
// is updated.
void CQikListBox::LayoutUpdatedL() {
  const CQikListBoxLayout* layout = DefaultLayout();
  const CQikListBoxLayoutElement* element = layout ? layout->NormalLayout().LayoutElement(ETextSlot) : nullptr;
  iRowHeight = KRowHeights[element ? element->TextProperties().FontSizeClass() : 2];
  ScrollToCurrent();
  KeepTop();
  LayoutBar();
  DrawDeferred();
}

// With no layout or text slot, default properties are used: class 2 and no style.
const CFont* CQikListBox::TextFont() const {
  const CCoeFontProvider* provider = FindFontProvider();
  if (!provider) return nullptr;
  const CQikListBoxLayout* layout = DefaultLayout();
  const CQikListBoxLayoutElement* element = layout ? layout->NormalLayout().LayoutElement(ETextSlot) : nullptr;
  const TQikListBoxTextProperties properties = element ? element->TextProperties() : TQikListBoxTextProperties();
  const TCoeFont font(TCoeFont::TLogicalSize(properties.FontSizeClass()), properties.Style());
  return &provider->Font(font, TZoomFactor(iCoeEnv ? iCoeEnv->ScreenDevice() : nullptr));
}

void CQikListBox::SetItemSelectedL(TInt aIndex, TBool aSelected, TBool aDrawNow) {
  CData* data = iModel->Find(aIndex);
  if (!data) return;
  // This clears only when selecting a new item in single selection. Example: with item 3 selected
  // alone and the hint 3, selecting 5 clears 3 through the hint, then selects 5, so the count is
  // 1.
  if (aSelected && !iMultiple && !data->iSelected && iSelectedCount > 0) {
    // The hint is the one selected item unless more were selected in
    // multiple selection; then every item is looked at.
    CData* last = iModel->Find(iSingleSelected);
    if (iSelectedCount == 1 && last && last->iSelected) {
      last->iSelected = EFalse;
    } else {
      // Here the hint is stale or several items were selected, so every item is cleared.
      for (TInt i = 0; i < iModel->Count(); ++i) iModel->Find(i)->iSelected = EFalse;
    }
    iSelectedCount = 0;
  }
  if (data->iSelected != aSelected) {
    data->iSelected = aSelected;
    iSelectedCount += aSelected ? 1 : -1;
  }
  // The hint follows every selection, in multiple selection too.
  if (aSelected) iSingleSelected = aIndex;
  if (aDrawNow) {
    DrawNow();
  } else {
    DrawDeferred();
  }
}

TBool CQikListBox::IsItemSelected(TInt aIndex) const {
  const CData* data = iModel->Find(aIndex);
  return data && data->iSelected;
}

void CQikListBox::SelectionIndexesL(RArray<TInt>& aIndexes) const {
  aIndexes.Reset();
  // The scan stops once iSelectedCount items are found, so the items after the last selected one
  // are not looked at.
  for (TInt i = 0; i < iModel->Count() && aIndexes.Count() < iSelectedCount; ++i) {
    if (iModel->Find(i)->iSelected) User::LeaveIfError(aIndexes.Append(i));
  }
}

// Single selection is not enforced here. Duplicates and bad indexes are skipped, and the hint
// names the last item selected. Example: {4, 4, 9} on six items selects only item 4, so the count
// is 1.
void CQikListBox::SetSelectionIndexesL(const RArray<TInt>& aIndexes) {
  for (TInt i = 0; i < iModel->Count(); ++i) iModel->Find(i)->iSelected = EFalse;
  iSelectedCount = 0;
  for (TInt i = 0; i < aIndexes.Count(); ++i) {
    CData* data = iModel->Find(aIndexes[i]);
    if (!data || data->iSelected) continue;
    data->iSelected = ETrue;
    ++iSelectedCount;
    iSingleSelected = aIndexes[i];
  }
  DrawDeferred();
}

void CQikListBox::SetHighlight(TBool aHighlight) {
  if (iHighlight == aHighlight) return;
  iHighlight = aHighlight;
  DrawDeferred();
}

// The top moves only as far as needed to bring the new current item into view.
void CQikListBox::SetCurrentItemIndexL(TInt aIndex, TBool aDrawNow) {
  if (!iModel->Find(aIndex)) return;
  iCurrent = aIndex;
  ScrollToCurrent();
  LayoutBar();
  if (aDrawNow) {
    DrawNow();
  } else {
    DrawDeferred();
  }
}

// Each index is taken only when it names an item. The top is then clamped but not moved to show
// the current item, so the current item may lie outside the view.
void CQikListBox::SetCurrentAndTopItemIndexL(TInt aCurrent, TInt aTop, TBool aDrawNow) {
  if (iModel->Find(aCurrent)) iCurrent = aCurrent;
  if (iModel->Find(aTop)) iTop = aTop;
  KeepTop();
  LayoutBar();
  if (aDrawNow) {
    DrawNow();
  } else {
    DrawDeferred();
  }
}

void CQikListBox::SetScrollBarVisibility(CEikScrollBarFrame::TScrollBarVisibility aVertical,
                                         CEikScrollBarFrame::TScrollBarVisibility aHorizontal) {
  iVisibility[CEikScrollBar::EVertical] = aVertical;
  iVisibility[CEikScrollBar::EHorizontal] = aHorizontal;
  LayoutBar();
}

CEikScrollBarFrame::TScrollBarVisibility CQikListBox::ScrollBarVisibility(
    CEikScrollBar::TOrientation aOrientation) const {
  return iVisibility[aOrientation == CEikScrollBar::EHorizontal];
}

// A press on the bar gives the bar the pen until it is lifted.
void CQikListBox::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  // The choice is made on the press alone. Drags and the lift follow it even when the pen leaves
  // the bar.
  if (aPointerEvent.iType == TPointerEvent::EButton1Down) {
    iPenOnBar = !VerticalBarRect().IsEmpty() && VerticalBarRect().Contains(aPointerEvent.iPosition);
  }
  if (iPenOnBar) {
    if (aPointerEvent.iType == TPointerEvent::EButton1Up) iPenOnBar = EFalse;
    // The base control passes the event on to the child bar.
    CCoeControl::HandlePointerEventL(aPointerEvent);
    return;
  }
  // Only presses act on rows; other events outside the bar are ignored.
  if (aPointerEvent.iType != TPointerEvent::EButton1Down || iRowHeight <= 0) return;
  const TInt y = aPointerEvent.iPosition.iY - Rect().iTl.iY;
  if (y < 0) return;
  // Example: with rows 25 high and top item 3, a press 60 pixels below the top edge hits row 2,
  // which is item 5. A press below the last item does nothing.
  const TInt index = iTop + y / iRowHeight;
  if (index < iModel->Count()) ActOnItemL(index);
}

TKeyResponse CQikListBox::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // Only key events proper are handled; key down and key up events pass.
  if (aType != EEventKey) return EKeyWasNotConsumed;
  const TInt count = iModel->Count();
  switch (aKeyEvent.iCode) {
    case EKeyUpArrow:
    case EKeyDownArrow: {
      if (count == 0) return EKeyWasConsumed;
      TInt current = iCurrent + (aKeyEvent.iCode == EKeyUpArrow ? -1 : 1);
      // Up on the first item or Down on the last leaves the index unchanged, so no selection
      // change is reported. From -1, both Up and Down go to 0.
      current = current < 0 ? 0 : current >= count ? count - 1 : current;
      const TInt before = iCurrent;
      SetCurrentItemIndexL(current, EFalse);
      // In single selection the current item is the selection: a key that
      // moves it selects the item and says so. In multiple selection it
      // moves only the highlight.
      if (iMultiple || iCurrent == before) return EKeyWasConsumed;
      SetItemSelectedL(iCurrent, ETrue, EFalse);
      if (iObserver) iObserver->HandleListBoxEventL(this, EEventSelectionChanged, iCurrent, ETextSlot);
      return EKeyWasConsumed;
    }
    default:
      if (aKeyEvent.iCode != EKeyEnter && aKeyEvent.iScanCode != KScanCodeEnter) return EKeyWasNotConsumed;
      if (iModel->Find(iCurrent)) ActOnItemL(iCurrent);
      return EKeyWasConsumed;
  }
}

// The item becomes current before the observer hears of it. In single selection it is only
// reported confirmed, not selected.
void CQikListBox::ActOnItemL(TInt aIndex) {
  SetCurrentItemIndexL(aIndex, EFalse);
  if (!iMultiple) {
    if (iObserver) iObserver->HandleListBoxEventL(this, EEventItemConfirmed, aIndex, ETextSlot);
    return;
  }
  SetItemSelectedL(aIndex, !IsItemSelected(aIndex), EFalse);
  if (iObserver) iObserver->HandleListBoxEventL(this, EEventSelectionChanged, aIndex, ETextSlot);
}

// Only the rows that show something else are drawn again: an item added
// below the rows in view draws nothing.
void CQikListBox::ItemsChanged() {
  TInt from, to;
  iModel->TakeChanged(from, to);
  const TInt count = iModel->Count();
  // The old top and current index are kept to see what moved.
  const TInt top = iTop;
  const TInt current = iCurrent;
  // An empty list has no current item. A current index past the end goes to the last item; for
  // example, after the last of five current items is removed, 4 becomes 3.
  if (count == 0) {
    iCurrent = -1;
    iTop = 0;
    iSingleSelected = -1;
  } else if (iCurrent < 0 || iCurrent >= count) {
    iCurrent = iCurrent < 0 ? 0 : count - 1;
  }
  KeepTop();
  LayoutBar();
  // A new top shifts every row, so the whole control is drawn again.
  if (iTop != top) {
    DrawDeferred();
    return;
  }
  InvalidateRows(from, to);
  if (iCurrent != current) {
    // The highlight moved with the current item.
    InvalidateRows(current, current + 1);
    InvalidateRows(iCurrent, iCurrent + 1);
  }
}

// Example: rows 25 high in a 110-pixel control give 5 items partly shown. With top 2, items [3,
// 10) clip to items 3 to 6, so the band drawn runs from 25 to 110 pixels below the top edge. The
// 64-bit sums keep large indexes from overflowing.
void CQikListBox::InvalidateRows(TInt aFrom, TInt aTo) const {
  if (!DrawableWindow() || iRowHeight <= 0) return;
  const TRect rect = Rect();
  // The items whose rows lie at least partly in view.
  const TInt shown = (rect.Height() + iRowHeight - 1) / iRowHeight;
  const TInt first = std::max(aFrom, iTop);
  const TInt last = std::min<TInt64>(aTo, TInt64(iTop) + shown);
  if (first >= last) return;
  const TInt top = rect.iTl.iY + (first - iTop) * iRowHeight;
  const TInt bottom = std::min<TInt64>(rect.iBr.iY, TInt64(rect.iTl.iY) + TInt64(last - iTop) * iRowHeight);
  Window().Invalidate(TRect(rect.iTl.iX, top, rect.iBr.iX, bottom));
}

// Only whole rows count, and the result is at least 1 even when the control is shorter than a row.
TInt CQikListBox::VisibleRows() const {
  const TInt rows = iRowHeight > 0 ? Size().iHeight / iRowHeight : 0;
  return rows > 0 ? rows : 1;
}

// Example: 12 items with 5 rows give 7; 3 items give 0.
TInt CQikListBox::LastTop() const { return std::max(0, iModel->Count() - VisibleRows()); }

void CQikListBox::KeepTop() { iTop = std::max(0, std::min(iTop, LastTop())); }

// The top moves the least amount that shows the current item. With 5 rows, top 0 and current 7,
// the top becomes 3.
void CQikListBox::ScrollToCurrent() {
  if (iCurrent < 0) return;
  if (iCurrent < iTop) iTop = iCurrent;
  if (iCurrent >= iTop + VisibleRows()) iTop = iCurrent - VisibleRows() + 1;
}

// A new height changes the rows shown, so the top is clamped again and the bar refitted.
void CQikListBox::SizeChanged() {
  KeepTop();
  LayoutBar();
}

// The bar that holds the pen takes them.
void CQikListBox::HandlePointerBufferReadyL() {
  if (iPenOnBar) CCoeControl::HandlePointerBufferReadyL();
}

// With EAuto the bar shows only when the items outnumber the whole rows. It takes the default
// breadth from the right edge, over the full height.
TRect CQikListBox::VerticalBarRect() const {
  const CEikScrollBarFrame::TScrollBarVisibility visibility = iVisibility[CEikScrollBar::EVertical];
  const TBool shows = visibility == CEikScrollBarFrame::EOn ||
                      (visibility == CEikScrollBarFrame::EAuto && iModel->Count() > VisibleRows());
  if (!shows || !iVerticalBar) return TRect();
  const TRect rect = Rect();
  return TRect(rect.iBr.iX - CEikScrollBar::DefaultScrollBarBreadth(), rect.iTl.iY, rect.iBr.iX, rect.iBr.iY);
}

// The bar's model is the view: the items, the rows shown, the top item. The
// bar is told only what changed, so that it draws again only then.
void CQikListBox::LayoutBar() {
  if (!iVerticalBar) return;
  const TRect bar = VerticalBarRect();
  if (bar.IsEmpty()) {
    iVerticalBar->MakeVisible(EFalse);
    return;
  }
  // The bar is moved or given a new model only when these differ, since either makes it draw
  // again.
  if (TRect(iVerticalBar->Position(), iVerticalBar->Size()) != bar) iVerticalBar->SetExtent(bar.iTl, bar.Size());
  // The thumb spans the rows shown, but never more than the item count.
  const TEikScrollBarModel model(iModel->Count(), std::min(VisibleRows(), iModel->Count()), iTop);
  if (!(*iVerticalBar->Model() == model)) {
    // A leave here is caught and ignored, so LayoutBar never leaves its callers.
    TRAPD(error, iVerticalBar->SetModelL(&model));
    (void)error;
  }
  iVerticalBar->MakeVisible(ETrue);
}

void CQikListBox::HandleScrollEventL(CEikScrollBar* aScrollBar, TEikScrollEvent aEventType) {
  // The bar's scrolled position becomes the top item, clamped by SetTop; the current item stays.
  if (aScrollBar == iVerticalBar) SetTop(aScrollBar->ScrolledPosition(aEventType));
}

void CQikListBox::SetTop(TInt aTop) {
  // An unchanged top leaves the bar and the drawing alone.
  const TInt top = std::max(0, std::min(aTop, LastTop()));
  if (top == iTop) return;
  iTop = top;
  LayoutBar();
  DrawDeferred();
}

void CQikListBox::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  const TRect rect = Rect();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(KRgbWhite);
  // The whole control is cleared to white before any row is drawn.
  gc.DrawRect(rect);
  // Where the bar alone is drawn again, it covers every row drawn under it.
  const TRect bar = VerticalBarRect();
  if (aRect.Intersects(bar)) {
    TRect inBar = aRect;
    inBar.Intersection(bar);
    // When the area to draw lies wholly within the bar, no rows are drawn.
    if (inBar == aRect) return;
  }
  const CFont* font = TextFont();
  if (font) gc.UseFont(font);
  // The rows from the first that reaches into aRect to the last.
  const TInt skipped = iRowHeight > 0 && aRect.iTl.iY > rect.iTl.iY ? (aRect.iTl.iY - rect.iTl.iY) / iRowHeight : 0;
  const TInt bottom = std::min(rect.iBr.iY, aRect.iBr.iY);
  TRect row(TPoint(rect.iTl.iX, rect.iTl.iY + skipped * iRowHeight), TSize(rect.Width(), iRowHeight));
  for (TInt i = iTop + skipped; i < iModel->Count() && row.iTl.iY < bottom; ++i, row.Move(TPoint(0, iRowHeight))) {
    const CData* data = iModel->Find(i);
    if (data->iSelected) {
      gc.SetPenStyle(CGraphicsContext::ENullPen);
      gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
      gc.SetBrushColor(TRgb(0x99, 0xCC, 0xFF));
      gc.DrawRect(row);
    }
    if (font) {
      // The item's text in the text slot's font, its line centred in the
      // row.
      const TInt baseline = row.iTl.iY + (iRowHeight - font->HeightInPixels()) / 2 + font->AscentInPixels();
      gc.SetPenStyle(CGraphicsContext::ESolidPen);
      gc.SetPenColor(KRgbBlack);
      gc.DrawText(data->Text(ETextSlot), TPoint(row.iTl.iX + KTextMargin, baseline));
    }
    // The outline is drawn after the fill and text, so it lies over them.
    if (i == iCurrent && iHighlight) {
      gc.SetPenStyle(CGraphicsContext::ESolidPen);
      gc.SetPenColor(KRgbBlack);
      gc.SetBrushStyle(CGraphicsContext::ENullBrush);
      gc.DrawRect(row);
    }
  }
  if (font) gc.DiscardFont();
}
