// The combo box over its one-line editor.
#include <eikcmbox.h>

CEikComboBox::CEikComboBox() : iEdwin(nullptr), iArray(nullptr), iOwnership(EArrayOwned) {}

CEikComboBox::~CEikComboBox() {
  delete iEdwin;
  if (iOwnership == EArrayOwned) delete iArray;
}

void CEikComboBox::ConstructL(TInt, TInt aTextLimit, TInt) {
  iEdwin = new (ELeave) CEikEdwin;
  iEdwin->SetContainerWindowL(*this);
  iEdwin->ConstructL(CEikEdwin::ENoLineOrParaBreaks | CEikEdwin::ENoWrap, 0, aTextLimit, 1);
  LayoutEdwin();
}

void CEikComboBox::SetArray(MDesCArray* aArray, TArrayOwnership aOwnership) {
  if (iOwnership == EArrayOwned && iArray != aArray) delete iArray;
  iArray = aArray;
  iOwnership = aOwnership;
}

TKeyResponse CEikComboBox::OfferKeyEventL(const TKeyEvent& aKeyEvent, TEventCode aType) {
  const TKeyResponse response = iEdwin->OfferKeyEventL(aKeyEvent, aType);
  if (response == EKeyWasConsumed) DrawDeferred();
  return response;
}

void CEikComboBox::FocusChanged(TDrawNow aDrawNow) {
  if (iEdwin) iEdwin->SetFocus(IsFocused(), aDrawNow);
}

void CEikComboBox::LayoutEdwin() {
  if (!iEdwin) return;
  const TMargins margins = iBorder.Margins();
  const TRect inner(Rect().iTl + TPoint(margins.iLeft, margins.iTop),
                    Rect().iBr - TPoint(margins.iRight, margins.iBottom));
  iEdwin->SetExtent(inner.iTl, inner.Size());
}

void CEikComboBox::SizeChanged() { LayoutEdwin(); }

void CEikComboBox::PositionChanged() { LayoutEdwin(); }

void CEikComboBox::Draw(const TRect& aRect) const {
  CWindowGc& gc = SystemGc();
  gc.SetPenStyle(CGraphicsContext::ENullPen);
  gc.SetBrushStyle(CGraphicsContext::ESolidBrush);
  gc.SetBrushColor(iEdwin && iEdwin->IsReadOnly() ? TRgb(0xEE, 0xEE, 0xEE) : KRgbWhite);
  gc.DrawRect(Rect());
  CEikBorderedControl::Draw(aRect);
}
