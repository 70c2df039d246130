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

CEikChoiceList::CEikChoiceList() : iArray(nullptr), iCurrentItem(-1), iPopout(nullptr) {}

CEikChoiceList::~CEikChoiceList() { delete iPopout; }

void CEikChoiceList::ConstructL(const CCoeControl* aParent, TInt, TInt) {
  if (!DrawableWindow() && aParent) SetContainerWindowL(*aParent);
  if (!DrawableWindow()) CreateWindowL(nullptr);
}

void CEikChoiceList::SetArrayL(MDesCArray* aArray) {
  ClosePopout();
  iArray = aArray;
}

// The choice list keeps the keys while the pop-out shows: a confirm picks
// here, and the pop-out moves its highlight, which the box shows too, or
// closes on Escape.
TKeyResponse CEikChoiceList::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  if (aType != EEventKey) return EKeyWasNotConsumed;
  if (IsConfirm(aKeyEvent)) {
    ConfirmL();
    return EKeyWasConsumed;
  }
  if (!IsPopoutOpen()) return EKeyWasNotConsumed;
  const TKeyResponse response = iPopout->OfferKeyEventL(aKeyEvent, aType);
  DrawDeferred();
  return response;
}

void CEikChoiceList::HandlePointerEventL(const TPointerEvent& aPointerEvent) {
  if (aPointerEvent.iType == TPointerEvent::EButton1Down) ConfirmL();
}

void CEikChoiceList::HandleInteractionConfirmedL() { ReportEventL(MCoeControlObserver::EEventStateChanged); }

void CEikChoiceList::ConfirmL() {
  const TInt count = iArray ? iArray->MdcaCount() : 0;
  if (IsPopoutOpen()) {
    HandlePopoutPickL(iPopout->Highlight());
    return;
  }
  if (count == 0) return;
  InitializeListBoxL();
  if (!iPopout) iPopout = new (ELeave) CEikPopoutList(*this);
  const TInt highlight = iCurrentItem >= 0 && iCurrentItem < count ? iCurrentItem : 0;
  iPopout->ShowL(*iArray, highlight, TRect(PositionRelativeToScreen(), Size()), EFalse);
  DrawDeferred();
}

void CEikChoiceList::ClosePopout() {
  if (!IsPopoutOpen()) return;
  iPopout->Hide();
  DrawDeferred();
}

// The pick is the list's last act: the observer may delete it.
void CEikChoiceList::HandlePopoutPickL(TInt aIndex) {
  ClosePopout();
  if (!iArray || aIndex < 0 || aIndex >= iArray->MdcaCount()) return;
  iCurrentItem = aIndex;
  HandleInteractionConfirmedL();
}

void CEikChoiceList::FocusChanged(TDrawNow) {
  if (!IsFocused()) ClosePopout();
}

void CEikChoiceList::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ESolidPen);
  gc.SetPenColor(KRgbBlack);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(IsPopoutOpen() ? TRgb(0xDD, 0xDD, 0xDD) : KRgbWhite);
  gc.DrawRect(Rect());
  // The item shown: the pop-out's highlighted one while open, else the
  // current one, in the normal font, its line centred in the box.
  const TInt item = IsPopoutOpen() ? PopoutItem() : iCurrentItem;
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
