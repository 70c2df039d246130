// The combo box over its one-line editor, its button and its drop-down
// list.
#include <e32base.h>
#include <e32keys.h>
#include <eikcmbox.h>

#include <algorithm>

namespace {

const TInt KComboScanCodeEnter = 3;

}  // namespace

// The button at the box's right end: a tap, down and up on it, opens the
// list.
class CEikComboBox::CButton : public CCoeControl {
public:
  explicit CButton(CEikComboBox& aBox) : iBox(aBox) {}
  void HandlePointerEventL(const TPointerEvent& aPointerEvent) override {
    if (aPointerEvent.iType == TPointerEvent::EButton1Up && Rect().Contains(aPointerEvent.iPosition)) {
      iBox.OpenDropDownL();
    }
  }

protected:
  // A grey face with an arrow pointing down.
  void Draw(const TRect&) const override {
    CWindowGc& gc = SystemGc();
    const TRect face = Rect();
    gc.SetPenStyle(CGraphicsContext::ENullPen);
    gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
    gc.SetBrushColor(TRgb(0xDD, 0xDD, 0xDD));
    gc.DrawRect(face);
    gc.SetPenStyle(CGraphicsContext::ESolidPen);
    gc.SetPenColor(KRgbBlack);
    const TPoint centre((face.iTl.iX + face.iBr.iX) / 2, (face.iTl.iY + face.iBr.iY) / 2);
    for (TInt row = 0; row < 4; ++row) {
      gc.DrawLine(TPoint(centre.iX - 3 + row, centre.iY - 2 + row), TPoint(centre.iX + 4 - row, centre.iY - 2 + row));
    }
  }

private:
  CEikComboBox& iBox;
};

CEikComboBox::CEikComboBox()
    : iEdwin(nullptr),
      iButton(nullptr),
      iArray(nullptr),
      iOwnership(EArrayOwned),
      iDropDown(nullptr),
      iFocusWithDropDown(EFalse) {}

CEikComboBox::~CEikComboBox() {
  delete iDropDown;
  delete iButton;
  delete iEdwin;
  if (iOwnership == EArrayOwned) delete iArray;
}

void CEikComboBox::ConstructL(TInt, TInt aTextLimit, TInt) {
  iEdwin = new (ELeave) CEikEdwin;
  iEdwin->SetContainerWindowL(*this);
  iEdwin->ConstructL(CEikEdwin::ENoLineOrParaBreaks | CEikEdwin::ENoWrap, 0, aTextLimit, 1);
  iButton = new (ELeave) CButton(*this);
  iButton->SetContainerWindowL(*this);
  LayoutComponents();
}

// A list that shows the old items closes and gives the box the focus back,
// the last act: the box's owner hears of it.
void CEikComboBox::SetArray(MDesCArray* aArray, TArrayOwnership aOwnership) {
  if (iOwnership == EArrayOwned && iArray != aArray) delete iArray;
  iArray = aArray;
  iOwnership = aOwnership;
  if (IsDropDownOpen()) CloseDropDown();
}

CCoeControl* CEikComboBox::ComponentControl(TInt aIndex) const {
  return aIndex == 0 ? static_cast<CCoeControl*>(iEdwin) : aIndex == 1 ? iButton : nullptr;
}

TKeyResponse CEikComboBox::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  TKeyResponse response = iEdwin->OfferKeyEventL(aKeyEvent, aType);
  if (response == EKeyWasConsumed) {
    DrawDeferred();
  } else if (aType == EEventKey && (aKeyEvent.iCode == EKeyEnter || aKeyEvent.iScanCode == KComboScanCodeEnter)) {
    OpenDropDownL();
    response = EKeyWasConsumed;
  }
  return response;
}

// Giving up the focus to the list is the last act here: the box's owner
// hears of it.
void CEikComboBox::OpenDropDownL() {
  const TInt count = iArray ? iArray->MdcaCount() : 0;
  if (count == 0 || IsDropDownOpen()) return;
  HBufC* text = HBufC::NewLC(iEdwin->TextLength());
  TPtr textPtr = text->Des();
  iEdwin->GetText(textPtr);
  TInt highlight = 0;
  while (highlight < count && iArray->MdcaPoint(highlight) != *text) ++highlight;
  CleanupStack::PopAndDestroy(text);
  if (!iDropDown) iDropDown = new (ELeave) CEikPopoutList(*this);
  iDropDown->ShowL(*iArray, highlight < count ? highlight : 0, TRect(PositionRelativeToScreen(), Size()), ETrue);
  iFocusWithDropDown = IsFocused();
  if (iFocusWithDropDown) SetFocus(EFalse, EDrawNow);
}

// The text becomes the item's, with the caret at its end; the list closes
// whether or not it could.
void CEikComboBox::HandlePopoutPickL(TInt aIndex) {
  TRAPD(error, {
    if (iArray && aIndex >= 0 && aIndex < iArray->MdcaCount()) {
      const TPtrC text = iArray->MdcaPoint(aIndex);
      iEdwin->SetTextL(&text);
      iEdwin->HandleTextChangedL();
      iEdwin->SetCursorPosL(iEdwin->TextLength(), EFalse);
      DrawDeferred();
    }
  });
  CloseDropDown();
  User::LeaveIfError(error);
}

void CEikComboBox::HandlePopoutDismissL() { CloseDropDown(); }

// Taking the focus back is the last act: the box's owner hears of it.
void CEikComboBox::CloseDropDown() {
  if (iDropDown) iDropDown->Hide();
  if (!iFocusWithDropDown) return;
  iFocusWithDropDown = EFalse;
  SetFocus(ETrue, EDrawNow);
}

void CEikComboBox::PrepareForFocusLossL() {
  iFocusWithDropDown = EFalse;
  if (iDropDown) iDropDown->Hide();
}

void CEikComboBox::FocusChanged(TDrawNow aDrawNow) {
  if (iEdwin) iEdwin->SetFocus(IsFocused(), aDrawNow);
}

void CEikComboBox::LayoutComponents() {
  if (!iEdwin) return;
  const TMargins margins = iBorder.Margins();
  const TRect inner(Rect().iTl + TPoint(margins.iLeft, margins.iTop),
                    Rect().iBr - TPoint(margins.iRight, margins.iBottom));
  const TInt button = std::min(KButtonWidth, std::max(inner.Width(), 0));
  iEdwin->SetExtent(inner.iTl, TSize(inner.Width() - button, inner.Height()));
  iButton->SetExtent(TPoint(inner.iBr.iX - button, inner.iTl.iY), TSize(button, inner.Height()));
}

void CEikComboBox::SizeChanged() { LayoutComponents(); }

void CEikComboBox::PositionChanged() { LayoutComponents(); }

void CEikComboBox::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(iEdwin && iEdwin->IsReadOnly() ? TRgb(0xEE, 0xEE, 0xEE) : KRgbWhite);
  gc.DrawRect(Rect());
  CEikBorderedControl::Draw(aRect);
}
