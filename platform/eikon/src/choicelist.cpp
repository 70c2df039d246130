// The choice list and its pop-out.
#include <coemain.h>
#include <e32keys.h>
#include <eikchlst.h>
#include <w32std.h>

namespace {

const TInt KScanCodeEnter = 3;
const TInt KTextMargin = 4;

TBool IsConfirm(const TKeyEvent& aKeyEvent) {
  return aKeyEvent.iCode == EKeyEnter || aKeyEvent.iScanCode == KScanCodeEnter;
}

}  // namespace

CEikChoiceList::CEikChoiceList() : iArray(nullptr), iCurrentItem(-1), iPopoutOpen(EFalse), iPopoutItem(-1) {}

void CEikChoiceList::ConstructL(const CCoeControl* aParent, TInt, TInt) {
  if (!DrawableWindow() && aParent) SetContainerWindowL(*aParent);
  if (!DrawableWindow()) CreateWindowL(nullptr);
}

void CEikChoiceList::SetArrayL(MDesCArray* aArray) {
  iArray = aArray;
  iPopoutOpen = EFalse;
}

TKeyResponse CEikChoiceList::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (aType != EEventKey) return EKeyWasNotConsumed;
  if (IsConfirm(aKeyEvent)) {
    ConfirmL();
    return EKeyWasConsumed;
  }
  if (!iPopoutOpen || (aKeyEvent.iCode != EKeyUpArrow && aKeyEvent.iCode != EKeyDownArrow)) return EKeyWasNotConsumed;
  const TInt count = iArray ? iArray->MdcaCount() : 0;
  const TInt item = iPopoutItem + (aKeyEvent.iCode == EKeyUpArrow ? -1 : 1);
  if (item >= 0 && item < count) iPopoutItem = item;
  DrawDeferred();
  return EKeyWasConsumed;
}

void CEikChoiceList::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (aPointerEvent.iType == TPointerEvent::EButton1Down) ConfirmL();
}

void CEikChoiceList::HandleInteractionConfirmedL() { ReportEventL(MCoeControlObserver::EEventStateChanged); }

// Opens the pop-out, or picks its highlighted item.
void CEikChoiceList::ConfirmL() {
  const TInt count = iArray ? iArray->MdcaCount() : 0;
  if (!iPopoutOpen) {
    if (count == 0) return;
    InitializeListBoxL();
    iPopoutOpen = ETrue;
    iPopoutItem = iCurrentItem >= 0 && iCurrentItem < count ? iCurrentItem : 0;
    DrawDeferred();
    return;
  }
  iPopoutOpen = EFalse;
  DrawDeferred();
  if (iPopoutItem < 0 || iPopoutItem >= count) return;
  iCurrentItem = iPopoutItem;
  HandleInteractionConfirmedL();
}

void CEikChoiceList::FocusChanged(TDrawNow) {
  if (!IsFocused()) iPopoutOpen = EFalse;
}

void CEikChoiceList::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ESolidPen);
  gc.SetPenColor(KRgbBlack);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(iPopoutOpen ? TRgb(0xDD, 0xDD, 0xDD) : KRgbWhite);
  gc.DrawRect(Rect());
  // The item shown: the pop-out's highlighted one while open, else the
  // current one, in the normal font, its line centred in the box.
  const TInt item = iPopoutOpen ? iPopoutItem : iCurrentItem;
  const CFont* font = iCoeEnv ? iCoeEnv->NormalFont() : nullptr;
  if (font && iArray && item >= 0 && item < iArray->MdcaCount()) {
    const TRect box = Rect();
    gc.UseFont(font);
    gc.DrawText(iArray->MdcaPoint(item),
                TPoint(box.iTl.iX + KTextMargin,
                       box.iTl.iY + (box.Height() - font->HeightInPixels()) / 2 + font->AscentInPixels()));
    gc.DiscardFont();
  }
  CEikBorderedControl::Draw(aRect);
}
