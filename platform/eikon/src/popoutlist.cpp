// The pop-out list of choice lists and combo boxes: a window of its own at
// the front of the application's window group, one row per item shown.
#include <coeaui.h>
#include <coemain.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <w32std.h>

#include <algorithm>

#include "frontwindow.h"

namespace {

// A key event with this scan code picks the highlighted item just as EKeyEnter does, whatever its
// character code.
const TInt KPopoutScanCodeEnter = 3;
// Pixels between a row's left edge and the start of its text.
const TInt KPopoutTextMargin = 4;

}  // namespace

// iHighlight starts at -1, and iItems stays null until ShowL gives the list its items.
CEikPopoutList::CEikPopoutList(MEikPopoutListObserver& aObserver)
    : iObserver(aObserver), iItems(nullptr), iHighlight(-1), iTop(0), iShown(EFalse), iHoldsInput(EFalse) {}

CEikPopoutList::~CEikPopoutList() { Hide(); }

// The window has one row per item, up to KMaxRows, so longer lists scroll inside it.
TInt CEikPopoutList::RowCount() const { return std::min(ItemCount(), KMaxRows); }

void CEikPopoutList::ShowL(const MDesCArray& aItems, TInt aHighlight, const TRect& aBox, TBool aHoldsInput) {
  iItems = &aItems;
  // The highlight starts at 0 and is then moved aHighlight steps, so MoveHighlight clamps it to an
  // item and scrolls to it. For example, 7 among 9 items with 6 rows gives iHighlight 7 and iTop
  // 2.
  iHighlight = 0;
  iTop = 0;
  MoveHighlight(aHighlight);
  iHoldsInput = aHoldsInput;
  iShown = ETrue;
  // Without an environment only the state is set, and keys are still handled on it.
  if (!iCoeEnv) return;
  // Under the box, else over it.
  const TSize size(aBox.Width(), RowCount() * KRowHeight + 2 * KFrame);
  const TBool fitsUnder = aBox.iBr.iY + size.iHeight <= iCoeEnv->ScreenDevice()->SizeInPixels().iHeight;
  if (!DrawableWindow()) CreateWindowL();
  ShowAtFrontL(*this, TPoint(aBox.iTl.iX, fitsUnder ? aBox.iBr.iY : aBox.iTl.iY - size.iHeight), size);
  // When holding input, pointer capture brings taps outside the window here, where they dismiss,
  // and the dialog-priority stack entry lets keys reach this list before the controls under it.
  if (iHoldsInput) {
    Window().SetPointerCapture(RWindowBase::ECaptureEnabled);
    if (CCoeAppUi* appUi = iCoeEnv->AppUi()) appUi->AddToStackL(this, ECoeStackPriorityDialog);
  }
  DrawNow();
}

// Repeated calls do nothing. It undoes ShowL's capture and stack entry, and the destructor relies
// on it.
void CEikPopoutList::Hide() {
  if (!iShown) return;
  iShown = EFalse;
  if (!DrawableWindow()) return;
  Window().SetPointerCapture(RWindowBase::ECaptureDisabled);
  if (CCoeAppUi* appUi = iCoeEnv->AppUi()) appUi->RemoveFromStack(this);
  MakeVisible(EFalse);
}

void CEikPopoutList::MoveHighlight(TInt aStep) {
  const TInt count = ItemCount();
  // With no items the highlight and top row are left as they were.
  if (count == 0) return;
  const TInt rows = RowCount();
  iHighlight = std::max(0, std::min(iHighlight + aStep, count - 1));
  // The first clamp keeps the highlight in view: the top is not after it, nor more than rows-1
  // rows before it. The second keeps the rows filled with items. For example, with 9 items and 6
  // rows, moving from 7 (top 2) up to 1 gives top 1.
  iTop = std::max(std::min(iTop, iHighlight), iHighlight - rows + 1);
  iTop = std::max(0, std::min(iTop, count - rows));
  DrawDeferred();
}

TKeyResponse CEikPopoutList::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  // While holding input every key is reported consumed, even one it ignores, so nothing behind the
  // pop-out sees it.
  const TKeyResponse others = iHoldsInput ? EKeyWasConsumed : EKeyWasNotConsumed;
  if (aType != EEventKey || !iShown) return others;
  if (aKeyEvent.iCode == EKeyUpArrow || aKeyEvent.iCode == EKeyDownArrow) {
    MoveHighlight(aKeyEvent.iCode == EKeyUpArrow ? -1 : 1);
  } else if (aKeyEvent.iCode == EKeyEscape) {
    iObserver.HandlePopoutDismissL();
  } else if (aKeyEvent.iCode == EKeyEnter || aKeyEvent.iScanCode == KPopoutScanCodeEnter) {
    // Only reports the pick; the observer decides whether the list closes.
    iObserver.HandlePopoutPickL(iHighlight);
  } else {
    return others;
  }
  return EKeyWasConsumed;
}

TRect CEikPopoutList::RowRect(TInt aRow) const {
  // Rows stack down from the frame inset, each KRowHeight tall and as wide as the window less both
  // frames.
  return TRect(KFrame, KFrame + aRow * KRowHeight, Size().iWidth - KFrame, KFrame + (aRow + 1) * KRowHeight);
}

void CEikPopoutList::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (!iShown || aPointerEvent.iType != TPointerEvent::EButton1Up) return;
  // Only the rows shown are hit-tested, and row r stands for item iTop + r.
  for (TInt row = 0; row < RowCount(); ++row) {
    if (!RowRect(row).Contains(aPointerEvent.iPosition)) continue;
    iObserver.HandlePopoutPickL(iTop + row);
    return;
  }
  // A release on the frame, or one captured from outside, dismisses only while holding input.
  if (iHoldsInput) iObserver.HandlePopoutDismissL();
}

void CEikPopoutList::Draw(const TRect&) const {
  CWindowGc& gc = SystemGc();
  DrawFrontWindowFace(gc, Rect());
  const CFont* font = iCoeEnv->NormalFont();
  gc.UseFont(font);
  // The owner's items may have gone meanwhile.
  for (TInt row = 0; row < RowCount() && iTop + row < ItemCount(); ++row) {
    const TInt item = iTop + row;
    const TRect rect = RowRect(row);
    if (item == iHighlight) {
      // The null pen fills the highlight without an outline, and the solid pen is put back for the
      // text.
      gc.SetPenStyle(CGraphicsContext::ENullPen);
      gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
      gc.SetBrushColor(HighlightColor());
      gc.DrawRect(rect);
      gc.SetPenStyle(CGraphicsContext::ESolidPen);
    }
    // No brush behind the text, so the highlight shows through it.
    gc.SetBrushStyle(CGraphicsContext::ENullBrush);
    // The text is centred in its row. A 10-pixel font in a 16-pixel row starts 3 pixels down, with
    // its baseline one ascent lower.
    gc.DrawText(iItems->MdcaPoint(item),
                TPoint(rect.iTl.iX + KPopoutTextMargin,
                       rect.iTl.iY + (KRowHeight - font->HeightInPixels()) / 2 + font->AscentInPixels()));
  }
  gc.DiscardFont();
}
